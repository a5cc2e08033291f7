// The view of a picture drawn at another size: the same part of the plane,
// or the same rates, at the scale of the new size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/view_geometry.h"
#include "engine/view_scaling.h"

namespace {

View EscapeTimeView(FractalKind kind, float zoom, std::int32_t offsetX, std::int32_t offsetY)
{
    View v;
    v.Kind = kind;
    v.EscapeTime.Zoom = zoom;
    v.EscapeTime.OffsetX = offsetX;
    v.EscapeTime.OffsetY = offsetY;
    v.EscapeTime.CRe = v.EscapeTime.ZRe = -0.8f;
    v.EscapeTime.FormulaIndex = 4;
    return v;
}

View LyapunovView(double baseX, double baseY, double stretchX, double stretchY)
{
    View v;
    v.Kind = FractalKind::Lyapunov;
    v.Lyapunov = {100, 200, 0.5, baseX, baseY, stretchX, stretchY};
    return v;
}

TFractal EngineOf(const View& view, PictureSize size)
{
    TFractal f;
    ApplyView(f, view);
    f.Width = size.Width;
    f.Height = size.Height;
    return f;
}

struct ScalingCase {
    const char* name;
    View view;
    PictureSize from, to;
    View expected;
};

const ScalingCase ScalingCases[] = {
    {"same size keeps the view", EscapeTimeView(FractalKind::Julia, 0, 7, -3), {81, 64}, {81, 64},
     EscapeTimeView(FractalKind::Julia, 0, 7, -3)},
    {"double size", EscapeTimeView(FractalKind::Mandelbrot, 100, -50, 21), {400, 300}, {800, 600},
     EscapeTimeView(FractalKind::Mandelbrot, 200, -100, 42)},
    {"zoom 0 as drawn", EscapeTimeView(FractalKind::Mandelbrot, 0, 10, 0), {100, 100}, {300, 300},
     EscapeTimeView(FractalKind::Mandelbrot, 1500, 30, 0)},
    {"wider keeps the height's scale", EscapeTimeView(FractalKind::Julia, 250, 33, -8), {400, 300}, {1600, 600},
     EscapeTimeView(FractalKind::Julia, 500, 66, -16)},
    {"taller keeps the width's scale", EscapeTimeView(FractalKind::Julia, 250, 33, -8), {400, 300}, {800, 3000},
     EscapeTimeView(FractalKind::Julia, 500, 66, -16)},
    {"smaller, offsets rounded", EscapeTimeView(FractalKind::Mandelbrot, 300, -151, 75), {600, 400}, {200, 200},
     EscapeTimeView(FractalKind::Mandelbrot, 100, -50, 25)},
    {"half turn", EscapeTimeView(FractalKind::Mandelbrot, -90, 40, -30), {14, 10}, {28, 20},
     EscapeTimeView(FractalKind::Mandelbrot, -180, 80, -60)},
    {"lyapunov of the same shape keeps its rates", LyapunovView(3.4, 3.5, 1.05, 1.1), {40, 30}, {400, 300},
     LyapunovView(3.4, 3.5, 1.05, 1.1)},
    // Columns 2x as many for 1x the rows: the column rates span 3.4 .. 3.57
    // twice as wide about 3.485, 3.315 .. 3.655.
    {"lyapunov wider", LyapunovView(3.4, 3.5, 1.05, 1.1), {40, 30}, {80, 30},
     LyapunovView(3.315, 3.5, 3.655 / 3.315, 1.1)},
    // Rows 3x as many for 1.5x the columns: the row rates span 3 .. 3.15
    // twice as wide about 3.075, 2.925 .. 3.225.
    {"lyapunov taller", LyapunovView(3.4, 3.0, 1.05, 1.05), {40, 30}, {60, 90},
     LyapunovView(3.4, 2.925, 1.05, 3.225 / 2.925)},
    // Growing about the middle would start below 1: the range starts at 1,
    // and no stretch goes beyond 1.2.
    {"lyapunov kept within the ranges", LyapunovView(1.0, 3.0, 1.15, 1.02), {30, 30}, {90, 30},
     LyapunovView(1.0, 3.0, 1.2, 1.02)},
};

TEST(ScaledView, Cases)
{
    for (const ScalingCase& c : ScalingCases) {
        SCOPED_TRACE(c.name);
        const auto scaled = ScaledView(c.view, c.from, c.to);
        ASSERT_TRUE(scaled);
        if (IsEscapeTime(c.view.Kind)) {
            EXPECT_EQ(*scaled, c.expected);
            continue;
        }
        const LyapunovParameters &got = scaled->Lyapunov, &want = c.expected.Lyapunov;
        EXPECT_NEAR(got.BaseX, want.BaseX, 1e-12);
        EXPECT_NEAR(got.BaseY, want.BaseY, 1e-12);
        EXPECT_NEAR(got.StretchX, want.StretchX, 1e-12);
        EXPECT_NEAR(got.StretchY, want.StretchY, 1e-12);
        EXPECT_EQ(got.WarmupIterations, want.WarmupIterations);
        EXPECT_EQ(got.InitialX, want.InitialX);
    }
}

TEST(ScaledView, AnAxisThatDoesNotGrowKeepsItsRatesExactly)
{
    const View view = LyapunovView(3.4, 3.5, 1.0500000000000003, 1.1000000000000001);
    const auto wider = ScaledView(view, {40, 30}, {100, 30});
    ASSERT_TRUE(wider);
    EXPECT_EQ(wider->Lyapunov.BaseY, view.Lyapunov.BaseY);
    EXPECT_EQ(wider->Lyapunov.StretchY, view.Lyapunov.StretchY);
    const auto same = ScaledView(view, {40, 30}, {4000, 3000});
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, view);
}

TEST(ScaledView, RefusesWhatNoDrawingAccepts)
{
    const struct {
        const char* name;
        View view;
        PictureSize from, to;
    } cases[] = {
        {"empty size", EscapeTimeView(FractalKind::Julia, 100, 0, 0), {0, 10}, {10, 10}},
        {"empty new size", EscapeTimeView(FractalKind::Julia, 100, 0, 0), {10, 10}, {10, 0}},
        {"zoom beyond a float", EscapeTimeView(FractalKind::Julia, 3e38f, 0, 0), {10, 10}, {100, 100}},
        {"offset beyond 32 bits", EscapeTimeView(FractalKind::Mandelbrot, 1e6f, 2'000'000'000, 0), {10, 10}, {20, 20}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ScaledView(c.view, c.from, c.to)) << c.name;
}

// The old picture's corners and centre show up in the new picture where the
// scale puts them, within a pixel, and inside it.
TEST(ScaledView, OldCornersAndCentreKeepTheirPoints)
{
    const struct {
        const char* name;
        View view;
        PictureSize from, to;
    } cases[] = {
        {"double", EscapeTimeView(FractalKind::Mandelbrot, 150, -75, 0), {400, 300}, {800, 600}},
        {"odd sizes", EscapeTimeView(FractalKind::Julia, 97, 13, -5), {81, 63}, {243, 189}},
        {"wider", EscapeTimeView(FractalKind::Julia, 97, 13, -5), {81, 64}, {400, 100}},
        {"taller, deep", EscapeTimeView(FractalKind::Mandelbrot, 2e6f, -1488000, 2000), {90, 70}, {640, 1000}},
        {"smaller", EscapeTimeView(FractalKind::Mandelbrot, 300, -151, 75), {601, 401}, {200, 150}},
        {"print", EscapeTimeView(FractalKind::Mandelbrot, 250, -125, 0), {809, 638}, {16384, 12288}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scaled = ScaledView(c.view, c.from, c.to);
        ASSERT_TRUE(scaled);
        const EscapeTimeGrid before = EscapeTimeGrid::Of(EngineOf(c.view, c.from));
        const EscapeTimeGrid after = EscapeTimeGrid::Of(EngineOf(*scaled, c.to));
        const double r = static_cast<double>(after.Zoom) / before.Zoom;
        const PixelPosition olds[] = {{0, 0}, {c.from.Width - 1, 0}, {0, c.from.Height - 1},
                                      {c.from.Width - 1, c.from.Height - 1}, {before.hw, before.hh}};
        for (const PixelPosition& old : olds) {
            const auto point = before.ExactPointAt(old.X, old.Y);
            const PixelPosition now = after.NearestPixel(point.Re, point.Im);
            EXPECT_LE(std::fabs(static_cast<double>(now.X) - (after.hw + (old.X - before.hw) * r)), 1) << old.X;
            EXPECT_LE(std::fabs(static_cast<double>(now.Y) - (after.hh + (old.Y - before.hh) * r)), 1) << old.Y;
            EXPECT_GE(now.X, -1);
            EXPECT_GE(now.Y, -1);
            EXPECT_LE(now.X, c.to.Width);
            EXPECT_LE(now.Y, c.to.Height);
        }
    }
}

TEST(ScaledView, LyapunovCornersKeepTheirRates)
{
    const struct {
        const char* name;
        View view;
        PictureSize from, to;
    } cases[] = {
        {"same shape", LyapunovView(3.4, 3.5, 1.05, 1.1), {40, 30}, {400, 300}},
        {"wider", LyapunovView(3.4, 3.5, 1.05, 1.1), {40, 30}, {160, 60}},
        {"taller", LyapunovView(3.0, 2.5, 1.1, 1.02), {40, 30}, {40, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scaled = ScaledView(c.view, c.from, c.to);
        ASSERT_TRUE(scaled);
        const LyapunovGrid before = LyapunovGrid::Of(EngineOf(c.view, c.from));
        const LyapunovGrid after = LyapunovGrid::Of(EngineOf(*scaled, c.to));
        const double r = std::min(static_cast<double>(c.to.Width) / c.from.Width,
                                  static_cast<double>(c.to.Height) / c.from.Height);
        const double marginX = (c.to.Width - r * c.from.Width) / 2, marginY = (c.to.Height - r * c.from.Height) / 2;
        const PixelPosition olds[] = {{0, 0}, {c.from.Width, c.from.Height}, {c.from.Width / 2, c.from.Height / 2}};
        for (const PixelPosition& old : olds) {
            const RatePair rates = before.RatesAt(old.X, old.Y);
            const PixelPosition now = after.NearestPixel(rates.X, rates.Y);
            EXPECT_LE(std::fabs(static_cast<double>(now.X) - (marginX + old.X * r)), 1) << old.X;
            EXPECT_LE(std::fabs(static_cast<double>(now.Y) - (marginY + old.Y * r)), 1) << old.Y;
        }
    }
}

} // namespace
