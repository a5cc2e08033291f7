#include "tools/image_writer.h"

#include "platform/errors.h"
#include "platform/jpeg_codec.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
#include <sys/stat.h>

namespace {

std::string Lowercase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

[[noreturn]] void Fail(const std::string& path, const std::string& cause)
{
    throw ImageWriteError("cannot write '" + path + "': " + cause);
}

// An output file that removes itself unless Commit() succeeds, so that a
// failed write leaves no truncated image behind. Only a regular file is
// removed: a device or a pipe given as the output is not ours to delete.
class OutputFile {
public:
    explicit OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb"))
    {
        if (!file_)
            Fail(path_, std::strerror(errno));
        struct stat status {};
        removable_ = fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile()
    {
        if (file_) {
            std::fclose(file_);
            RemoveFile();
        }
    }

    std::FILE* Get() const { return file_; }
    const std::string& Path() const { return path_; }

    // Closing flushes the buffer, which is where a full disk shows up.
    void Commit()
    {
        const bool failed = std::ferror(file_) != 0;
        const int closed = std::fclose(file_);
        file_ = nullptr;
        if (failed || closed != 0) {
            const int cause = errno;
            RemoveFile();
            Fail(path_, failed ? "write error" : std::strerror(cause));
        }
    }

    void Write(const void* data, std::size_t size)
    {
        if (std::fwrite(data, 1, size, file_) != size)
            Fail(path_, std::strerror(errno));
    }

private:
    void RemoveFile()
    {
        if (removable_)
            std::remove(path_.c_str());
    }

    std::string path_;
    std::FILE* file_;
    bool removable_ = false;
};

void CheckNotEmpty(const TBitmap& bitmap, const std::string& path)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        Fail(path, "the image is empty");
}

// One row of 0x00RRGGBB pixels as R, G, B bytes, the layout both formats store.
void PackRgbRow(const TPixel* pixels, std::int32_t width, std::uint8_t* out)
{
    for (std::int32_t x = 0; x < width; ++x) {
        const TPixel p = pixels[x];
        *out++ = static_cast<std::uint8_t>(p >> 16);
        *out++ = static_cast<std::uint8_t>(p >> 8);
        *out++ = static_cast<std::uint8_t>(p);
    }
}

std::vector<std::uint8_t> RowBuffer(const TBitmap& bitmap)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(bitmap.Width()) * 3);
}

struct PngError {
    char Message[200] = "";
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(error->Message, sizeof error->Message, "%s", message);
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng's write and info structs, released together.
class PngWriteStruct {
public:
    explicit PngWriteStruct(PngError& error)
        : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, IgnorePngWarning))
    {
        if (png)
            info = png_create_info_struct(png);
    }
    PngWriteStruct(const PngWriteStruct&) = delete;
    PngWriteStruct& operator=(const PngWriteStruct&) = delete;
    ~PngWriteStruct() { png_destroy_write_struct(&png, &info); }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// libpng reports an error by a longjmp out of the failing call back to the
// setjmp here. Nothing in this frame has a destructor, so the jump skips no
// clean-up: the caller owns the file, the structs and the row buffer.
bool EncodePng(png_structp png, png_infop info, std::FILE* file, const TBitmap& bitmap, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.Width()), static_cast<png_uint_32>(bitmap.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        PackRgbRow(bitmap.ScanLine(y), bitmap.Width(), row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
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

void WriteImage(const TBitmap& bitmap, const std::string& path, ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        WritePng(bitmap, path);
        return;
    case ImageFormat::Ppm:
        WritePpm(bitmap, path);
        return;
    case ImageFormat::Jpeg:
        try {
            SaveJpegFile(path, bitmap);
        } catch (const AppError& error) {
            throw ImageWriteError(error.what());
        }
        return;
    }
}

void WritePng(const TBitmap& bitmap, const std::string& path)
{
    CheckNotEmpty(bitmap, path);
    std::vector<std::uint8_t> row = RowBuffer(bitmap);
    OutputFile file(path);
    PngError error;
    PngWriteStruct structs(error);
    if (!structs.png || !structs.info)
        Fail(path, "libpng could not start");
    if (!EncodePng(structs.png, structs.info, file.Get(), bitmap, row.data()))
        Fail(path, error.Message[0] ? error.Message : "libpng error");
    file.Commit();
}

void WritePpm(const TBitmap& bitmap, const std::string& path)
{
    CheckNotEmpty(bitmap, path);
    std::vector<std::uint8_t> row = RowBuffer(bitmap);
    OutputFile file(path);
    const std::string header = "P6\n" + std::to_string(bitmap.Width()) + " " + std::to_string(bitmap.Height()) + "\n255\n";
    file.Write(header.data(), header.size());
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        PackRgbRow(bitmap.ScanLine(y), bitmap.Width(), row.data());
        file.Write(row.data(), row.size());
    }
    file.Commit();
}
