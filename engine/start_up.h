#pragma once
// The engine as the program binds it at start-up: the off-screen image takes
// the main window's designed size, 809 x 638, white, and the engine is bound
// to its canvas over that area with base colour 255 (pure red) and colour
// formula 0. The renderer starts each drawing the same way at its own size.
#include <cstdint>

#include "engine/fractal.h"
#include "platform/bitmap.h"

inline constexpr std::int32_t DesignedWidth = 809;
inline constexpr std::int32_t DesignedHeight = 638;
inline constexpr TColor StartBaseColor = clRed;

// Sizes the bitmap, binds the engine to its canvas with the start base colour
// and selects formula 0, in the order of the main window's creation.
void BindAtStart(TFractal& fractal, TBitmap& bitmap, std::int32_t width = DesignedWidth,
                 std::int32_t height = DesignedHeight);
