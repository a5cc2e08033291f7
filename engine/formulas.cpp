#include "engine/formulas.h"

#include <cmath>

#include "engine/int32_math.h"
#include "platform/float_env.h"

namespace {

float Quantity(EscapeQuantity kind, Extended x2, Extended y2)
{
    switch (kind) {
    case EscapeQuantity::FourthPowers:
        return fp::ToSingle(x2 * x2 + y2 * y2);
    case EscapeQuantity::FourthAndSquare:
        return fp::ToSingle(x2 * x2 + y2);
    case EscapeQuantity::Modulus:
        return fp::ToSingle(x2 + y2);
    }
    return 0; // not reached: every quantity is listed
}

// The colour value of iteration n.
std::int32_t Colour(FormulaRow row, std::int32_t n, Extended x2, Extended y2, double s, std::int32_t b)
{
    switch (row) {
    case FormulaRow::FirstRemainder:
    case FormulaRow::Fallback:
        return Add32(fp::Trunc(fp::Mod(s, n)), b);
    case FormulaRow::SecondRemainder:
    case FormulaRow::SecondOdd:
        return Add32(fp::Trunc(fp::Mod(s, Add32(n, b))), b);
    case FormulaRow::ThirdRemainder:
        return fp::Trunc32(fp::Mod(fp::ToDouble(x2 + y2), Mul32(n, n)) + b);
    case FormulaRow::Flat:
        return fp::Trunc32(std::sqrt(static_cast<Extended>(n)) * n + b);
    case FormulaRow::SquareRoot:
        return Add32(n, b);
    case FormulaRow::Square:
        return Add32(Mul32(n, n), b);
    case FormulaRow::Cubic:
        return Add32(Mul32(Mul32(n, n), n), b);
    case FormulaRow::FirstOdd:
        return fp::Trunc32(fp::Mod(s, Add32(n, b)));
    }
    return 0; // not reached: every row is listed
}

} // namespace

FormulaStep ComputeFormula(const Formula& formula, std::int32_t n, float re2, float im2, double s, std::int32_t b)
{
    const Extended x2 = re2, y2 = im2;
    const float q = Quantity(formula.Quantity, x2, y2);
    return {q, Colour(formula.Row, n, x2, y2, s, b)};
}
