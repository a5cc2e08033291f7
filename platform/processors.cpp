#include "platform/processors.h"

#include <cstddef>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__linux__)

int CurrentProcessor() { return sched_getcpu(); }

void MoveOffProcessor(int from, int index, int threads)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (from < 0 || index < 1 || threads <= index || from >= CPU_SETSIZE ||
        sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    const int count = CPU_COUNT(&allowed);
    if (count < 2)
        return;
    // The allowed processors taken round from `from`: the helper's place
    // among them, index / threads of the way round.
    const auto place = static_cast<int>(static_cast<long long>(index) * count / threads);
    int target = from;
    for (int seen = CPU_ISSET(static_cast<std::size_t>(from), &allowed) ? 0 : -1; seen < place;) {
        target = (target + 1) % CPU_SETSIZE;
        if (CPU_ISSET(static_cast<std::size_t>(target), &allowed))
            ++seen;
    }
    if (target == from)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<std::size_t>(target), &one);
    // Moving there happens before the call returns; letting go afterwards
    // leaves the thread where it is until the kernel balances its load.
    if (sched_setaffinity(0, sizeof one, &one) == 0)
        (void)sched_setaffinity(0, sizeof allowed, &allowed);
}

#else

int CurrentProcessor() { return -1; }
void MoveOffProcessor(int, int, int) {}

#endif
