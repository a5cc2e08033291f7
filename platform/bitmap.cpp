#include "platform/bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::size_t PixelCount(std::int32_t width, std::int32_t height)
{
    const std::int64_t count = std::int64_t{width} * height;
    if (count > TBitmap::MaxPixels)
        throw std::length_error("bitmap too large");
    return static_cast<std::size_t>(count);
}

} // namespace

TBitmap::TBitmap(std::int32_t width, std::int32_t height) : Canvas(*this)
{
    SetSize(width, height);
}

void TBitmap::SetSize(std::int32_t width, std::int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return; // every pixel stays: no fresh pages to fault in and copy into
    PixelBuffer resized(PixelCount(width, height), PixelFromRGB(clWhite));
    const std::int32_t keepWidth = std::min(width, width_);
    const std::int32_t keepHeight = std::min(height, height_);
    for (std::int32_t y = 0; y < keepHeight; ++y)
        std::copy_n(ScanLine(y), keepWidth, resized.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

void TBitmap::Assign(std::int32_t width, std::int32_t height, PixelBuffer pixels)
{
    if (width < 0 || height < 0 || pixels.size() != PixelCount(width, height))
        throw std::invalid_argument("picture size does not match its pixels");
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

void TCanvas::FillRect(const TRect& rect)
{
    const std::int32_t left = std::max(rect.Left, 0);
    const auto top = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{rect.Top} - FirstRow, 0, Owner.Height()));
    const std::int32_t right = std::min(rect.Right, Owner.Width());
    const auto bottom = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{rect.Bottom} - FirstRow, Owner.Height()));
    if (left >= right || top >= bottom)
        return;
    const TPixel pixel = PixelFromColor(Brush.Color);
    for (std::int32_t y = top; y < bottom; ++y)
        std::fill(Owner.ScanLine(y) + left, Owner.ScanLine(y) + right, pixel);
}

TColor TCanvas::GetPixel(std::int32_t x, std::int32_t y) const
{
    const std::int64_t row = std::int64_t{y} - FirstRow;
    if (x < 0 || x >= Owner.Width() || row < 0 || row >= Owner.Height())
        return -1;
    return ColorFromPixel(Owner.ScanLine(static_cast<std::int32_t>(row))[x]);
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, const TBitmap& source)
{
    // Clip in 64 bits: x + width may pass the 32-bit range.
    const std::int64_t shownY = std::int64_t{y} - FirstRow;
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(shownY, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + source.Width(), Owner.Width());
    const std::int64_t bottom = std::min<std::int64_t>(shownY + source.Height(), Owner.Height());
    if (left >= right || top >= bottom)
        return;
    for (std::int64_t row = top; row < bottom; ++row) {
        const TPixel* from = source.ScanLine(static_cast<std::int32_t>(row - shownY)) + (left - x);
        std::copy(from, from + (right - left), Owner.ScanLine(static_cast<std::int32_t>(row)) + left);
    }
}
