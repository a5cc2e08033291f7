#pragma once
#include <cstdint>
#include <functional>

// Told how far the decoding of a picture has gone (done of total, in any
// unit), from the thread that decodes; it must not throw.
using DecodeProgress = std::function<void(std::int64_t done, std::int64_t total)>;
