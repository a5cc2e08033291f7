#include "platform/picture_format.h"

#include <algorithm>

#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"
#include "platform/ppm_codec.h"

namespace {

std::string Lowercase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

} // namespace

std::optional<ImageFormat> FormatForPath(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string extension = Lowercase(name.substr(dot + 1));
    if (extension == "png")
        return ImageFormat::Png;
    if (extension == "ppm")
        return ImageFormat::Ppm;
    if (extension == "jpg" || extension == "jpeg")
        return ImageFormat::Jpeg;
    return std::nullopt;
}

void SavePicture(const std::string& path, const TBitmap& bitmap, ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        SavePngFile(path, bitmap);
        return;
    case ImageFormat::Ppm:
        SavePpmFile(path, bitmap);
        return;
    case ImageFormat::Jpeg:
        SaveJpegFile(path, bitmap);
        return;
    }
}
