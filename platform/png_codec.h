#pragma once
// PNG files, written through libpng: 8-bit RGB, no alpha, not interlaced,
// libpng's default compression. libpng rather than Qt, so that the renderer
// needs no display and the platform layer no Qt.
#include <string>

#include "platform/bitmap.h"

// Writes the whole bitmap to the PNG file at `path` through an
// AtomicFileWriter, row by row. FileCreateError for an empty bitmap, a failed
// write or an error of libpng.
void SavePngFile(const std::string& path, const TBitmap& bitmap);
