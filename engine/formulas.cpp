#include "engine/formulas.h"

#include <cmath>
#include <optional>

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

// trunc(mod(s, d)) for an integer divisor d != 0 and |s| < 2^62, without
// the remainder instruction. With t = trunc(s) and f = s - t (|f| < 1, the
// sign of s), mod(s, d) = (t % d) + f, and both parts have the sign of s, so
// the truncation is t % d.
std::optional<std::int64_t> TruncatedRemainder(double s, std::int64_t d)
{
    if (d == 0 || !(std::fabs(s) < 0x1p62))
        return std::nullopt;
    return static_cast<std::int64_t>(s) % d;
}

} // namespace

std::optional<std::int32_t> QuickColour(FormulaRow row, std::int32_t n, float re2, float im2, double s, std::int32_t b)
{
    std::optional<std::int64_t> r;
    switch (row) {
    case FormulaRow::FirstRemainder:
    case FormulaRow::Fallback:
        r = TruncatedRemainder(s, n);
        return r ? std::optional<std::int32_t>(Add32(*r, b)) : std::nullopt;
    case FormulaRow::SecondRemainder:
    case FormulaRow::SecondOdd:
        r = TruncatedRemainder(s, Add32(n, b));
        return r ? std::optional<std::int32_t>(Add32(*r, b)) : std::nullopt;
    case FormulaRow::FirstOdd:
        r = TruncatedRemainder(s, Add32(n, b));
        return r ? std::optional<std::int32_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(*r))) : std::nullopt;
    case FormulaRow::ThirdRemainder: {
        // mod(q, n n) + B, truncated: the remainder (t % m) + (q - t) is exact
        // in double, as every remainder of doubles is; the sum with B is then
        // formed in extended precision as the reference forms it.
        const double q = static_cast<double>(static_cast<Extended>(re2) + im2);
        if (!(q < 0x1p62))
            return std::nullopt;
        const auto t = static_cast<std::int64_t>(q);
        const double remainder = static_cast<double>(t % Mul32(n, n)) + (q - static_cast<double>(t));
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(
            static_cast<std::int64_t>(static_cast<Extended>(remainder) + b))));
    }
    case FormulaRow::Flat:
        return std::nullopt;
    case FormulaRow::SquareRoot:
        return Add32(n, b);
    case FormulaRow::Square:
        return Add32(Mul32(n, n), b);
    case FormulaRow::Cubic:
        return Add32(Mul32(Mul32(n, n), n), b);
    }
    return std::nullopt; // not reached: every row is listed
}

FormulaStep ComputeFormula(const Formula& formula, std::int32_t n, float re2, float im2, double s, std::int32_t b)
{
    const Extended x2 = re2, y2 = im2;
    const float q = Quantity(formula.Quantity, x2, y2);
    return {q, Colour(formula.Row, n, x2, y2, s, b)};
}
