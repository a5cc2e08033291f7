#pragma once
// The formula table of the escape-time iteration: for iteration n, the escape
// quantity q compared with EscapeBound and the colour value v of the point.
// Rows 0-6 escape on re^4 + im^4, rows 7-8 on re^4 + im^2, every other index
// (the fallback row) on |Z|^2.
#include <cstdint>

struct FormulaStep {
    float q;        // escape quantity
    std::int32_t v; // colour value
};

// re2 and im2 are the squares of the new Z narrowed to float, s the sum of
// its parts narrowed to double, b the base colour. q is computed before v;
// the truncations inside v disarm the invalid-operation trap.
FormulaStep ComputeFormula(std::int8_t formula, std::int32_t n, float re2, float im2, double s, std::int32_t b);

// Whether a formula row truncates a float when it computes v (rows 4-6 are
// integer arithmetic).
constexpr bool FormulaTruncates(std::int8_t formula) { return formula < 4 || formula > 6; }
