#include <gtest/gtest.h>

#include <cstdint>

#include "platform/color.h"

namespace {

// The system colour table is process-wide: every test starts and ends with the
// classic colours.
class ColorRule : public testing::Test {
protected:
    void SetUp() override { ResetSystemColors(); }
    void TearDown() override { ResetSystemColors(); }
};

constexpr TPixel WhitePixel = 0x00FFFFFF;
constexpr TPixel BlackPixel = 0x00000000;
constexpr TPixel ButtonFacePixel = 0x00D4D0C8; // classic (212, 208, 200)

constexpr TColor Negative(std::uint32_t bits) { return static_cast<TColor>(bits); }

struct PixelCase {
    const char* name;
    TColor value;
    TPixel pixel;
};

TEST_F(ColorRule, PixelFromColor)
{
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

TEST_F(ColorRule, SetSystemColorChangesNegativeValuesUntilReset)
{
    SetSystemColor(5, 0x00123456);
    EXPECT_EQ(GetSystemColor(5), 0x00123456);
    EXPECT_EQ(PixelFromColor(-2147483643), 0x00563412u);
    EXPECT_EQ(PixelFromColor(Negative(0xABCDEF05)), 0x00563412u);
    EXPECT_EQ(PixelFromColor(Negative(0x80000008)), BlackPixel) << "other elements keep their colour";

    // Numbers that name no element stay black.
    for (const int index : {-1, 25, 31, 255}) {
        SetSystemColor(index, 0x00FFFFFF);
        EXPECT_EQ(GetSystemColor(index), -1) << index;
    }
    EXPECT_EQ(PixelFromColor(Negative(0x80000019)), BlackPixel);
    EXPECT_EQ(PixelFromColor(-1), BlackPixel);

    ResetSystemColors();
    EXPECT_EQ(PixelFromColor(-2147483643), WhitePixel);
}

TEST_F(ColorRule, SystemColorsAreNonNegative)
{
    SetSystemColor(8, -1);
    for (int index = 0; index < SystemColorCount; ++index) {
        if (index == 25)
            continue;
        EXPECT_GE(GetSystemColor(index), 0) << index;
        EXPECT_LE(GetSystemColor(index), 0x00FFFFFF) << index;
    }
}

TEST_F(ColorRule, ColorFromPixelRoundTrip)
{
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
