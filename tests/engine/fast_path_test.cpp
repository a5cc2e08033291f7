// What only the fast path has: the rounding points where it must take the
// extended result, progress and stop from several threads, and the rows it
// puts back after an error. Its pictures, fields, pen, trap and errors are
// compared with the reference's on every view of oracle_compare_test.cpp,
// and its kernels alone in escape_kernel_test.cpp.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "engine/colouring/colour_samples.h"
#include "engine/draw.h"
#include "comparison.h"
#include "engine_fixture.h"

namespace {

using Kind = FractalKind;

// Julia with C = re + i im and Z the grid point, on a 41 x 41 area.
oracle::Params CentredJulia(float zoom, std::int32_t offsetX, float re, float im)
{
    oracle::Params p = Area(oracle::Kind::Julia, 41, 41);
    p.fields.Zoom = zoom;
    p.fields.OffsetX = offsetX;
    p.fields.ZRe = p.fields.CRe = re;
    p.fields.ZIm = p.fields.CIm = im;
    p.fields.FormulaIndex = 1;
    p.fields.EscapeBound = 40000;
    return p;
}

TFractal EscapeSettings(float zoom, std::int32_t offsetX, std::int32_t offsetY, float re, float im, std::int8_t formula,
                        std::int32_t bound)
{
    TFractal f;
    f.Zoom = zoom;
    f.OffsetX = offsetX;
    f.OffsetY = offsetY;
    f.ZRe = f.CRe = re;
    f.ZIm = f.CIm = im;
    f.FormulaIndex = formula;
    f.EscapeBound = bound;
    f.BaseColor = 255;
    return f;
}

} // namespace

// Points whose iteration rounds differently in double than in extended
// precision take the extended result.
TEST(FastPath, CraftedPointsTakeTheExtendedResult)
{
    const struct {
        oracle::Params start;
        TColor centre; // the extended result; doubles would give another
    } cases[] = {
        // Centre Z = 0, C = 256 - 2^-46 i: S = re + im is 256 exactly the
        // extended way (255) and just below with doubles (510).
        {CentredJulia(200, 0, 256, -1.4210856409267898e-14f), 255},
        // Centre Z = 4097, C = 2^-38: the first iterate 4097^2 + 2^-38 lies
        // just above the midpoint between two floats; doubles round it to
        // the midpoint and then down (16785408, colour 255), extended
        // precision keeps it above and rounds up (16785410, colour 257).
        {CentredJulia(1, 4097, 0x1p-38f, 0), 257},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(AgreeOnEveryPath(c.start));
        DrawControl fast;
        fast.Threads = 2;
        const oracle::Result drawn = RunEngine(c.start, fast);
        EXPECT_EQ(ColorFromPixel(drawn.pixels[20 * 41 + 20]), c.centre);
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
    // The colour samples of the whole drawing, which the rows drawn keep.
    ColourSamples whole;
    {
        BoundEngine e(65, 49);
        TFractal& f = e.fractal;
        f = EscapeSettings(200, 0, 0, 0.31f, -0.002f, 0, 40000);
        f.Canvas = &e.bitmap->Canvas;
        f.Width = 65;
        f.Height = 49;
        DrawControl control;
        control.Reference = true;
        control.Samples = &whole;
        Draw(f, Kind::Mandelbrot, control);
    }
    // On one thread the stop asked after the third row is seen before the
    // fourth; on two, the other thread may have finished every row by then,
    // and the drawing then simply ends.
    for (const auto& [reference, threads] : {std::pair{true, 1}, {false, 1}, {false, 2}}) {
        SCOPED_TRACE(testing::Message() << "reference " << reference << ", threads " << threads);
        BoundEngine e(65, 49); // odd: every row of the scan is in the bitmap
        TFractal& f = e.fractal;
        f = EscapeSettings(200, 0, 0, 0.31f, -0.002f, 0, 40000);
        f.Canvas = &e.bitmap->Canvas;
        f.Width = 65;
        f.Height = 49;
        DrawControl control;
        control.Reference = reference;
        control.Threads = threads;
        std::atomic<bool> stop{false};
        control.Stop = &stop;
        control.Progress = [&](std::int64_t done, std::int64_t) {
            if (done >= 3)
                stop = true;
        };
        ColourSamples samples;
        control.Samples = &samples;
        bool stopped = false;
        try {
            Draw(f, Kind::Mandelbrot, control);
        } catch (const DrawingStopped&) {
            stopped = true;
        }
        // Whole rows from the bottom are drawn, the rest stays white.
        std::int32_t drawnRows = 0;
        for (std::int32_t y = 48; y >= 0 && e.Pixel(0, y) != 0x00FFFFFF; --y)
            ++drawnRows;
        if (threads == 1) {
            EXPECT_TRUE(stopped);
            EXPECT_EQ(drawnRows, 3);
        }
        EXPECT_EQ(stopped, drawnRows < 49);
        EXPECT_GE(drawnRows, 3);
        for (std::int32_t y = 0; y < 49; ++y)
            for (std::int32_t x = 0; x < 65; ++x)
                ASSERT_EQ(e.Pixel(x, y) != 0x00FFFFFF, y >= 49 - drawnRows) << x << "," << y;
        // The samples go with the pixels: the whole drawing's in the rows
        // drawn, inside in the others.
        for (std::int32_t y = 0; y < 49; ++y)
            for (std::int32_t x = 0; x < 65; ++x) {
                const auto i = static_cast<std::size_t>(x);
                const EscapeSample want = y >= 49 - drawnRows ? whole.EscapeRow(y)[i] : EscapeSample{};
                ASSERT_EQ(samples.EscapeRow(y)[i], want) << x << "," << y;
            }
    }
}

TEST(FastPath, PointsAfterAnErrorLeaveALoadedPictureAsItWas)
{
    // An even 64 x 48 area on a larger bitmap holding a picture: the grid's
    // extra column and row land on the picture, and a drawing cut short by an
    // overflow must leave every pixel after the failing point as it was.
    PixelBuffer outcome[2];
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

// A row takes the results of its mirror across the real axis (Mandelbrot)
// or the centre (Julia): views whose rows straddle the axis, with every row
// paired, some rows, or none, agree with the reference in pixels, fields
// and samples, also in a band.
TEST(FastPath, MirroredRowsAgreeWithTheReference)
{
    auto view = [](std::int32_t width, std::int32_t height, float zoom, std::int32_t offsetX, std::int32_t offsetY,
                   std::int8_t formula, oracle::Kind kind = oracle::Kind::Mandelbrot) {
        oracle::Params p = EscapeTime(kind, width, height);
        p.fields.Zoom = zoom;
        p.fields.OffsetX = offsetX;
        p.fields.OffsetY = offsetY;
        p.fields.FormulaIndex = formula;
        return p;
    };
    const oracle::Params views[] = {
        Mandelbrot(81, 64),                 // even height: the extra row has no mirror
        Mandelbrot(81, 65),                 // odd
        view(80, 63, 20, 0, 0, 2),          // even width, odd height
        view(161, 120, 40, -10, 1, 0),      // one row off the axis
        view(120, 81, 40, 0, -3, 7),        // three rows the other way
        view(64, 48, 20, 0, 20, 1),         // a few pairs
        view(64, 48, 20, 0, 40, 0),         // none
        view(101, 81, 150, 0, 0, 8),        // the cardioid
        view(61, 41, 200, -200, 0, 0),      // the period-2 bulb
        view(81, 64, -20, 3, 0, 9),         // a negative zoom
        // The column of C = -1/2: 2 zr zi + ci cancels to 0 at the second
        // step, where the orbit escapes with a zero imaginary part.
        view(41, 61, 2, 0, 0, 0),
        view(41, 61, 2, 0, 0, 3),
        Julia(81, 64),
        Julia(80, 65),
        view(81, 64, 20, 0, 2, 1, oracle::Kind::Julia),   // rows off the centre
        view(81, 64, 20, 1, 0, 0, oracle::Kind::Julia),   // columns off it: no mirrors
        view(64, 49, -25, 0, 0, 8, oracle::Kind::Julia),  // a negative zoom
        view(41, 41, 2, 0, 0, 0, oracle::Kind::Julia),    // coarse: zeros in the first iterate
    };
    for (const oracle::Params& p : views) {
        SCOPED_TRACE(Describe(p));
        EXPECT_TRUE(AgreeOnEveryPath(p));
        DrawControl reference, fast;
        reference.Reference = true;
        fast.Threads = 2;
        EXPECT_TRUE(SameSamples(RunEngineWithSamples(p, reference), RunEngineWithSamples(p, fast)));
        reference.Band = fast.Band = RowBand{p.areaHeight / 4, p.areaHeight / 2};
        const oracle::Result want = RunEngine(p, reference);
        EXPECT_TRUE(Agree(p, want, RunEngine(p, fast)));
    }
}
