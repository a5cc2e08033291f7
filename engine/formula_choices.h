#pragma once
// The ten choices of the colour-formula dialog, in screen order (left column
// top to bottom, then the right column), with the formula index each gives.
// "Racine carrée" and "Défault" both give index 4.
#include <array>
#include <cstdint>
#include <string_view>

struct FormulaChoice {
    std::string_view Caption;
    std::int32_t Number; // the choice number the dialog remembers, 1 to 10
    std::int8_t Index;   // the engine's FormulaIndex
};

inline constexpr std::array<FormulaChoice, 10> FormulaChoices{{
    {"Premier reste", 1, 0},
    {"Second reste", 2, 1},
    {"Troisième reste", 3, 2},
    {"Plat", 4, 3},
    {"Racine carrée", 5, 4},
    {"Carré", 6, 5},
    {"Cubique", 7, 6},
    {"Premier bizarre", 8, 7},
    {"Second bizarre", 9, 8},
    {"Défault", 10, 4},
}};

// Choice numbers 1 to 9 give 0 to 8; every other number gives 4.
constexpr std::int8_t FormulaIndexForChoice(std::int32_t choice)
{
    return choice >= 1 && choice <= 9 ? static_cast<std::int8_t>(choice - 1) : std::int8_t{4};
}
