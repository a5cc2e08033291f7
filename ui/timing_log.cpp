#include "ui/timing_log.h"

#ifdef ONDULIX_TIMING_LOG
#include <chrono>
#include <cstdio>

void LogMoment(const char* what)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "ondulix %.3f ms %s\n", std::chrono::duration<double, std::milli>(now).count(), what);
}
#endif
