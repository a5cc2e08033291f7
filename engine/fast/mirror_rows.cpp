#include "engine/fast/mirror_rows.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/fractal.h"
#include "platform/huge_pages.h"

static_assert(TFractal::MaxIterations <= INT16_MAX, "a kept iteration fits 16 bits");

namespace {

constexpr std::size_t BytesPerPoint = 2 * sizeof(float) + sizeof(std::int16_t);

// The block of an earlier drawing, free for the next.
struct Spare {
    std::mutex Lock;
    void* Block = nullptr;
    std::size_t Bytes = 0;

    ~Spare() { FreeHugePages(Block); }
};

Spare& TheSpare()
{
    static Spare spare;
    return spare;
}

} // namespace

MirrorRows::Block::Block(std::size_t bytes)
{
    {
        Spare& spare = TheSpare();
        const std::lock_guard lock(spare.Lock);
        if (spare.Block != nullptr && spare.Bytes >= bytes) {
            block_ = std::exchange(spare.Block, nullptr);
            bytes_ = std::exchange(spare.Bytes, 0);
            return;
        }
    }
    block_ = AllocateHugePages(bytes);
    bytes_ = bytes;
}

MirrorRows::Block::~Block()
{
    if (block_ == nullptr)
        return;
    Spare& spare = TheSpare();
    {
        const std::lock_guard lock(spare.Lock);
        if (spare.Bytes < bytes_) {
            std::swap(spare.Block, block_);
            std::swap(spare.Bytes, bytes_);
        }
    }
    FreeHugePages(block_);
}

MirrorRows::MirrorRows(const EscapeTimeGrid& grid, const ScanRows& scan, FractalKind kind, std::int32_t columns)
    : columns_(columns), pairs_(static_cast<std::size_t>(std::max(scan.Count(), 0)))
{
    if (kind == FractalKind::Mandelbrot)
        symmetry_ = Symmetry::Conjugate;
    else if (kind == FractalKind::Julia && grid.OffsetX == 0 && columns == grid.Columns())
        symmetry_ = Symmetry::Opposite;
    if (symmetry_ == Symmetry::None || columns <= 0)
        return;
    const std::int64_t capacity = static_cast<std::int64_t>(MaxKeptBytes / (BytesPerPoint * std::size_t(columns)));
    std::int32_t slots = 0;
    // Scan row k has the grid value v = OffsetY + hh - k; the row of value
    // -v is k' = 2 (OffsetY + hh) - k, later in the scan when v > 0.
    for (std::int32_t r = 0; r < scan.Count() && slots < capacity; ++r) {
        const std::int64_t k = std::int64_t{scan.Begin} + r;
        const std::int64_t v = std::int64_t{grid.OffsetY} + grid.hh - k;
        const std::int64_t mirror = 2 * (std::int64_t{grid.OffsetY} + grid.hh) - k - scan.Begin;
        if (v <= 0 || mirror >= scan.Count())
            continue;
        pairs_[static_cast<std::size_t>(r)] = {slots, true};
        pairs_[static_cast<std::size_t>(mirror)] = {slots, false};
        ++slots;
    }
    if (slots == 0)
        return;
    const std::size_t points = static_cast<std::size_t>(slots) * static_cast<std::size_t>(columns);
    // Only allocated: the pages are first written by the threads that keep rows.
    block_.emplace(points * BytesPerPoint);
    re_ = static_cast<float*>(block_->Get());
    im_ = re_ + points;
    iterations_ = reinterpret_cast<std::int16_t*>(im_ + points);
    kept_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(slots));
}

void MirrorRows::Keep(std::int32_t r, const std::int32_t* iterations, const float* re, const float* im)
{
    const Pair pair = pairs_[static_cast<std::size_t>(r)];
    if (!pair.Keeps)
        return;
    const std::size_t at = static_cast<std::size_t>(pair.Slot) * static_cast<std::size_t>(columns_);
    const auto count = static_cast<std::size_t>(columns_);
    std::memcpy(re_ + at, re, count * sizeof(float));
    std::memcpy(im_ + at, im, count * sizeof(float));
    for (std::size_t i = 0; i < count; ++i)
        iterations_[at + i] = static_cast<std::int16_t>(iterations[i]);
    kept_[static_cast<std::size_t>(pair.Slot)].store(true, std::memory_order_release);
}

bool MirrorRows::Take(std::int32_t r, std::int32_t* iterations, float* re, float* im) const
{
    const Pair pair = pairs_[static_cast<std::size_t>(r)];
    if (pair.Slot < 0 || pair.Keeps || !kept_[static_cast<std::size_t>(pair.Slot)].load(std::memory_order_acquire))
        return false;
    const std::size_t at = static_cast<std::size_t>(pair.Slot) * static_cast<std::size_t>(columns_);
    if (symmetry_ == Symmetry::Opposite) {
        // Column c of the grid centred on 0 is -(column columns - 1 - c).
        const std::size_t last = at + static_cast<std::size_t>(columns_) - 1;
        for (std::size_t i = 0; i < static_cast<std::size_t>(columns_); ++i) {
            iterations[i] = iterations_[last - i];
            re[i] = re_[last - i];
            im[i] = im_[last - i];
        }
        return true;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(columns_); ++i) {
        const std::int32_t n = iterations_[at + i];
        const float negated = -im_[at + i];
        re[i] = re_[at + i];
        im[i] = negated;
        // A zero im may have the other sign here: the reference decides.
        iterations[i] = n > 0 && negated == 0 ? -1 : n;
    }
    return true;
}
