#pragma once
// Memory for pictures and other large buffers, asked of the kernel as huge
// pages. A fresh 4 KiB page costs a fault when first written; on a virtual
// machine a fault can cost more than 10 microseconds, so filling a fresh
// 2 MiB picture took 6 ms where one 2 MiB page takes 0.5 ms.
#include <cstddef>
#include <new>
#include <vector>

// Blocks of at least HugePageThreshold bytes are aligned on a huge page and
// rounded up to whole ones; smaller ones come from operator new. A block of
// 256 KiB then holds 2 MiB, but its 64 page faults cost more than clearing
// the one huge page (the rows of the default Julia's PNG: 1.5 ms of faults).
inline constexpr std::size_t HugePageSize = std::size_t{2} << 20;
inline constexpr std::size_t HugePageThreshold = HugePageSize / 8;

void* AllocateHugePages(std::size_t bytes); // throws std::bad_alloc
void FreeHugePages(void* block) noexcept;

template <class T>
struct HugePageAllocator {
    using value_type = T;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        if (n * sizeof(T) >= HugePageThreshold)
            return static_cast<T*>(AllocateHugePages(n * sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* block, std::size_t n) noexcept
    {
        if (n * sizeof(T) >= HugePageThreshold)
            FreeHugePages(block);
        else
            ::operator delete(block);
    }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;
