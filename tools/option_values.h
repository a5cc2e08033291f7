#pragma once
// The option values that ondulix-render reads itself, as opposed to the
// dialog texts that go through the engine's storing rules. Each returns
// nothing for a text it does not accept.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/color.h"

struct ImageSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// "WxH" (or "WXH"): two decimal numbers from 1 to maxSide whose product is at
// most maxPixels.
std::optional<ImageSize> ParseImageSize(std::string_view text, std::int32_t maxSide, std::int64_t maxPixels);

// A formula index (0 to FormulaCount - 1), or the caption of a choice of the
// colour-formula dialog, which gives that choice's index.
std::optional<std::int8_t> ParseFormula(std::string_view text);

// A colour value: decimal or 0x hexadecimal, with an optional sign, from
// -2^31 to 2^32 - 1. Values from 2^31 up are taken as their 32-bit pattern,
// so 0xFFFFFFFF is -1.
std::optional<TColor> ParseColorValue(std::string_view text);

// A decimal count from 1 to max.
std::optional<int> ParseCount(std::string_view text, int max);
