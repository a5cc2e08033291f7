#pragma once
// The picture file formats that the program's bitmaps can be saved in, and
// the one place that maps a file name to a format.
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

enum class ImageFormat { Png, Ppm, Jpeg };

// The format that the extension of `path` names (letter case ignored): .png,
// .ppm, .jpg or .jpeg; nothing for any other extension or none.
std::optional<ImageFormat> FormatForPath(std::string_view path);

// Saves the whole bitmap in `format` through the format's own codec: a
// complete file replaces the target, or an error leaves it as it was.
void SavePicture(const std::string& path, const TBitmap& bitmap, ImageFormat format);
