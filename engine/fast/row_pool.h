#pragma once
// Runs the rows of a drawing on several threads.
//
// Rows are handed out one at a time from a shared counter, since the cost of
// a row varies by orders of magnitude. The calling thread works as well and
// is the only one that reports progress, so a caller sees one synchronous
// drawing whose callbacks all arrive on its own thread. The pool lives for
// one drawing: its threads are joined before Run returns.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/draw_control.h"

class RowPool {
public:
    // The number of threads a drawing uses when it asks for 0.
    static int DefaultThreads();

    // Calls work(row) once for rows 0..rows-1 that are not skipped, on up to
    // `threads` threads. Rows are taken in order; a row at or after
    // `SkipFrom()` is not started (the caller lowers it when a row found an
    // error). When the stop request of `control` is seen, no further row is
    // started. An exception thrown by `work` is rethrown here after all
    // threads have stopped.
    void Run(std::int32_t rows, int threads, const DrawControl& control,
             const std::function<void(std::int32_t row)>& work);

    // Whether row `row` ran to its end in the last Run.
    bool Done(std::int32_t row) const { return done_[static_cast<std::size_t>(row)] != 0; }

    // The first row not to start; lowered with LowerSkipFrom.
    std::int32_t SkipFrom() const { return skipFrom_.load(std::memory_order_relaxed); }
    void LowerSkipFrom(std::int32_t row);

private:
    void Work(std::int32_t rows, const DrawControl& control, const std::function<void(std::int32_t)>& work,
              bool reports);

    std::atomic<std::int32_t> next_{0};
    std::atomic<std::int32_t> finished_{0};
    std::atomic<std::int32_t> skipFrom_{INT32_MAX};
    std::atomic<bool> failed_{false};
    std::vector<std::uint8_t> done_;
};
