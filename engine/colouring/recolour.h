#pragma once
// Colouring a whole picture through a palette from its samples: every pixel
// of the bitmap is written, fast enough to follow a slider or cycle the
// colours (see bench/recolour_bench.cpp). A new offset costs no more than one
// pass: the palette's table is sampled once and kept by the caller.
#include "engine/colouring/colour_mapping.h"
#include "engine/colouring/colour_samples.h"
#include "engine/colouring/colouring.h"
#include "engine/colouring/palette.h"
#include "platform/bitmap.h"

// Sizes `bitmap` as `samples` and writes each pixel's colour by `mapping`,
// rows shared among `threads` threads (0: one per core).
void Recolour(const ColourSamples& samples, const ColourMapping& mapping, TBitmap& bitmap, int threads = 1);

// Row y of the picture (0 to samples.Height() - 1) into `out`, which holds
// samples.Width() pixels: what Recolour writes there.
void RecolourRow(const ColourSamples& samples, const ColourMapping& mapping, std::int32_t y, TPixel* out);

// The same, sampling `colouring`'s palette first (CheckColouring's errors).
void Recolour(const ColourSamples& samples, const Colouring& colouring, TBitmap& bitmap, int threads = 1);
