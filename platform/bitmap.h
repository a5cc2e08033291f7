#pragma once
// An off-screen image and the canvas through which it is drawn on.
//
// TBitmap keeps 32-bit 0x00RRGGBB pixels, rows top to bottom without padding,
// so that the interface can show them as a QImage without copying. A bitmap
// has one canvas for its whole life: the canvas stays the same object when the
// bitmap changes size or takes a loaded picture.
#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/huge_pages.h"

class TBitmap;

// A picture's pixels, rows top to bottom.
using PixelBuffer = HugePageVector<TPixel>;

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

struct TPen {
    TColor Color = clBlack; // stored and returned exactly as given
};

struct TBrush {
    TColor Color = clWhite;
};

class TCanvas {
public:
    explicit TCanvas(TBitmap& owner) : Owner(owner) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    // The picture row that the bitmap's row 0 holds: a bitmap may hold a band
    // of rows of a taller picture, drawn on in the picture's coordinates.
    // Every operation below takes picture coordinates; rows outside the band
    // are clipped like positions outside the bitmap.
    std::int32_t FirstRow = 0;

    // Paints left and top inclusive, right and bottom exclusive, with the brush.
    void FillRect(const TRect& rect);

    // Writes one pixel by the colour-value rule; positions outside the bitmap
    // change nothing.
    void SetPixel(std::int32_t x, std::int32_t y, TColor color);

    // SetPixel(x, y, colours[x]) for x from 0 to count - 1.
    void SetPixelRow(std::int32_t y, const TColor* colours, std::int32_t count);

    // The colour value of a pixel, or -1 outside the bitmap.
    TColor GetPixel(std::int32_t x, std::int32_t y) const;

    // Copies `source` unscaled with its top-left corner at (x, y), clipped.
    void Draw(std::int32_t x, std::int32_t y, const TBitmap& source);

private:
    TBitmap& Owner;
};

class TBitmap {
public:
    // Largest number of pixels a bitmap may hold (2^28, 1 GiB of pixels).
    static constexpr std::int64_t MaxPixels = std::int64_t{1} << 28;

    TBitmap() : Canvas(*this) {}
    TBitmap(std::int32_t width, std::int32_t height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    // Changes the size; the part that both sizes share keeps its pixels and
    // new pixels are white. Negative sizes count as 0; a size above MaxPixels
    // throws std::length_error.
    void SetSize(std::int32_t width, std::int32_t height);

    // Takes a whole picture: its size and its pixels (width * height words).
    void Assign(std::int32_t width, std::int32_t height, PixelBuffer pixels);

    TPixel* ScanLine(std::int32_t y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const TPixel* ScanLine(std::int32_t y) const { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const PixelBuffer& Pixels() const { return pixels_; }
    std::int64_t BytesPerLine() const { return std::int64_t{width_} * 4; }

    bool Contains(std::int32_t x, std::int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    TCanvas Canvas;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    PixelBuffer pixels_;
};

inline void TCanvas::SetPixel(std::int32_t x, std::int32_t y, TColor color)
{
    const std::int64_t row = std::int64_t{y} - FirstRow;
    if (x >= 0 && x < Owner.Width() && row >= 0 && row < Owner.Height())
        Owner.ScanLine(static_cast<std::int32_t>(row))[x] = PixelFromColor(color);
}

inline void TCanvas::SetPixelRow(std::int32_t y, const TColor* colours, std::int32_t count)
{
    const std::int64_t row = std::int64_t{y} - FirstRow;
    if (row < 0 || row >= Owner.Height())
        return;
    TPixel* pixels = Owner.ScanLine(static_cast<std::int32_t>(row));
    for (std::int32_t x = 0; x < count && x < Owner.Width(); ++x)
        pixels[x] = PixelFromColor(colours[x]);
}

// Row `y` of the bitmap as R, G, B bytes (3 * Width()), the layout that PNG,
// PPM and JPEG encoders take.
inline void PackRgbRow(const TBitmap& bitmap, std::int32_t y, std::uint8_t* out)
{
    const TPixel* pixels = bitmap.ScanLine(y);
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
        const TPixel p = pixels[x];
        *out++ = static_cast<std::uint8_t>(p >> 16);
        *out++ = static_cast<std::uint8_t>(p >> 8);
        *out++ = static_cast<std::uint8_t>(p);
    }
}
