#include "platform/huge_pages.h"

#include <cstdlib>

#include <sys/mman.h>

void* AllocateHugePages(std::size_t bytes)
{
    const std::size_t rounded = (bytes + HugePageSize - 1) / HugePageSize * HugePageSize;
    if (rounded < bytes)
        throw std::bad_alloc();
    void* block = std::aligned_alloc(HugePageSize, rounded);
    if (block == nullptr)
        throw std::bad_alloc();
    // Only advice: where huge pages are off or none is free, the block is
    // made of ordinary pages.
    (void)madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreeHugePages(void* block) noexcept
{
    std::free(block);
}
