#include "engine/deep/direct_iteration.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/deep/mpfr_number.h"

namespace {

RealExp Up(RealExp x) { return x * RealExp{1 + 0x1p-48, 0}; }

RealExp AbsOf(const Mpfr& re, const Mpfr& im)
{
    const RealExp a = ToRealExp(re.get()), b = ToRealExp(im.get());
    return Up(Sqrt(a * a + b * b));
}

// A value read from decimals and the bound of its error.
struct Coordinate {
    Mpfr Value;
    RealExp Error;
    bool Exact;
};

// centre + offset / zoom at precision p, from the inverse zoom and its
// relative error bound.
Coordinate PixelCoordinate(const DecimalNumber& centre, std::int64_t offset, const Mpfr& inverseZoom,
                           bool inverseExact, mpfr_prec_t p)
{
    bool read = true;
    Mpfr value = MpfrFromDecimal(centre, p, &read);
    Mpfr step(p);
    const int product = mpfr_mul_si(step.get(), inverseZoom.get(), static_cast<long>(offset), MPFR_RNDN);
    const RealExp centreAbs = Abs(ToRealExp(value.get()));
    const int sum = mpfr_add(value.get(), value.get(), step.get(), MPFR_RNDN);
    // The pixel in the centre's column or row: its step is 0 exactly,
    // however the zoom rounds.
    const bool stepExact = offset == 0 || (inverseExact && product == 0);
    const bool exact = stepExact && read && sum == 0;
    // Reading the centre (2^-p of it), the inverse zoom (reading the zoom and
    // dividing: 2 2^-p relative), the product and the sum (2^-p each).
    const RealExp error = Up(RealExp::Make(1, -p) * (RealExp::From(2) * centreAbs +
                                                     RealExp::From(4) * Abs(ToRealExp(step.get())) +
                                                     RealExp::From(2) * Abs(ToRealExp(value.get()))));
    return {std::move(value), exact ? RealExp{} : error, exact};
}

enum class Attempt : std::uint8_t { Decided, Unsure };

struct Result {
    Attempt Outcome;
    DirectOutcome Pixel;
};

bool ExactDouble(const Mpfr& x, double d) { return mpfr_cmp_d(x.get(), d) == 0; }

// q(z) > bound, exactly, for z exact in MPFR: the squares are exact at the
// precision taken, and the sum, rounded down, exceeds the integer bound, or
// equals it while the exact sum lies above.
bool ExactlyEscapes(const Mpfr& re, const Mpfr& im, EscapeQuantity quantity, std::int32_t bound)
{
    const mpfr_prec_t p = 4 * std::max(re.Precision(), im.Precision()) + 8;
    Mpfr a(p), b(p);
    mpfr_sqr(a.get(), re.get(), MPFR_RNDN);
    mpfr_sqr(b.get(), im.get(), MPFR_RNDN);
    if (quantity != EscapeQuantity::Modulus)
        mpfr_sqr(a.get(), a.get(), MPFR_RNDN);
    if (quantity == EscapeQuantity::FourthPowers)
        mpfr_sqr(b.get(), b.get(), MPFR_RNDN);
    const int ternary = mpfr_add(a.get(), a.get(), b.get(), MPFR_RNDD);
    const int order = mpfr_cmp_si(a.get(), bound);
    return order > 0 || (order == 0 && ternary != 0);
}

Result Iterate(const DeepView& view, std::int64_t columns, std::int64_t rows, mpfr_prec_t p, const EscapeTest& escape,
               const DrawControl& control, bool last)
{
    const Formula& formula = FormulaFor(view.FormulaIndex);
    const bool julia = view.Kind == FractalKind::Julia;
    bool inverseExact = true;
    Mpfr inverse = MpfrFromDecimal(view.Zoom, p, &inverseExact);
    inverseExact = mpfr_ui_div(inverse.get(), 1, inverse.get(), MPFR_RNDN) == 0 && inverseExact;
    Coordinate re = PixelCoordinate(view.CentreRe, columns, inverse, inverseExact, p);
    Coordinate im = PixelCoordinate(view.CentreIm, rows, inverse, inverseExact, p);

    Mpfr x(p), y(p), cr(p), ci(p), sum(p), difference(p), product(p);
    RealExp e{}, cError{};
    bool exact = true;
    if (julia) {
        mpfr_set(x.get(), re.Value.get(), MPFR_RNDN);
        mpfr_set(y.get(), im.Value.get(), MPFR_RNDN);
        e = re.Error + im.Error;
        exact = re.Exact && im.Exact;
        bool reExact = true, imExact = true;
        cr = MpfrFromDecimal(view.CRe, p, &reExact);
        ci = MpfrFromDecimal(view.CIm, p, &imExact);
        const bool cExact = reExact && imExact;
        cError = cExact ? RealExp{} : Up(RealExp::Make(1, -p) * (AbsOf(cr, ci) + RealExp::From(1)));
        exact = exact && cExact;
    } else {
        mpfr_set(cr.get(), re.Value.get(), MPFR_RNDN);
        mpfr_set(ci.get(), im.Value.get(), MPFR_RNDN);
        cError = re.Error + im.Error;
        exact = re.Exact && im.Exact;
    }
    const RealExp unit = RealExp::Make(1, -p);
    // AbsOf bounds the computed Z's modulus from above and the exact Z lies
    // within e of it: no exact Z escapes while the sum stays within the safe
    // radius (none: a bound of 0 or below, where even Z = 0 may escape).
    const bool anySafe = escape.SafeRadius() > 0;
    const RealExp safe = RealExp::From(escape.SafeRadius());
    bool guessed = false;
    RealExp zAbs = AbsOf(x, y);
    for (std::int32_t n = 1; n <= view.MaxIterations; ++n) {
        if ((n & 255) == 0 && control.StopRequested())
            throw DrawingStopped();
        int inexact = 0;
        inexact |= mpfr_add(sum.get(), x.get(), y.get(), MPFR_RNDN);
        inexact |= mpfr_sub(difference.get(), x.get(), y.get(), MPFR_RNDN);
        inexact |= mpfr_mul(product.get(), x.get(), y.get(), MPFR_RNDN);
        inexact |= mpfr_mul(x.get(), sum.get(), difference.get(), MPFR_RNDN);
        inexact |= mpfr_add(x.get(), x.get(), cr.get(), MPFR_RNDN);
        inexact |= mpfr_mul_2ui(y.get(), product.get(), 1, MPFR_RNDN);
        inexact |= mpfr_add(y.get(), y.get(), ci.get(), MPFR_RNDN);
        exact = exact && inexact == 0;
        const RealExp next = AbsOf(x, y);
        e = exact ? RealExp{}
                  : Up(e * (RealExp::From(2) * zAbs + e) + cError +
                       unit * (RealExp::From(7) * zAbs * zAbs + RealExp::From(2) * next));
        zAbs = next;
        if (anySafe && Up(next + e) <= safe)
            continue;
        const double zr = mpfr_get_d(x.get(), MPFR_RNDN), zi = mpfr_get_d(y.get(), MPFR_RNDN);
        const bool exactDoubles = exact && ExactDouble(x, zr) && ExactDouble(y, zi);
        const double error = exactDoubles ? 0.0 : (e + RealExp::From(0x1p-52 * (std::fabs(zr) + std::fabs(zi)))).ToDouble() * (1 + 0x1p-48) + 0x1p-1070;
        // While the orbit is exact, `error` bounds only the rounding to
        // double: the test in double decides where it can, the exact one
        // where it cannot.
        Certainty escapes = escape.Escapes(zr, zi, error);
        if (exact && escapes == Certainty::Unsure)
            escapes = ExactlyEscapes(x, y, formula.Quantity, view.EscapeBound) ? Certainty::Yes : Certainty::No;
        if (escapes == Certainty::Unsure && !last)
            return {Attempt::Unsure, {}};
        if (escapes == Certainty::Unsure) {
            guessed = true;
            escapes = ExactlyEscapes(x, y, formula.Quantity, view.EscapeBound) ? Certainty::Yes : Certainty::No;
        }
        if (escapes == Certainty::No)
            continue;
        if (const auto colour = CertainColour(formula, n, zr, zi, error, view.BaseColor))
            return {Attempt::Decided, {n, *colour, !guessed, zr, zi}};
        if (!last)
            return {Attempt::Unsure, {}};
        return {Attempt::Decided, {n, DeepColour(formula, n, zr, zi, view.BaseColor), false, zr, zi}};
    }
    return {Attempt::Decided, {0, clBlack, !guessed}};
}

} // namespace

DirectOutcome IterateDirect(const DeepView& view, std::int64_t columns, std::int64_t rows, mpfr_prec_t precision,
                            const EscapeTest& escape, const DrawControl& control)
{
    for (int attempt = 0;; ++attempt) {
        const bool last = attempt == 3;
        const Result result = Iterate(view, columns, rows, precision << attempt, escape, control, last);
        if (result.Outcome == Attempt::Decided)
            return result.Pixel;
    }
}
