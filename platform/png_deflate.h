#pragma once
// The image data of a whole PNG picture compressed in one piece by
// libdeflate, which is about twice as fast as zlib and makes smaller files.
// It needs the whole input and room for the whole output at once, so the
// codec uses it up to a size (MaxWholePngImageData, png_codec.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Bytes in a buffer left uninitialised past them: room for the worst case
// costs no memory until it is written.
struct PngBuffer {
    std::unique_ptr<std::uint8_t[]> Data;
    std::size_t Size = 0;

    PngBuffer() = default;
    explicit PngBuffer(std::size_t size) : Data(std::make_unique_for_overwrite<std::uint8_t[]>(size)), Size(size) {}
    std::span<std::uint8_t> Bytes() const { return {Data.get(), Size}; }
};

// One zlib stream of `filtered` (every row behind its filter byte); Size 0
// if libdeflate fails. std::bad_alloc when memory runs short.
PngBuffer DeflatePngImageData(std::span<const std::uint8_t> filtered);
