// The reference escape-time scans: one point at a time, through the engine's
// own fields, exactly as the arithmetic is defined.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/formulas.h"
#include "engine/messages.h"
#include "engine/scan_grid.h"
#include "platform/float_env.h"

namespace {

void CheckOffset(const char* axis, std::int32_t offset, std::int32_t half)
{
    if (half < 0)
        return; // an empty grid
    const OffsetRange range = OffsetRangeFor(half);
    if (!range.Contains(offset))
        throw RangeError(EngineMessage::OffsetOutOfRange,
                         {axis, std::to_string(range.Low), std::to_string(range.High)});
}

// A grid coordinate as the drawing stores it: an overflow raises.
float Coordinate(std::int32_t v, float zoom)
{
    const auto q = GridCoordinate(v, zoom);
    if (!q)
        fp::RaiseOverflow();
    return *q;
}

// Between rows: the stop request and the progress report.
void BetweenRows(const DrawControl& control, std::int32_t done, std::int32_t total)
{
    if (done > 0 && control.Progress)
        control.Progress(done, total);
    if (done < total && control.StopRequested())
        throw DrawingStopped();
}

// The grid point is Z's start (Julia).
std::int32_t StartingZPoint(TFractal& f, const EscapeTimeGrid& g, std::int32_t k, std::int32_t column)
{
    // Counted with integers: the same points as 32-bit float counters within
    // +-2^24, and no stall beyond. The pixel position is still a truncation of
    // an extended sum, which disarms the invalid-operation trap.
    const std::int32_t x = g.X(column);
    const std::int32_t y = g.Y(g.PixelRow(k));
    f.ZRe = Coordinate(x, f.Zoom);
    f.ZIm = Coordinate(y, f.Zoom);
    const std::int32_t n = IterateEscape(f);
    const std::int32_t py = fp::Trunc32((static_cast<Extended>(g.hh) + y) - g.OffsetY);
    const std::int32_t px = fp::Trunc32((static_cast<Extended>(g.hw) + x) - g.OffsetX);
    f.PlotPixel(px, py);
    return n;
}

// The grid point is C, Z starting at 0 (Mandelbrot).
std::int32_t CPoint(TFractal& f, const EscapeTimeGrid& g, std::int32_t k, std::int32_t column)
{
    const std::int32_t py = g.PixelRow(k);
    f.ZRe = 0.0f;
    f.ZIm = 0.0f;
    f.CRe = Coordinate(g.X(column), f.Zoom);
    f.CIm = Coordinate(g.Y(py), f.Zoom);
    const std::int32_t n = IterateEscape(f);
    f.PlotPixel(column, py);
    return n;
}

} // namespace

EscapePoint EscapePointOf(FractalKind kind)
{
    if (!IsEscapeTime(kind))
        return nullptr;
    return GridPointIsC(kind) ? CPoint : StartingZPoint;
}

EscapeFractions FractionsOf(const TFractal& f)
{
    return EscapeFractions(FormulaFor(f.FormulaIndex).Quantity, f.EscapeBound);
}

EscapeTimeGrid BeginScan(TFractal& f)
{
    const std::int32_t hw = f.Width / 2, hh = f.Height / 2;
    CheckOffset("X", f.OffsetX, hw);
    CheckOffset("Y", f.OffsetY, hh);
    f.Canvas->Pen.Color = clBlack;
    f.Canvas->FillRect({0, 0, f.Width, f.Height});
    if (fp::Equal(f.Zoom, 0))
        f.Zoom = 500.0f;
    return EscapeTimeGrid::Of(f);
}

ScanRows ScanRowsOf(const EscapeTimeGrid& g, std::int32_t height, const std::optional<RowBand>& band)
{
    if (!band)
        return {0, g.Rows()};
    const std::int64_t first = std::max(band->First, 0);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{band->First} + std::max(band->Count, 0), height);
    if (end <= first || g.hh < 0)
        return {0, 0};
    const std::int64_t lastRow = 2 * std::int64_t{g.hh};
    const std::int64_t begin = end >= height ? 0 : lastRow - (end - 1);
    return {static_cast<std::int32_t>(begin), static_cast<std::int32_t>(lastRow - first + 1)};
}

void DrawEscapeTimeReference(TFractal& f, FractalKind kind, const DrawControl& control)
{
    const EscapePoint point = EscapePointOf(kind);
    const EscapeTimeGrid g = BeginScan(f);
    const ScanRows rows = ScanRowsOf(g, f.Height, control.Band);
    const SampleSink samples(control, SampleKind::EscapeTime, f.Width, f.Height);
    const EscapeFractions fractions = FractionsOf(f);
    if (rows.Begin > 0 && rows.Count() > 0) {
        // A band after the scan's first row: the first point of the whole
        // scan, whose pixel lies outside the band.
        BetweenRows(control, 0, rows.Count());
        point(f, g, 0, 0);
    }
    for (std::int32_t k = rows.Begin; k < rows.End; ++k) {
        BetweenRows(control, k - rows.Begin, rows.Count());
        const std::int32_t py = g.PixelRow(k);
        for (std::int32_t column = 0; column < g.Columns(); ++column) {
            const std::int32_t n = point(f, g, k, column);
            if (samples.Wanted())
                samples.Put(column, py, PointSample(fractions, f, n));
        }
        if (control.RowDone)
            control.RowDone(g.PixelRow(k));
    }
    BetweenRows(control, rows.Count(), rows.Count());
}
