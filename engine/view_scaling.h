#pragma once
// The view that shows, in a picture of another size, the same part of the
// plane (or the same rates) as a view in the picture it was drawn in.
//
// Both sizes are compared by the ratio r = min(W2 / W1, H2 / H1): a picture
// of the same shape shows exactly the old region at r times finer a scale;
// a picture of another shape shows it too, and more on the side where it is
// relatively longer, so that nothing of the old picture is cut.
//
// Julia and Mandelbrot: the zoom (pixels per unit; a zero zoom as drawn, 500)
// becomes single(Zoom * r), and each offset, the grid coordinate of the
// centre pixel (which shows Offset / Zoom), becomes the integer nearest to
// Offset * Zoom2 / Zoom: the centre keeps its point to within half a pixel
// of the new picture, and the old picture's pixel (px, py) shows up at about
// (hw2 + (px - hw1) r, hh2 + (py - hh1) r) (hw = Width / 2, hh = Height / 2).
//
// Lyapunov: column j of a W-pixel picture shows the rate BaseX + (j / W)
// (StretchX - 1) BaseX, whatever W: the picture always spans the rates from
// BaseX to BaseX StretchX across and from BaseY to BaseY StretchY down. A
// picture of the same shape keeps the rates exactly. Otherwise the axis with
// the larger ratio spans its old range times (its ratio / r), centred on the
// old range's middle, so that a rate step per pixel stays in proportion on
// both axes; the bases and stretches then come back into the ranges that the
// drawing accepts, which can keep a wide range from growing fully.
#include <cstdint>
#include <optional>

#include "engine/view.h"

struct PictureSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The view of `view` (drawn at `from`) for a picture of size `to`. Nothing
// when a size is not positive, or for Julia and Mandelbrot when the zoom
// would overflow a float or become 0, or an offset would leave the range
// that the drawings accept at the new size.
std::optional<View> ScaledView(const View& view, PictureSize from, PictureSize to);
