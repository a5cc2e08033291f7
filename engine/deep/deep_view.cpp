#include "engine/deep/deep_view.h"

#include <mpfr.h>

#include <algorithm>
#include <string>

#include "engine/deep/mpfr_number.h"
#include "engine/messages.h"

namespace {

// The values as the messages name them.
constexpr EngineMessage ZoomField = EngineMessage::DeepFieldZoom;
constexpr EngineMessage CentreReField = EngineMessage::DeepFieldCentreRe;
constexpr EngineMessage CentreImField = EngineMessage::DeepFieldCentreIm;
constexpr EngineMessage CReField = EngineMessage::DeepFieldCRe;
constexpr EngineMessage CImField = EngineMessage::DeepFieldCIm;
constexpr EngineMessage IterationsField = EngineMessage::DeepFieldIterations;

[[noreturn]] void OutsideInterval(EngineMessage field, std::string_view shown, const std::string& low,
                                  const std::string& high)
{
    throw DeepValueError(MessageSentence(field), shown,
                         MessageSentence(EngineMessage::DeepOutsideInterval, {low, high}));
}

// |number| <= 10^exponent.
bool AtMostPowerOfTen(const DecimalNumber& number, std::int64_t exponent)
{
    return number.IsZero() || number.Magnitude() < exponent || (number.Magnitude() == exponent && number.Digits == "1");
}

// `shown`: the value as it was given.
void CheckZoom(const DecimalNumber& zoom, std::string_view shown)
{
    if (zoom.IsZero() || zoom.Negative || zoom.Magnitude() < 0 || !AtMostPowerOfTen(zoom, MaxZoomExponent))
        OutsideInterval(ZoomField, shown, "1", "1e" + std::to_string(MaxZoomExponent));
}

void CheckCoordinate(const DecimalNumber& number, EngineMessage field, std::string_view shown)
{
    if (!AtMostPowerOfTen(number, MaxCoordinateExponent))
        OutsideInterval(field, shown, "-1e" + std::to_string(MaxCoordinateExponent),
                        "1e" + std::to_string(MaxCoordinateExponent));
}

void CheckIterations(std::int64_t iterations)
{
    if (iterations < 1 || iterations > MaxDeepIterations)
        OutsideInterval(IterationsField, std::to_string(iterations), "1", std::to_string(MaxDeepIterations));
}

} // namespace

void CheckDeepView(const DeepView& view)
{
    if (!HasDeepViews(view.Kind))
        throw DeepValueError(MessageSentence(EngineMessage::DeepFieldKind), FractalKindName(view.Kind),
                             MessageSentence(EngineMessage::DeepOnlyDeepKinds, {DeepKindList()}));
    CheckCoordinate(view.CentreRe, CentreReField, view.CentreRe.Text());
    CheckCoordinate(view.CentreIm, CentreImField, view.CentreIm.Text());
    CheckZoom(view.Zoom, view.Zoom.Text());
    CheckCoordinate(view.CRe, CReField, view.CRe.Text());
    CheckCoordinate(view.CIm, CImField, view.CIm.Text());
    CheckIterations(view.MaxIterations);
}

DeepView MakeDeepView(const DeepViewTexts& texts)
{
    DeepView view;
    view.Kind = texts.Kind;
    view.CentreRe = ParseDecimal(texts.CentreRe, MessageSentence(CentreReField));
    CheckCoordinate(view.CentreRe, CentreReField, texts.CentreRe);
    view.CentreIm = ParseDecimal(texts.CentreIm, MessageSentence(CentreImField));
    CheckCoordinate(view.CentreIm, CentreImField, texts.CentreIm);
    view.Zoom = ParseDecimal(texts.Zoom, MessageSentence(ZoomField));
    CheckZoom(view.Zoom, texts.Zoom);
    view.CRe = ParseDecimal(texts.CRe, MessageSentence(CReField));
    CheckCoordinate(view.CRe, CReField, texts.CRe);
    view.CIm = ParseDecimal(texts.CIm, MessageSentence(CImField));
    CheckCoordinate(view.CIm, CImField, texts.CIm);
    CheckIterations(texts.MaxIterations);
    view.MaxIterations = static_cast<std::int32_t>(texts.MaxIterations);
    view.EscapeBound = texts.EscapeBound;
    view.FormulaIndex = texts.FormulaIndex;
    view.BaseColor = texts.BaseColor;
    CheckDeepView(view);
    return view;
}

std::optional<DeepView> ScaledDeepView(const DeepView& view, DeepPictureSize from, DeepPictureSize to)
{
    if (from.Width <= 0 || from.Height <= 0 || to.Width <= 0 || to.Height <= 0)
        return std::nullopt;
    constexpr mpfr_prec_t precision = 256;
    Mpfr zoom = MpfrFromDecimal(view.Zoom, precision);
    Mpfr ratio(precision), other(precision);
    mpfr_set_si(ratio.get(), to.Width, MPFR_RNDN);
    mpfr_div_si(ratio.get(), ratio.get(), from.Width, MPFR_RNDN);
    mpfr_set_si(other.get(), to.Height, MPFR_RNDN);
    mpfr_div_si(other.get(), other.get(), from.Height, MPFR_RNDN);
    mpfr_min(ratio.get(), ratio.get(), other.get(), MPFR_RNDN);
    mpfr_mul(zoom.get(), zoom.get(), ratio.get(), MPFR_RNDN);
    mpfr_exp_t exponent = 0;
    char* digits = mpfr_get_str(nullptr, &exponent, 10, 40, zoom.get(), MPFR_RNDN);
    DecimalNumber scaled;
    scaled.Digits = digits;
    mpfr_free_str(digits);
    scaled.Digits.erase(scaled.Digits.find_last_not_of('0') + 1);
    scaled.Exponent = exponent;
    DeepView result = view;
    result.Zoom = scaled;
    try {
        CheckZoom(result.Zoom, {});
    } catch (const DeepValueError&) {
        return std::nullopt;
    }
    return result;
}
