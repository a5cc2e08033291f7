// IteratePoint: the escape-time iteration and the colour formulas.
#include <cmath>

#include "engine/fractal.h"
#include "platform/float_env.h"

namespace {

// 32-bit two's-complement sum and product, written on unsigned types.
std::int32_t Add32(std::int64_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(a)) + static_cast<std::uint32_t>(b));
}

std::int32_t Mul32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

struct Step {
    float q;        // escape quantity
    std::int32_t v; // colour value
};

// One row of the formula table for iteration n. The escape quantity of rows
// 0-6 is re^4 + im^4, of rows 7-8 re^4 + im^2, of the fallback row |Z|^2.
// The colour is computed in every iteration, as the truncations it makes
// disarm the invalid-operation trap.
Step FormulaStep(std::int8_t formula, std::int32_t n, float re2, float im2, double s, std::int32_t b)
{
    const Extended x2 = re2, y2 = im2;
    switch (formula) {
    case 0:
        return {fp::ToSingle(x2 * x2 + y2 * y2), Add32(fp::Trunc(fp::Mod(s, n)), b)};
    case 1:
        return {fp::ToSingle(x2 * x2 + y2 * y2), Add32(fp::Trunc(fp::Mod(s, Add32(n, b))), b)};
    case 2: {
        const float q = fp::ToSingle(x2 * x2 + y2 * y2);
        const Extended r = fp::Mod(fp::ToDouble(x2 + y2), Mul32(n, n));
        return {q, fp::Trunc32(r + b)};
    }
    case 3: {
        const float q = fp::ToSingle(x2 * x2 + y2 * y2);
        return {q, fp::Trunc32(std::sqrt(static_cast<Extended>(n)) * n + b)};
    }
    case 4:
        return {fp::ToSingle(x2 * x2 + y2 * y2), Add32(n, b)};
    case 5:
        return {fp::ToSingle(x2 * x2 + y2 * y2), Add32(Mul32(n, n), b)};
    case 6:
        return {fp::ToSingle(x2 * x2 + y2 * y2), Add32(Mul32(Mul32(n, n), n), b)};
    case 7:
        return {fp::ToSingle(x2 * x2 + y2), fp::Trunc32(fp::Mod(s, Add32(n, b)))};
    case 8:
        return {fp::ToSingle(x2 * x2 + y2), Add32(fp::Trunc(fp::Mod(s, Add32(n, b))), b)};
    default:
        return {fp::ToSingle(x2 + y2), Add32(fp::Trunc(fp::Mod(s, n)), b)};
    }
}

} // namespace

bool TFractal::IteratePoint()
{
    for (std::int32_t n = 1; n <= MaxIterations; ++n) {
        const Extended zr = ZRe, zi = ZIm;
        const float re = fp::ToSingle((zr * zr - zi * zi) + CRe);
        const float im = fp::ToSingle((2 * zr) * zi + CIm);
        const float re2 = fp::ToSingle(static_cast<Extended>(re) * re);
        const float im2 = fp::ToSingle(static_cast<Extended>(im) * im);
        ZRe = re;
        ZIm = im;
        const double s = fp::ToDouble(static_cast<Extended>(re) + im);
        const Step step = FormulaStep(FormulaIndex, n, re2, im2, s, BaseColor);
        // A float compared exactly with an integer: both are exact in Extended.
        if (static_cast<Extended>(step.q) > static_cast<Extended>(EscapeBound)) {
            Canvas->Pen.Color = step.v;
            return true;
        }
    }
    Canvas->Pen.Color = clBlack;
    return false;
}
