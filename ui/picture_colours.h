#pragma once
// TPictureColours: the colouring in force in the window, and for the picture
// that the last drawing made, what each row keeps for colouring
// (engine/colouring/colour_samples.h), so that another palette, density,
// offset, smoothness or inside colour recolours the picture at once, without
// drawing it again.
//
// It lives on the interface thread. The rows of a drawing arrive as they are
// finished (the drawing runner copies their pixels and samples on the
// worker): each keeps here its pixels as drawn, in the colours of the
// formula, and its samples, and is coloured in the colouring in force when
// it arrives and again at each change. A row that has not arrived is never
// written: the screen keeps there what it showed (a step's preview), the
// picture what the drawing left.
//
// The formula's colouring gives the rows as they were drawn, pixel for
// pixel: coming back to it from a palette shows them again.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/colouring/colour_mapping.h"
#include "engine/colouring/colour_samples.h"
#include "engine/colouring/colouring.h"
#include "engine/colouring/palette.h"
#include "platform/bitmap.h"

class TPictureColours {
public:
    TPictureColours();
    TPictureColours(const TPictureColours&) = delete;
    TPictureColours& operator=(const TPictureColours&) = delete;

    const Colouring& Current() const { return current_; }
    bool ThroughPalette() const { return current_.Source == ColourSource::Palette; }
    // The colouring that the picture on the screen shows: the current one
    // when rows of a drawing are there to recolour; otherwise the colouring
    // that the picture came with (a loaded picture keeps its pixels).
    const Colouring& Shown() const { return HasRows() ? current_ : shown_; }

    // Makes `colouring` current and colours every row arrived in it.
    // CheckColouring's errors leave everything as it was.
    void Choose(const Colouring& colouring);

    // A drawing of a width x height area, with samples of `kind`, starts: no
    // row has arrived yet.
    void Start(SampleKind kind, std::int32_t width, std::int32_t height);
    // The screen shows a picture that no drawing made here, in `colouring`:
    // there is no row to recolour.
    void Forget(const Colouring& shown);

    // Row y of the drawing has arrived: its pixels as drawn and its samples,
    // of one kind. Returns the row's pixels in the current colouring, to
    // show, valid until the next row arrives; a row outside the area, or
    // without samples, stays as drawn.
    std::span<const TPixel> Arrive(std::int32_t y, std::span<const TPixel> pixels,
                                   std::span<const EscapeSample> escapes, std::span<const float> exponents);

    bool HasRows() const { return arrivedCount_ > 0; }
    // Whether every row of the area has arrived: a whole drawing.
    bool Complete() const { return height_ > 0 && arrivedCount_ == height_; }
    bool Arrived(std::int32_t y) const
    {
        return y >= 0 && y < height_ && arrived_[static_cast<std::size_t>(y)] != 0;
    }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // Row y (arrived) in the current colouring.
    const TPixel* Row(std::int32_t y) const;

    // Writes the rows arrived, in the current colouring, at the top left of
    // `picture`, as far as it reaches.
    void PaintInto(TBitmap& picture) const;

private:
    void ColourAll();

    Colouring current_;
    Colouring shown_;
    PaletteTable table_{};            // current_'s palette, sampled
    std::optional<ColourMapping> mapping_; // over table_
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    ColourSamples samples_;
    TBitmap drawn_;    // the rows as drawn, the formula's colours
    TBitmap coloured_; // the rows through the palette
    std::vector<std::uint8_t> arrived_;
    std::vector<TPixel> shownRow_; // what Arrive returned last
    std::int32_t arrivedCount_ = 0;
};
