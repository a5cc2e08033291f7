#include "engine/colour_formulas.h"

#include <cmath>

#include "engine/int32_math.h"
#include "platform/float_env.h"

FormulaStep ComputeFormula(std::int8_t formula, std::int32_t n, float re2, float im2, double s, std::int32_t b)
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
