#include "engine/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/lyapunov_math.h"
#include "platform/float_env.h"

namespace {

// The nearest integer, or the end of the 64-bit range beyond it.
std::int64_t NearestInteger(Extended v)
{
    constexpr Extended limit = 9.2e18L;
    if (std::isnan(v))
        return 0;
    return static_cast<std::int64_t>(std::round(std::clamp(v, -limit, limit)));
}

// The distance from a float of magnitude up to `m` to the next float: the
// most by which rounding to float can move a value of that magnitude, twice.
double FloatSpacing(double m)
{
    const float f = static_cast<float>(m);
    return static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity())) - f;
}

// Whether neighbouring grid values from v0 to v1 round to different floats:
// they lie 1 / |zoom| apart, so they do when that is more than the spacing
// of floats at the largest magnitude (each rounds by at most half of it).
bool Resolves(std::int64_t v0, std::int64_t v1, float zoom)
{
    const Extended largest = std::max(std::fabs(static_cast<Extended>(v0)), std::fabs(static_cast<Extended>(v1)));
    const Extended step = 1 / std::fabs(static_cast<Extended>(zoom));
    return step > FloatSpacing(static_cast<double>(largest * step));
}

double ClampInto(double v, double low, double high) { return std::isnan(v) ? low : std::clamp(v, low, high); }

} // namespace

std::optional<float> GridCoordinate(std::int64_t v, float zoom)
{
    const float q = static_cast<float>(static_cast<Extended>(v) / zoom);
    if (std::isinf(q))
        return std::nullopt;
    return q;
}

OffsetRange OffsetRangeFor(std::int32_t half)
{
    const std::int64_t h = std::max(half, 0);
    return {std::int64_t{INT32_MIN} + h, std::int64_t{INT32_MAX} - h};
}

EscapeTimeGrid EscapeTimeGrid::Of(const TFractal& f)
{
    return {f.Width / 2, f.Height / 2, f.OffsetX, f.OffsetY, f.Zoom == 0 ? 500.0f : f.Zoom};
}

std::optional<PlanePoint> EscapeTimeGrid::PointAt(std::int64_t px, std::int64_t py) const
{
    const auto re = GridCoordinate(std::int64_t{OffsetX} - hw + px, Zoom);
    const auto im = GridCoordinate(std::int64_t{OffsetY} - hh + py, Zoom);
    if (!re || !im)
        return std::nullopt;
    return PlanePoint{*re, *im};
}

EscapeTimeGrid::ExactPoint EscapeTimeGrid::ExactPointAt(std::int64_t px, std::int64_t py) const
{
    return {static_cast<double>(static_cast<Extended>(std::int64_t{OffsetX} - hw + px) / Zoom),
            static_cast<double>(static_cast<Extended>(std::int64_t{OffsetY} - hh + py) / Zoom)};
}

PixelPosition EscapeTimeGrid::NearestPixel(double re, double im) const
{
    const std::int64_t x = NearestInteger(static_cast<Extended>(re) * Zoom);
    const std::int64_t y = NearestInteger(static_cast<Extended>(im) * Zoom);
    return {x - OffsetX + hw, y - OffsetY + hh};
}

bool EscapeTimeGrid::ResolvesNeighbours() const
{
    const std::int64_t lastColumn = std::max(Columns() - 1, 0), lastRow = std::max(Rows() - 1, 0);
    return Resolves(std::int64_t{OffsetX} - hw, std::int64_t{OffsetX} - hw + lastColumn, Zoom) &&
           Resolves(std::int64_t{OffsetY} - hh, std::int64_t{OffsetY} - hh + lastRow, Zoom);
}

std::optional<EscapeTimeFrame> FrameShowing(double re0, double im0, double re1, double im1, std::int32_t width,
                                            std::int32_t height, bool flipped)
{
    const double spanRe = std::fabs(re1 - re0), spanIm = std::fabs(im1 - im0);
    if (width <= 0 || height <= 0 || !(spanRe > 0) || !(spanIm > 0) || !std::isfinite(spanRe + spanIm))
        return std::nullopt;
    const double exact = std::min(2 * (width / 2) / spanRe, 2 * (height / 2) / spanIm);
    if (!(exact <= std::numeric_limits<float>::max()))
        return std::nullopt;
    // Round toward zero, so that the whole rectangle stays in the picture.
    float zoom = static_cast<float>(exact);
    if (static_cast<double>(zoom) > exact)
        zoom = std::nextafter(zoom, 0.0f);
    if (!(zoom > 0))
        return std::nullopt;
    if (flipped)
        zoom = -zoom;
    const std::int64_t offsetX = NearestInteger(static_cast<Extended>((re0 + re1) / 2) * zoom);
    const std::int64_t offsetY = NearestInteger(static_cast<Extended>((im0 + im1) / 2) * zoom);
    if (!OffsetRangeFor(width / 2).Contains(offsetX) || !OffsetRangeFor(height / 2).Contains(offsetY))
        return std::nullopt;
    return EscapeTimeFrame{zoom, static_cast<std::int32_t>(offsetX), static_cast<std::int32_t>(offsetY)};
}

std::optional<EscapeTimeFrame> FrameZoomedAbout(const EscapeTimeGrid& grid, std::int64_t px, std::int64_t py,
                                                double factor)
{
    const auto zoom = static_cast<float>(static_cast<Extended>(grid.Zoom) * factor);
    if (!std::isfinite(zoom) || zoom == 0)
        return std::nullopt;
    const Extended ratio = static_cast<Extended>(zoom) / grid.Zoom;
    const std::int64_t x = std::int64_t{grid.OffsetX} - grid.hw + px, y = std::int64_t{grid.OffsetY} - grid.hh + py;
    const std::int64_t offsetX = NearestInteger(x * ratio) - (px - grid.hw);
    const std::int64_t offsetY = NearestInteger(y * ratio) - (py - grid.hh);
    if (!OffsetRangeFor(grid.hw).Contains(offsetX) || !OffsetRangeFor(grid.hh).Contains(offsetY))
        return std::nullopt;
    return EscapeTimeFrame{zoom, static_cast<std::int32_t>(offsetX), static_cast<std::int32_t>(offsetY)};
}

LyapunovGrid LyapunovGrid::Of(const TFractal& fractal)
{
    LyapunovGrid grid;
    grid.checked_ = fractal;
    CheckRates(grid.checked_);
    const TFractal& f = grid.checked_;
    grid.rates_ = {f.BaseX, f.BaseY, f.StretchX, f.StretchY};
    return grid;
}

RatePair LyapunovGrid::RatesAt(std::int64_t j, std::int64_t i) const
{
    const LyapunovSpans spans = ComputeSpans(checked_);
    return {ColumnRate(checked_, spans, j), RowRate(checked_, spans, i)};
}

PixelPosition LyapunovGrid::NearestPixel(double rX, double rY) const
{
    const LyapunovSpans spans = ComputeSpans(checked_);
    const Extended j = (static_cast<Extended>(rX) - rates_.BaseX) / spans.Column * checked_.Width;
    const Extended i = (static_cast<Extended>(rY) - rates_.BaseY) / spans.Row * checked_.Height;
    return {NearestInteger(j), NearestInteger(i)};
}

double LyapunovGrid::Magnification() const
{
    TFractal defaults;
    CheckRates(defaults);
    return ComputeSpans(defaults).Column / ComputeSpans(checked_).Column;
}

LyapunovRates RatesShowing(double rX0, double rY0, double rX1, double rY1)
{
    const double aboveOne = std::nextafter(1.0, 2.0);
    LyapunovRates r;
    r.BaseX = ClampInto(std::min(rX0, rX1), 1, 4);
    r.BaseY = ClampInto(std::min(rY0, rY1), aboveOne, 42);
    r.StretchX = ClampInto(std::max(rX0, rX1) / r.BaseX, aboveOne, 1.2);
    r.StretchY = ClampInto(std::max(rY0, rY1) / r.BaseY, aboveOne, 1.2);
    return r;
}
