#pragma once
// 32-bit two's-complement arithmetic on colour values and counts, written on
// unsigned types so that wrap-around is defined.
#include <cstdint>

inline std::int32_t Add32(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(a)) +
                                     static_cast<std::uint32_t>(static_cast<std::uint64_t>(b)));
}

inline std::int32_t Mul32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
