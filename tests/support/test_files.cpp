/*
 * Creates and removes the tests' temporary folders, moves whole files between disk and memory, and
 * decodes PNG pictures to 8-bit RGB. Files are opened in binary mode, so no line ending is
 * translated on the way. A folder that cannot be created throws, while a PNG that cannot be read
 * gives an empty optional.
 */
#include "tests/support/test_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <png.h>
#include <stdlib.h>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ondulix-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place with the name it chose, so the string must
    // be writable and path_ is taken from it only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t RgbImage::Pixel(std::int32_t x, std::int32_t y) const
{
    // Three bytes per pixel and no padding between rows: in a picture 3 wide, (1, 1) starts at
    // byte (1 * 3 + 1) * 3 = 12.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 3;
    return (std::uint32_t{Rgb[i]} << 16) | (std::uint32_t{Rgb[i + 1]} << 8) | Rgb[i + 2];
}

bool RgbImage::AllWhite() const
{
    return std::all_of(Rgb.begin(), Rgb.end(), [](std::uint8_t byte) { return byte == 0xFF; });
}

std::optional<RgbImage> ReadRgbPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // The format is set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, whose result depends on it.
    image.format = PNG_FORMAT_RGB;
    RgbImage result;
    result.Width = static_cast<std::int32_t>(image.width);
    result.Height = static_cast<std::int32_t>(image.height);
    result.Rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.Rgb.data(), 0, nullptr))
        return std::nullopt;
    return result;
}
