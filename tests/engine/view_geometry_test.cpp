// The view geometry against the drawings themselves: the point it names for
// a pixel is the point that pixel was drawn from, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/draw.h"
#include "engine/lyapunov_math.h"
#include "engine/view_geometry.h"
#include "engine_fixture.h"

namespace {

DrawControl ReferencePath()
{
    DrawControl control;
    control.Reference = true;
    return control;
}
const DrawControl Reference = ReferencePath();

struct EscapeCase {
    const char* name;
    FractalKind kind;
    std::int32_t width, height, offsetX, offsetY;
    float zoom;
};

const EscapeCase EscapeCases[] = {
    {"julia odd", FractalKind::Julia, 15, 11, 0, 0, 4},
    {"julia even, offsets", FractalKind::Julia, 16, 12, 300, -120, 800},
    {"mandelbrot zoom 0 draws with 500", FractalKind::Mandelbrot, 15, 9, 20, 10, 0},
    {"mandelbrot half turn", FractalKind::Mandelbrot, 14, 10, 40, -30, -90},
    {"mandelbrot deep", FractalKind::Mandelbrot, 9, 7, -1488000, 2000, 2e6f},
};

// The colour a lone point gets, iterated from the number geometry names.
TColor ColourOf(FractalKind kind, const PlanePoint& p, const TFractal& settings)
{
    BoundEngine e(1, 1);
    TFractal& f = e.fractal;
    f.FormulaIndex = settings.FormulaIndex;
    f.EscapeBound = settings.EscapeBound;
    f.CRe = settings.CRe;
    f.CIm = settings.CIm;
    if (kind == FractalKind::Julia) {
        f.ZRe = p.Re;
        f.ZIm = p.Im;
    } else {
        f.ZRe = f.ZIm = 0;
        f.CRe = p.Re;
        f.CIm = p.Im;
    }
    f.IteratePoint();
    return e.Pen();
}

TEST(EscapeTimeGrid, EachPixelShowsThePointItNames)
{
    for (const EscapeCase& c : EscapeCases) {
        SCOPED_TRACE(c.name);
        BoundEngine e(c.width, c.height);
        TFractal& f = e.fractal;
        f.OffsetX = c.offsetX;
        f.OffsetY = c.offsetY;
        f.Zoom = c.zoom;
        f.FormulaIndex = 4; // n + B: every iteration count its own colour
        f.EscapeBound = 40000;
        f.CRe = -0.8f;
        f.CIm = 0.156f;
        const EscapeTimeGrid grid = EscapeTimeGrid::Of(f);
        const TFractal settings = f;
        Draw(f, c.kind, Reference);
        for (std::int32_t py = 0; py < c.height; ++py)
            for (std::int32_t px = 0; px < c.width; ++px) {
                const auto point = grid.PointAt(px, py);
                ASSERT_TRUE(point);
                ASSERT_EQ(e.Pixel(px, py), Shown(ColourOf(c.kind, *point, settings))) << px << "," << py;
                const PixelPosition back = grid.NearestPixel(point->Re, point->Im);
                EXPECT_EQ(back.X, px);
                EXPECT_EQ(back.Y, py);
            }
        // The last point drawn is the top-right one of the grid.
        const auto last = grid.PointAt(grid.Columns() - 1, 0);
        if (c.kind == FractalKind::Mandelbrot) {
            EXPECT_EQ(f.CRe, last->Re);
            EXPECT_EQ(f.CIm, last->Im);
        }
    }
}

TEST(EscapeTimeGrid, NamesNoPointWhereAFloatOverflows)
{
    EscapeTimeGrid grid;
    grid.Zoom = 1e-36f;
    EXPECT_TRUE(grid.PointAt(0, 0));
    EXPECT_FALSE(grid.PointAt(1000, 0));
    EXPECT_FALSE(grid.PointAt(0, -1000));
}

TEST(EscapeTimeGrid, ResolvesNeighboursUntilFloatsRunOut)
{
    const struct {
        float zoom;
        std::int32_t offsetX;
        bool resolves;
    } cases[] = {
        {200, 62, true},                // the default view
        {1e7f, 3100000, true},          // 0.31 at 10^7 pixels per unit
        {1e8f, 31000000, false},        // floats near 0.31 are 3e-8 apart
        {4e9f, 0, true},                // near 0 floats are dense
        {4e9f, 400000000, false},       // but not near 0.1
    };
    for (const auto& c : cases) {
        EscapeTimeGrid grid{404, 319, c.offsetX, 0, c.zoom};
        EXPECT_EQ(grid.ResolvesNeighbours(), c.resolves) << c.zoom << " " << c.offsetX;
    }
    // Where the check says no, two neighbouring pixels show one number.
    EscapeTimeGrid deep{404, 319, 31000000, 0, 1e8f};
    bool collide = false;
    for (std::int64_t px = 0; px < 808 && !collide; ++px)
        collide = deep.PointAt(px, 0)->Re == deep.PointAt(px + 1, 0)->Re;
    EXPECT_TRUE(collide);
}

TEST(FrameShowing, ShowsTheWholeRectangleCentred)
{
    const struct {
        double re0, im0, re1, im1;
        std::int32_t width, height;
        bool flipped;
    } cases[] = {
        {-2, -1.2, 1, 1.2, 809, 638, false},
        {0.3, -0.01, 0.31, 0.0, 809, 638, false},     // wider than high
        {-0.75, 0.1, -0.7499, 0.1002, 64, 48, false}, // higher than wide
        {-1, -1, 1, 1, 100, 100, true},
    };
    for (const auto& c : cases) {
        const auto frame = FrameShowing(c.re0, c.im0, c.re1, c.im1, c.width, c.height, c.flipped);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Zoom < 0, c.flipped);
        const EscapeTimeGrid grid{c.width / 2, c.height / 2, frame->OffsetX, frame->OffsetY, frame->Zoom};
        // Both corners land in the picture, and the rectangle fills it along
        // one side to within a pixel.
        const PixelPosition a = grid.NearestPixel(c.re0, c.im0), b = grid.NearestPixel(c.re1, c.im1);
        for (const PixelPosition& p : {a, b}) {
            EXPECT_GE(p.X, -1);
            EXPECT_LE(p.X, c.width);
            EXPECT_GE(p.Y, -1);
            EXPECT_LE(p.Y, c.height);
        }
        const std::int64_t spanX = std::llabs(b.X - a.X), spanY = std::llabs(b.Y - a.Y);
        EXPECT_TRUE(spanX >= c.width - 2 || spanY >= c.height - 2) << spanX << " " << spanY;
    }
}

TEST(FrameShowing, RefusesWhatTheDrawingsRefuse)
{
    EXPECT_FALSE(FrameShowing(0, 0, 0, 1, 100, 100));             // empty
    EXPECT_FALSE(FrameShowing(0, 0, 1, 1, 0, 100));               // no picture
    EXPECT_FALSE(FrameShowing(1e9, 0, 1e9 + 1e-3, 1e-3, 100, 100)); // offset beyond 32 bits
    EXPECT_FALSE(FrameShowing(0, 0, 1e-40, 1e-40, 100, 100));     // zoom beyond a float
    EXPECT_FALSE(FrameShowing(0, 0, std::numeric_limits<double>::infinity(), 1, 100, 100));
}

TEST(LyapunovGrid, EachPixelShowsTheRatesItNames)
{
    BoundEngine e(12, 9);
    TFractal& f = e.fractal;
    f.BaseX = 3.4;
    f.BaseY = 3.7;
    f.StretchX = 1.1;
    f.StretchY = 1.05;
    f.InitialX = 0.5;
    f.WarmupIterations = 40;
    f.ExponentIterations = 60;
    const LyapunovGrid grid = LyapunovGrid::Of(f);
    Draw(f, FractalKind::Lyapunov, Reference);
    for (std::int32_t i = 0; i < 9; ++i)
        for (std::int32_t j = 0; j < 12; ++j) {
            // A one-pixel drawing whose base rates are the pixel's rates.
            const RatePair r = grid.RatesAt(j, i);
            BoundEngine one(1, 1);
            one.fractal.BaseX = r.X;
            one.fractal.BaseY = r.Y;
            one.fractal.StretchX = one.fractal.StretchY = 1.02;
            one.fractal.InitialX = 0.5;
            one.fractal.WarmupIterations = 40;
            one.fractal.ExponentIterations = 60;
            Draw(one.fractal, FractalKind::Lyapunov, Reference);
            ASSERT_EQ(e.Pixel(j, i), one.Pixel(0, 0)) << j << "," << i;
            const PixelPosition back = grid.NearestPixel(r.X, r.Y);
            EXPECT_EQ(back.X, j);
            EXPECT_EQ(back.Y, i);
        }
}

TEST(LyapunovGrid, TakesTheRatesTheRangeCheckLeaves)
{
    TFractal f; // all rates 0: the drawing replaces them by their defaults
    f.Width = 10;
    f.Height = 10;
    const LyapunovGrid grid = LyapunovGrid::Of(f);
    EXPECT_EQ(grid.Rates().BaseX, 3.54);
    EXPECT_EQ(grid.Rates().BaseY, 3.45);
    EXPECT_EQ(grid.RatesAt(0, 0).X, 3.54);
    EXPECT_EQ(grid.RatesAt(0, 0).Y, 3.45);
    EXPECT_EQ(f.BaseX, 0) << "the engine itself is not touched";
    EXPECT_EQ(grid.Magnification(), 1);
    // Half the column span: twice as magnified.
    f.BaseX = 3.54;
    f.StretchX = 1.01;
    EXPECT_NEAR(LyapunovGrid::Of(f).Magnification(), 2, 1e-12);
}

TEST(RatesShowing, ClampsIntoTheAcceptedRanges)
{
    const struct {
        double rX0, rY0, rX1, rY1;
        LyapunovRates want;
    } cases[] = {
        {3.5, 3.6, 3.85, 3.78, {3.5, 3.6, 1.1, 1.05}},
        {3.85, 3.78, 3.5, 3.6, {3.5, 3.6, 1.1, 1.05}}, // corners in any order
        {0.5, 0.5, 6, 60, {1, std::nextafter(1.0, 2.0), 1.2, 1.2}},
        {3.5, 3.5, 3.5, 3.5, {3.5, 3.5, std::nextafter(1.0, 2.0), std::nextafter(1.0, 2.0)}},
        {5, 50, 6, 55, {4, 42, 1.2, 1.2}},
    };
    for (const auto& c : cases) {
        const LyapunovRates r = RatesShowing(c.rX0, c.rY0, c.rX1, c.rY1);
        EXPECT_EQ(r.BaseX, c.want.BaseX);
        EXPECT_EQ(r.BaseY, c.want.BaseY);
        EXPECT_DOUBLE_EQ(r.StretchX, c.want.StretchX);
        EXPECT_DOUBLE_EQ(r.StretchY, c.want.StretchY);
        // The drawing keeps them.
        TFractal f;
        f.BaseX = r.BaseX;
        f.BaseY = r.BaseY;
        f.StretchX = r.StretchX;
        f.StretchY = r.StretchY;
        f.InitialX = 0.5;
        CheckRates(f);
        EXPECT_EQ(f.BaseX, r.BaseX);
        EXPECT_EQ(f.BaseY, r.BaseY);
        EXPECT_EQ(f.StretchX, r.StretchX);
        EXPECT_EQ(f.StretchY, r.StretchY);
    }
}

} // namespace
