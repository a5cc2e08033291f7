#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

struct Rates {
    double initialX, baseX, baseY, stretchX, stretchY;
};

void SetRates(TFractal& f, const Rates& r)
{
    f.InitialX = r.initialX;
    f.BaseX = r.baseX;
    f.BaseY = r.baseY;
    f.StretchX = r.stretchX;
    f.StretchY = r.stretchY;
}

constexpr Rates Defaults{0.5, 3.54, 3.45, 1.02, 1.02};

BoundEngine DefaultLyapunov(std::int32_t width, std::int32_t height)
{
    BoundEngine e(width, height);
    SetRates(e.fractal, Defaults);
    e.fractal.WarmupIterations = 400;
    e.fractal.ExponentIterations = 800;
    return e;
}

} // namespace

TEST(RateForStep, PatternOfPeriodFive)
{
    const double rX = 1.5, rY = 2.5;
    const struct {
        std::int32_t step;
        double rate;
    } cases[] = {{0, rY}, {1, rY}, {2, rX}, {3, rY}, {4, rX}, {5, rX}, {-1, rX}, {INT32_MIN, rX}};
    for (const auto& c : cases)
        EXPECT_EQ(TFractal::RateForStep(c.step, rX, rY), c.rate) << c.step;
}

TEST(DrawLyapunov, RangeCheckReplacesOutOfRangeRates)
{
    const struct {
        Rates given, kept;
    } cases[] = {
        {{0, 0, 0, 0, 0}, Defaults},
        {{0.25, 1, 42, 1.2, 1.2}, {0.25, 1, 42, 1.2, 1.2}}, // edges that pass
        {{1, 4, 1, 1, 1.21}, {0.5, 4, 3.45, 1.02, 1.02}},   // edges that fail
        {{0.999, 4.0001, 42.5, 1.0001, 1.1}, {0.999, 3.54, 3.45, 1.0001, 1.1}},
        {{-0.5, -2, -3, -1, 50}, Defaults},
    };
    for (const auto& c : cases) {
        BoundEngine e(0, 0); // nothing to draw: only the range check runs
        SetRates(e.fractal, c.given);
        e.fractal.DrawLyapunov();
        EXPECT_EQ(e.fractal.InitialX, c.kept.initialX);
        EXPECT_EQ(e.fractal.BaseX, c.kept.baseX);
        EXPECT_EQ(e.fractal.BaseY, c.kept.baseY);
        EXPECT_EQ(e.fractal.StretchX, c.kept.stretchX);
        EXPECT_EQ(e.fractal.StretchY, c.kept.stretchY);
    }
}

TEST(DrawLyapunov, TopLeftOfALargerImageUsesTheBaseRates)
{
    BoundEngine e = DefaultLyapunov(7, 5);
    e.fractal.DrawLyapunov();
    EXPECT_EQ(e.Pixel(0, 0), 245);
    for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 0; x < 7; ++x)
            EXPECT_NE(e.Pixel(x, y), 0x00FFFFFF);
}

TEST(DrawLyapunov, NegativeCountDrawsBaseColorEverywhere)
{
    BoundEngine e = DefaultLyapunov(4, 3);
    e.fractal.ExponentIterations = -3;
    e.fractal.DrawLyapunov();
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(e.Pixel(x, y), 255);
}

TEST(DrawLyapunov, ZeroCountDependsOnTheInvalidTrap)
{
    // lambda = 0 / 0: with the trap armed the drawing ends at its first pixel;
    // disarmed, lambda is NaN, ln NaN truncates to 0 and every pixel is B.
    BoundEngine armed = DefaultLyapunov(4, 3);
    armed.fractal.ExponentIterations = 0;
    EXPECT_THROW(armed.fractal.DrawLyapunov(), FloatInvalidOperationError);
    EXPECT_TRUE(armed.AllWhite());

    BoundEngine disarmed = DefaultLyapunov(4, 3);
    disarmed.fractal.ExponentIterations = 0;
    fp::DisarmInvalidTrap();
    disarmed.fractal.DrawLyapunov();
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(disarmed.Pixel(x, y), 255);
}

TEST(DrawLyapunov, NoWarmupStartsTheExponentFromInitialX)
{
    // Without warm-up, step 1 of the exponent uses rY on x0 itself; rates 2
    // keep x = 0.5 only when x0 is 0.5.
    BoundEngine e(1, 1, 1000);
    SetRates(e.fractal, {0.5, 2, 2, 1.02, 1.02});
    e.fractal.WarmupIterations = 0;
    e.fractal.ExponentIterations = 5;
    e.fractal.DrawLyapunov();
    EXPECT_EQ(e.Pixel(0, 0), 1000);

    e.fractal.InitialX = 0.25;
    e.fractal.DrawLyapunov();
    EXPECT_NE(e.Pixel(0, 0), 1000);
}

TEST(DrawLyapunov, EmptyAreaDrawsNothing)
{
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {4, -3}}) {
        BoundEngine e(5, 5, w, h);
        SetRates(e.fractal, Defaults);
        e.fractal.ExponentIterations = 0; // would be 0/0 if any pixel were computed
        e.fractal.DrawLyapunov();
        EXPECT_TRUE(e.AllWhite());
    }
}

TEST(DrawLyapunov, ColourValuesWrapIn32Bits)
{
    BoundEngine e = DefaultLyapunov(1, 1);
    e.fractal.BaseColor = INT32_MIN;
    e.fractal.DrawLyapunov();
    EXPECT_EQ(e.Pen(), INT32_MAX - 9); // -10 + INT32_MIN wraps
}
