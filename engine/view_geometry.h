#pragma once
// Where each pixel of a drawing lies in its plane, and back.
//
// Escape time. The scan's grid runs x = OffsetX - hw .. OffsetX + hw and
// y = OffsetY - hh .. OffsetY + hh (hw = Width / 2, hh = Height / 2). Grid
// point (x, y) is the complex number single(x / Zoom) + i single(y / Zoom)
// and lands on pixel (hw + x - OffsetX, hh + y - OffsetY): the centre pixel
// shows (OffsetX / Zoom, OffsetY / Zoom), the real part grows to the right
// and the imaginary part downward (for a positive Zoom). Rows are drawn from
// the bottom of the image up (py = 2 hh first), each left to right. An even
// size draws one column or row beyond the area.
//
// Lyapunov. Pixel (j, i) stands for the column rate BaseX + (j / Width) *
// (StretchX - 1) * BaseX and the row rate BaseY + (i / Height) *
// (StretchY - 1) * BaseY, after the range check.
//
// The drawings take their points from here, so the point named for a pixel
// is exactly the one that pixel is drawn from.
#include <cstdint>
#include <optional>

#include "engine/fractal.h"

struct PixelPosition {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

struct PlanePoint {
    float Re = 0;
    float Im = 0;
};

// single(v / zoom) as the drawings form it (extended-precision quotient,
// rounded once to float); nothing where it overflows a float.
std::optional<float> GridCoordinate(std::int64_t v, float zoom);

// The offsets a grid of half size `half` accepts: the grid stays within the
// 32-bit range. The drawings refuse others before drawing anything.
struct OffsetRange {
    std::int64_t Low;
    std::int64_t High;
    bool Contains(std::int64_t offset) const { return offset >= Low && offset <= High; }
};
OffsetRange OffsetRangeFor(std::int32_t half);

struct EscapeTimeGrid {
    std::int32_t hw = 0;
    std::int32_t hh = 0;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    float Zoom = 500; // as drawn: a zero Zoom draws with 500

    static EscapeTimeGrid Of(const TFractal& fractal);

    std::int32_t Columns() const { return hw < 0 ? 0 : 2 * hw + 1; }
    std::int32_t Rows() const { return hh < 0 ? 0 : 2 * hh + 1; }
    // The pixel row drawn as the k-th row of the scan.
    std::int32_t PixelRow(std::int32_t k) const { return 2 * hh - k; }
    // Grid coordinates of a column and a row of pixels (within the grid and
    // with offsets the drawings accept, they fit 32 bits).
    std::int32_t X(std::int32_t px) const { return OffsetX - hw + px; }
    std::int32_t Y(std::int32_t py) const { return OffsetY - hh + py; }

    // The number pixel (px, py) is drawn from (any pixel, also outside the
    // area); nothing where a part overflows a float.
    std::optional<PlanePoint> PointAt(std::int64_t px, std::int64_t py) const;
    // The grid point of pixel (px, py) divided by the zoom in double, before
    // the drawing rounds it to a float: where a rectangle of pixels lies, to
    // well within a pixel at any depth.
    struct ExactPoint {
        double Re = 0;
        double Im = 0;
    };
    ExactPoint ExactPointAt(std::int64_t px, std::int64_t py) const;
    // The pixel whose grid point is nearest to (re, im).
    PixelPosition NearestPixel(double re, double im) const;
    // Whether every two neighbouring pixels of the area show different
    // numbers: past this depth, 32-bit floats cannot tell them apart.
    bool ResolvesNeighbours() const;
};

// The zoom and offsets of a view.
struct EscapeTimeFrame {
    float Zoom = 0;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
};

// The frame whose width x height picture shows all of the rectangle from
// (re0, im0) to (re1, im1), centred on it, with the zoom stored as a float
// and the offsets rounded to the nearest grid point; `flipped` keeps a
// negative zoom's half turn. The picture's grid spans 2 (width / 2) by
// 2 (height / 2) steps. Nothing when the rectangle is empty or the zoom or
// offsets are beyond what the drawings accept.
std::optional<EscapeTimeFrame> FrameShowing(double re0, double im0, double re1, double im1, std::int32_t width,
                                            std::int32_t height, bool flipped = false);

// The frame whose zoom is the grid's times `factor` (stored as a float) and
// where pixel (px, py) shows the grid point nearest to the number it shows
// now, worked out on the grid's integers. Nothing when the zoom overflows a
// float or becomes 0, or the offsets leave the range the drawings accept.
std::optional<EscapeTimeFrame> FrameZoomedAbout(const EscapeTimeGrid& grid, std::int64_t px, std::int64_t py,
                                                double factor);

struct RatePair {
    double X = 0; // column rate
    double Y = 0; // row rate
};

// The Lyapunov rate parameters that shape the picture.
struct LyapunovRates {
    double BaseX = 0;
    double BaseY = 0;
    double StretchX = 0;
    double StretchY = 0;
};

class LyapunovGrid {
public:
    // The rates of the next drawing of this engine: out-of-range fields as
    // the range check replaces them.
    static LyapunovGrid Of(const TFractal& fractal);

    // The rates of pixel (j, i), exactly as the drawing computes them (any
    // pixel, also outside the area).
    RatePair RatesAt(std::int64_t j, std::int64_t i) const;
    // The pixel whose rates are nearest to (rX, rY).
    PixelPosition NearestPixel(double rX, double rY) const;
    const LyapunovRates& Rates() const { return rates_; }
    // How many times narrower the column rates are than those of the default
    // view (the rates the range check gives an engine that has none).
    double Magnification() const;

private:
    TFractal checked_; // a copy with the range check applied
    LyapunovRates rates_;
};

// The rate parameters whose picture spans the column rates rX0 .. rX1 and the
// row rates rY0 .. rY1, brought into the ranges the drawing accepts (bases
// clamped into them, stretches too: at least the next double above 1, at
// most 1.2).
LyapunovRates RatesShowing(double rX0, double rY0, double rX1, double rY1);
