/*
 * Checks how an image format is chosen from a path and what the PNG and PPM writers put on disk.
 * The writing tests make a bitmap, write it into a temporary folder of their own, then read the
 * file back through the support helpers, as pixels for PNG and as raw bytes for PPM. Failures are
 * expected as ImageWriteError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/test_files.h"
#include "tools/image_writer.h"

namespace {

// A 3 x 2 bitmap with a different colour in every pixel.
void Paint(TBitmap& bitmap)
{
    // A TColor has red in its low byte, so 0x000000FF is red and 0x00563412 has red 0x12, green
    // 0x34 and blue 0x56. It comes back as 0x123456 from Pixel, which puts red on top.
    const TColor colors[2][3] = {{0x000000FF, 0x0000FF00, 0x00FF0000}, {0x00000000, 0x00FFFFFF, 0x00563412}};
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            bitmap.Canvas.SetPixel(x, y, colors[y][x]);
}

TEST(FormatForPath, Table)
{
    struct Case {
        const char* Path;
        std::optional<ImageFormat> Format;
    };
    // Only the last extension of the file name counts, in either case. A dot in a folder's name
    // gives no format, and neither does a name that is nothing but an extension, such as ".png".
    const Case cases[] = {
        {"a.png", ImageFormat::Png},
        {"a.PNG", ImageFormat::Png},
        {"dir/a.b.Png", ImageFormat::Png},
        {"/tmp/x.ppm", ImageFormat::Ppm},
        {"x.PPM", ImageFormat::Ppm},
        {"x.jpg", ImageFormat::Jpeg},
        {"x.JPEG", ImageFormat::Jpeg},
        {"x.gif", std::nullopt},
        {"x.png.txt", std::nullopt},
        {"xpng", std::nullopt},
        {"x.", std::nullopt},
        {".png", std::nullopt},
        {"dir/.png", std::nullopt},
        {"dir.png/x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatForPath(c.Path), c.Format) << c.Path;
}

TEST(WritePng, KeepsEveryPixel)
{
    TempDir dir;
    TBitmap bitmap(3, 2);
    Paint(bitmap);
    const std::string path = dir.File("tiny.png");
    WritePng(bitmap, path);

    const auto image = ReadRgbPng(path);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->Width, 3);
    ASSERT_EQ(image->Height, 2);
    // The bitmap keeps 0x00RRGGBB, so a colour value's red byte is the top one.
    EXPECT_EQ(image->Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(image->Pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(image->Pixel(2, 0), 0x0000FFu);
    EXPECT_EQ(image->Pixel(0, 1), 0x000000u);
    EXPECT_EQ(image->Pixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(image->Pixel(2, 1), 0x123456u);
}

TEST(WritePpm, HeaderThenRgbBytes)
{
    TempDir dir;
    TBitmap bitmap(3, 2);
    Paint(bitmap);
    const std::string path = dir.File("tiny.ppm");
    WritePpm(bitmap, path);

    // The lengths are passed because the pixel bytes contain zeros, at which a plain C string
    // would end. Each row is 3 pixels of 3 bytes, so 9.
    const std::string expected = std::string("P6\n3 2\n255\n") +
                                 std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 9) +
                                 std::string("\x00\x00\x00\xFF\xFF\xFF\x12\x34\x56", 9);
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(WriteImage, ChoosesTheWriterByFormat)
{
    TempDir dir;
    TBitmap bitmap(1, 1);
    WriteImage(bitmap, dir.File("a.png"), ImageFormat::Png);
    WriteImage(bitmap, dir.File("a.ppm"), ImageFormat::Ppm);
    EXPECT_TRUE(ReadRgbPng(dir.File("a.png")).has_value());
    // Nothing was painted, so this also fixes that a new bitmap is white. The text has no zero
    // byte and needs no explicit length.
    EXPECT_EQ(ReadWholeFile(dir.File("a.ppm")), std::string("P6\n1 1\n255\n\xFF\xFF\xFF"));
}

TEST(WriteImage, MissingFolderIsAnErrorNamingTheFile)
{
    TempDir dir;
    TBitmap bitmap(1, 1);
    for (const ImageFormat format : {ImageFormat::Png, ImageFormat::Ppm}) {
        // The folder "missing" is not created, so opening the file must fail. The name ends in
        // .png for both formats because WriteImage is told the format and need not take it from
        // the path.
        const std::string path = dir.File("missing/a.png");
        try {
            WriteImage(bitmap, path, format);
            ADD_FAILURE() << "no error";
        } catch (const ImageWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(WriteImage, EmptyBitmapIsRefusedAndLeavesNoFile)
{
    TempDir dir;
    TBitmap bitmap;
    EXPECT_THROW(WritePng(bitmap, dir.File("e.png")), ImageWriteError);
    EXPECT_THROW(WritePpm(bitmap, dir.File("e.ppm")), ImageWriteError);
    // The refusal has to come before the file is created, or an empty file would stay behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("e.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("e.ppm")));
}

} // namespace
