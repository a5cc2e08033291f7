// The reference escape-time scans: one point at a time, through the engine's
// own fields, exactly as the arithmetic is defined.
#include <cstdint>
#include <string>

#include "engine/fractal.h"
#include "engine/scan_grid.h"
#include "platform/float_env.h"

namespace {

void CheckOffset(const char* axis, std::int32_t offset, std::int32_t half)
{
    if (half < 0)
        return; // an empty grid
    const std::int64_t low = std::int64_t{INT32_MIN} + half;
    const std::int64_t high = std::int64_t{INT32_MAX} - half;
    if (offset < low || offset > high)
        throw RangeError(std::string("Décalage en ") + axis + " hors limites : il doit rester entre " +
                         std::to_string(low) + " et " + std::to_string(high));
}

// Between rows: the stop request and the progress report.
void BetweenRows(const DrawControl& control, std::int32_t done, std::int32_t total)
{
    if (done > 0 && control.Progress)
        control.Progress(done, total);
    if (done < total && control.StopRequested())
        throw DrawingStopped();
}

} // namespace

ScanGrid BeginScan(TFractal& f)
{
    const ScanGrid grid{f.Width / 2, f.Height / 2, f.OffsetX, f.OffsetY};
    CheckOffset("X", f.OffsetX, grid.hw);
    CheckOffset("Y", f.OffsetY, grid.hh);
    f.Canvas->Pen.Color = clBlack;
    f.Canvas->FillRect({0, 0, f.Width, f.Height});
    if (fp::Equal(f.Zoom, 0))
        f.Zoom = 500.0f;
    return grid;
}

void TFractal::DrawJuliaReference()
{
    const ScanGrid g = BeginScan(*this);
    // Counted with integers: the same points as 32-bit float counters within
    // +-2^24, and no stall beyond. The pixel position is still a truncation of
    // an extended sum, which disarms the invalid-operation trap.
    for (std::int32_t k = 0; k < g.Rows(); ++k) {
        BetweenRows(Control, k, g.Rows());
        const std::int32_t y = g.Y(g.PixelRow(k));
        for (std::int32_t column = 0; column < g.Columns(); ++column) {
            const std::int32_t x = g.X(column);
            ZRe = fp::ToSingle(static_cast<Extended>(x) / Zoom);
            ZIm = fp::ToSingle(static_cast<Extended>(y) / Zoom);
            IteratePoint();
            const std::int32_t py = fp::Trunc32((static_cast<Extended>(g.hh) + y) - OffsetY);
            const std::int32_t px = fp::Trunc32((static_cast<Extended>(g.hw) + x) - OffsetX);
            PlotPixel(px, py);
        }
    }
    BetweenRows(Control, g.Rows(), g.Rows());
}

void TFractal::DrawMandelbrotReference()
{
    const ScanGrid g = BeginScan(*this);
    for (std::int32_t k = 0; k < g.Rows(); ++k) {
        BetweenRows(Control, k, g.Rows());
        const std::int32_t py = g.PixelRow(k);
        const std::int32_t y = g.Y(py);
        for (std::int32_t px = 0; px < g.Columns(); ++px) {
            ZRe = 0.0f;
            ZIm = 0.0f;
            CRe = fp::ToSingle(static_cast<Extended>(g.X(px)) / Zoom);
            CIm = fp::ToSingle(static_cast<Extended>(y) / Zoom);
            IteratePoint();
            PlotPixel(px, py);
        }
    }
    BetweenRows(Control, g.Rows(), g.Rows());
}
