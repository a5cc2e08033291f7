#include "platform/png_codec.h"

#include <csetjmp>
#include <cstdint>
#include <vector>

#include <png.h>

#include "platform/errors.h"
#include "platform/files.h"

namespace {

extern "C" void StopOnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

extern "C" void IgnorePngWarning(png_structp, png_const_charp) {}

// libpng's output goes to the writer; a failed write stops libpng, and the
// caller throws the writer's own error, which names the cause.
extern "C" void WriteToFile(png_structp png, png_bytep data, std::size_t size)
{
    auto* file = static_cast<AtomicFileWriter*>(png_get_io_ptr(png));
    if (!file->TryWrite({data, size}))
        png_error(png, "write");
}

extern "C" void FlushNothing(png_structp) {}

// libpng's write and info structs, released together.
class PngWriteStruct {
public:
    PngWriteStruct() : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnPngError, IgnorePngWarning))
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
bool EncodePng(png_structp png, png_infop info, AtomicFileWriter* file, const TBitmap* bitmap, png_bytep row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, file, WriteToFile, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap->Width()), static_cast<png_uint_32>(bitmap->Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::int32_t y = 0; y < bitmap->Height(); ++y) {
        PackRgbRow(*bitmap, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

void SavePngFile(const std::string& path, const TBitmap& bitmap)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw FileCreateError(path, "image vide");
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bitmap.Width()) * 3);
    AtomicFileWriter file(path);
    PngWriteStruct structs;
    if (!structs.png || !structs.info)
        throw FileCreateError(path, "mémoire insuffisante");
    if (!EncodePng(structs.png, structs.info, &file, &bitmap, row.data())) {
        file.ThrowIfFailed();
        throw FileCreateError(path, "erreur de codage PNG");
    }
    file.Commit();
}
