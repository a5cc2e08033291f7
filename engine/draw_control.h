#pragma once
// How a drawing runs: which path, on how many threads, with what reporting.
// None of it changes a pixel: the fast path gives exactly what the
// straightforward reference path gives.
#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/errors.h"

struct DrawControl {
    // Draw with the straightforward one-thread path that the fast path is
    // checked against.
    bool Reference = false;
    // Worker threads of the fast path; 0 uses every core.
    int Threads = 0;
    // Called on the drawing thread with the rows done so far and the rows in
    // all, after each row or group of rows.
    std::function<void(std::int64_t done, std::int64_t total)> Progress;
    // When set, the drawing stops between rows and throws DrawingStopped;
    // the rows finished before it stay drawn.
    const std::atomic<bool>* Stop = nullptr;

    bool StopRequested() const { return Stop != nullptr && Stop->load(std::memory_order_relaxed); }
};

class DrawingStopped : public AppError {
public:
    DrawingStopped() : AppError("Dessin interrompu") {}
};
