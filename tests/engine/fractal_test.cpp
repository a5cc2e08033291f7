#include <gtest/gtest.h>

#include "engine_fixture.h"

TEST(Initialize, BindsAndReplacesOnlyBaseColorZero)
{
    const struct {
        TColor given, stored;
    } cases[] = {{0, 0x0000FFFF}, {255, 255}, {0x00FFFFFF, 0x00FFFFFF}, {-5, -5}, {INT32_MIN, INT32_MIN}};
    for (const auto& c : cases) {
        TBitmap bitmap(3, 2);
        TFractal fractal;
        fractal.Initialize(bitmap.Canvas, c.given, 809, 638);
        EXPECT_EQ(fractal.BaseColor, c.stored) << c.given;
        EXPECT_EQ(fractal.Canvas, &bitmap.Canvas);
        EXPECT_EQ(fractal.Width, 809);
        EXPECT_EQ(fractal.Height, 638);
        EXPECT_EQ(fractal.Zoom, 0.0f);
        EXPECT_EQ(fractal.EscapeBound, 0);
    }
}

TEST(SetFormula, StoresAnyValue)
{
    TFractal fractal;
    for (std::int8_t f : {std::int8_t{9}, std::int8_t{127}, std::int8_t{-1}, std::int8_t{0}}) {
        fractal.SetFormula(f);
        EXPECT_EQ(fractal.FormulaIndex, f);
    }
}

TEST(PlotPixel, WritesThePenByTheColourRuleAndKeepsThePen)
{
    BoundEngine e(4, 3);
    const struct {
        TColor pen, shown;
    } cases[] = {
        {0x00FF0000, 0x00FF0000},   // pure blue
        {0x000000FF, 0x000000FF},   // pure red
        {0x7F123456, 0x00123456},   // bits 24-30 ignored
        {INT32_MIN + 5, 0x00FFFFFF}, // 0x80000005: the window background
        {-1, 0},                    // low byte 255 names no element: black
    };
    for (const auto& c : cases) {
        e.bitmap->Canvas.Pen.Color = c.pen;
        e.fractal.PlotPixel(1, 1);
        e.fractal.PlotPixel(2, 1);
        EXPECT_EQ(e.Pixel(1, 1), c.shown) << c.pen;
        EXPECT_EQ(e.Pixel(2, 1), c.shown) << c.pen;
        EXPECT_EQ(e.Pen(), c.pen);
    }
}

TEST(PlotPixel, IgnoresPositionsOutsideTheBitmap)
{
    BoundEngine e(4, 3);
    e.bitmap->Canvas.Pen.Color = 0;
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {INT32_MAX, INT32_MIN}})
        e.fractal.PlotPixel(x, y);
    EXPECT_TRUE(e.AllWhite());
}
