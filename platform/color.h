#pragma once
// Colour values and the pixel-write rule.
//
// A colour value (TColor) is a 32-bit signed integer. A value of zero or more
// keeps red in bits 0-7, green in 8-15 and blue in 16-23 (255 is pure red);
// bits 24-30 are ignored. A negative value names a user-interface element by
// its low byte and takes that element's colour in the classic desktop's fixed
// table; a number that names no element gives black. The table is fixed, not
// the live desktop's, so that a view gives the same picture on every machine,
// theme and tool.
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clWhite = 0x00FFFFFF;

// A pixel of a TBitmap: 0x00RRGGBB, the layout of a 32-bit RGB QImage.
using TPixel = std::uint32_t;

// Number of user-interface elements in the system colour table (0 to 30).
constexpr int SystemColorCount = 31;

// The colour of element `index` (0 to 30) as a non-negative colour value, or
// -1 when the number names no element.
TColor GetSystemColor(int index);

// The pixel-write rule: the pixel that a colour value becomes.
inline TPixel PixelFromRGB(TColor rgb)
{
    const auto v = static_cast<std::uint32_t>(rgb);
    return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

TPixel SystemPixel(TColor value);

inline TPixel PixelFromColor(TColor value)
{
    return value < 0 ? SystemPixel(value) : PixelFromRGB(value);
}

// The colour value of a pixel (always non-negative).
inline TColor ColorFromPixel(TPixel pixel)
{
    return static_cast<TColor>(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16));
}
