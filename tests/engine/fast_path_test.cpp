// The fast drawings against the reference drawings: the same pixels, fields,
// pen, trap state and errors, whatever the threads do.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <cstring>
#include <random>
#include <vector>

#include "engine/draw.h"
#include "engine/fast/escape_kernel.h"
#include "engine_fixture.h"

namespace {

using Kind = FractalKind;

struct Outcome {
    std::vector<TPixel> pixels;
    TFractal fields;
    TColor pen = 0;
    bool armed = false;
    std::string error;
};

Outcome Draw(const TFractal& settings, Kind kind, bool reference, int threads, std::int32_t width, std::int32_t height)
{
    BoundEngine e(width, height);
    TFractal& f = e.fractal;
    f = settings;
    f.Canvas = &e.bitmap->Canvas;
    f.Width = width;
    f.Height = height;
    DrawControl control;
    control.Reference = reference;
    control.Threads = threads;
    Outcome out;
    try {
        Draw(f, kind, control);
    } catch (const AppError& error) {
        out.error = error.what();
    }
    out.pixels = e.bitmap->Pixels();
    out.fields = f;
    out.pen = e.Pen();
    out.armed = fp::InvalidTrapArmed();
    return out;
}

void ExpectSame(const Outcome& fast, const Outcome& reference)
{
    EXPECT_EQ(fast.error, reference.error);
    EXPECT_EQ(fast.pen, reference.pen);
    EXPECT_EQ(fast.armed, reference.armed);
    const TFractal &a = fast.fields, &b = reference.fields;
    EXPECT_EQ(std::memcmp(&a.ZRe, &b.ZRe, sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&a.ZIm, &b.ZIm, sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&a.CRe, &b.CRe, sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&a.CIm, &b.CIm, sizeof(float)), 0);
    EXPECT_EQ(a.Zoom, b.Zoom);
    EXPECT_EQ(a.InitialX, b.InitialX);
    EXPECT_EQ(a.BaseX, b.BaseX);
    EXPECT_EQ(a.BaseY, b.BaseY);
    EXPECT_EQ(a.StretchX, b.StretchX);
    EXPECT_EQ(a.StretchY, b.StretchY);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fast.pixels.size(); ++i)
        differing += fast.pixels[i] != reference.pixels[i];
    EXPECT_EQ(differing, 0u);
}

void ExpectFastMatchesReference(const TFractal& settings, Kind kind, std::int32_t width, std::int32_t height)
{
    const Outcome reference = Draw(settings, kind, true, 1, width, height);
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        ExpectSame(Draw(settings, kind, false, threads, width, height), reference);
    }
}

TFractal EscapeSettings(float zoom, std::int32_t offsetX, std::int32_t offsetY, float re, float im, std::int8_t formula,
                        std::int32_t bound, TColor base = 255)
{
    TFractal f;
    f.Zoom = zoom;
    f.OffsetX = offsetX;
    f.OffsetY = offsetY;
    f.ZRe = f.CRe = re;
    f.ZIm = f.CIm = im;
    f.FormulaIndex = formula;
    f.EscapeBound = bound;
    f.BaseColor = base;
    return f;
}

} // namespace

// Points whose iteration rounds differently in double than in extended
// precision take the extended result.
TEST(FastPath, CraftedPointsTakeTheExtendedResult)
{
    const struct {
        TFractal settings;
        TColor centre; // the extended result; doubles would give another
    } cases[] = {
        // Centre Z = 0, C = 256 - 2^-46 i: S = re + im is 256 exactly the
        // extended way (255) and just below with doubles (510).
        {EscapeSettings(200, 0, 0, 256, -1.4210856409267898e-14f, 1, 40000), 255},
        // Centre Z = 4097, C = 2^-38: the first iterate 4097^2 + 2^-38 lies
        // just above the midpoint between two floats; doubles round it to
        // the midpoint and then down (16785408, colour 255), extended
        // precision keeps it above and rounds up (16785410, colour 257).
        {EscapeSettings(1, 4097, 0, 0x1p-38f, 0, 1, 40000), 257},
    };
    for (const auto& c : cases) {
        ExpectFastMatchesReference(c.settings, Kind::Julia, 41, 41);
        const Outcome fast = Draw(c.settings, Kind::Julia, false, 2, 41, 41);
        EXPECT_EQ(ColorFromPixel(fast.pixels[20 * 41 + 20]), c.centre);
    }
}

TEST(FastPath, KernelHandsAnUncertainRoundingToTheReference)
{
    // The second point above, through the kernel alone.
    const float columns[] = {4096.0f, 4097.0f};
    std::int32_t iterations[2];
    float re[2], im[2];
    const EscapeRowJob job{columns, 0.0f, true, 0x1p-38f, 0.0f, 2, 0, 40000.0f * (1 + 0x1p-23f),
                           TFractal::MaxIterations, iterations, re, im};
    for (EscapeRowKernel kernel : {EscapeRowSse2, EscapeRowAvx2}) {
        if (kernel == EscapeRowAvx2 && !__builtin_cpu_supports("avx2"))
            continue;
        kernel(job);
        EXPECT_EQ(iterations[0], 1); // 4096^2 + 2^-38 is far from any rounding boundary
        EXPECT_EQ(re[0], 16777216.0f);
        EXPECT_EQ(iterations[1], -1);
    }
}

TEST(FastPath, EscapeViews)
{
    struct View {
        Kind kind;
        TFractal settings;
        std::int32_t width, height;
    };
    const View views[] = {
        {Kind::Julia, EscapeSettings(200, 0, 0, 0.5f, -0.5f, 0, 40000), 161, 121},
        {Kind::Mandelbrot, EscapeSettings(200, 0, 0, 0.31f, -0.002f, 0, 40000), 161, 121},
        {Kind::Mandelbrot, EscapeSettings(4000, -3000, 0, 0, 0, 6, 40000, 0x00FFFFF0), 120, 90},
        {Kind::Julia, EscapeSettings(150, 40, -30, -0.8f, 0.156f, 9, 4, 7), 100, 80},
        {Kind::Julia, EscapeSettings(300, 0, 0, 0.285f, 0.01f, 7, 2147395600, -3), 90, 70},
        {Kind::Mandelbrot, EscapeSettings(-350, 100, 50, 0, 0, 8, -1, 65535), 64, 48},
        // Drawings cut short by an overflow part of the way through.
        {Kind::Mandelbrot, EscapeSettings(1e-7f, 0, 0, 0, 0, 0, 40000), 809, 638},
        {Kind::Mandelbrot, EscapeSettings(3e-7f, 0, -2000, 0, 0, 4, 40000), 300, 200},
        {Kind::Julia, EscapeSettings(2e-3f, 0, 0, 0.5f, -0.5f, 2, 40000), 300, 200},
        {Kind::Julia, EscapeSettings(1, 65000, 0, 0.5f, -0.5f, 5, 40000), 80, 60},
        // B + n = 0 makes a remainder by zero, quiet once the trap is disarmed.
        {Kind::Mandelbrot, EscapeSettings(100, 0, 0, 0, 0, 1, 40000, -3), 64, 64},
        {Kind::Julia, EscapeSettings(100, 0, 0, 0.3f, 0.5f, 7, 40000, -1), 64, 64},
    };
    for (const View& v : views)
        ExpectFastMatchesReference(v.settings, v.kind, v.width, v.height);
}

TEST(FastPath, RandomEscapeViews)
{
    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 40; ++i) {
        const float zoom = std::ldexp(1.0f, static_cast<int>(random() % 40) - 10) * (1 + unit(random) / 2);
        const TFractal settings =
            EscapeSettings(zoom, static_cast<std::int32_t>(random() % 2001) - 1000,
                           static_cast<std::int32_t>(random() % 2001) - 1000, unit(random), unit(random),
                           static_cast<std::int8_t>(random() % 12) - 1, static_cast<std::int32_t>(random() % 100000) - 10,
                           static_cast<TColor>(random()));
        SCOPED_TRACE(i);
        ExpectFastMatchesReference(settings, i % 2 ? Kind::Julia : Kind::Mandelbrot, 48 + i, 40);
    }
}

TEST(FastPath, LyapunovParameterSets)
{
    struct Set {
        double initialX, baseX, baseY, stretchX, stretchY;
        std::int32_t warmup, iterations;
    };
    const Set sets[] = {
        {0.5, 3.54, 3.45, 1.02, 1.02, 400, 800}, {0.25, 1, 1.5, 1.2, 1.2, 50, 100},
        {0.9, 4, 4, 1.01, 1.01, 0, 30},          {0.5, 2, 2, 1.2, 1.2, 10, 10},
        {0.1, 3.9, 3.6, 1.05, 1.1, 200, 7},      {0.5, 3.54, 10, 1.02, 1.02, 400, 800}, // overflows
        {0.5, 3.8, 4.1, 1.02, 1.02, 100, 300},   {0.5, 3.54, 3.45, 1.02, 1.02, 400, -4},
    };
    for (const Set& s : sets) {
        TFractal f;
        f.InitialX = s.initialX;
        f.BaseX = s.baseX;
        f.BaseY = s.baseY;
        f.StretchX = s.stretchX;
        f.StretchY = s.stretchY;
        f.WarmupIterations = s.warmup;
        f.ExponentIterations = s.iterations;
        f.BaseColor = 255;
        SCOPED_TRACE(s.baseY);
        ExpectFastMatchesReference(f, Kind::Lyapunov, 37, 23);
    }
}

TEST(FastPath, ProgressArrivesOnTheCallingThreadAndEnds)
{
    for (Kind kind : {Kind::Mandelbrot, Kind::Lyapunov}) {
        BoundEngine e(64, 48);
        TFractal& f = e.fractal;
        f = EscapeSettings(200, 0, 0, 0.31f, -0.002f, 0, 40000);
        f.Canvas = &e.bitmap->Canvas;
        f.Width = 64;
        f.Height = 48;
        f.WarmupIterations = 20;
        f.ExponentIterations = 40;
        DrawControl control;
        control.Threads = 2;
        const auto caller = std::this_thread::get_id();
        std::int64_t last = 0, total = 0;
        control.Progress = [&](std::int64_t done, std::int64_t all) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_GE(done, last);
            last = done;
            total = all;
        };
        Draw(f, kind, control);
        EXPECT_EQ(last, total);
        EXPECT_EQ(total, kind == Kind::Mandelbrot ? 49 : 48);
    }
}

TEST(FastPath, StopEndsBetweenRowsKeepingFinishedRows)
{
    for (bool reference : {true, false}) {
        BoundEngine e(65, 49); // odd: every row of the scan is in the bitmap
        TFractal& f = e.fractal;
        f = EscapeSettings(200, 0, 0, 0.31f, -0.002f, 0, 40000);
        f.Canvas = &e.bitmap->Canvas;
        f.Width = 65;
        f.Height = 49;
        DrawControl control;
        control.Reference = reference;
        std::atomic<bool> stop{false};
        control.Stop = &stop;
        control.Progress = [&](std::int64_t done, std::int64_t) {
            if (done >= 3)
                stop = true;
        };
        EXPECT_THROW(Draw(f, Kind::Mandelbrot, control), DrawingStopped);
        // Whole rows from the bottom are drawn, the rest stays white.
        std::int32_t drawnRows = 0;
        for (std::int32_t y = 48; y >= 0 && e.Pixel(0, y) != 0x00FFFFFF; --y)
            ++drawnRows;
        EXPECT_GE(drawnRows, 3);
        EXPECT_LT(drawnRows, 49);
        for (std::int32_t y = 0; y < 49; ++y)
            for (std::int32_t x = 0; x < 65; ++x)
                ASSERT_EQ(e.Pixel(x, y) != 0x00FFFFFF, y >= 49 - drawnRows) << x << "," << y;
    }
}

TEST(FastPath, PointsAfterAnErrorLeaveALoadedPictureAsItWas)
{
    // An even 64 x 48 area on a larger bitmap holding a picture: the grid's
    // extra column and row land on the picture, and a drawing cut short by an
    // overflow must leave every pixel after the failing point as it was.
    std::vector<TPixel> outcome[2];
    for (bool reference : {true, false}) {
        BoundEngine e(70, 52, 64, 48);
        for (std::int32_t y = 0; y < 52; ++y)
            for (std::int32_t x = 0; x < 70; ++x)
                e.bitmap->ScanLine(y)[x] = static_cast<TPixel>(x * 3 + y * 1000);
        TFractal& f = e.fractal;
        // C reaches 4e9 at the left edge; the rows from the bottom go from
        // imaginary parts of 2e9 up to 8e9, and the tenth overflows.
        f.Zoom = 8e-9f;
        f.OffsetY = -40;
        f.EscapeBound = 40000;
        DrawControl control;
        control.Reference = reference;
        control.Threads = 2;
        EXPECT_THROW(Draw(f, Kind::Mandelbrot, control), FloatOverflowError);
        outcome[reference] = e.bitmap->Pixels();
        EXPECT_EQ(e.bitmap->ScanLine(0)[64], 64u * 3); // the extra column, after the cut: the picture
        EXPECT_EQ(e.bitmap->ScanLine(10)[10], 0x00FFFFFFu); // inside the area, after the cut: white
        EXPECT_NE(e.bitmap->ScanLine(47)[64], 64u * 3 + 47000); // the bottom rows are drawn
    }
    EXPECT_EQ(outcome[0], outcome[1]);
}
