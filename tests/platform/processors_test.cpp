#include "platform/processors.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>

#include <thread>

namespace {

cpu_set_t AllowedSet()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return set;
}

// A helper moved off its creator's processor may afterwards run anywhere
// it could before, and only there; from -1 or with index 0 nothing moves.
TEST(ProcessorsTest, MovingOffAProcessorKeepsTheThreadsAllowedSet)
{
    for (const int index : {0, 1, 2, 7, 1000}) {
        std::thread helper([index] {
            const cpu_set_t before = AllowedSet();
            const int from = CurrentProcessor();
            ASSERT_GE(from, 0);
            EXPECT_TRUE(CPU_ISSET(static_cast<std::size_t>(from), &before));
            MoveOffProcessor(from, index);
            MoveOffProcessor(-1, index);
            const cpu_set_t after = AllowedSet();
            EXPECT_TRUE(CPU_EQUAL(&before, &after)) << "index " << index;
            EXPECT_TRUE(CPU_ISSET(static_cast<std::size_t>(CurrentProcessor()), &after));
        });
        helper.join();
    }
}

} // namespace
#endif
