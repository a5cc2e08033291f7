#include "platform/processors.h"

#include <cstddef>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__linux__)

int CurrentProcessor() { return sched_getcpu(); }

void MoveOffProcessor(int from, int index)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (from < 0 || index < 1 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    // The index-th allowed processor after `from`, skipping `from` itself
    // (there is another: two are allowed).
    int target = from;
    for (int found = 0; found < index;) {
        target = (target + 1) % CPU_SETSIZE;
        if (target != from && CPU_ISSET(static_cast<std::size_t>(target), &allowed))
            ++found;
    }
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
void MoveOffProcessor(int, int) {}

#endif
