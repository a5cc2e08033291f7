// Drawing times: the three default drawings at the program's 809 x 638 and a
// large 3200 x 2400, on the reference path and on the fast path with one
// thread and with every core. Run: build/bench/ondulix-bench
// (--benchmark_filter=Lyapunov to pick; the reference Lyapunov drawing takes
// half a minute).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/fractal.h"
#include "engine/parameters.h"

namespace {

enum Kind { Julia, Mandelbrot, Lyapunov };
enum Path { Reference, FastOneThread, FastAllThreads };

void Draw(benchmark::State& state, Kind kind, Path path, std::int32_t width, std::int32_t height)
{
    TBitmap bitmap(width, height);
    std::int64_t points = 0;
    for (auto _ : state) {
        TFractal fractal;
        fractal.Initialize(bitmap.Canvas, 255, width, height);
        fractal.SetFormula(0);
        fractal.Control.Reference = path == Reference;
        fractal.Control.Threads = path == FastOneThread ? 1 : 0;
        switch (kind) {
        case Julia:
            StoreEscapeTimeTexts(fractal, JuliaDefaults);
            fractal.DrawJulia();
            break;
        case Mandelbrot:
            StoreEscapeTimeTexts(fractal, MandelbrotDefaults);
            fractal.DrawMandelbrot();
            break;
        case Lyapunov:
            StoreLyapunovCounts(fractal, LyapunovDefaults);
            fractal.DrawLyapunov();
            break;
        }
        points += std::int64_t{width} * height;
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

void Register(const char* name, Kind kind, Path path, std::int32_t width, std::int32_t height, int iterations)
{
    auto* b = benchmark::RegisterBenchmark(name, [=](benchmark::State& s) { Draw(s, kind, path, width, height); });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (iterations > 0)
        b->Iterations(iterations);
}

} // namespace

int main(int argc, char** argv)
{
    Register("Julia/default/reference", Julia, Reference, 809, 638, 0);
    Register("Julia/default/fast-1-thread", Julia, FastOneThread, 809, 638, 0);
    Register("Julia/default/fast", Julia, FastAllThreads, 809, 638, 0);
    Register("Mandelbrot/default/reference", Mandelbrot, Reference, 809, 638, 3);
    Register("Mandelbrot/default/fast-1-thread", Mandelbrot, FastOneThread, 809, 638, 0);
    Register("Mandelbrot/default/fast", Mandelbrot, FastAllThreads, 809, 638, 0);
    Register("Lyapunov/default/reference", Lyapunov, Reference, 809, 638, 1);
    Register("Lyapunov/default/fast-1-thread", Lyapunov, FastOneThread, 809, 638, 2);
    Register("Lyapunov/default/fast", Lyapunov, FastAllThreads, 809, 638, 3);
    Register("Julia/3200x2400/fast-1-thread", Julia, FastOneThread, 3200, 2400, 2);
    Register("Julia/3200x2400/fast", Julia, FastAllThreads, 3200, 2400, 2);
    Register("Mandelbrot/3200x2400/fast-1-thread", Mandelbrot, FastOneThread, 3200, 2400, 1);
    Register("Mandelbrot/3200x2400/fast", Mandelbrot, FastAllThreads, 3200, 2400, 1);
    Register("Lyapunov/3200x2400/fast-1-thread", Lyapunov, FastOneThread, 3200, 2400, 1);
    Register("Lyapunov/3200x2400/fast", Lyapunov, FastAllThreads, 3200, 2400, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
