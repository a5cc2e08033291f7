/*
 * Checks the conversion between colour values and pixels in both directions, and the system
 * colours behind negative values. A table of fixed cases covers byte order, ignored bits and
 * element lookup. The remaining tests probe the system colour table by index and run through the
 * whole 24-bit range.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/color.h"

namespace {

constexpr TPixel WhitePixel = 0x00FFFFFF;
constexpr TPixel BlackPixel = 0x00000000;
constexpr TPixel ButtonFacePixel = 0x00D4D0C8; // classic (212, 208, 200)

// Lets a case be written by its bits: 0x80000008 does not fit a positive TColor and becomes
// -2147483640.
constexpr TColor Negative(std::uint32_t bits) { return static_cast<TColor>(bits); }

struct PixelCase {
    const char* name;
    TColor value;
    TPixel pixel;
};

TEST(ColorRule, PixelFromColor)
{
    // -2147483643 is 0x80000005, so it names element 5. Low bytes that name no element are
    // expected to give black.
    const PixelCase cases[] = {
        {"255 is pure red", 255, 0x00FF0000},
        {"blue", 0x00FF0000, 0x000000FF},
        {"yellow", 0x0000FFFF, 0x00FFFF00},
        {"white", 0x00FFFFFF, WhitePixel},
        {"black", 0, BlackPixel},
        {"mixed channels", 0x00123456, 0x00563412},
        {"bits 24-30 ignored (blue)", 0x01FF0000, 0x000000FF},
        {"bits 24-30 ignored (red)", 0x7F0000FF, 0x00FF0000},
        {"largest value", INT32_MAX, WhitePixel},
        {"window background", -2147483643, WhitePixel},
        {"window text", Negative(0x80000008), BlackPixel},
        {"button face", Negative(0x8000000F), ButtonFacePixel},
        {"only the low byte names the element", Negative(0xFFFFFF0F), ButtonFacePixel},
        {"element 0 from the smallest value", INT32_MIN, ButtonFacePixel},
        {"desktop", Negative(0x80000001), 0x003A6EA5},
        {"tooltip background, before the gap", Negative(0x80000018), 0x00FFFFE1},
        {"hot-tracked item, after the gap", Negative(0x8000001A), 0x00000080},
        {"-1: low byte 255 names nothing", -1, BlackPixel},
        {"low byte 25 names nothing", Negative(0x80000019), BlackPixel},
        {"low byte 31 names nothing", Negative(0x8000001F), BlackPixel},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PixelFromColor(c.value), c.pixel);
    }
}

TEST(ColorRule, SystemColorTableIsFixed)
{
    for (int index = 0; index < SystemColorCount; ++index) {
        // 25 is a gap inside the index range; the loop below expects -1 for it.
        if (index == 25)
            continue;
        EXPECT_GE(GetSystemColor(index), 0) << index;
        EXPECT_LE(GetSystemColor(index), 0x00FFFFFF) << index;
    }
    for (const int index : {-1, 25, 31, 255})
        EXPECT_EQ(GetSystemColor(index), -1) << index;
}

TEST(ColorRule, ColorFromPixelRoundTrip)
{
    // Mismatches are counted and only the first is reported, since a broken conversion could
    // otherwise print up to 16777216 failures.
    int mismatches = 0;
    for (TColor value = 0; value <= 0x00FFFFFF; ++value) {
        const TPixel pixel = PixelFromColor(value);
        if (ColorFromPixel(pixel) != value || PixelFromColor(ColorFromPixel(pixel)) != pixel) {
            if (mismatches++ == 0)
                ADD_FAILURE() << "first mismatch at colour value " << value;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
