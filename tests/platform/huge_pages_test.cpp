#include "platform/huge_pages.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

// A vector that grows from a few bytes to several huge pages and back
// releases each block the way it was taken (the sanitizer build reports a
// block freed by the wrong function), and keeps its elements throughout.
TEST(HugePages, BlocksAcrossTheThresholdKeepTheirContents)
{
    HugePageVector<std::uint32_t> values;
    for (std::uint32_t i = 0; i < (3 * HugePageSize) / sizeof(std::uint32_t); ++i) {
        values.push_back(i);
        if (values.size() * sizeof(std::uint32_t) >= HugePageThreshold) {
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % HugePageSize, 0u);
        }
    }
    std::vector<std::uint32_t> expected(values.size());
    std::iota(expected.begin(), expected.end(), 0u);
    EXPECT_TRUE(std::equal(values.begin(), values.end(), expected.begin(), expected.end()));
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values.back(), 9u);
}
