#include "engine/view_scaling.h"

#include <algorithm>
#include <cmath>

#include "engine/view_geometry.h"
#include "platform/float_env.h"

namespace {

std::optional<std::int32_t> ScaledOffset(std::int32_t offset, Extended ratio, std::int32_t newHalf)
{
    const Extended scaled = std::round(offset * ratio);
    if (!(scaled >= static_cast<Extended>(INT64_MIN) && scaled <= static_cast<Extended>(INT64_MAX)))
        return std::nullopt;
    const auto v = static_cast<std::int64_t>(scaled);
    if (!OffsetRangeFor(newHalf).Contains(v))
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<EscapeTimeParameters> ScaledEscapeTime(EscapeTimeParameters e, double r, PictureSize to)
{
    const float zoom = fp::Equal(e.Zoom, 0) ? 500.0f : e.Zoom;
    const auto scaledZoom = static_cast<float>(static_cast<Extended>(zoom) * r);
    if (!std::isfinite(scaledZoom) || scaledZoom == 0)
        return std::nullopt;
    const Extended ratio = static_cast<Extended>(scaledZoom) / zoom;
    const auto x = ScaledOffset(e.OffsetX, ratio, to.Width / 2);
    const auto y = ScaledOffset(e.OffsetY, ratio, to.Height / 2);
    if (!x || !y)
        return std::nullopt;
    e.Zoom = scaledZoom;
    e.OffsetX = *x;
    e.OffsetY = *y;
    return e;
}

// One axis of rates spanning `factor` (>= 1) times its range about the same
// middle, brought back into the accepted ranges: base within [low, high],
// stretch within (1, 1.2].
void Widen(double& base, double& stretch, double factor, double low, double high)
{
    const Extended span = (static_cast<Extended>(stretch) - 1) * base;
    const Extended wide = span * factor;
    const double newBase = std::clamp(static_cast<double>(base - (wide - span) / 2), low, high);
    base = newBase;
    stretch = std::clamp(static_cast<double>(1 + wide / newBase), std::nextafter(1.0, 2.0), 1.2);
}

LyapunovParameters ScaledLyapunov(const View& view, PictureSize from, PictureSize to)
{
    // The rates as the drawing's range check leaves them.
    TFractal engine;
    ApplyView(engine, view);
    LyapunovParameters l = CaptureView(engine, FractalKind::Lyapunov).Lyapunov;
    const std::int64_t across = std::int64_t{to.Width} * from.Height; // W2 H1
    const std::int64_t down = std::int64_t{to.Height} * from.Width;   // H2 W1
    if (across > down)
        Widen(l.BaseX, l.StretchX, static_cast<double>(across) / static_cast<double>(down), 1, 4);
    else if (down > across)
        Widen(l.BaseY, l.StretchY, static_cast<double>(down) / static_cast<double>(across),
              std::nextafter(1.0, 2.0), 42);
    return l;
}

} // namespace

std::optional<View> ScaledView(const View& view, PictureSize from, PictureSize to)
{
    if (from.Width <= 0 || from.Height <= 0 || to.Width <= 0 || to.Height <= 0)
        return std::nullopt;
    if (from.Width == to.Width && from.Height == to.Height)
        return view;
    View scaled = view;
    if (!IsEscapeTime(view.Kind)) {
        scaled.Lyapunov = ScaledLyapunov(view, from, to);
        return scaled;
    }
    const double r = std::min(static_cast<double>(to.Width) / from.Width, static_cast<double>(to.Height) / from.Height);
    const auto e = ScaledEscapeTime(view.EscapeTime, r, to);
    if (!e)
        return std::nullopt;
    scaled.EscapeTime = *e;
    return scaled;
}
