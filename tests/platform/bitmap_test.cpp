/*
 * Checks how a bitmap and the canvas inside it size, store, paint and clip pixels. The tests fill
 * a small bitmap, either with one colour or with pixels that encode their own position, run an
 * operation and compare the pixels with an expectation worked out per position. Colour values keep
 * red in the low byte while pixels keep it in bits 16 to 23, so painting 255 must read back as
 * 0x00FF0000. Calls that are refused must leave size and pixels as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/bitmap.h"

namespace {

constexpr TPixel White = 0x00FFFFFF;
// Its three channels are equal, so it reads the same as a colour value and as a pixel.
constexpr TPixel Grey = 0x00808080;

// A pixel that tells its position apart from every other in a small bitmap.
TPixel Marked(std::int64_t x, std::int64_t y)
{
    // Position (2, 1) gives 0x00400203. Adding 1 and the fixed 0x40 keeps marks apart from black,
    // White and Grey; x and y must stay below 255 so that neither spills into the next byte.
    return static_cast<TPixel>(0x00400000 | ((y + 1) << 8) | (x + 1));
}

void Mark(TBitmap& bitmap)
{
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            bitmap.ScanLine(y)[x] = Marked(x, y);
}

void Paint(TBitmap& bitmap, TPixel pixel)
{
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        std::fill_n(bitmap.ScanLine(y), bitmap.Width(), pixel);
}

TPixel At(const TBitmap& bitmap, std::int32_t x, std::int32_t y) { return bitmap.ScanLine(y)[x]; }

TEST(Bitmap, NewBitmapIsWhite)
{
    struct Case {
        std::int32_t width, height, expectedWidth, expectedHeight;
    };
    // A negative side becomes 0 while the other side is kept: -3 x 4 ends as 0 x 4 with no pixels.
    const Case cases[] = {
        {7, 5, 7, 5}, {1, 1, 1, 1}, {0, 9, 0, 9}, {-3, 4, 0, 4}, {4, -1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const TBitmap bitmap(c.width, c.height);
        EXPECT_EQ(bitmap.Width(), c.expectedWidth);
        EXPECT_EQ(bitmap.Height(), c.expectedHeight);
        // Rows are packed at four bytes a pixel, with no padding.
        EXPECT_EQ(bitmap.BytesPerLine(), std::int64_t{c.expectedWidth} * 4);
        EXPECT_EQ(bitmap.Pixels(), PixelBuffer(static_cast<std::size_t>(c.expectedWidth * c.expectedHeight), White));
    }
    const TBitmap empty;
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 0);
    EXPECT_TRUE(empty.Pixels().empty());
}

TEST(Bitmap, SetSizeKeepsTheSharedPartAndWhitensTheRest)
{
    struct Case {
        std::int32_t width, height;
    };
    const Case cases[] = {{6, 4}, {9, 7}, {3, 2}, {9, 2}, {2, 7}, {0, 0}, {6, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TBitmap bitmap(6, 4);
        Mark(bitmap);
        // A pointer to the canvas taken before the resize must still name the bitmap's canvas
        // afterwards.
        const TCanvas* canvas = &bitmap.Canvas;
        bitmap.SetSize(c.width, c.height);
        // ASSERT rather than EXPECT: with a wrong size the loops below would read outside the
        // rows.
        ASSERT_EQ(bitmap.Width(), c.width);
        ASSERT_EQ(bitmap.Height(), c.height);
        EXPECT_EQ(&bitmap.Canvas, canvas);
        for (std::int32_t y = 0; y < c.height; ++y)
            for (std::int32_t x = 0; x < c.width; ++x)
                EXPECT_EQ(At(bitmap, x, y), x < 6 && y < 4 ? Marked(x, y) : White) << x << ", " << y;
    }
}

TEST(Bitmap, PixelsLostByShrinkingComeBackWhite)
{
    TBitmap bitmap(4, 3);
    Mark(bitmap);
    // Only (0, 0) and (1, 0) survive this step. The other ten pixels must return white, which
    // fails if shrinking merely hides the old data and growing shows it again.
    bitmap.SetSize(2, 1);
    bitmap.SetSize(4, 3);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(At(bitmap, x, y), x < 2 && y < 1 ? Marked(x, y) : White) << x << ", " << y;
}

TEST(Bitmap, CanvasDrawsIntoTheResizedAndTheAssignedPicture)
{
    TBitmap bitmap(2, 2);
    const TCanvas* canvas = &bitmap.Canvas;

    bitmap.SetSize(5, 3);
    // The last pixel of the new 5 x 3 size, well outside the old 2 x 2, so a canvas still using
    // the old bounds would drop it.
    bitmap.Canvas.SetPixel(4, 2, 255);
    EXPECT_EQ(At(bitmap, 4, 2), 0x00FF0000u);

    bitmap.Assign(3, 4, PixelBuffer(12, Grey));
    EXPECT_EQ(&bitmap.Canvas, canvas);
    bitmap.Canvas.SetPixel(2, 3, 0x00FF0000);
    EXPECT_EQ(At(bitmap, 2, 3), 0x000000FFu);
    EXPECT_EQ(bitmap.Canvas.GetPixel(2, 3), 0x00FF0000);
    // Column 3 is outside, although index 3 exists in the 12-pixel buffer, so the bounds have to
    // be checked per axis.
    EXPECT_EQ(bitmap.Canvas.GetPixel(3, 0), -1);
    bitmap.Canvas.Brush.Color = clBlack;
    bitmap.Canvas.FillRect({0, 0, 100, 100});
    EXPECT_EQ(bitmap.Pixels(), PixelBuffer(12, 0));
}

TEST(Bitmap, AssignTakesSizeAndPixels)
{
    struct Case {
        std::int32_t width, height;
        std::size_t count;
        bool accepted;
    };
    // The count must equal width * height and neither side may be negative. -2 x -3 with 6 pixels
    // has a matching product and is still refused, whereas the constructor turns negative sides
    // into 0.
    const Case cases[] = {
        {3, 2, 6, true}, {0, 0, 0, true}, {2, 0, 0, true}, {3, 2, 5, false},
        {3, 2, 7, false}, {-2, -3, 6, false}, {0, 2, 1, false}, {-1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " with " << c.count << " pixels");
        TBitmap bitmap(4, 4);
        Mark(bitmap);
        const PixelBuffer before = bitmap.Pixels();
        PixelBuffer picture(c.count);
        for (std::size_t i = 0; i < c.count; ++i)
            picture[i] = static_cast<TPixel>(i * 0x010203);
        if (c.accepted) {
            bitmap.Assign(c.width, c.height, picture);
            EXPECT_EQ(bitmap.Width(), c.width);
            EXPECT_EQ(bitmap.Height(), c.height);
            EXPECT_EQ(bitmap.Pixels(), picture);
        } else {
            EXPECT_THROW(bitmap.Assign(c.width, c.height, picture), std::invalid_argument);
            // The old picture must survive the exception, so the arguments have to be checked
            // before anything is replaced.
            EXPECT_EQ(bitmap.Width(), 4);
            EXPECT_EQ(bitmap.Height(), 4);
            EXPECT_EQ(bitmap.Pixels(), before);
        }
    }
}

TEST(Bitmap, SizeAboveMaxPixelsThrows)
{
    struct Case {
        std::int32_t width, height;
    };
    // Each size exceeds 2^28 pixels, the first two by a single row or column of 16384. The last
    // needs a 64-bit product: in 32 bits INT32_MAX * INT32_MAX wraps to 1 and would look small
    // enough.
    const Case cases[] = {
        {16384, 16385}, {16385, 16384}, {(1 << 28) + 1, 1}, {1, (1 << 28) + 1}, {INT32_MAX, 1}, {INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TBitmap bitmap(3, 2);
        Mark(bitmap);
        const PixelBuffer before = bitmap.Pixels();
        EXPECT_THROW(bitmap.SetSize(c.width, c.height), std::length_error);
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.Height(), 2);
        EXPECT_EQ(bitmap.Pixels(), before);
        // The extra parentheses are needed because the preprocessor would split the macro argument
        // at the comma inside the braces.
        EXPECT_THROW((TBitmap{c.width, c.height}), std::length_error);
    }
}

TEST(Canvas, FillRectPaintsLeftTopInclusiveRightBottomExclusive)
{
    struct Case {
        const char* name;
        TRect rect;
        TColor brush;
        TPixel pixel;
        TRect painted; // what must change, already clipped; empty when nothing
    };
    // An inverted rectangle is empty, not swapped. The extreme one is 4294967295 wide, which
    // overflows a 32-bit subtraction, so clipping has to compare edges. Its brush, -2147483643, is
    // 0x80000005, a system colour that must come out white; high bits in a non-negative brush such
    // as 0x7F0000FF are ignored.
    const Case cases[] = {
        {"inside", {1, 1, 3, 2}, clWhite, White, {1, 1, 3, 2}},
        {"whole bitmap", {0, 0, 6, 4}, 0x00FF0000, 0x000000FF, {0, 0, 6, 4}},
        {"one pixel", {5, 3, 6, 4}, 255, 0x00FF0000, {5, 3, 6, 4}},
        {"clipped top-left", {-5, -5, 2, 2}, 0x7F0000FF, 0x00FF0000, {0, 0, 2, 2}},
        {"clipped bottom-right", {4, 2, 100, 100}, 0x01FF0000, 0x000000FF, {4, 2, 6, 4}},
        {"extreme coordinates", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, -2147483643, White, {0, 0, 6, 4}},
        {"system colour", {0, 0, 3, 4}, static_cast<TColor>(0x80000008), 0x00000000, {0, 0, 3, 4}},
        {"zero width", {2, 1, 2, 3}, clWhite, White, {}},
        {"zero height", {2, 1, 4, 1}, clWhite, White, {}},
        {"inverted", {4, 3, 1, 1}, clWhite, White, {}},
        {"inverted horizontally", {4, 0, 1, 4}, clWhite, White, {}},
        {"right of the bitmap", {6, 0, 9, 4}, clWhite, White, {}},
        {"above and left of the bitmap", {-3, -3, 0, 0}, clWhite, White, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap(6, 4);
        // A new bitmap is white already, so without this a white fill in the wrong place would go
        // unseen.
        Paint(bitmap, Grey);
        bitmap.Canvas.Pen.Color = 0x0000FF00;
        bitmap.Canvas.Brush.Color = c.brush;
        bitmap.Canvas.FillRect(c.rect);
        EXPECT_EQ(bitmap.Canvas.Pen.Color, 0x0000FF00);
        const TRect& p = c.painted;
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < 6; ++x) {
                // For the cases that paint nothing, painted is all zeros, which makes this false
                // everywhere and expects Grey throughout.
                const bool inside = x >= p.Left && x < p.Right && y >= p.Top && y < p.Bottom;
                EXPECT_EQ(At(bitmap, x, y), inside ? c.pixel : Grey) << x << ", " << y;
            }
    }
}

TEST(Canvas, DefaultBrushIsWhiteAndThePenNeverFills)
{
    TBitmap bitmap(3, 3);
    // Black first, so that the white found afterwards must come from the fill.
    Paint(bitmap, 0);
    bitmap.Canvas.Pen.Color = clRed;
    bitmap.Canvas.FillRect({0, 0, 3, 3});
    EXPECT_EQ(bitmap.Pixels(), PixelBuffer(9, White));
}

TEST(Canvas, PenColorIsStoredExactlyAndSetPixelAppliesTheColourRule)
{
    const TColor values[] = {0, 255, 0x00FFFFFF, 0x01000000, 0x7F0000FF, INT32_MAX, INT32_MIN, -1, -2147483643, 0x2A2A2A2A};
    TBitmap bitmap(2, 1);
    for (const TColor value : values) {
        SCOPED_TRACE(value);
        bitmap.Canvas.Pen.Color = value;
        EXPECT_EQ(bitmap.Canvas.Pen.Color, value);
        bitmap.Canvas.SetPixel(1, 0, bitmap.Canvas.Pen.Color);
        EXPECT_EQ(At(bitmap, 1, 0), PixelFromColor(value));
        EXPECT_EQ(bitmap.Canvas.Pen.Color, value);
    }
}

TEST(Canvas, SetPixelOutsideTheBitmapChangesNothing)
{
    struct Position {
        std::int32_t x, y;
    };
    // Offset 6 of a 6-wide bitmap is pixel (0, 1), so a check on the offset alone would let (6, 0)
    // overwrite the next row.
    const Position outside[] = {
        {-1, 0}, {0, -1}, {6, 0}, {0, 4}, {6, 4}, {-1, -1}, {INT32_MIN, 0}, {INT32_MAX, 0},
        {0, INT32_MIN}, {0, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {5, INT32_MAX}, {INT32_MIN, 3},
    };
    TBitmap bitmap(6, 4);
    Mark(bitmap);
    const PixelBuffer before = bitmap.Pixels();
    for (const Position& p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        bitmap.Canvas.SetPixel(p.x, p.y, 255);
        EXPECT_EQ(bitmap.Pixels(), before);
        EXPECT_EQ(bitmap.Canvas.GetPixel(p.x, p.y), -1);
    }

    TBitmap empty;
    empty.Canvas.SetPixel(0, 0, 255);
    EXPECT_TRUE(empty.Pixels().empty());
}

TEST(Canvas, DrawCopiesUnscaledAndClipped)
{
    struct Case {
        std::int32_t x, y;
        std::int32_t sourceWidth, sourceHeight;
    };
    const Case cases[] = {
        {0, 0, 3, 2},
        {2, 1, 3, 2},
        {3, 2, 4, 3},                 // clipped right and bottom
        {-1, -1, 3, 2},               // clipped left and top
        {-2, 3, 3, 2},
        {-3, 0, 3, 2},                // just left of the bitmap
        {6, 0, 3, 2},                 // just right
        {0, 4, 3, 2},                 // just below
        {0, -2, 3, 2},                // just above
        {-2, -3, 10, 8},              // larger than the destination
        {0, 0, 0, 0},                 // empty source
        {INT32_MAX, 0, 3, 2},
        {0, INT32_MAX, 3, 2},
        {INT32_MAX - 1, INT32_MAX - 1, 3, 2},
        {INT32_MIN, 0, 3, 2},
        {0, INT32_MIN, 3, 2},
        {INT32_MIN, INT32_MIN, 3, 2},
        {INT32_MIN + 1, INT32_MAX, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.sourceWidth << " x " << c.sourceHeight << " at "
                                        << c.x << ", " << c.y);
        TBitmap source(c.sourceWidth, c.sourceHeight);
        Mark(source);
        TBitmap bitmap(6, 4);
        Paint(bitmap, Grey);
        bitmap.Canvas.Draw(c.x, c.y, source);
        EXPECT_EQ(bitmap.Width(), 6);
        EXPECT_EQ(bitmap.Height(), 4);
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < 6; ++x) {
                // Done in 64 bits because 5 - INT32_MIN is 2147483653. With the source at (-2,
                // -3), destination (0, 0) must show source pixel (2, 3).
                const std::int64_t sx = std::int64_t{x} - c.x;
                const std::int64_t sy = std::int64_t{y} - c.y;
                const bool covered = sx >= 0 && sy >= 0 && sx < c.sourceWidth && sy < c.sourceHeight;
                EXPECT_EQ(At(bitmap, x, y), covered ? Marked(sx, sy) : Grey) << x << ", " << y;
            }
    }
}

} // namespace

// A bitmap holding rows 100 .. 102 of a taller picture takes the picture's
// coordinates, and clips the rows outside it.
TEST(Canvas, ABandTakesThePicturesRows)
{
    TBitmap band(4, 3);
    // Canvas rows are now picture rows, while ScanLine still counts from the band's own top: row
    // 101 is ScanLine(1).
    band.Canvas.FirstRow = 100;
    band.Canvas.SetPixel(1, 101, 0x000000FF);
    // Row 1 exists in the band's memory but not among rows 100 to 102, so it must be clipped.
    band.Canvas.SetPixel(1, 1, 0x0000FF00);
    band.Canvas.SetPixel(1, 103, 0x0000FF00);
    // Subtracting FirstRow from this row overflows 32 bits, and a wrapped result must not land in
    // the band.
    band.Canvas.SetPixel(0, INT32_MIN, 0x0000FF00);
    EXPECT_EQ(band.ScanLine(1)[1], 0x00FF0000u);
    EXPECT_EQ(band.Canvas.GetPixel(1, 101), 0x000000FF);
    EXPECT_EQ(band.Canvas.GetPixel(1, 1), -1);
    EXPECT_EQ(band.Canvas.GetPixel(1, INT32_MAX), -1);
    // Of the 12 pixels only (1, 101) has changed, so the three clipped writes left no trace.
    EXPECT_EQ(std::count(band.Pixels().begin(), band.Pixels().end(), White), 11);

    band.Canvas.Brush.Color = 0x00808080;
    // Bottom is excluded, so rows 100 and 101 are filled: 2 * 4 = 8 pixels, the red one included.
    band.Canvas.FillRect({0, 0, 4, 102});
    EXPECT_EQ(std::count(band.Pixels().begin(), band.Pixels().end(), Grey), 8);
    EXPECT_EQ(band.ScanLine(2)[0], White);

    TBitmap source(1, 2);
    source.Canvas.Brush.Color = 0x000000FF;
    source.Canvas.FillRect({0, 0, 1, 2});
    // The source is two rows high, so its first row lands on row 102 and its second, on row 103,
    // is clipped.
    band.Canvas.Draw(3, 102, source);
    EXPECT_EQ(band.ScanLine(2)[3], 0x00FF0000u);
    EXPECT_EQ(band.ScanLine(1)[3], Grey);
    EXPECT_EQ(band.ScanLine(2)[2], White);
}
