// What a drawing tells while it runs (the rows it has finished) and how it
// stops: on both paths, with any number of threads, a row is told once and
// only with the pixels it keeps, and a stopped drawing leaves exactly what a
// reference drawing stopped between the same rows leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/draw.h"
#include "engine/fast/lyapunov_orbit.h"
#include "engine/lyapunov_math.h"
#include "engine_fixture.h"

namespace {

using Kind = FractalKind;

struct Path {
    bool reference;
    int threads;
};
const Path Paths[] = {{true, 1}, {false, 1}, {false, 3}};

struct Case {
    const char* name;
    Kind kind;
    TFractal settings;
    std::int32_t width, height;
};

TFractal Escape(float zoom, std::int32_t offsetY, float re, float im)
{
    TFractal f;
    f.Zoom = zoom;
    f.OffsetY = offsetY;
    f.ZRe = f.CRe = re;
    f.ZIm = f.CIm = im;
    f.EscapeBound = 40000;
    return f;
}

TFractal Lyapunov(double baseY, double stretchY, std::int32_t warmup, std::int32_t iterations)
{
    TFractal f;
    f.InitialX = 0.5;
    f.BaseX = 3.54;
    f.BaseY = baseY;
    f.StretchX = 1.02;
    f.StretchY = stretchY;
    f.WarmupIterations = warmup;
    f.ExponentIterations = iterations;
    return f;
}

const Case Cases[] = {
    {"julia", Kind::Julia, Escape(200, 0, 0.5f, -0.5f), 36, 24}, // even: the scan reaches a row beyond
    {"mandelbrot", Kind::Mandelbrot, Escape(200, 0, 0.31f, -0.002f), 37, 23},
    {"lyapunov", Kind::Lyapunov, Lyapunov(3.45, 1.02, 40, 80), 37, 23},
    // Cut short by an overflow part of the way down (or up).
    {"mandelbrot overflow", Kind::Mandelbrot, Escape(8e-9f, -40, 0, 0), 64, 48},
    {"lyapunov overflow", Kind::Lyapunov, Lyapunov(3.9, 1.2, 100, 300), 40, 30},
};

// A drawing on a bitmap that holds a picture, so that what a drawing leaves
// as it was can be told from what it drew.
struct Outcome {
    PixelBuffer pixels;
    TFractal fields;
    TColor pen = 0;
    bool armed = false;
    std::string error;
    std::map<std::int32_t, PixelBuffer> told; // rows as they were when told done
};

PixelBuffer Picture(std::int32_t width, std::int32_t height)
{
    PixelBuffer pixels;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            pixels.push_back(static_cast<TPixel>(0x00102030 + x * 7 + y * 1000));
    return pixels;
}

// `stopWhen` is asked after each row told done; when it says yes, the stop is
// requested. `stop` may also be set by another thread.
template <class StopWhen>
Outcome Draw(const Case& c, const Path& path, StopWhen stopWhen, std::atomic<bool>& stop)
{
    BoundEngine e(c.width, c.height);
    e.bitmap->Assign(c.width, c.height, Picture(c.width, c.height));
    TFractal& f = e.fractal;
    f = c.settings;
    f.Canvas = &e.bitmap->Canvas;
    f.Width = c.width;
    f.Height = c.height;
    f.BaseColor = 255;
    Outcome out;
    DrawControl control;
    control.Reference = path.reference;
    control.Threads = path.threads;
    control.Stop = &stop;
    control.RowDone = [&](std::int32_t row) {
        EXPECT_EQ(out.told.count(row), 0u) << "row " << row << " told twice";
        PixelBuffer& copy = out.told[row];
        if (row >= 0 && row < c.height)
            copy.assign(e.bitmap->ScanLine(row), e.bitmap->ScanLine(row) + c.width);
        if (stopWhen(out.told.size()))
            stop = true;
    };
    try {
        Draw(f, c.kind, control);
    } catch (const AppError& error) {
        out.error = error.what();
    }
    out.pixels = e.bitmap->Pixels();
    out.fields = f;
    out.pen = e.Pen();
    out.armed = fp::InvalidTrapArmed();
    return out;
}

template <class StopWhen>
Outcome Draw(const Case& c, const Path& path, StopWhen stopWhen)
{
    std::atomic<bool> stop{false};
    return Draw(c, path, stopWhen, stop);
}

// The reference drawing stopped before its row number `rows` of the scan.
Outcome ReferenceStoppedAfter(const Case& c, std::size_t rows)
{
    return Draw(c, {true, 1}, [rows](std::size_t told) { return told >= rows; });
}

PixelBuffer Row(const Outcome& o, std::int32_t width, std::int32_t y)
{
    const auto begin = o.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    return {begin, begin + width};
}

void ExpectSame(const Outcome& a, const Outcome& b)
{
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(a.pen, b.pen);
    EXPECT_EQ(a.armed, b.armed);
    EXPECT_EQ(std::memcmp(&a.fields.ZRe, &b.fields.ZRe, sizeof(float) * 4), 0); // ZRe, ZIm, CRe, CIm
    EXPECT_EQ(a.fields.Zoom, b.fields.Zoom);
    EXPECT_EQ(a.fields.BaseY, b.fields.BaseY);
}

} // namespace

TEST(DrawReports, EachRowIsToldOnceWithThePixelsItKeeps)
{
    for (const Case& c : Cases)
        for (const Path& path : Paths) {
            SCOPED_TRACE(std::string(c.name) + (path.reference ? " reference" : " fast ") + std::to_string(path.threads));
            const Outcome o = Draw(c, path, [](std::size_t) { return false; });
            for (const auto& [row, pixels] : o.told) {
                if (row >= 0 && row < c.height) {
                    EXPECT_EQ(pixels, Row(o, c.width, row)) << "row " << row;
                }
            }
            if (!o.error.empty()) {
                // Only the rows before the failing one; they come first in the scan.
                EXPECT_EQ(o.error, "Débordement en virgule flottante");
                EXPECT_LT(o.told.size(), static_cast<std::size_t>(c.height));
                continue;
            }
            // Every row of the scan: escape-time scans bottom to top, one
            // row beyond an even height.
            const std::int32_t rows = c.kind == Kind::Lyapunov ? c.height : 2 * (c.height / 2) + 1;
            ASSERT_EQ(o.told.size(), static_cast<std::size_t>(rows));
            EXPECT_EQ(o.told.begin()->first, 0);
            EXPECT_EQ(o.told.rbegin()->first, rows - 1);
        }
}

TEST(DrawReports, AFailingDrawingTellsTheRowsBeforeTheFailingOne)
{
    for (const Case& c : Cases) {
        if (std::string(c.name).find("overflow") == std::string::npos)
            continue;
        const Outcome reference = Draw(c, {true, 1}, [](std::size_t) { return false; });
        for (const Path& path : Paths) {
            SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(path.threads));
            const Outcome o = Draw(c, path, [](std::size_t) { return false; });
            std::vector<std::int32_t> rows, expected;
            for (const auto& told : o.told)
                rows.push_back(told.first);
            for (const auto& told : reference.told)
                expected.push_back(told.first);
            EXPECT_EQ(rows, expected);
            EXPECT_FALSE(rows.empty());
        }
    }
}

TEST(DrawReports, AStoppedDrawingLeavesWhatAReferenceStoppedBetweenTheSameRowsLeaves)
{
    for (const Case& c : Cases)
        for (const Path& path : Paths)
            for (std::size_t stopAfter : {std::size_t{1}, std::size_t{5}}) {
                SCOPED_TRACE(std::string(c.name) + (path.reference ? " reference" : " fast ") +
                             std::to_string(path.threads) + " stop after " + std::to_string(stopAfter));
                const Outcome o = Draw(c, path, [stopAfter](std::size_t told) { return told >= stopAfter; });
                if (o.error != "Dessin interrompu") {
                    // It ended (or failed) before the stop could take effect.
                    ExpectSame(o, Draw(c, {true, 1}, [](std::size_t) { return false; }));
                    continue;
                }
                // Rows still under way when the stop came may have finished.
                const std::size_t kept = o.told.size();
                EXPECT_GE(kept, stopAfter);
                ExpectSame(o, ReferenceStoppedAfter(c, kept));
            }
}

TEST(DrawReports, AStopFromAnotherThreadInsideARowLeavesTheRowsBeforeIt)
{
    // Rows of long orbits: a stop asked from another thread once the first
    // row is told mostly lands inside an orbit of a later row. Wherever it
    // lands, the drawing leaves whole rows.
    const Case c{"lyapunov long orbits", Kind::Lyapunov, Lyapunov(3.45, 1.02, 20000, 100), 24, 12};
    for (const Path& path : Paths) {
        SCOPED_TRACE(path.reference ? "reference" : "fast " + std::to_string(path.threads));
        std::atomic<bool> stop{false};
        std::thread asker;
        const Outcome o = Draw(
            c, path,
            [&](std::size_t told) {
                if (told == 1)
                    asker = std::thread([&] { stop = true; });
                return false;
            },
            stop);
        asker.join();
        if (o.error.empty())
            continue; // finished before the stop came
        EXPECT_EQ(o.error, "Dessin interrompu");
        ExpectSame(o, ReferenceStoppedAfter(c, o.told.size()));
    }
}

TEST(DrawReports, LongOrbitsLookForTheStopAsTheyRun)
{
    std::atomic<bool> stop{true};
    TFractal f = Lyapunov(3.45, 1.02, INT32_MAX, INT32_MAX);
    CheckRates(f);
    EXPECT_THROW(ReferenceExponent(f, 3.54, 3.45, &stop), DrawingStopped);

    const OrbitJob job{0.5, 3.45, INT32_MAX, INT32_MAX, &stop};
    std::vector<double> rates(OrbitLanes);
    for (std::size_t l = 0; l < rates.size(); ++l)
        rates[l] = 3.54 + 0.01 * static_cast<double>(l);
    OrbitResult results[OrbitLanes];
    EXPECT_FALSE(ComputeOrbits(job, rates.data(), OrbitLanes, results));
    stop = false;
    const OrbitJob shortJob{0.5, 3.45, 10, 20, &stop};
    EXPECT_TRUE(ComputeOrbits(shortJob, rates.data(), OrbitLanes, results));
}

TEST(DrawReports, AStopEndsALyapunovDrawingOfTheLongestOrbits)
{
    // Every pixel takes 2^31 steps of each kind: only a stop inside the
    // orbits can end the drawing. Whenever the stop comes, nothing is drawn.
    for (const Path& path : Paths) {
        SCOPED_TRACE(path.reference ? "reference" : "fast");
        BoundEngine e(16, 8);
        e.bitmap->Assign(16, 8, Picture(16, 8));
        const PixelBuffer before = e.bitmap->Pixels();
        TFractal& f = e.fractal;
        const TFractal settings = Lyapunov(3.45, 1.02, INT32_MAX, INT32_MAX);
        f.WarmupIterations = settings.WarmupIterations;
        f.ExponentIterations = settings.ExponentIterations;
        std::atomic<bool> stop{false};
        DrawControl control;
        control.Reference = path.reference;
        control.Threads = path.threads;
        control.Stop = &stop;
        std::string error;
        std::thread drawing([&] {
            try {
                Draw(f, Kind::Lyapunov, control);
            } catch (const AppError& e) {
                error = e.what();
            }
        });
        stop = true;
        drawing.join();
        EXPECT_EQ(error, "Dessin interrompu");
        EXPECT_EQ(e.bitmap->Pixels(), before);
    }
}
