#include <gtest/gtest.h>

#include "engine/formulas.h"
#include "engine_fixture.h"

namespace {

struct IterationCase {
    const char* name;
    float cRe, cIm;
    std::int32_t bound;
    std::int8_t formula;
    bool escapes;
    TColor color;
    float zRe, zIm; // the last iterate
};

// Z starts at 0; B is 255.
const IterationCase Cases[] = {
    // C = 3: iterates 3, 12, 147; rows 0-8 escape in iteration 3 on 147^4.
    {"c3 row0", 3, 0, 40000, 0, true, 255, 147, 0},
    {"c3 row1", 3, 0, 40000, 1, true, 402, 147, 0},
    {"c3 row2", 3, 0, 40000, 2, true, 255, 147, 0},
    {"c3 row3", 3, 0, 40000, 3, true, 260, 147, 0},
    {"c3 row4", 3, 0, 40000, 4, true, 258, 147, 0},
    {"c3 row5", 3, 0, 40000, 5, true, 264, 147, 0},
    {"c3 row6", 3, 0, 40000, 6, true, 282, 147, 0},
    {"c3 row7", 3, 0, 40000, 7, true, 147, 147, 0},
    {"c3 row8", 3, 0, 40000, 8, true, 402, 147, 0},
    // The fallback row tests |Z|^2 = 21609 in iteration 3 and escapes in 4.
    {"c3 fallback", 3, 0, 40000, 9, true, 255, 21612, 0},
    // C = 3i: rows 0-6 escape in iteration 1 (q = 81); rows 7, 8 and the
    // fallback row see q = 9 and escape in iteration 2 at Z = -9 + 3i.
    {"c3i row0", 0, 3, 50, 0, true, 255, 0, 3},
    {"c3i row1", 0, 3, 50, 1, true, 258, 0, 3},
    {"c3i row6", 0, 3, 50, 6, true, 256, 0, 3},
    {"c3i row7", 0, 3, 50, 7, true, -6, -9, 3},
    {"c3i row8", 0, 3, 50, 8, true, 249, -9, 3},
    {"c3i fallback", 0, 3, 50, -1, true, 255, -9, 3},
    // Equality with the bound does not escape.
    {"c2 bound16", 2, 0, 16, 4, true, 257, 6, 0},
    {"c2 bound15", 2, 0, 15, 4, true, 256, 2, 0},
    // The remainder keeps the sign of the dividend; row 7 adds no B.
    {"c-20 row1", -20, 0, 40000, 1, true, 235, -20, 0},
    {"c-20 row7", -20, 0, 40000, 7, true, -20, -20, 0},
    // A negative bound lets every point escape in its first iteration.
    {"negative bound", 0, 0, -1, 4, true, 256, 0, 0},
    // Z = C = 0 never escapes: black after 500 iterations.
    {"c0 row0", 0, 0, 40000, 0, false, 0, 0, 0},
    {"c0 fallback", 0, 0, 40000, 127, false, 0, 0, 0},
};

} // namespace

TEST(IteratePoint, FormulaTable)
{
    for (const IterationCase& c : Cases) {
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = c.formula;
        e.fractal.EscapeBound = c.bound;
        e.fractal.CRe = c.cRe;
        e.fractal.CIm = c.cIm;
        e.bitmap->Canvas.Pen.Color = 12345;
        EXPECT_EQ(e.fractal.IteratePoint(), c.escapes) << c.name;
        EXPECT_EQ(e.Pen(), c.color) << c.name;
        EXPECT_EQ(e.fractal.ZRe, c.zRe) << c.name;
        EXPECT_EQ(e.fractal.ZIm, c.zIm) << c.name;
        EXPECT_EQ(e.fractal.CRe, c.cRe) << c.name;
    }
}

TEST(IteratePoint, EveryOtherIndexIsTheFallbackRow)
{
    for (int f = -128; f <= 127; ++f) {
        if (f >= 0 && f <= 8)
            continue;
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = static_cast<std::int8_t>(f);
        e.fractal.EscapeBound = 40000;
        e.fractal.CRe = 3;
        ASSERT_TRUE(e.fractal.IteratePoint());
        EXPECT_EQ(e.fractal.ZRe, 21612.0f) << f;
        EXPECT_EQ(e.Pen(), 255) << f;
    }
}

TEST(IteratePoint, ColourValuesAreNotClamped)
{
    // Row 6 at n = 500 gives 125,000,000 + B; a base near white plus a count
    // passes 0x00FFFFFF; 32-bit sums wrap.
    BoundEngine e(1, 1, 0x00FFFFFF);
    e.fractal.FormulaIndex = 4;
    e.fractal.EscapeBound = -1;
    e.fractal.IteratePoint();
    EXPECT_EQ(e.Pen(), 0x01000000);

    e.fractal.BaseColor = INT32_MAX;
    e.fractal.IteratePoint();
    EXPECT_EQ(e.Pen(), INT32_MIN);
}

TEST(IteratePoint, OverflowLeavesThePenAndRaises)
{
    // A start point beyond about 2^16 overflows re^4 + im^4 in iteration 1;
    // beyond about 1.8e19 the squares overflow in every row.
    for (std::int8_t formula : {std::int8_t{0}, std::int8_t{6}, std::int8_t{7}, std::int8_t{9}}) {
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = formula;
        e.fractal.EscapeBound = 40000;
        e.fractal.ZRe = 1e20f;
        e.bitmap->Canvas.Pen.Color = 777;
        EXPECT_THROW(e.fractal.IteratePoint(), FloatOverflowError) << int{formula};
        EXPECT_EQ(e.Pen(), 777);
    }
    BoundEngine e(1, 1);
    e.fractal.EscapeBound = 40000;
    e.fractal.ZRe = 70000;
    EXPECT_THROW(e.fractal.IteratePoint(), FloatOverflowError);
}

TEST(IteratePoint, RemainderByZeroIsInvalidOnlyWhileTheTrapIsArmed)
{
    // B = -1 makes the divisor B + n of row 1 zero in iteration 1.
    BoundEngine armed(1, 1, -1);
    armed.fractal.FormulaIndex = 1;
    armed.fractal.EscapeBound = -1;
    armed.fractal.CRe = 5;
    EXPECT_THROW(armed.fractal.IteratePoint(), FloatInvalidOperationError);

    BoundEngine disarmed(1, 1, -1);
    disarmed.fractal.FormulaIndex = 1;
    disarmed.fractal.EscapeBound = -1;
    disarmed.fractal.CRe = 5;
    fp::DisarmInvalidTrap();
    ASSERT_TRUE(disarmed.fractal.IteratePoint());
    EXPECT_EQ(disarmed.Pen(), -1); // trunc(NaN) = 0, plus B
}

TEST(IteratePoint, OnlyTruncatingFormulasDisarmTheTrap)
{
    const struct {
        std::int8_t formula;
        bool armedAfter;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true},
                 {5, true},  {6, true},  {7, false}, {8, false}, {9, false}};
    for (const auto& c : cases) {
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = c.formula;
        e.fractal.EscapeBound = 40000;
        e.fractal.IteratePoint(); // C = 0: 500 iterations, no escape
        EXPECT_EQ(fp::InvalidTrapArmed(), c.armedAfter) << int{c.formula};
    }
}

TEST(FormulaTable, ChoicesAreTheFormulasThenDefault)
{
    EXPECT_EQ(ChoiceCount, FormulaCount + 1);
    for (std::int32_t choice = 1; choice <= FormulaCount; ++choice) {
        EXPECT_EQ(FormulaIndexForChoice(choice), choice - 1);
        EXPECT_EQ(ChoiceCaption(choice), Formulas[static_cast<std::size_t>(choice - 1)].Caption);
    }
    EXPECT_EQ(ChoiceCaption(ChoiceCount), "Défault");
    EXPECT_EQ(FormulaFor(FormulaIndexForChoice(ChoiceCount)).Caption, "Racine carrée");
    for (const std::int32_t other : {0, -1, ChoiceCount + 1, 1000})
        EXPECT_EQ(FormulaIndexForChoice(other), FormulaIndexForChoice(ChoiceCount)) << other;
    for (const std::int8_t index : {std::int8_t{-1}, FormulaCount, std::int8_t{127}})
        EXPECT_EQ(FormulaFor(index).Row, FormulaRow::Fallback) << int{index};
}
