#include "engine/fast/row_pool.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/float_env.h"
#include "platform/processors.h"

int RowPool::DefaultThreads()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void RowPool::LowerSkipFrom(std::int32_t row)
{
    std::int32_t current = skipFrom_.load(std::memory_order_relaxed);
    while (row < current && !skipFrom_.compare_exchange_weak(current, row, std::memory_order_relaxed)) {
    }
}

void RowPool::Run(std::int32_t rows, int threads, const DrawControl& control,
                  const std::function<void(std::int32_t row)>& work)
{
    done_.assign(static_cast<std::size_t>(std::max(rows, 0)), 0);
    next_ = 0;
    finished_ = 0;
    failed_ = false;
    const int count = std::clamp(threads <= 0 ? DefaultThreads() : threads, 1, std::max(rows, 1));

    std::exception_ptr error;
    std::mutex errorLock;
    auto guarded = [&](bool reports) {
        try {
            Work(rows, control, work, reports);
        } catch (...) {
            failed_ = true;
            const std::lock_guard lock(errorLock);
            if (!error)
                error = std::current_exception();
        }
    };

    // Each helper starts on a processor of its own (processors.h).
    const int callerProcessor = count > 1 ? CurrentProcessor() : -1;
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(count - 1));
    for (int t = 1; t < count; ++t)
        helpers.emplace_back([&, t] {
            MoveOffProcessor(callerProcessor, t, count);
            // Worker threads share no trap state with the caller; their
            // work never meets an invalid operation that should raise.
            fp::DisarmInvalidTrap();
            guarded(false);
        });
    guarded(true);
    for (std::thread& helper : helpers)
        helper.join();
    if (error)
        std::rethrow_exception(error);
}

void RowPool::Work(std::int32_t rows, const DrawControl& control, const std::function<void(std::int32_t)>& work,
                   bool reports)
{
    for (;;) {
        if (failed_ || control.StopRequested())
            return;
        const std::int32_t row = next_.fetch_add(1, std::memory_order_relaxed);
        if (row >= rows || row >= SkipFrom())
            return;
        work(row);
        done_[static_cast<std::size_t>(row)] = 1;
        const std::int32_t finished = finished_.fetch_add(1, std::memory_order_relaxed) + 1;
        if (reports && control.Progress)
            control.Progress(finished, rows);
    }
}
