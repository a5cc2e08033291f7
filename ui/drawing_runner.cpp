#include "ui/drawing_runner.h"

#include <QSocketNotifier>
#include <QTimer>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

#include "platform/errors.h"
#include "platform/float_env.h"
#include "ui/timing_log.h"

namespace {

constexpr int ShowEveryMilliseconds = 40;
// The first rows of a drawing come on the screen sooner.
constexpr int FirstShowMilliseconds = 15;
constexpr int WorkerNiceness = 5;

} // namespace

TDrawingRunner::TDrawingRunner(QObject* parent) : QObject(parent)
{
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw AppError(
            tr("Impossible de préparer le dessin en arrière-plan : le système refuse un tube").toStdString());
    woken_ = new QSocketNotifier(wake_[0], QSocketNotifier::Read, this);
    connect(woken_, &QSocketNotifier::activated, this, [this] {
        char drained[16];
        while (::read(wake_[0], drained, sizeof drained) > 0) {
        }
        Poll();
    });
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TDrawingRunner::Poll);
}

TDrawingRunner::~TDrawingRunner()
{
    Abandon();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void TDrawingRunner::Start(Step step, const TBitmap* rows, Finished finished)
{
    if (running_)
        throw AppError(tr("Un dessin est déjà en cours").toStdString());
    running_ = true;
    finished_ = std::move(finished);
    rows_ = rows;
    stop_ = false;
    ended_ = false;
    pendingRows_.clear();
    done_ = total_ = 0;
    progressed_ = false;
    error_ = nullptr;
    timer_->start(FirstShowMilliseconds);
    LogMoment("dessin lancé");
    worker_ = std::thread([this, step = std::move(step), armed = fp::InvalidTrapArmed()] { Work(step, armed); });
}

void TDrawingRunner::RequestStop()
{
    LogMoment("arrêt demandé");
    stop_ = true;
}

void TDrawingRunner::Abandon()
{
    if (!running_)
        return;
    stop_ = true;
    Join();
    finished_ = nullptr;
}

void TDrawingRunner::Work(const Step& step, bool trapArmed)
{
    // The drawing's threads (this one and those it starts, which inherit
    // it) yield to the interface thread when the cores are all busy, so
    // that a key or a click is handled at once.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), WorkerNiceness);
    if (trapArmed)
        fp::ArmInvalidTrap();
    else
        fp::DisarmInvalidTrap();
    DrawControl control;
    control.Threads = Threads;
    control.Stop = &stop_;
    control.Progress = [this](std::int64_t done, std::int64_t total) {
        if (OnWorkerProgress)
            OnWorkerProgress(done, total);
        const std::lock_guard lock(lock_);
        done_ = done;
        total_ = total;
        progressed_ = true;
    };
    if (rows_ != nullptr && KeepsSamples)
        control.Samples = &samples_;
    if (rows_ != nullptr)
        control.RowDone = [this, samples = control.Samples](std::int32_t y) {
            if (y < 0 || y >= rows_->Height())
                return;
            // The drawing writes no other value into this row, nor into its
            // samples: copy them before taking the lock, which other rows
            // wait for.
            FinishedRow row{y, std::vector<TPixel>(rows_->ScanLine(y), rows_->ScanLine(y) + rows_->Width()), {}, {}};
            if (samples != nullptr && y < samples->Height()) {
                const auto escapes = samples->EscapeRow(y);
                const auto exponents = samples->ExponentRow(y);
                row.Escapes.assign(escapes.begin(), escapes.end());
                row.Exponents.assign(exponents.begin(), exponents.end());
            }
            const std::lock_guard lock(lock_);
            pendingRows_.push_back(std::move(row));
        };
    try {
        step(control);
    } catch (...) {
        error_ = std::current_exception();
    }
    trapArmedAfter_ = fp::InvalidTrapArmed();
    LogMoment("calcul fini");
    ended_.store(true, std::memory_order_release);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wake_[1], &byte, 1);
}

void TDrawingRunner::Join()
{
    if (worker_.joinable())
        worker_.join();
    running_ = false;
    timer_->stop();
    const std::lock_guard lock(lock_);
    pendingRows_.clear();
}

// Shows the rows and the progress that came in; once the step has ended,
// takes back the trap state and goes on with the command.
void TDrawingRunner::Poll()
{
    if (!running_)
        return;
    timer_->setInterval(ShowEveryMilliseconds);
    // Everything the worker did happens before it sets `ended_`.
    const bool ended = ended_.load(std::memory_order_acquire);
    std::vector<FinishedRow> rows;
    std::int64_t done = 0, total = 0;
    bool progressed = false;
    {
        const std::lock_guard lock(lock_);
        rows.swap(pendingRows_);
        done = done_;
        total = total_;
        progressed = std::exchange(progressed_, false);
    }
    if (!rows.empty() && ShowRows)
        ShowRows(rows);
    if (progressed && ShowProgress)
        ShowProgress(done, total);
    if (!ended)
        return;
    Join();
    if (TakesBackTrapState) {
        if (trapArmedAfter_)
            fp::ArmInvalidTrap();
        else
            fp::DisarmInvalidTrap();
    }
    LogMoment("dessin fini");
    const Finished finished = std::exchange(finished_, nullptr);
    if (finished)
        finished(error_);
}
