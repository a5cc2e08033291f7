#pragma once
// Strict text-to-number conversions of the dialog fields.
//
// Both allow surrounding spaces and an optional sign and throw ConvertError,
// whose message quotes the text (cut beyond 60 bytes), for anything else.
// StrToFloat reads a decimal number with an optional exponent, the decimal
// separator being a comma or a point, and refuses what the C library would
// also take: "inf", "nan", hexadecimal numbers, empty text, trailing
// characters.
#include <cstdint>
#include <string_view>

#include "platform/float_env.h"

std::int32_t StrToInt(std::string_view text);
Extended StrToFloat(std::string_view text);
