// Drawing times: the three default drawings at the program's 809 x 638 and a
// large 3200 x 2400, on the reference path and on the fast path with one
// thread and with every core; and the view other fractal programs are
// compared on (Mandelbrot, centre 0, 200 pixels per unit, bound 200) at
// 809 x 638 (a grid of 809 x 639 points) and over the same region at
// 3200 x 2400, on two threads; the default Mandelbrot at 1920 x 1080 on two
// threads, as a window that fills a full-HD screen draws it (goal: under
// 25 ms). The default fast drawings also keep their
// colour samples (".../samples"), for what that costs. Run: build/bench/ondulix-bench
// (--benchmark_filter=Lyapunov to pick; the reference Lyapunov drawing takes
// half a minute).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include "engine/colouring/colour_samples.h"
#include "engine/draw.h"
#include "engine/parameters.h"
#include "engine/start_up.h"

namespace {

enum Path { Reference, FastOneThread, FastTwoThreads, FastAllThreads };
enum class Samples { None, Kept };

// The zoom text of the compared view at 3200 x 2400: 3200 / 4.045 units.
constexpr const char* WideComparedZoom = "791,0977";

void DrawDefault(benchmark::State& state, FractalKind kind, Path path, std::int32_t width, std::int32_t height,
                 const char* zoom = nullptr, Samples kept = Samples::None)
{
    TBitmap bitmap;
    ColourSamples samples;
    DrawControl control;
    control.Samples = kept == Samples::Kept ? &samples : nullptr;
    control.Reference = path == Reference;
    control.Threads = path == FastOneThread ? 1 : path == FastTwoThreads ? 2 : 0;
    // The defaults of the kind's drawing command; the zoom for Mandelbrot.
    PageTexts texts = DefaultTexts(*PagesOf(kind).front());
    if (zoom != nullptr && kind == FractalKind::Mandelbrot)
        texts.At("zoom") = zoom;
    std::int64_t points = 0;
    for (auto _ : state) {
        TFractal fractal;
        BindAtStart(fractal, bitmap, width, height);
        StoreTexts(fractal, texts);
        Draw(fractal, kind, control);
        points += std::int64_t{width} * height;
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

void Register(const char* name, FractalKind kind, Path path, std::int32_t width, std::int32_t height, int iterations,
              const char* zoom = nullptr, Samples kept = Samples::None)
{
    auto* b = benchmark::RegisterBenchmark(
        name, [=](benchmark::State& s) { DrawDefault(s, kind, path, width, height, zoom, kept); });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (iterations > 0)
        b->Iterations(iterations);
}

} // namespace

int main(int argc, char** argv)
{
    Register("Julia/default/reference", FractalKind::Julia, Reference, DesignedWidth, DesignedHeight, 0);
    Register("Julia/default/fast-1-thread", FractalKind::Julia, FastOneThread, DesignedWidth, DesignedHeight, 0);
    Register("Julia/default/fast", FractalKind::Julia, FastAllThreads, DesignedWidth, DesignedHeight, 0);
    Register("Mandelbrot/default/reference", FractalKind::Mandelbrot, Reference, DesignedWidth, DesignedHeight, 3);
    Register("Mandelbrot/default/fast-1-thread", FractalKind::Mandelbrot, FastOneThread, DesignedWidth, DesignedHeight, 0);
    Register("Mandelbrot/default/fast", FractalKind::Mandelbrot, FastAllThreads, DesignedWidth, DesignedHeight, 0);
    Register("Lyapunov/default/reference", FractalKind::Lyapunov, Reference, DesignedWidth, DesignedHeight, 1);
    Register("Lyapunov/default/fast-1-thread", FractalKind::Lyapunov, FastOneThread, DesignedWidth, DesignedHeight, 2);
    Register("Lyapunov/default/fast", FractalKind::Lyapunov, FastAllThreads, DesignedWidth, DesignedHeight, 3);
    for (const auto& [kind, name] : {std::pair{FractalKind::Julia, "Julia"}, {FractalKind::Mandelbrot, "Mandelbrot"},
                                     {FractalKind::Lyapunov, "Lyapunov"}})
        for (const auto& [path, pathName] : {std::pair{FastOneThread, "fast-1-thread"}, {FastAllThreads, "fast"}}) {
            const int iterations = kind != FractalKind::Lyapunov ? 0 : path == FastOneThread ? 2 : 3;
            Register((std::string(name) + "/default/" + pathName + "/samples").c_str(), kind, path, DesignedWidth,
                     DesignedHeight, iterations, nullptr, Samples::Kept);
        }
    Register("Julia/3200x2400/fast-1-thread", FractalKind::Julia, FastOneThread, 3200, 2400, 2);
    Register("Julia/3200x2400/fast", FractalKind::Julia, FastAllThreads, 3200, 2400, 2);
    Register("Mandelbrot/3200x2400/fast-1-thread", FractalKind::Mandelbrot, FastOneThread, 3200, 2400, 1);
    Register("Mandelbrot/3200x2400/fast", FractalKind::Mandelbrot, FastAllThreads, 3200, 2400, 1);
    Register("Lyapunov/3200x2400/fast-1-thread", FractalKind::Lyapunov, FastOneThread, 3200, 2400, 1);
    Register("Lyapunov/3200x2400/fast", FractalKind::Lyapunov, FastAllThreads, 3200, 2400, 1);
    Register("Mandelbrot/1920x1080/fast-2-threads", FractalKind::Mandelbrot, FastTwoThreads, 1920, 1080, 0);
    Register("Mandelbrot/compared-809x639/fast-2-threads", FractalKind::Mandelbrot, FastTwoThreads, DesignedWidth,
             DesignedHeight, 0);
    Register("Mandelbrot/compared-3200x2400/fast-2-threads", FractalKind::Mandelbrot, FastTwoThreads, 3200, 2400, 0,
             WideComparedZoom);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
