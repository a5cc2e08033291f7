#include "platform/temporary_files.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// An entry is Free, Claimed while its name is being written, or Live: only
// Live entries are touched by the handler, so it never reads half a name.
enum State : int { Free, Claimed, Live };

struct Entry {
    std::atomic<int> state{Free};
    int folder = -1;
    char name[TemporaryNameBytes] = {};
};

std::array<Entry, 16> entries;

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the states");

extern "C" void RemoveTemporariesAndDie(int signal)
{
    const int savedErrno = errno;
    for (Entry& entry : entries)
        if (entry.state.load() == Live)
            ::unlinkat(entry.folder, entry.name, 0);
    // The handler was installed with SA_RESETHAND: the signal, raised again
    // once this handler returns, takes its default action.
    errno = savedErrno;
    ::raise(signal);
}

void RemoveTemporariesOn(int signal)
{
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND); // 0x80000000 in glibc
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void RemoveTemporariesOnTermination()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        RemoveTemporariesOn(signal);
}

int EnterTemporary(int folder, const char* name) noexcept
{
    if (std::strlen(name) >= TemporaryNameBytes)
        return -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int expected = Free;
        if (entries[i].state.compare_exchange_strong(expected, Claimed)) {
            entries[i].folder = folder;
            std::strcpy(entries[i].name, name);
            entries[i].state.store(Live);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DropTemporary(int entry) noexcept
{
    if (entry >= 0 && static_cast<std::size_t>(entry) < entries.size())
        entries[static_cast<std::size_t>(entry)].state.store(Free);
}
