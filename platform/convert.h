#pragma once
// Strict text-to-number conversions of the dialog fields.
//
// Both allow surrounding spaces and an optional sign and throw ConvertError,
// whose message quotes the text (cut beyond 60 bytes), for anything else.
// StrToFloat reads a decimal number with an optional exponent, the decimal
// separator being a comma or a point, and refuses what the C library would
// also take: "inf", "nan", hexadecimal numbers, empty text, trailing
// characters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/float_env.h"

std::int32_t StrToInt(std::string_view text);
Extended StrToFloat(std::string_view text);

// The shortest texts that read back, through StrToFloat and the narrowing to
// the value's width, to exactly the value (the same bits, the sign of zero
// included): "0,5", "-0,002", "200", "1,5e-7". The decimal separator is the
// comma of the dialog's own texts; the exponent form is used when it is
// shorter. A float needs at most 9 digits (15 characters), a double 17. The
// read-back goes through extended precision first, so a decimal that is
// nearest to the value may still read back to a neighbour (double rounding):
// every candidate is read back the way the dialog reads it. Infinities and
// NaN, which StrToFloat refuses, throw ConvertError.
std::string FloatToStr(float value);
std::string DoubleToStr(double value);

// The shortest text of at most `maxLength` characters whose value, read back
// as a double, lies within [low, high]; among the shortest, the one nearest
// to the middle of the interval. Nothing when no such text exists.
std::optional<std::string> ShortestDoubleTextWithin(double low, double high, std::size_t maxLength);
