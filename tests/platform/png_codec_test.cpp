#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/png_codec.h"
#include "tests/support/test_files.h"

namespace {

// A 61 x 53 picture of `count` distinct colours in runs of three pixels that
// cross the row ends, every colour present; `topByte` fills the byte that
// PNG does not keep.
void PaintColours(TBitmap& bitmap, std::uint32_t count, TPixel topByte = 0)
{
    constexpr std::int32_t width = 61;
    constexpr std::int32_t height = 53;
    PixelBuffer pixels(width * height);
    for (std::uint32_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t k = (i / 3) % count;
        // An odd multiplier is one-to-one on 24 bits: distinct colours.
        pixels[i] = ((k * 0x9E3779B1u) & 0x00FFFFFFu) | (i % 2 == 0 ? topByte : 0);
    }
    bitmap.Assign(width, height, std::move(pixels));
}

// Bit depth and colour type, from the header that opens every PNG file.
struct PngHeader {
    int BitDepth;
    int ColourType;
};

PngHeader HeaderOf(const Bytes& file)
{
    return {file.at(24), file.at(25)};
}

void ExpectSamePixels(const TBitmap& bitmap, const RgbImage& image, const std::string& what)
{
    ASSERT_EQ(image.Width, bitmap.Width()) << what;
    ASSERT_EQ(image.Height, bitmap.Height()) << what;
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(image.Pixel(x, y), bitmap.ScanLine(y)[x] & 0x00FFFFFFu) << what << " at " << x << ", " << y;
}

TEST(SavePngFile, PaletteOrRgbKeepsEveryPixel)
{
    struct Case {
        std::uint32_t Colours;
        PngHeader Expected; // colour type 3: palette, 2: RGB
    };
    const Case cases[] = {
        {1, {1, 3}},   {2, {1, 3}},   {3, {2, 3}},   {4, {2, 3}},    {5, {4, 3}},    {16, {4, 3}},
        {17, {8, 3}},  {51, {8, 3}},  {255, {8, 3}}, {256, {8, 3}},  {257, {8, 2}},  {1000, {8, 2}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.Colours) + " colours";
        TBitmap bitmap;
        PaintColours(bitmap, c.Colours);
        const std::string path = dir.File("p.png");
        SavePngFile(path, bitmap);

        const Bytes file = ReadBytes(path);
        const PngHeader header = HeaderOf(file);
        EXPECT_EQ(header.BitDepth, c.Expected.BitDepth) << what;
        EXPECT_EQ(header.ColourType, c.Expected.ColourType) << what;
        const auto image = ReadRgbPng(path);
        ASSERT_TRUE(image.has_value()) << what;
        ExpectSamePixels(bitmap, *image, what);
        EXPECT_EQ(EncodePngInMemory(bitmap), file) << what;
    }
}

// The byte above the colour is no part of the picture: it neither counts as
// another colour nor reaches the file.
TEST(SavePngFile, IgnoresTheTopByteOfPixels)
{
    TempDir dir;
    TBitmap bitmap;
    PaintColours(bitmap, 200, 0xAB000000u);
    const std::string path = dir.File("top.png");
    SavePngFile(path, bitmap);

    EXPECT_EQ(HeaderOf(ReadBytes(path)).ColourType, 3);
    const auto image = ReadRgbPng(path);
    ASSERT_TRUE(image.has_value());
    ExpectSamePixels(bitmap, *image, "top byte");
}

// Packed rows end inside a byte for most widths: every width up to two
// bytes of the smallest depth, one row and several. Encoded in memory, the
// same bytes as the file, to spare the disk flushes.
TEST(SavePngFile, PackedRowsOfEveryWidth)
{
    TempDir dir;
    for (std::int32_t width = 1; width <= 17; ++width)
        for (const std::int32_t height : {1, 3}) {
            const std::string what = std::to_string(width) + " x " + std::to_string(height);
            PixelBuffer pixels(static_cast<std::size_t>(width * height));
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (i * 5 / 7) % 2 == 0 ? 0x00FFFFFFu : 0x00102030u;
            TBitmap bitmap;
            bitmap.Assign(width, height, std::move(pixels));
            const std::string path = dir.File("w.png");
            WriteBytes(path, EncodePngInMemory(bitmap));
            const auto image = ReadRgbPng(path);
            ASSERT_TRUE(image.has_value()) << what;
            ExpectSamePixels(bitmap, *image, what);
        }
}

TEST(EncodePngInMemory, EmptyBitmapGivesNoBytes)
{
    TBitmap bitmap;
    EXPECT_TRUE(EncodePngInMemory(bitmap).empty());
}

} // namespace
