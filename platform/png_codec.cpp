#include "platform/png_codec.h"

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/png_palette.h"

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

extern "C" void WriteToMemory(png_structp png, png_bytep data, std::size_t size)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        bytes->insert(bytes->end(), data, data + size);
    } catch (...) {
        stored = false;
    }
    if (!stored)
        png_error(png, "memory");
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

// The picture as libpng is given it: palette indices when the bitmap has few
// enough colours, RGB bytes otherwise; one row buffer for either.
struct PngRows {
    explicit PngRows(const TBitmap& bitmap)
        : Bitmap(bitmap), Palette(PngPalette::Find(bitmap)),
          Row((static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(BitsPerPixel()) + 7) / 8)
    {
    }
    int BitsPerPixel() const { return Palette ? Palette->BitDepth() : 24; }

    const TBitmap& Bitmap;
    const std::optional<PngPalette> Palette;
    std::vector<std::uint8_t> Row;
};

// Timed on the default drawings: unfiltered level 1 writes RGB six times faster than level 6 with
// adaptive filters, for files 12 % larger; palette rows compress smallest and fastest by runs alone.
void ChooseCompression(png_structp png, bool palette)
{
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, palette ? Z_RLE : Z_DEFAULT_STRATEGY);
    png_set_compression_level(png, 1);
    // Few large IDAT chunks: the default 8 KiB buffer costs a tenth more time.
    png_set_compression_buffer_size(png, 256 * 1024);
}

void SetHeader(png_structp png, png_infop info, const PngRows& rows)
{
    const auto width = static_cast<png_uint_32>(rows.Bitmap.Width());
    const auto height = static_cast<png_uint_32>(rows.Bitmap.Height());
    if (!rows.Palette) {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        return;
    }
    png_set_IHDR(png, info, width, height, rows.Palette->BitDepth(), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A plain array: a libpng error jumps over this frame.
    png_color colours[PngPalette::MaxColours];
    const std::vector<TPixel>& palette = rows.Palette->Colours();
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                      static_cast<png_byte>(palette[i])};
    png_set_PLTE(png, info, colours, static_cast<int>(palette.size()));
}

// libpng reports an error by a longjmp out of the failing call back to the
// setjmp here. Nothing in this frame has a destructor, so the jump skips no
// clean-up: the caller owns the output, the structs and the rows.
bool EncodePng(png_structp png, png_infop info, void* output, png_rw_ptr write, PngRows* rows, png_textp comment)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, output, write, FlushNothing);
    ChooseCompression(png, rows->Palette.has_value());
    SetHeader(png, info, *rows);
    if (comment != nullptr)
        png_set_text(png, info, comment, 1);
    png_write_info(png, info);
    for (std::int32_t y = 0; y < rows->Bitmap.Height(); ++y) {
        if (rows->Palette)
            rows->Palette->PackRow(rows->Bitmap, y, rows->Row.data());
        else
            PackRgbRow(rows->Bitmap, y, rows->Row.data());
        png_write_row(png, rows->Row.data());
    }
    png_write_end(png, info);
    return true;
}

// A tEXt chunk, before the pixels, with the keyword that PNG registers for
// comments; it points into `text`.
png_text CommentChunk(std::string& text)
{
    static char keyword[] = "Comment";
    png_text chunk{};
    chunk.compression = PNG_TEXT_COMPRESSION_NONE;
    chunk.key = keyword;
    chunk.text = text.data();
    chunk.text_length = text.size();
    return chunk;
}

} // namespace

void SavePngFile(const std::string& path, const TBitmap& bitmap, std::string_view comment)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw FileCreateError(path, "image vide");
    PngRows rows(bitmap);
    AtomicFileWriter file(path);
    PngWriteStruct structs;
    if (!structs.png || !structs.info)
        throw FileCreateError(path, "mémoire insuffisante");
    std::string text(comment);
    png_text chunk = CommentChunk(text);
    if (!EncodePng(structs.png, structs.info, &file, WriteToFile, &rows, comment.empty() ? nullptr : &chunk)) {
        file.ThrowIfFailed();
        throw FileCreateError(path, "erreur de codage PNG");
    }
    file.Commit();
}

std::vector<std::uint8_t> EncodePngInMemory(const TBitmap& bitmap)
{
    std::vector<std::uint8_t> bytes;
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return bytes;
    PngRows rows(bitmap);
    PngWriteStruct structs;
    if (!structs.png || !structs.info || !EncodePng(structs.png, structs.info, &bytes, WriteToMemory, &rows, nullptr))
        bytes.clear();
    return bytes;
}
