#include "engine/formulas.h"

#include <cmath>
#include <optional>

#include <emmintrin.h>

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

// t % d for |t| < 2^52 and an integer d != 0, by a double quotient instead
// of the slow division instruction. Let x = t / d and k = trunc(x). When x
// is an integer the quotient is exact. Otherwise |t - k d| >= 1, so x lies
// at least 1/|d| inside (|k|, |k| + 1) in magnitude, while the rounded
// quotient is within 2^-53 |x| < 2^-1 / |d| of x; as |k| and |k| + 1 are
// doubles and rounding is monotonic, it truncates to k. k d is then exact.
inline std::int64_t Remainder(std::int64_t t, std::int64_t d)
{
    return t - static_cast<std::int64_t>(static_cast<double>(t) / static_cast<double>(d)) * d;
}

// The truncation of s = re + im as the reference forms it (the sum in
// extended precision narrowed to double), when the double sum is exact (the
// extended one then is too: it is the same number) and below 2^52.
inline std::optional<std::int64_t> TruncatedSum(float re, float im)
{
    const double a = re, b = im, s = a + b;
    const double bPart = s - a, aPart = s - bPart; // the two-sum: (a - aPart) + (b - bPart) is the error
    if ((a - aPart) + (b - bPart) != 0 || !(std::fabs(s) < 0x1p52))
        return std::nullopt;
    return static_cast<std::int64_t>(s);
}

// trunc(mod(s, d)) with s = re + im: mod(s, d) = (t % d) + f with
// t = trunc(s) and |f| < 1 of the sign of s, which is also the sign of
// t % d, so its truncation is t % d.
inline std::optional<std::int64_t> TruncatedRemainder(float re, float im, std::int64_t d)
{
    const std::optional<std::int64_t> t = TruncatedSum(re, im);
    if (!t || d == 0)
        return std::nullopt;
    return Remainder(*t, d);
}

// mod(q, n n) + B, truncated, with q = re2 + im2: the remainder (t % m) +
// (q - t) is exact in double, as every remainder of doubles is; the sum with
// B is then formed in extended precision as the reference forms it.
std::optional<std::int32_t> ThirdRemainder(std::int32_t n, float re, float im, std::int32_t b)
{
    const auto re2 = static_cast<float>(static_cast<double>(re) * re);
    const auto im2 = static_cast<float>(static_cast<double>(im) * im);
    const double q = static_cast<double>(static_cast<Extended>(re2) + im2);
    const std::int32_t m = Mul32(n, n);
    if (!(q < 0x1p62) || m == 0)
        return std::nullopt;
    const auto t = static_cast<std::int64_t>(q);
    const double remainder = static_cast<double>(t % m) + (q - static_cast<double>(t));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<Extended>(remainder) + b))));
}

template <FormulaRow Row>
inline std::optional<std::int32_t> QuickColour(std::int32_t n, float re, float im, std::int32_t b)
{
    std::optional<std::int64_t> r;
    switch (Row) {
    case FormulaRow::FirstRemainder:
    case FormulaRow::Fallback:
        r = TruncatedRemainder(re, im, n);
        return r ? std::optional<std::int32_t>(Add32(*r, b)) : std::nullopt;
    case FormulaRow::SecondRemainder:
    case FormulaRow::SecondOdd:
        r = TruncatedRemainder(re, im, Add32(n, b));
        return r ? std::optional<std::int32_t>(Add32(*r, b)) : std::nullopt;
    case FormulaRow::FirstOdd: // |r| < |n + B| <= 2^31
        r = TruncatedRemainder(re, im, Add32(n, b));
        return r ? std::optional<std::int32_t>(static_cast<std::int32_t>(*r)) : std::nullopt;
    case FormulaRow::ThirdRemainder:
        return ThirdRemainder(n, re, im, b);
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

// The rows whose colour value is a truncated remainder of s = re + im by d
// (n, or n + B), plus B for all but the first odd row.
template <FormulaRow Row>
constexpr bool RemainderRow = Row == FormulaRow::FirstRemainder || Row == FormulaRow::Fallback ||
                              Row == FormulaRow::SecondRemainder || Row == FormulaRow::SecondOdd ||
                              Row == FormulaRow::FirstOdd;

template <FormulaRow Row>
inline std::int32_t RemainderDivisor(std::int32_t n, std::int32_t b)
{
    return Row == FormulaRow::FirstRemainder || Row == FormulaRow::Fallback ? n : Add32(n, b);
}

// QuickColour of the remainder rows, two points at a time in SSE2 doubles:
// the same values where the double sum is exact, |s| < 2^31 and d != 0 (the
// others are unsettled). There trunc(s), the quotient trunc(t / d) (the same
// double division as Remainder's) and the remainder fit 32 bits, and
// t - q d is exact in double as |q d| <= |t| < 2^31.
template <FormulaRow Row>
void RemainderColours(std::int32_t b, const EscapedRow& points, std::int32_t* colours, std::uint8_t* unsettled)
{
    const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1), limit = _mm_set1_pd(0x1p31);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    std::int32_t i = 0;
    for (; i + 2 <= points.Count; i += 2) {
        const std::int32_t n0 = points.Iterations[i], n1 = points.Iterations[i + 1];
        if (n0 <= 0 && n1 <= 0)
            continue;
        const __m128d x = _mm_set_pd(points.Re[i + 1], points.Re[i]), y = _mm_set_pd(points.Im[i + 1], points.Im[i]);
        const __m128d d = _mm_set_pd(RemainderDivisor<Row>(n1, b), RemainderDivisor<Row>(n0, b));
        const __m128d s = _mm_add_pd(x, y);
        const __m128d yPart = _mm_sub_pd(s, x), xPart = _mm_sub_pd(s, yPart);
        const __m128d error = _mm_add_pd(_mm_sub_pd(x, xPart), _mm_sub_pd(y, yPart));
        const __m128d settled = _mm_and_pd(_mm_and_pd(_mm_cmpeq_pd(error, zero), _mm_cmpneq_pd(d, zero)),
                                           _mm_cmplt_pd(_mm_and_pd(s, magnitude), limit));
        const __m128d t = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_and_pd(settled, s)));
        const __m128d divisor = _mm_or_pd(_mm_and_pd(settled, d), _mm_andnot_pd(settled, one));
        const __m128d q = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_div_pd(t, divisor)));
        const __m128i r = _mm_cvttpd_epi32(_mm_sub_pd(t, _mm_mul_pd(q, divisor)));
        const int mask = _mm_movemask_pd(settled);
        const std::int32_t r0 = _mm_cvtsi128_si32(r), r1 = _mm_cvtsi128_si32(_mm_srli_si128(r, 4));
        const std::int32_t v0 = Row == FormulaRow::FirstOdd ? r0 : Add32(r0, b);
        const std::int32_t v1 = Row == FormulaRow::FirstOdd ? r1 : Add32(r1, b);
        if (n0 > 0) {
            colours[i] = (mask & 1) != 0 ? v0 : 0;
            unsettled[i] = (mask & 1) == 0;
        }
        if (n1 > 0) {
            colours[i + 1] = (mask & 2) != 0 ? v1 : 0;
            unsettled[i + 1] = (mask & 2) == 0;
        }
    }
    for (; i < points.Count; ++i) {
        if (points.Iterations[i] <= 0)
            continue;
        const std::optional<std::int32_t> v = QuickColour<Row>(points.Iterations[i], points.Re[i], points.Im[i], b);
        colours[i] = v.value_or(0);
        unsettled[i] = !v;
    }
}

// One loop per row, with the row's arithmetic inlined in it.
template <FormulaRow Row>
void QuickColoursOf(std::int32_t b, const EscapedRow& points, std::int32_t* colours, std::uint8_t* unsettled)
{
    if constexpr (RemainderRow<Row>)
        return RemainderColours<Row>(b, points, colours, unsettled);
    for (std::int32_t i = 0; i < points.Count; ++i) {
        if (points.Iterations[i] <= 0)
            continue;
        const std::optional<std::int32_t> v = QuickColour<Row>(points.Iterations[i], points.Re[i], points.Im[i], b);
        colours[i] = v.value_or(0);
        unsettled[i] = !v;
    }
}

} // namespace

void QuickColours(FormulaRow row, std::int32_t b, const EscapedRow& points, std::int32_t* colours,
                  std::uint8_t* unsettled)
{
    switch (row) {
    case FormulaRow::FirstRemainder:
        return QuickColoursOf<FormulaRow::FirstRemainder>(b, points, colours, unsettled);
    case FormulaRow::SecondRemainder:
        return QuickColoursOf<FormulaRow::SecondRemainder>(b, points, colours, unsettled);
    case FormulaRow::ThirdRemainder:
        return QuickColoursOf<FormulaRow::ThirdRemainder>(b, points, colours, unsettled);
    case FormulaRow::Flat:
        return QuickColoursOf<FormulaRow::Flat>(b, points, colours, unsettled);
    case FormulaRow::SquareRoot:
        return QuickColoursOf<FormulaRow::SquareRoot>(b, points, colours, unsettled);
    case FormulaRow::Square:
        return QuickColoursOf<FormulaRow::Square>(b, points, colours, unsettled);
    case FormulaRow::Cubic:
        return QuickColoursOf<FormulaRow::Cubic>(b, points, colours, unsettled);
    case FormulaRow::FirstOdd:
        return QuickColoursOf<FormulaRow::FirstOdd>(b, points, colours, unsettled);
    case FormulaRow::SecondOdd:
        return QuickColoursOf<FormulaRow::SecondOdd>(b, points, colours, unsettled);
    case FormulaRow::Fallback:
        return QuickColoursOf<FormulaRow::Fallback>(b, points, colours, unsettled);
    }
}

std::int32_t ColourValue(FormulaRow row, std::int32_t n, Extended x2, Extended y2, double s, std::int32_t b)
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

FormulaStep ComputeFormula(const Formula& formula, std::int32_t n, float re2, float im2, double s, std::int32_t b)
{
    const Extended x2 = re2, y2 = im2;
    const float q = Quantity(formula.Quantity, x2, y2);
    return {q, ColourValue(formula.Row, n, x2, y2, s, b)};
}
