#include "platform/color.h"

#include <array>

namespace {

constexpr TColor RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The classic desktop's default colours, numbered as that desktop numbers its
// elements. Number 25 names no element.
constexpr std::array<TColor, SystemColorCount> ClassicColors = {
    RGB(212, 208, 200), // 0 scroll bar
    RGB(58, 110, 165),  // 1 desktop
    RGB(10, 36, 106),   // 2 active caption
    RGB(128, 128, 128), // 3 inactive caption
    RGB(212, 208, 200), // 4 menu
    RGB(255, 255, 255), // 5 window background
    RGB(0, 0, 0),       // 6 window frame
    RGB(0, 0, 0),       // 7 menu text
    RGB(0, 0, 0),       // 8 window text
    RGB(255, 255, 255), // 9 caption text
    RGB(212, 208, 200), // 10 active border
    RGB(212, 208, 200), // 11 inactive border
    RGB(128, 128, 128), // 12 application workspace
    RGB(10, 36, 106),   // 13 highlight
    RGB(255, 255, 255), // 14 highlighted text
    RGB(212, 208, 200), // 15 button face
    RGB(128, 128, 128), // 16 button shadow
    RGB(128, 128, 128), // 17 grey text
    RGB(0, 0, 0),       // 18 button text
    RGB(212, 208, 200), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(64, 64, 64),    // 21 3-D dark shadow
    RGB(212, 208, 200), // 22 3-D light
    RGB(0, 0, 0),       // 23 tooltip text
    RGB(255, 255, 225), // 24 tooltip background
    -1,                 // 25 (no element)
    RGB(0, 0, 128),     // 26 hot-tracked item
    RGB(166, 202, 240), // 27 active caption gradient
    RGB(192, 192, 192), // 28 inactive caption gradient
    RGB(49, 106, 197),  // 29 highlighted menu item
    RGB(212, 208, 200), // 30 menu bar
};

} // namespace

TColor GetSystemColor(int index)
{
    return index >= 0 && index < SystemColorCount ? ClassicColors[static_cast<std::size_t>(index)] : -1;
}

TPixel SystemPixel(TColor value)
{
    const TColor color = GetSystemColor(static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFu));
    return color < 0 ? 0 : PixelFromRGB(color);
}
