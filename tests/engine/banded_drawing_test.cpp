// Drawings made band by band against whole drawings: the same pixels and the
// same error, on the reference path and the fast path, for band heights of
// one row, odd heights and heights beyond the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/banded_drawing.h"
#include "engine/draw.h"
#include "engine/view_geometry.h"
#include "engine_fixture.h"
#include "platform/float_env.h"

namespace {

struct Picture {
    PixelBuffer pixels;
    std::string error;
};

// A drawing's settings: an engine bound to no canvas.
TFractal Settings(std::int32_t width, std::int32_t height, float zoom, std::int32_t offsetX, std::int32_t offsetY,
                  float re, float im, std::int8_t formula)
{
    TFractal f;
    f.Width = width;
    f.Height = height;
    f.BaseColor = 255;
    f.Zoom = zoom;
    f.OffsetX = offsetX;
    f.OffsetY = offsetY;
    f.ZRe = f.CRe = re;
    f.ZIm = f.CIm = im;
    f.FormulaIndex = formula;
    f.EscapeBound = 4;
    return f;
}

TFractal LyapunovSettings(std::int32_t width, std::int32_t height, double baseX, double baseY, double stretchX,
                          double stretchY, std::int32_t warmup, std::int32_t steps)
{
    TFractal f;
    f.Width = width;
    f.Height = height;
    f.BaseColor = 0x123456;
    f.InitialX = 0.5;
    f.BaseX = baseX;
    f.BaseY = baseY;
    f.StretchX = stretchX;
    f.StretchY = stretchY;
    f.WarmupIterations = warmup;
    f.ExponentIterations = steps;
    return f;
}

// Rows whose rate is 2 exactly keep the colour before them (a zero exponent
// with one step from 0.5): the stretch that puts rate 2 on row `row`.
TFractal WithRowOfRateTwo(TFractal f, std::int32_t row)
{
    f.BaseY = 1.75;
    f.StretchY = 1 + 0.25 * f.Height / row / 1.75;
    for (int tries = 0; tries < 1000; ++tries) {
        if (LyapunovGrid::Of(f).RatesAt(0, row).Y == 2.0)
            return f;
        f.StretchY = std::nextafter(f.StretchY, LyapunovGrid::Of(f).RatesAt(0, row).Y < 2.0 ? 2.0 : 0.0);
    }
    ADD_FAILURE() << "no stretch gives rate 2";
    return f;
}

Picture Whole(const TFractal& settings, FractalKind kind, const DrawControl& control)
{
    BoundEngine e(settings.Width, settings.Height);
    TFractal f = settings;
    f.Canvas = &e.bitmap->Canvas;
    Picture picture;
    try {
        Draw(f, kind, control);
    } catch (const AppError& error) {
        picture.error = error.what();
    }
    picture.pixels = e.bitmap->Pixels();
    return picture;
}

Picture Banded(const TFractal& settings, FractalKind kind, const DrawControl& control, std::int32_t bandHeight)
{
    fp::ArmInvalidTrap();
    TBitmap whole(settings.Width, settings.Height);
    std::int32_t next = 0; // bands come top down, each pass from row 0
    const auto error = DrawInBands(settings, kind, bandHeight, control, [&](const TBitmap& band, std::int32_t first) {
        EXPECT_TRUE(first == 0 || first == next) << first;
        EXPECT_EQ(band.Width(), settings.Width);
        for (std::int32_t y = 0; y < band.Height(); ++y)
            std::copy_n(band.ScanLine(y), band.Width(), whole.ScanLine(first + y));
        next = first + band.Height();
    }, true);
    EXPECT_EQ(next, settings.Height);
    Picture picture;
    picture.pixels = whole.Pixels();
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AppError& e) {
        picture.error = e.what();
    }
    return picture;
}

std::vector<std::pair<std::string, DrawControl>> Paths()
{
    DrawControl reference, one, two;
    reference.Reference = true;
    one.Threads = 1;
    two.Threads = 2;
    return {{"reference", reference}, {"fast, 1 thread", one}, {"fast, 2 threads", two}};
}

struct BandCase {
    const char* name;
    FractalKind kind;
    TFractal settings;
    bool fails; // the whole drawing ends with an error
};

const BandCase BandCases[] = {
    {"julia, even sizes", FractalKind::Julia, Settings(81, 64, 30, 3, -2, -0.8f, 0.156f, 4), false},
    {"julia, odd sizes", FractalKind::Julia, Settings(61, 45, 25, 0, 0, 0.285f, 0.01f, 1), false},
    {"mandelbrot, remainder formula", FractalKind::Mandelbrot, Settings(80, 61, 25, -12, 5, 0, 0, 0), false},
    {"mandelbrot, half turn", FractalKind::Mandelbrot, Settings(40, 30, -12, 6, 0, 0, 0, 7), false},
    // Rows of y <= -5 overflow (|C| above 4.3e9 at zoom 1e-9): the scan fails
    // at row 31 from the top, after the rows below it.
    {"mandelbrot cut short", FractalKind::Mandelbrot, Settings(7, 40, 1e-9f, 0, -16, 0, 0, 4), true},
    {"julia cut short", FractalKind::Julia, Settings(7, 41, 1e-9f, 0, -16, 0.1f, 0, 2), true},
    // The first point of the scan fails: nothing is drawn.
    {"mandelbrot failing at once", FractalKind::Mandelbrot, Settings(7, 40, 1e-9f, 0, 0, 0, 0, 4), true},
    {"offsets beyond the grid", FractalKind::Julia, Settings(10, 10, 100, 2147483647, 0, 0, 0, 4), true},
    {"lyapunov", FractalKind::Lyapunov, LyapunovSettings(24, 20, 3.4, 3.2, 1.05, 1.1, 50, 100), false},
    {"lyapunov, row of rate 2", FractalKind::Lyapunov,
     WithRowOfRateTwo(LyapunovSettings(20, 8, 3.4, 0, 1.1, 0, 0, 1), 6), false},
    // Rates above 4 drive the orbit out of [0, 1] and it overflows.
    {"lyapunov cut short", FractalKind::Lyapunov, LyapunovSettings(16, 24, 3.9, 3.7, 1.02, 1.2, 20, 400), true},
};

TEST(BandedDrawing, GivesTheWholeDrawing)
{
    for (const BandCase& c : BandCases)
        for (const auto& [pathName, control] : Paths()) {
            const Picture whole = Whole(c.settings, c.kind, control);
            EXPECT_EQ(!whole.error.empty(), c.fails) << c.name << ": " << whole.error;
            for (std::int32_t bandHeight : {1, 2, 7, c.settings.Height - 1, c.settings.Height, 1000}) {
                SCOPED_TRACE(std::string(c.name) + ", " + pathName + ", bands of " + std::to_string(bandHeight));
                const Picture banded = Banded(c.settings, c.kind, control, bandHeight);
                EXPECT_EQ(banded.error, whole.error);
                EXPECT_TRUE(banded.pixels == whole.pixels);
            }
        }
}

// Without wholeOnError the error is known as soon as the failing band is:
// the first one for Lyapunov, after the lowest one for Julia and Mandelbrot.
TEST(BandedDrawing, GivesTheFirstErrorInScanOrder)
{
    for (const BandCase& c : BandCases) {
        if (!c.fails)
            continue;
        const Picture whole = Whole(c.settings, c.kind, {});
        std::int32_t handedOn = 0;
        const auto error = DrawInBands(c.settings, c.kind, 3, {}, [&](const TBitmap& band, std::int32_t) {
            handedOn += band.Height();
        }, false);
        ASSERT_TRUE(error) << c.name;
        try {
            std::rethrow_exception(error);
        } catch (const AppError& e) {
            EXPECT_EQ(e.what(), whole.error) << c.name;
        }
        EXPECT_LT(handedOn, c.settings.Height) << c.name;
    }
}

// Escape-time bands stand alone: drawn bottom up, each into a bitmap of its
// own, they still give the rows of the whole drawing.
TEST(BandedDrawing, EscapeTimeBandsInAnyOrder)
{
    for (const BandCase& c : BandCases) {
        if (c.fails || !IsEscapeTime(c.kind))
            continue;
        for (const auto& [pathName, control] : Paths()) {
            SCOPED_TRACE(std::string(c.name) + ", " + pathName);
            const Picture whole = Whole(c.settings, c.kind, control);
            const std::int32_t height = 5;
            for (std::int32_t first = (c.settings.Height - 1) / height * height; first >= 0; first -= height) {
                TBitmap band(c.settings.Width, std::min(height, c.settings.Height - first));
                TFractal f = c.settings;
                DrawBand(f, c.kind, band, first, control);
                for (std::int32_t y = 0; y < band.Height(); ++y)
                    EXPECT_TRUE(std::equal(band.ScanLine(y), band.ScanLine(y) + band.Width(),
                                           whole.pixels.begin() + std::int64_t{first + y} * c.settings.Width))
                        << "row " << first + y;
            }
        }
    }
}

TEST(BandedDrawing, ProgressCoversThePictureAndStopEnds)
{
    const BandCase& c = BandCases[0];
    for (const auto& [pathName, control] : Paths()) {
        DrawControl counted = control;
        std::int64_t last = 0;
        bool ordered = true;
        counted.Progress = [&](std::int64_t done, std::int64_t total) {
            ordered = ordered && total == c.settings.Height && done >= last && done <= total;
            last = done;
        };
        EXPECT_FALSE(DrawInBands(c.settings, c.kind, 10, counted, [](const TBitmap&, std::int32_t) {}, true));
        EXPECT_TRUE(ordered) << pathName;
        EXPECT_EQ(last, c.settings.Height) << pathName;

        std::atomic<bool> stop{true};
        DrawControl stopped = control;
        stopped.Stop = &stop;
        EXPECT_THROW(DrawInBands(c.settings, c.kind, 10, stopped, [](const TBitmap&, std::int32_t) {}, true),
                     DrawingStopped)
            << pathName;
    }
}

TEST(BandHeightFor, BoundsTheBandAndKeepsARow)
{
    EXPECT_EQ(BandHeightFor(16384, std::int64_t{16} << 20), 256);
    EXPECT_EQ(BandHeightFor(1000, 3999), 1);
    EXPECT_EQ(BandHeightFor(1, std::int64_t{1} << 40), INT32_MAX);
}

} // namespace
