#pragma once
// TDrawingRunner: runs the drawing step of a command (a drawing, a picture
// load) on a worker thread while the window goes on answering.
//
// Only that step runs there. The command hands the steps that follow it to
// Start as `finished`, which runs on the interface thread once the step has
// ended, with the error the step threw, if any: the command's steps keep
// their order, and an error still ends the command at the step that threw.
//
// The worker never touches a widget. It copies each row that the drawing
// tells done (with its colour samples, when the runner keeps them), and the
// progress, into this object under a lock; a timer on
// the interface thread shows what came in (25 times a second, the first
// time sooner) and a pipe wakes that thread as soon as the step ends. The state of the
// invalid-operation trap goes to the worker with the step and comes back
// with its end, as if the step had run on the interface thread, unless
// TakesBackTrapState says otherwise.
//
// The main window has two: one for its drawings and picture loads, one for
// its exports, which go on beside them.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/colouring/colour_samples.h"
#include "engine/draw_control.h"
#include "platform/bitmap.h"

class QSocketNotifier;
class QTimer;

class TDrawingRunner : public QObject {
    Q_OBJECT

public:
    struct FinishedRow {
        std::int32_t Y;
        std::vector<TPixel> Pixels;
        // The row's colour samples, one kind or none (engine/colouring/colour_samples.h).
        std::vector<EscapeSample> Escapes;
        std::vector<float> Exponents;
    };
    using Step = std::function<void(const DrawControl& control)>;
    using Finished = std::function<void(std::exception_ptr error)>;

    explicit TDrawingRunner(QObject* parent = nullptr);
    ~TDrawingRunner() override;

    // Runs `step` on the worker. The rows it tells done are copied from
    // `rows` (the bitmap it draws into; null for a step that tells none).
    // Not while a step runs.
    void Start(Step step, const TBitmap* rows, Finished finished);
    bool Running() const { return running_; }

    // Asks the step under way to stop: a drawing then ends with
    // DrawingStopped, and `finished` runs as for any end. Any thread may ask.
    void RequestStop();
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

    // Stops the step under way, waits for the worker and drops `finished`:
    // for a window that closes.
    void Abandon();

    // What came in since the last time, on the interface thread.
    std::function<void(const std::vector<FinishedRow>& rows)> ShowRows;
    std::function<void(std::int64_t done, std::int64_t total)> ShowProgress;

    // Called on the worker at every progress report of the step, before it
    // is shown: a seam for tests, which may hold the worker there.
    std::function<void(std::int64_t done, std::int64_t total)> OnWorkerProgress;
    // The threads of a fast drawing; 0 uses every core. Tests set 1 to know
    // which rows are done when they hold the worker.
    int Threads = 0;
    // Whether the trap state that the step ends with becomes the interface
    // thread's. A step that leaves the trap as it found it, while other
    // drawings change it meanwhile, must not put back the state of its start.
    bool TakesBackTrapState = true;
    // Whether a step that tells rows done also keeps their colour samples
    // (DrawControl::Samples), which come with each row.
    bool KeepsSamples = false;

private:
    void Work(const Step& step, bool trapArmed);
    void Poll();
    void Join();

    std::thread worker_;
    bool running_ = false;
    Finished finished_;
    const TBitmap* rows_ = nullptr;
    // The samples of the step under way: the worker's alone until it has ended.
    ColourSamples samples_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false}; // set by the worker last, once the step has ended

    // Written by the worker, taken by the interface thread.
    std::mutex lock_;
    std::vector<FinishedRow> pendingRows_;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    bool progressed_ = false;

    // Read once the worker is joined.
    std::exception_ptr error_;
    bool trapArmedAfter_ = true;

    int wake_[2] = {-1, -1}; // the worker writes a byte here when the step ends
    QSocketNotifier* woken_ = nullptr;
    QTimer* timer_ = nullptr;
};
