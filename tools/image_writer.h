#pragma once
// Writing a TBitmap to an image file.
//
// The renderer writes PNG through libpng rather than through Qt's image
// classes: it stays free of Qt and of any display, and libpng is small. PPM
// (binary P6) needs no library at all. JPEG goes through the platform's codec,
// exactly as the program's own save command writes it; FormatForPath is the
// one place that maps a file name to a format.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

enum class ImageFormat { Png, Ppm, Jpeg };

// The format that the extension of `path` names (letter case ignored), or
// nothing for an extension the renderer cannot write.
std::optional<ImageFormat> FormatForPath(std::string_view path);

// A file that could not be written; the message names the file and the cause.
class ImageWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each writes the whole bitmap, or throws ImageWriteError and removes the
// partly written file. The bitmap must not be empty.
void WriteImage(const TBitmap& bitmap, const std::string& path, ImageFormat format);
void WritePng(const TBitmap& bitmap, const std::string& path);
void WritePpm(const TBitmap& bitmap, const std::string& path);
