#include "engine/deep_navigation.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/deep/mpfr_number.h"
#include "engine/messages.h"
#include "engine/view_geometry.h"

namespace {

constexpr int ZoomDigits = 40;
// Centres and C lie within 10^9 of 0: 30 bits before the point.
constexpr mpfr_prec_t IntegerBits = 30;

mpfr_prec_t BitsForDigits(std::int64_t digits)
{
    return static_cast<mpfr_prec_t>(std::ceil(static_cast<double>(std::max<std::int64_t>(digits, 0)) * 3.3219280948873623));
}

// The decimal of `x` rounded to the nearest multiple of 10^-after (ties to
// even): x 10^after, formed exactly, rounded to an integer.
DecimalNumber RoundedDecimal(mpfr_srcptr x, std::int64_t after)
{
    if (mpfr_zero_p(x))
        return {};
    const mpfr_prec_t powerBits = BitsForDigits(after) + 2;
    Mpfr power(powerBits), scaled(mpfr_get_prec(x) + powerBits);
    mpfr_ui_pow_ui(power.get(), 10, static_cast<unsigned long>(after), MPFR_RNDN);
    mpfr_mul(scaled.get(), x, power.get(), MPFR_RNDN);
    mpz_t integer;
    mpz_init(integer);
    mpfr_get_z(integer, scaled.get(), MPFR_RNDN);
    DecimalNumber number;
    number.Negative = mpz_sgn(integer) < 0;
    mpz_abs(integer, integer);
    if (mpz_sgn(integer) != 0) {
        std::string digits(mpz_sizeinbase(integer, 10) + 2, '\0');
        mpz_get_str(digits.data(), 10, integer);
        digits.resize(digits.find('\0'));
        number.Exponent = static_cast<std::int64_t>(digits.size()) - after;
        digits.erase(digits.find_last_not_of('0') + 1);
        number.Digits = std::move(digits);
    } else {
        number.Negative = false;
    }
    mpz_clear(integer);
    return number;
}

// `significant` digits of a positive x, rounded as `rounding` says.
DecimalNumber SignificantDecimal(mpfr_srcptr x, int significant, mpfr_rnd_t rounding)
{
    mpfr_exp_t exponent = 0;
    char* text = mpfr_get_str(nullptr, &exponent, 10, static_cast<std::size_t>(significant), x, rounding);
    DecimalNumber number;
    number.Digits = text;
    mpfr_free_str(text);
    number.Digits.erase(number.Digits.find_last_not_of('0') + 1);
    number.Exponent = exponent;
    return number;
}

// The exact decimal of a float or a double.
DecimalNumber ExactDecimal(double value)
{
    Mpfr x(53);
    mpfr_set_d(x.get(), value, MPFR_RNDN);
    if (mpfr_zero_p(x.get()))
        return {};
    // The last bit of the significand weighs 2^(exponent - 53): as many
    // digits after the point.
    return RoundedDecimal(x.get(), std::max<std::int64_t>(0, 53 - mpfr_get_exp(x.get())));
}

// The precision that holds a centre to `after` digits after the point.
mpfr_prec_t CentrePrecision(std::int64_t after) { return IntegerBits + BitsForDigits(after) + 64; }

// c + (kRe + i kIm) * scale, each part rounded to `after` digits.
DeepPlanePoint Shifted(const DeepView& view, const Mpfr& kRe, const Mpfr& kIm, const Mpfr& scale, std::int64_t after)
{
    const mpfr_prec_t p = CentrePrecision(after);
    Mpfr re = MpfrFromDecimal(view.CentreRe, p), im = MpfrFromDecimal(view.CentreIm, p), term(p);
    mpfr_mul(term.get(), kRe.get(), scale.get(), MPFR_RNDN);
    mpfr_add(re.get(), re.get(), term.get(), MPFR_RNDN);
    mpfr_mul(term.get(), kIm.get(), scale.get(), MPFR_RNDN);
    mpfr_add(im.get(), im.get(), term.get(), MPFR_RNDN);
    return {RoundedDecimal(re.get(), after), RoundedDecimal(im.get(), after)};
}

// 1 / zoom, to `precision` bits.
Mpfr Reciprocal(const DecimalNumber& zoom, mpfr_prec_t precision)
{
    Mpfr r = MpfrFromDecimal(zoom, precision);
    mpfr_ui_div(r.get(), 1, r.get(), MPFR_RNDN);
    return r;
}

// The zoom after a step: the wheel's or the keys' factor (a power of two),
// or the rectangle's, min(2 hw / columns, 2 hh / rows), the smaller one
// chosen on integers; to ZoomDigits significant digits.
DecimalNumber ZoomAfter(const DeepView& view, PictureSize area, const ViewStep& step)
{
    const mpfr_prec_t p = BitsForDigits(static_cast<std::int64_t>(view.Zoom.Digits.size()) + ZoomDigits) + 64;
    Mpfr z = MpfrFromDecimal(view.Zoom, p);
    if (const auto* zoom = std::get_if<ZoomStep>(&step)) {
        mpfr_mul_d(z.get(), z.get(), zoom->Factor, MPFR_RNDN);
    } else if (const auto* rectangle = std::get_if<RectangleStep>(&step)) {
        const std::int64_t columns = std::llabs(rectangle->To.X - rectangle->From.X);
        const std::int64_t rows = std::llabs(rectangle->To.Y - rectangle->From.Y);
        const std::int64_t across = 2 * (area.Width / 2), down = 2 * (area.Height / 2);
        const bool byColumns = across * rows <= down * columns;
        mpfr_mul_si(z.get(), z.get(), static_cast<long>(byColumns ? across : down), MPFR_RNDN);
        mpfr_div_si(z.get(), z.get(), static_cast<long>(byColumns ? columns : rows), MPFR_RNDN);
    } else {
        return view.Zoom;
    }
    return SignificantDecimal(z.get(), ZoomDigits, MPFR_RNDN);
}

// The centre after a step: c + k scale, k a pixel offset from the centre
// pixel, to the digits of the new zoom.
DeepPlanePoint CentreAfter(const DeepView& view, PictureSize area, const ViewStep& step, const DecimalNumber& zoom)
{
    const std::int64_t after = CentreDigits(zoom);
    // The step's numbers carry at most 64 bits; the old zoom's reciprocal
    // and the products as many as the new centre keeps, and more.
    const mpfr_prec_t p = CentrePrecision(after + 8) + 64;
    const std::int64_t hw = area.Width / 2, hh = area.Height / 2;
    Mpfr kRe(p), kIm(p), scale = Reciprocal(view.Zoom, p);
    if (const auto* wheel = std::get_if<ZoomStep>(&step)) {
        mpfr_set_si(kRe.get(), static_cast<long>(wheel->At.X - hw), MPFR_RNDN);
        mpfr_set_si(kIm.get(), static_cast<long>(wheel->At.Y - hh), MPFR_RNDN);
        // (1 - 1/f) / z: 1/f is exact for the powers of two.
        Mpfr keep(p);
        mpfr_set_d(keep.get(), wheel->Factor, MPFR_RNDN);
        mpfr_ui_div(keep.get(), 1, keep.get(), MPFR_RNDN);
        mpfr_ui_sub(keep.get(), 1, keep.get(), MPFR_RNDN);
        mpfr_mul(scale.get(), scale.get(), keep.get(), MPFR_RNDN);
    } else if (const auto* rectangle = std::get_if<RectangleStep>(&step)) {
        // Twice the middle's offset, then halved exactly.
        mpfr_set_si(kRe.get(), static_cast<long>(rectangle->From.X + rectangle->To.X - 2 * hw), MPFR_RNDN);
        mpfr_set_si(kIm.get(), static_cast<long>(rectangle->From.Y + rectangle->To.Y - 2 * hh), MPFR_RNDN);
        mpfr_div_2ui(scale.get(), scale.get(), 1, MPFR_RNDN);
    } else {
        const auto& move = std::get<MoveStep>(step);
        mpfr_set_si(kRe.get(), static_cast<long>(-move.Dx), MPFR_RNDN);
        mpfr_set_si(kIm.get(), static_cast<long>(-move.Dy), MPFR_RNDN);
    }
    return Shifted(view, kRe, kIm, scale, after);
}

} // namespace

std::int64_t CentreDigits(const DecimalNumber& zoom) { return std::max<std::int64_t>(zoom.Magnitude() + 1, 0) + CentreGuardDigits; }

DeepSteered SteerDeep(const DeepView& view, PictureSize area, const ViewStep& step)
{
    if (area.Width <= 0 || area.Height <= 0)
        return {};
    if (const auto* rectangle = std::get_if<RectangleStep>(&step);
        rectangle && (rectangle->From.X == rectangle->To.X || rectangle->From.Y == rectangle->To.Y))
        return {}; // nothing to show
    DeepView steered = view;
    steered.Zoom = ZoomAfter(view, area, step);
    const DeepPlanePoint centre = CentreAfter(view, area, step, steered.Zoom);
    steered.CentreRe = centre.Re;
    steered.CentreIm = centre.Im;
    try {
        CheckDeepView(steered);
    } catch (const DeepValueError& error) {
        return {std::nullopt, MessageSentence(EngineMessage::DeepStepRefused, {error.what()})};
    }
    return {steered, ""};
}

std::optional<DeepView> DeepOfView(const View& view, PictureSize area, std::int32_t iterations)
{
    if (!HasDeepViews(view.Kind) || area.Width <= 0 || area.Height <= 0)
        return std::nullopt;
    const EscapeTimeGrid grid = GridOf(view, area.Width, area.Height);
    if (!(grid.Zoom > 0))
        return std::nullopt;
    DeepView deep;
    deep.Kind = view.Kind;
    deep.Zoom = ExactDecimal(grid.Zoom);
    const std::int64_t after = CentreDigits(deep.Zoom);
    const mpfr_prec_t p = CentrePrecision(after);
    Mpfr re(p), im(p);
    mpfr_set_si(re.get(), grid.OffsetX, MPFR_RNDN);
    mpfr_set_si(im.get(), grid.OffsetY, MPFR_RNDN);
    mpfr_div_d(re.get(), re.get(), grid.Zoom, MPFR_RNDN);
    mpfr_div_d(im.get(), im.get(), grid.Zoom, MPFR_RNDN);
    deep.CentreRe = RoundedDecimal(re.get(), after);
    deep.CentreIm = RoundedDecimal(im.get(), after);
    deep.CRe = ExactDecimal(view.EscapeTime.CRe);
    deep.CIm = ExactDecimal(view.EscapeTime.CIm);
    deep.MaxIterations = iterations;
    deep.EscapeBound = view.EscapeTime.EscapeBound;
    deep.FormulaIndex = view.EscapeTime.FormulaIndex;
    deep.BaseColor = view.BaseColor;
    try {
        CheckDeepView(deep);
    } catch (const DeepValueError&) {
        return std::nullopt;
    }
    return deep;
}

namespace {

float NearestFloat(const DecimalNumber& number)
{
    const Mpfr x = MpfrFromDecimal(number, 256);
    return mpfr_get_flt(x.get(), MPFR_RNDN);
}

// The integer nearest to number x zoom, when it is an offset of the range.
std::optional<std::int32_t> OffsetOf(const DecimalNumber& number, float zoom, std::int32_t half)
{
    const mpfr_prec_t p = std::max<mpfr_prec_t>(128, BitsForDigits(static_cast<std::int64_t>(number.Digits.size())) + 64);
    Mpfr x = MpfrFromDecimal(number, p);
    mpfr_mul_d(x.get(), x.get(), zoom, MPFR_RNDN);
    mpfr_rint(x.get(), x.get(), MPFR_RNDN);
    const OffsetRange range = OffsetRangeFor(half);
    if (mpfr_cmp_si(x.get(), static_cast<long>(range.Low)) < 0 || mpfr_cmp_si(x.get(), static_cast<long>(range.High)) > 0)
        return std::nullopt;
    return static_cast<std::int32_t>(mpfr_get_si(x.get(), MPFR_RNDN));
}

} // namespace

std::optional<View> ViewOfDeep(const DeepView& deep, PictureSize area)
{
    // Floats end near 3.4e38.
    if (!HasDeepViews(deep.Kind) || area.Width <= 0 || area.Height <= 0 || deep.Zoom.Magnitude() > 38)
        return std::nullopt;
    const float zoom = NearestFloat(deep.Zoom);
    if (!std::isfinite(zoom) || !(zoom > 0))
        return std::nullopt;
    const auto offsetX = OffsetOf(deep.CentreRe, zoom, area.Width / 2);
    const auto offsetY = OffsetOf(deep.CentreIm, zoom, area.Height / 2);
    if (!offsetX || !offsetY)
        return std::nullopt;
    const float cRe = NearestFloat(deep.CRe), cIm = NearestFloat(deep.CIm);
    View view;
    view.Kind = deep.Kind;
    view.BaseColor = deep.BaseColor;
    view.EscapeTime = {zoom, deep.EscapeBound, cRe, cIm, cRe, cIm, *offsetX, *offsetY, deep.FormulaIndex};
    if (!GridOf(view, area.Width, area.Height).ResolvesNeighbours())
        return std::nullopt;
    return view;
}

SessionSteered SteerView(const SessionView& view, PictureSize area, const ViewStep& step,
                         const DeepIterations& iterations)
{
    if (const View* shallow = std::get_if<View>(&view)) {
        const Steered steered = Steer(*shallow, area.Width, area.Height, step);
        if (steered.NewView || !steered.TooDeep)
            return {steered.NewView ? std::optional<SessionView>(*steered.NewView) : std::nullopt, steered.Message};
        const auto deep = DeepOfView(*shallow, area, 1);
        if (!deep)
            return {std::nullopt, steered.Message};
        DeepSteered deeper = SteerDeep(*deep, area, step);
        if (!deeper.NewView)
            return {std::nullopt, deeper.Message.empty() ? steered.Message : deeper.Message};
        deeper.NewView->MaxIterations = iterations.For(deeper.NewView->Zoom);
        return {*deeper.NewView, ""};
    }
    DeepSteered steered = SteerDeep(std::get<DeepView>(view), area, step);
    if (!steered.NewView)
        return {std::nullopt, steered.Message};
    if (auto shallow = ViewOfDeep(*steered.NewView, area))
        return {*shallow, ""};
    steered.NewView->MaxIterations = iterations.For(steered.NewView->Zoom);
    return {*steered.NewView, ""};
}

DeepPlanePoint DeepPointAt(const DeepView& view, PictureSize area, PixelPosition at, std::int64_t digitsAfterPoint)
{
    const mpfr_prec_t p = CentrePrecision(digitsAfterPoint + 8) + 64;
    Mpfr kRe(p), kIm(p);
    mpfr_set_si(kRe.get(), static_cast<long>(at.X - area.Width / 2), MPFR_RNDN);
    mpfr_set_si(kIm.get(), static_cast<long>(at.Y - area.Height / 2), MPFR_RNDN);
    return Shifted(view, kRe, kIm, Reciprocal(view.Zoom, p), digitsAfterPoint);
}
