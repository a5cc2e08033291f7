/*
 * Table tests for the functions that turn the text of a command-line option into a size, a formula
 * index or a colour value. Each row pairs a text with the result wanted or with a mark for
 * refusal, and the loop prints the text when a check fails. The accepted and refused rows next to
 * a limit fix where that limit lies.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/bitmap.h"
#include "tools/option_values.h"

namespace {

TEST(ParseImageSize, Table)
{
    struct Case {
        const char* Text;
        std::int32_t Width; // 0: refused
        std::int32_t Height;
    };
    // 32768x8192 is 268435456 pixels and passes; one more row of pixels is too many. 32769x1 has
    // few pixels but too long a side. "0x10" is a width of 0 and a height of 10, not a hexadecimal
    // number.
    const Case cases[] = {
        {"5x3", 5, 3},
        {"809x638", 809, 638},
        {"1X1", 1, 1},
        {"007x08", 7, 8},
        {"32768x8192", 32768, 8192},
        {"8192x32768", 8192, 32768},
        {"32768x8193", 0, 0},
        {"32769x1", 0, 0},
        {"0x5", 0, 0},
        {"5x0", 0, 0},
        {"x5", 0, 0},
        {"5x", 0, 0},
        {"5", 0, 0},
        {"", 0, 0},
        {"-5x3", 0, 0},
        {"+5x3", 0, 0},
        {" 5x3", 0, 0},
        {"5x3 ", 0, 0},
        {"5x3x2", 0, 0},
        {"5,0x3", 0, 0},
        {"0x10", 0, 0},
        {"184467440737095516170x1", 0, 0},
    };
    for (const Case& c : cases) {
        const auto size = ParseImageSize(c.Text, 32768, TBitmap::MaxPixels);
        // Zero can mark a refusal because no accepted size has a zero side.
        if (c.Width == 0) {
            EXPECT_FALSE(size.has_value()) << c.Text;
        } else {
            ASSERT_TRUE(size.has_value()) << c.Text;
            EXPECT_EQ(size->Width, c.Width) << c.Text;
            EXPECT_EQ(size->Height, c.Height) << c.Text;
        }
    }
}

TEST(ParseFormula, Table)
{
    struct Case {
        const char* Text;
        int Index; // -1: refused
    };
    // An index is digits alone from 0 to 8, leading zeros allowed. Captions must match exactly,
    // with case, accents and spaces; "Défault" is a second name for index 4, that of "Racine
    // carrée".
    const Case cases[] = {
        {"0", 0},
        {"8", 8},
        {"08", 8},
        {"9", -1},
        {"-1", -1},
        {"+1", -1},
        {"", -1},
        {" 1", -1},
        {"Premier reste", 0},
        {"Second reste", 1},
        {"Troisième reste", 2},
        {"Plat", 3},
        {"Racine carrée", 4},
        {"Carré", 5},
        {"Cubique", 6},
        {"Premier bizarre", 7},
        {"Second bizarre", 8},
        {"Défault", 4},
        {"plat", -1},
        {"Plat ", -1},
        {"Default", -1},
    };
    for (const Case& c : cases) {
        const auto index = ParseFormula(c.Text);
        if (c.Index < 0)
            EXPECT_FALSE(index.has_value()) << c.Text;
        else
            EXPECT_EQ(index, std::optional<std::int8_t>(static_cast<std::int8_t>(c.Index))) << c.Text;
    }
}

TEST(ParseColorValue, Table)
{
    struct Case {
        const char* Text;
        bool Accepted;
        TColor Value;
    };
    // The accepted range runs from -2147483648 to 4294967295. Values above INT32_MAX are taken as
    // 32-bit patterns: 4294967295 becomes -1, and 0x80000005 becomes 2147483653 - 4294967296 =
    // -2147483643.
    const Case cases[] = {
        {"0", true, 0},
        {"255", true, 255},
        {"+255", true, 255},
        {"0xff", true, 255},
        {"0XFF", true, 255},
        {"0x00FFFFFF", true, 0x00FFFFFF},
        {"-1", true, -1},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", true, INT32_MIN},
        {"4294967295", true, -1},
        {"0xFFFFFFFF", true, -1},
        {"0x80000005", true, -2147483643},
        {"-0x10", true, -16},
        {"-0x80000000", true, INT32_MIN},
        {"4294967296", false, 0},
        {"0x100000000", false, 0},
        {"-2147483649", false, 0},
        {"-0x80000001", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"0x", false, 0},
        {"0xg", false, 0},
        {"12a", false, 0},
        {" 1", false, 0},
        {"1.5", false, 0},
        {"--1", false, 0},
        {"99999999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        const auto value = ParseColorValue(c.Text);
        EXPECT_EQ(value.has_value(), c.Accepted) << c.Text;
        // The check above already reports a wrong acceptance or refusal; an empty optional must
        // not be dereferenced here.
        if (value && c.Accepted) {
            EXPECT_EQ(*value, c.Value) << c.Text;
        }
    }
}

} // namespace
