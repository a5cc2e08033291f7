#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine_fixture.h"

namespace {

enum class Scan { Julia, Mandelbrot };

void Draw(TFractal& f, Scan scan) { scan == Scan::Julia ? f.DrawJulia() : f.DrawMandelbrot(); }

// The colour value that one point gets: Julia starts Z at the point, the
// Mandelbrot set takes it as C with Z = 0.
TColor PointColor(const TFractal& settings, Scan scan, float re, float im)
{
    TBitmap scratch(1, 1);
    TFractal f = settings;
    f.Canvas = &scratch.Canvas;
    if (scan == Scan::Julia) {
        f.ZRe = re;
        f.ZIm = im;
    } else {
        f.ZRe = f.ZIm = 0;
        f.CRe = re;
        f.CIm = im;
    }
    f.IteratePoint();
    return scratch.Canvas.Pen.Color;
}

// Checks every grid pixel against the point it must show:
// ((px - hw + OffsetX) / Zoom, (py - hh + OffsetY) / Zoom).
void ExpectOrientation(const BoundEngine& e, Scan scan)
{
    const TFractal& f = e.fractal;
    const std::int32_t hw = f.Width / 2, hh = f.Height / 2;
    for (std::int32_t py = 0; py <= 2 * hh; ++py)
        for (std::int32_t px = 0; px <= 2 * hw; ++px) {
            if (!e.bitmap->Contains(px, py))
                continue;
            const float re = static_cast<float>(static_cast<Extended>(px - hw + f.OffsetX) / f.Zoom);
            const float im = static_cast<float>(static_cast<Extended>(py - hh + f.OffsetY) / f.Zoom);
            ASSERT_EQ(e.Pixel(px, py), Shown(PointColor(f, scan, re, im))) << px << "," << py;
        }
}

struct View {
    const char* name;
    std::int32_t width, height, offsetX, offsetY;
    float zoom;
    std::int8_t formula;
};

const View Views[] = {
    {"5x3 zoom 1", 5, 3, 0, 0, 1, 4},
    {"4x2 even sizes", 4, 2, 0, 0, 1, 0},
    {"offsets", 31, 21, 100, -40, 200, 4},
    {"negative zoom", 31, 21, 0, 0, -200, 1},
    {"fine zoom", 41, 31, -150, 0, 100, 6},
    {"fallback row", 21, 15, 10, 10, 50, 9},
};

} // namespace

TEST(Scans, EveryPixelShowsItsPoint)
{
    for (Scan scan : {Scan::Julia, Scan::Mandelbrot})
        for (const View& v : Views) {
            SCOPED_TRACE(v.name);
            BoundEngine e(v.width, v.height);
            e.fractal.OffsetX = v.offsetX;
            e.fractal.OffsetY = v.offsetY;
            e.fractal.Zoom = v.zoom;
            e.fractal.FormulaIndex = v.formula;
            e.fractal.EscapeBound = 40000;
            e.fractal.CRe = 0.31f;
            e.fractal.CIm = -0.002f;
            Draw(e.fractal, scan);
            ExpectOrientation(e, scan);
        }
}

TEST(Scans, EvenSizesDrawOneColumnAndRowBeyondTheArea)
{
    // A 4x2 area on a 6x4 bitmap: the 5x3 grid reaches column 4 and row 2.
    BoundEngine e(6, 4, 4, 2);
    e.fractal.Zoom = 1;
    e.fractal.EscapeBound = -1;
    e.fractal.FormulaIndex = 4; // every point: n + B = 256
    e.fractal.DrawMandelbrot();
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(e.Pixel(x, y), x <= 4 && y <= 2 ? 256 : 0x00FFFFFF) << x << "," << y;
}

TEST(Scans, ZoomZeroBecomes500)
{
    for (float zero : {0.0f, -0.0f})
        for (Scan scan : {Scan::Julia, Scan::Mandelbrot}) {
            BoundEngine e(3, 3);
            e.fractal.Zoom = zero;
            e.fractal.EscapeBound = 40000;
            Draw(e.fractal, scan);
            EXPECT_EQ(e.fractal.Zoom, 500.0f);
            ExpectOrientation(e, scan);
        }
}

TEST(Scans, NegativeBoundPaintsBPlusOne)
{
    BoundEngine e(9, 7);
    e.fractal.Zoom = 200;
    e.fractal.EscapeBound = -5;
    e.fractal.FormulaIndex = 4;
    e.fractal.DrawMandelbrot();
    for (std::int32_t y = 0; y < 7; ++y)
        for (std::int32_t x = 0; x < 9; ++x)
            ASSERT_EQ(e.Pixel(x, y), 256);
}

TEST(Scans, AnOverflowStopsTheScanInOrder)
{
    // Zoom 4e-10 with OffsetX 1: the bottom row holds C = -2.5e9, 0, 2.5e9,
    // 5e9, 7.5e9 (real parts); 5e9 overflows re^4 in iteration 1. The rows
    // are drawn from the bottom, each from the left, so exactly three pixels
    // of the bottom row are plotted.
    BoundEngine e(5, 3);
    e.fractal.OffsetX = 1;
    e.fractal.Zoom = 4e-10f;
    e.fractal.EscapeBound = 40000;
    e.fractal.FormulaIndex = 4;
    EXPECT_THROW(e.fractal.DrawMandelbrot(), FloatOverflowError);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(e.Pixel(x, y) != 0x00FFFFFF, y == 2 && x < 3) << x << "," << y;
    EXPECT_EQ(e.fractal.CRe, static_cast<float>(2 / static_cast<Extended>(4e-10f)));
}

TEST(Scans, OffsetsBeyondThe32BitRangeAreRefusedBeforeDrawing)
{
    const struct {
        std::int32_t offsetX, offsetY;
        bool refused;
    } cases[] = {
        {INT32_MAX - 2, 0, false}, {INT32_MAX - 1, 0, true}, {INT32_MIN + 2, 0, false},
        {INT32_MIN + 1, 0, true},  {0, INT32_MAX - 1, false}, {0, INT32_MAX, true},
        {0, INT32_MIN + 1, false}, {0, INT32_MIN, true},
    };
    for (Scan scan : {Scan::Julia, Scan::Mandelbrot})
        for (const auto& c : cases) {
            BoundEngine e(5, 3); // hw = 2, hh = 1
            e.bitmap->Canvas.FillRect({0, 0, 5, 3}); // white
            e.bitmap->Canvas.Pen.Color = 99;
            e.bitmap->Canvas.SetPixel(0, 0, 0);
            e.fractal.OffsetX = c.offsetX;
            e.fractal.OffsetY = c.offsetY;
            e.fractal.Zoom = 0;
            e.fractal.EscapeBound = -1;
            e.fractal.FormulaIndex = 9; // |Z|^2 stays in range this far out
            if (c.refused) {
                EXPECT_THROW(Draw(e.fractal, scan), RangeError);
                EXPECT_EQ(e.Pixel(0, 0), 0); // nothing drawn, not even the fill
                EXPECT_EQ(e.fractal.Zoom, 0.0f);
                EXPECT_EQ(e.Pen(), 99);
            } else {
                EXPECT_NO_THROW(Draw(e.fractal, scan)) << c.offsetX << "," << c.offsetY;
            }
        }
}

TEST(Scans, TheInvalidTrapFollowsTheTruncations)
{
    // The Julia scan truncates every pixel position; the Mandelbrot scan
    // truncates only inside truncating colour formulas.
    const struct {
        Scan scan;
        std::int8_t formula;
        bool armedAfter;
    } cases[] = {{Scan::Julia, 4, false}, {Scan::Mandelbrot, 4, true}, {Scan::Mandelbrot, 6, true},
                 {Scan::Mandelbrot, 0, false}, {Scan::Mandelbrot, 3, false}};
    for (const auto& c : cases) {
        BoundEngine e(3, 3);
        e.fractal.Zoom = 200;
        e.fractal.EscapeBound = 40000;
        e.fractal.FormulaIndex = c.formula;
        Draw(e.fractal, c.scan);
        EXPECT_EQ(fp::InvalidTrapArmed(), c.armedAfter) << int{c.formula};
    }
}
