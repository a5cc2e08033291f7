#include "engine/parameters.h"

#include "platform/convert.h"
#include "platform/float_env.h"

std::int32_t SquaredBound(std::int32_t bound)
{
    const auto b = static_cast<std::uint32_t>(bound);
    const auto square = static_cast<std::int32_t>(b * b);
    return square == 0 ? 1000 : square;
}

void StoreEscapeTimeTexts(TFractal& fractal, const EscapeTimeTexts& texts)
{
    fractal.OffsetX = StrToInt(texts.OffsetX);
    fractal.OffsetY = StrToInt(texts.OffsetY);
    fractal.ZRe = fp::ToSingle(StrToFloat(texts.Re));
    fractal.ZIm = fp::ToSingle(StrToFloat(texts.Im));
    fractal.CRe = fp::ToSingle(StrToFloat(texts.Re));
    fractal.CIm = fp::ToSingle(StrToFloat(texts.Im));
    fractal.Zoom = fp::ToSingle(StrToFloat(texts.Zoom));
    fractal.EscapeBound = SquaredBound(StrToInt(texts.Bound));
}

void StoreLyapunovCounts(TFractal& fractal, const LyapunovCountTexts& texts)
{
    fractal.WarmupIterations = StrToInt(texts.Warmup);
    fractal.ExponentIterations = StrToInt(texts.Iterations);
}

void StoreLyapunovRates(TFractal& fractal, const LyapunovRateTexts& texts)
{
    fractal.InitialX = fp::ToDouble(StrToFloat(texts.InitialX));
    fractal.BaseX = fp::ToDouble(StrToFloat(texts.BaseX));
    fractal.BaseY = fp::ToDouble(StrToFloat(texts.BaseY));
    fractal.StretchX = fp::ToDouble(StrToFloat(texts.StretchX));
    fractal.StretchY = fp::ToDouble(StrToFloat(texts.StretchY));
}
