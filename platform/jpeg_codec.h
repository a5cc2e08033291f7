#pragma once
// JPEG files, read and written through libjpeg.
//
// Saving encodes the whole bitmap as baseline sequential JPEG: 3 components
// from 24-bit RGB rows, quality 90 with baseline-compatible quantisation
// tables, the floating-point DCT, libjpeg's defaults otherwise. The encoded
// bytes go straight to an AtomicFileWriter (files.h): a failed save leaves an
// existing file as it was.
//
// Loading reads the file whole through ReadWholeFile, then decodes at full
// scale with the floating-point inverse DCT into 0x00RRGGBB pixels:
// greyscale pictures give grey pixels, CMYK and YCCK pictures are converted
// to RGB here (Adobe's inverted CMYK included). libjpeg's warnings are
// ignored, so a file that ends early loads with the missing part filled in by
// libjpeg. The bitmap takes the picture only after a complete decode: on any
// error it is left unchanged.
//
// Errors: FileOpenError and FileCreateError name the file and the cause;
// JpegError carries libjpeg's message code; JpegRefusedError is a picture
// that the limits below keep out. libjpeg is left through longjmp in its
// error manager, never by an exception through its C frames.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"

// The bounds that keep a small crafted file from taking gigabytes of memory
// or minutes of decoding (the known decompression bombs of JPEG).
struct JpegLimits {
    // Pictures whose header announces more pixels are refused before any pixel
    // buffer exists.
    std::int64_t MaxPixels = TBitmap::MaxPixels;
    // Scans of a progressive or multi-scan file. Encoders write a handful to
    // a few tens (libjpeg's own progression: 6 for grey, 10 for colour, 18
    // for CMYK); a file with thousands of tiny scans is a bomb that goes over
    // the whole picture for each of them. With 256, the worst file that the
    // memory bound lets through (13000 x 13000) decodes in about 10 s.
    int MaxScans = 256;
    // libjpeg's whole-picture buffers (the coefficients that progressive and
    // multi-scan files keep between scans, 2 bytes per sample). 512 MiB holds
    // them for about 89 million pixels in 4:4:4 colour and 178 million in
    // 4:2:0, beyond the largest camera pictures; single-scan files need only a
    // few rows and never come near it.
    std::size_t MaxMemory = std::size_t{512} << 20;
    // Files are read whole before decoding; a longer one is refused unread.
    // 1 GiB is far beyond any JPEG file of MaxPixels pixels at quality 90.
    std::size_t MaxFileBytes = std::size_t{1} << 30;
};

// Reads the JPEG file at `path` (UTF-8) into `bitmap`, which takes its size.
// FileOpenError when the file cannot be opened or read, is not a regular
// file or is longer than MaxFileBytes.
void LoadJpegFile(const std::string& path, TBitmap& bitmap, const JpegLimits& limits = {});

// Decodes JPEG data held in memory into `bitmap`; LoadJpegFile's rules.
void DecodeJpeg(std::span<const std::uint8_t> data, TBitmap& bitmap, const JpegLimits& limits = {});

// The JPEG encoding of the whole bitmap. An empty bitmap, or one wider or
// higher than JPEG allows (65500 pixels), gives a JpegError.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap);

// Writes the bitmap to the JPEG file at `path` (UTF-8) through an
// AtomicFileWriter, which decides what may be replaced. FileCreateError when
// the file cannot be created, written or put in place; JpegError when libjpeg
// cannot encode the bitmap (empty, or too large for JPEG).
void SaveJpegFile(const std::string& path, const TBitmap& bitmap);

// The name that Charger and Sauvegarder act on, from the name confirmed in
// their dialog: the name itself when its extension is .jpg or .jpeg in any
// case, the name with ".jpg" appended when it has none, and nothing for any
// other extension (the command then throws JpegNameError). The extension is
// what follows the last dot of the last path element, unless that dot starts
// the element: ".jpg" alone and "photos.2024/image" have none, "photo." has an
// empty one, which is refused.
std::optional<std::string> JpegFileName(std::string_view confirmed);
