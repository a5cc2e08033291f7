#pragma once
// The grid of the escape-time scans, shared by the reference and fast paths.
//
// The grid runs x = OffsetX - hw .. OffsetX + hw and y = OffsetY + hh ..
// OffsetY - hh (hw = Width / 2, hh = Height / 2). Grid point (x, y) is the
// complex number x / Zoom + i y / Zoom and lands on pixel
// (hw + x - OffsetX, hh + y - OffsetY): the centre pixel shows
// (OffsetX / Zoom, OffsetY / Zoom). Rows are drawn from the bottom of the
// image up (py = 2 hh first), each left to right. An even size draws one
// column or row beyond the area; PlotPixel drops it outside the bitmap.
#include <cstdint>

#include "engine/fractal.h"

struct ScanGrid {
    std::int32_t hw = 0;
    std::int32_t hh = 0;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;

    std::int32_t Columns() const { return hw < 0 ? 0 : 2 * hw + 1; }
    std::int32_t Rows() const { return hh < 0 ? 0 : 2 * hh + 1; }
    // The pixel row drawn as the k-th row of the scan.
    std::int32_t PixelRow(std::int32_t k) const { return 2 * hh - k; }
    std::int32_t X(std::int32_t px) const { return OffsetX - hw + px; }
    std::int32_t Y(std::int32_t py) const { return OffsetY - hh + py; }
};

// One point of the reference scans: the column `column` of the k-th row of
// the scan. Sets the engine's fields, iterates and plots the pixel.
void JuliaPoint(TFractal& fractal, const ScanGrid& grid, std::int32_t k, std::int32_t column);
void MandelbrotPoint(TFractal& fractal, const ScanGrid& grid, std::int32_t k, std::int32_t column);

// Refuses offsets whose grid would leave the 32-bit range (before anything is
// drawn), then sets the pen black, fills the area white with the brush and
// replaces a zero Zoom by 500.
ScanGrid BeginScan(TFractal& fractal);
