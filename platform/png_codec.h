#pragma once
// PNG files, written through libpng: a palette of 1 to 8 bits per pixel when
// the picture has at most 256 colours, 8-bit RGB otherwise; no alpha, not
// interlaced. libpng rather than Qt, so that the renderer needs no display
// and the platform layer no Qt.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"

// Writes the whole bitmap to the PNG file at `path` through an
// AtomicFileWriter, row by row. FileCreateError for an empty bitmap, a failed
// write or an error of libpng. A `comment` that is not empty goes into a tEXt
// chunk with the keyword "Comment" (Latin-1 by PNG's rules; ours are ASCII).
void SavePngFile(const std::string& path, const TBitmap& bitmap, std::string_view comment = {});

// The bytes of the PNG file that SavePngFile writes, for measuring the
// encoder apart from the disk; empty for an empty bitmap or an error.
std::vector<std::uint8_t> EncodePngInMemory(const TBitmap& bitmap);
