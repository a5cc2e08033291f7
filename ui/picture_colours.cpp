/*
 * Keeps each arrived row twice, as drawn and through the palette, with the samples that allow it
 * to be coloured again. Start sizes the stores, Arrive fills them row by row, and Choose recolours
 * them. The marks in arrived_ tell which rows hold the present drawing.
 */
#include "ui/picture_colours.h"

#include <algorithm>

#include "engine/colouring/recolour.h"

TPictureColours::TPictureColours()
{
    table_ = SamplePalette(current_.Colours);
    mapping_.emplace(current_, table_);
}

void TPictureColours::Choose(const Colouring& colouring)
{
    // Checked first, so that an error leaves the table, mapping and colouring untouched. The
    // mapping is built over table_, which must therefore be ready before it.
    CheckColouring(colouring);
    if (colouring.Colours != current_.Colours)
        table_ = SamplePalette(colouring.Colours);
    current_ = colouring;
    mapping_.emplace(current_, table_);
    ColourAll();
}

void TPictureColours::Start(SampleKind kind, std::int32_t width, std::int32_t height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Samples of the same shape are reused with their old contents; the cleared arrived_ marks
    // them as stale.
    if (samples_.Kind() != kind || samples_.Width() != width_ || samples_.Height() != height_)
        samples_ = ColourSamples(kind, width_, height_);
    drawn_.SetSize(width_, height_);
    coloured_.SetSize(width_, height_);
    arrived_.assign(static_cast<std::size_t>(height_), 0);
    arrivedCount_ = 0;
    shown_ = current_;
}

void TPictureColours::Forget(const Colouring& shown)
{
    shown_ = shown;
    std::fill(arrived_.begin(), arrived_.end(), std::uint8_t{0});
    arrivedCount_ = 0;
}

std::span<const TPixel> TPictureColours::Arrive(std::int32_t y, std::span<const TPixel> pixels,
                                                std::span<const EscapeSample> escapes,
                                                std::span<const float> exponents)
{
    const auto columns = static_cast<std::size_t>(width_);
    // Only the span of the drawing's kind is measured; the caller leaves the other empty, so its
    // copy below does nothing.
    const bool kept = samples_.Kind() == SampleKind::EscapeTime ? escapes.size() == columns
                                                                  : exponents.size() == columns;
    if (y < 0 || y >= height_ || pixels.size() < columns || !kept)
        return pixels;
    std::copy_n(pixels.begin(), columns, drawn_.ScanLine(y));
    std::copy(escapes.begin(), escapes.end(), samples_.EscapeRow(y).begin());
    std::copy(exponents.begin(), exponents.end(), samples_.ExponentRow(y).begin());
    // A row that arrives twice counts once, or Complete would compare a wrong count.
    if (arrived_[static_cast<std::size_t>(y)] == 0) {
        arrived_[static_cast<std::size_t>(y)] = 1;
        ++arrivedCount_;
    }
    if (!ThroughPalette())
        return pixels;
    RecolourRow(samples_, *mapping_, y, coloured_.ScanLine(y));
    // Beyond the area, the row keeps what the drawing put there.
    std::vector<TPixel>& row = shownRow_;
    // With an area 100 wide and 120 pixels given, the first 100 are recoloured and the last 20
    // stay as drawn.
    row.assign(pixels.begin(), pixels.end());
    std::copy_n(coloured_.ScanLine(y), columns, row.begin());
    return row;
}

const TPixel* TPictureColours::Row(std::int32_t y) const
{
    return ThroughPalette() ? coloured_.ScanLine(y) : drawn_.ScanLine(y);
}

void TPictureColours::PaintInto(TBitmap& picture) const
{
    const std::int32_t rows = std::min(height_, picture.Height());
    const auto columns = static_cast<std::size_t>(std::min(width_, picture.Width()));
    for (std::int32_t y = 0; y < rows; ++y)
        if (Arrived(y))
            std::copy_n(Row(y), columns, picture.ScanLine(y));
}

// Every row, arrived or not: one pass over the picture costs less than
// picking the rows out.
void TPictureColours::ColourAll()
{
    if (ThroughPalette() && HasRows())
        Recolour(samples_, *mapping_, coloured_, 0);
}
