#include "platform/png_codec.h"

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

#include <png.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/png_library.h"
#include "platform/png_palette.h"

namespace {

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
    png_set_write_fn(png, output, write, FlushNoPngBytes);
    ChoosePngCompression(png, rows->Palette.has_value());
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

} // namespace

void SavePngFile(const std::string& path, const TBitmap& bitmap, std::string_view comment)
{
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0)
        throw FileCreateError(path, "image vide");
    PngRows rows(bitmap);
    AtomicFileWriter file(path);
    PngWriteStructs structs;
    if (!structs.png || !structs.info)
        throw FileCreateError(path, "mémoire insuffisante");
    std::string text(comment);
    png_text chunk = PngCommentChunk(text);
    if (!EncodePng(structs.png, structs.info, &file, WritePngToFile, &rows, comment.empty() ? nullptr : &chunk)) {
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
    PngWriteStructs structs;
    if (!structs.png || !structs.info || !EncodePng(structs.png, structs.info, &bytes, WriteToMemory, &rows, nullptr))
        bytes.clear();
    return bytes;
}
