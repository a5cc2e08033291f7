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
// it could before, and only there; from -1, with index 0 or an index past
// the threads nothing moves.
TEST(ProcessorsTest, MovingOffAProcessorKeepsTheThreadsAllowedSet)
{
    struct Case {
        int Index, Threads;
    };
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 3}, Case{7, 8}, Case{999, 1000}, Case{2, 2}}) {
        std::thread helper([c] {
            const cpu_set_t before = AllowedSet();
            const int from = CurrentProcessor();
            ASSERT_GE(from, 0);
            EXPECT_TRUE(CPU_ISSET(static_cast<std::size_t>(from), &before));
            MoveOffProcessor(from, c.Index, c.Threads);
            MoveOffProcessor(-1, c.Index, c.Threads);
            const cpu_set_t after = AllowedSet();
            EXPECT_TRUE(CPU_EQUAL(&before, &after)) << "helper " << c.Index << " of " << c.Threads;
            EXPECT_TRUE(CPU_ISSET(static_cast<std::size_t>(CurrentProcessor()), &after));
        });
        helper.join();
    }
}

} // namespace
#endif
