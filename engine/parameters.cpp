#include "engine/parameters.h"

#include <bit>
#include <cmath>
#include <string>

#include "platform/convert.h"
#include "platform/errors.h"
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

std::optional<std::int32_t> BoundFor(std::int32_t squared)
{
    if (squared == 1000)
        return 0; // 1000 is no square modulo 2^32: only a square of 0 stores it
    const auto s = static_cast<std::uint32_t>(squared);
    if (s == 0)
        return std::nullopt;
    auto root = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(s)));
    while (root * root > s)
        --root;
    while ((root + 1) * (root + 1) <= s && root < 65535)
        ++root;
    if (root * root == s)
        return static_cast<std::int32_t>(root);
    // A square that wrapped: s = 2^k u with u odd, k even, and then a root of
    // u modulo 2^(32 - k), found bit by bit (u must be 1 modulo 8, or modulo
    // what is left of that when fewer than 3 bits remain).
    const int k = std::countr_zero(s);
    const std::uint32_t u = s >> k;
    const int bits = 32 - k;
    if (k % 2 != 0 || (bits >= 3 && u % 8 != 1) || (bits == 2 && u % 4 != 1))
        return std::nullopt;
    std::uint32_t x = 1;
    for (int j = 3; j < bits; ++j)
        if (((x * x - u) >> j) & 1u)
            x += 1u << (j - 1);
    // (b + 2^31)^2 = b^2 modulo 2^32: the bound stays a positive integer.
    const std::uint32_t bound = (x << (k / 2)) & 0x7FFFFFFFu;
    if (SquaredBound(static_cast<std::int32_t>(bound)) != squared)
        return std::nullopt;
    return static_cast<std::int32_t>(bound);
}

EscapeTimeTexts TextsOf(const EscapeTimeParameters& view)
{
    const auto bound = BoundFor(view.EscapeBound);
    if (!bound)
        throw RangeError("Aucune borne n'a pour carré " + std::to_string(view.EscapeBound));
    return {FloatToStr(view.Zoom),  std::to_string(*bound),       FloatToStr(view.CRe),
            FloatToStr(view.CIm),   std::to_string(view.OffsetX), std::to_string(view.OffsetY)};
}

LyapunovCountTexts CountTextsOf(const LyapunovParameters& view)
{
    return {std::to_string(view.WarmupIterations), std::to_string(view.ExponentIterations)};
}

LyapunovRateTexts RateTextsOf(const LyapunovParameters& view)
{
    return {DoubleToStr(view.InitialX), DoubleToStr(view.BaseX), DoubleToStr(view.BaseY), DoubleToStr(view.StretchX),
            DoubleToStr(view.StretchY)};
}
