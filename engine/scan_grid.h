#pragma once
// The points of the reference escape-time scans, shared with the fast path,
// which draws its first, last and failing points with them.
#include <cstdint>

#include "engine/fractal.h"
#include "engine/view_geometry.h"

// One point: the column `column` of the k-th row of the scan. Sets the
// engine's fields, iterates and plots the pixel.
void JuliaPoint(TFractal& fractal, const EscapeTimeGrid& grid, std::int32_t k, std::int32_t column);
void MandelbrotPoint(TFractal& fractal, const EscapeTimeGrid& grid, std::int32_t k, std::int32_t column);

// Refuses offsets whose grid would leave the 32-bit range (before anything is
// drawn), then sets the pen black, fills the area white with the brush and
// replaces a zero Zoom by 500.
EscapeTimeGrid BeginScan(TFractal& fractal);
