// DrawJulia and DrawMandelbrot: the escape-time scans.
//
// Both run through the grid x = OffsetX - hw .. OffsetX + hw and
// y = OffsetY + hh .. OffsetY - hh (hw = Width / 2, hh = Height / 2), rows
// from the bottom of the image up, each row left to right. The grid point
// (x, y) is the complex number x / Zoom + i y / Zoom and lands on pixel
// (hw + x - OffsetX, hh + y - OffsetY): the centre pixel shows
// (OffsetX / Zoom, OffsetY / Zoom). An even size draws one column or row
// beyond the area; PlotPixel drops it when it falls outside the bitmap.
#include <cstdint>
#include <string>

#include "engine/fractal.h"
#include "platform/float_env.h"

namespace {

// Offsets for which an end of the grid would leave the 32-bit range are
// refused before anything is drawn.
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

} // namespace

namespace {

// What the two scans share: the range check and the prologue (black pen,
// white area, Zoom 0 replaced by 500).
struct Grid {
    std::int32_t hw;
    std::int32_t hh;
};

Grid BeginScan(TFractal& f)
{
    const Grid grid{f.Width / 2, f.Height / 2};
    CheckOffset("X", f.OffsetX, grid.hw);
    CheckOffset("Y", f.OffsetY, grid.hh);
    f.Canvas->Pen.Color = clBlack;
    f.Canvas->FillRect({0, 0, f.Width, f.Height});
    if (f.Zoom == 0)
        f.Zoom = 500.0f;
    return grid;
}

} // namespace

void TFractal::DrawJulia()
{
    const Grid g = BeginScan(*this);
    // Counted with integers: the same points as 32-bit float counters within
    // +-2^24, and no stall beyond. The pixel position is still a truncation of
    // an extended sum, which disarms the invalid-operation trap.
    for (std::int32_t row = 2 * g.hh; row >= 0; --row) {
        const std::int32_t y = OffsetY - g.hh + row;
        for (std::int32_t column = 0; column <= 2 * g.hw; ++column) {
            const std::int32_t x = OffsetX - g.hw + column;
            ZRe = fp::ToSingle(static_cast<Extended>(x) / Zoom);
            ZIm = fp::ToSingle(static_cast<Extended>(y) / Zoom);
            IteratePoint();
            const std::int32_t py = fp::Trunc32((static_cast<Extended>(g.hh) + y) - OffsetY);
            const std::int32_t px = fp::Trunc32((static_cast<Extended>(g.hw) + x) - OffsetX);
            PlotPixel(px, py);
        }
    }
}

void TFractal::DrawMandelbrot()
{
    const Grid g = BeginScan(*this);
    for (std::int32_t py = 2 * g.hh; py >= 0; --py) {
        const std::int32_t y = OffsetY - g.hh + py;
        for (std::int32_t px = 0; px <= 2 * g.hw; ++px) {
            const std::int32_t x = OffsetX - g.hw + px;
            ZRe = 0.0f;
            ZIm = 0.0f;
            CRe = fp::ToSingle(static_cast<Extended>(x) / Zoom);
            CIm = fp::ToSingle(static_cast<Extended>(y) / Zoom);
            IteratePoint();
            PlotPixel(px, py);
        }
    }
}
