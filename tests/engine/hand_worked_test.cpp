// Values worked out by hand, checked on the engine and on the independent
// reference of tests/oracle alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comparison.h"
#include "engine_fixture.h"
#include "platform/errors.h"

namespace {

using oracle::Error;
using oracle::Kind;

struct PointCase {
    const char* name;
    float cRe, cIm;
    std::int32_t bound;
    std::int8_t formula;
    bool escapes;
    TColor color;
    float zRe, zIm; // the last iterate
};

// Z starts at 0; B is 255.
const PointCase Points[] = {
    // C = 3: iterates 3, 12, 147; rows 0-8 escape in iteration 3 on 147^4.
    {"c3 row0", 3, 0, 40000, 0, true, 255, 147, 0},
    {"c3 row1", 3, 0, 40000, 1, true, 402, 147, 0},
    {"c3 row2", 3, 0, 40000, 2, true, 255, 147, 0},
    {"c3 row3", 3, 0, 40000, 3, true, 260, 147, 0},
    {"c3 row4", 3, 0, 40000, 4, true, 258, 147, 0},
    {"c3 row5", 3, 0, 40000, 5, true, 264, 147, 0},
    {"c3 row6", 3, 0, 40000, 6, true, 282, 147, 0},
    {"c3 row7", 3, 0, 40000, 7, true, 147, 147, 0},
    {"c3 row8", 3, 0, 40000, 8, true, 402, 147, 0},
    // The fallback row tests |Z|^2 = 21609 in iteration 3 and escapes in 4.
    {"c3 fallback", 3, 0, 40000, 9, true, 255, 21612, 0},
    // C = 3i: rows 0-6 escape in iteration 1 (q = 81); rows 7, 8 and the
    // fallback row see q = 9 and escape in iteration 2 at Z = -9 + 3i.
    {"c3i row0", 0, 3, 50, 0, true, 255, 0, 3},
    {"c3i row1", 0, 3, 50, 1, true, 258, 0, 3},
    {"c3i row6", 0, 3, 50, 6, true, 256, 0, 3},
    {"c3i row7", 0, 3, 50, 7, true, -6, -9, 3},
    {"c3i row8", 0, 3, 50, 8, true, 249, -9, 3},
    {"c3i fallback 9", 0, 3, 50, 9, true, 255, -9, 3},
    {"c3i fallback -1", 0, 3, 50, -1, true, 255, -9, 3},
    // Equality with the bound does not escape.
    {"c2 bound16", 2, 0, 16, 4, true, 257, 6, 0},
    {"c2 bound15", 2, 0, 15, 4, true, 256, 2, 0},
    // The remainder keeps the sign of the dividend; row 7 adds no B.
    {"c-20 row1", -20, 0, 40000, 1, true, 235, -20, 0},
    {"c-20 row7", -20, 0, 40000, 7, true, -20, -20, 0},
    // A negative bound lets every point escape in its first iteration.
    {"negative bound", 0, 0, -1, 4, true, 256, 0, 0},
    // Z = C = 0 never escapes: black after 500 iterations.
    {"c0 row0", 0, 0, 40000, 0, false, 0, 0, 0},
    {"c0 fallback", 0, 0, 40000, 127, false, 0, 0, 0},
};

// The engine's IteratePoint on its own, and the reference through a
// one-pixel Julia grid whose only point is Z = 0.
TEST(HandWorked, PointsOnTheEngineAndTheReference)
{
    for (const PointCase& c : Points) {
        SCOPED_TRACE(c.name);
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = c.formula;
        e.fractal.EscapeBound = c.bound;
        e.fractal.CRe = c.cRe;
        e.fractal.CIm = c.cIm;
        e.bitmap->Canvas.Pen.Color = 12345;
        EXPECT_EQ(e.fractal.IteratePoint(), c.escapes);
        EXPECT_EQ(e.Pen(), c.color);
        EXPECT_EQ(e.fractal.ZRe, c.zRe);
        EXPECT_EQ(e.fractal.ZIm, c.zIm);
        EXPECT_EQ(e.fractal.CRe, c.cRe);

        oracle::Params p = Julia(1, 1);
        p.fields.Zoom = 1;
        p.fields.CRe = c.cRe;
        p.fields.CIm = c.cIm;
        p.fields.EscapeBound = c.bound;
        p.fields.FormulaIndex = c.formula;
        const oracle::Result r = oracle::Render(p);
        EXPECT_EQ(r.penColor, c.color);
        EXPECT_EQ(r.fields.ZRe, c.zRe);
        EXPECT_EQ(r.fields.ZIm, c.zIm);
    }
}

// What a whole drawing leaves behind; unset facts are not checked.
struct PictureCase {
    std::string name;
    oracle::Params start;
    Error error = Error::None;
    std::optional<std::int32_t> pen;
    std::optional<float> cRe, cIm, zRe, zIm;
    std::optional<std::uint32_t> everyPixel;
    std::optional<std::uint32_t> centrePixel;
    std::optional<bool> trapArmed;
    std::optional<double> baseX, baseY; // Lyapunov rates after the range check
};

PictureCase Case(std::string name, oracle::Params start)
{
    PictureCase c;
    c.name = std::move(name);
    c.start = std::move(start);
    return c;
}

oracle::Params Stale(oracle::Params p, float zRe)
{
    p.fields.ZRe = zRe;
    return p;
}

oracle::Params Fields(oracle::Params p, float zoom, std::int32_t bound, std::int8_t formula)
{
    p.fields.Zoom = zoom;
    p.fields.EscapeBound = bound;
    p.fields.FormulaIndex = formula;
    return p;
}

oracle::Params Counts(oracle::Params p, std::int32_t warmup, std::int32_t exponent, std::int32_t base)
{
    p.fields.WarmupIterations = warmup;
    p.fields.ExponentIterations = exponent;
    p.fields.BaseColor = base;
    return p;
}

std::vector<PictureCase> Pictures()
{
    std::vector<PictureCase> v;
    // 5 x 3 at zoom 1: the rows y = 1, 0, -1 and x = -2 .. 2; every point
    // starts from Z = 0 and the last one is C = 2 - i.
    PictureCase c = Case("mandelbrot 5x3 ends on the top-right point", Stale(Fields(Mandelbrot(5, 3), 1, 40000, 0), 9));
    c.cRe = 2;
    c.cIm = -1;
    c.centrePixel = 0; // C = 0 never escapes
    v.push_back(c);
    c = Case("mandelbrot 5x3 negative bound paints B + 1", Fields(Mandelbrot(5, 3), 1, -1, 4));
    c.cRe = 2;
    c.cIm = -1;
    c.everyPixel = 0x00000100; // colour value 256: red 0, green 1
    c.trapArmed = true;
    v.push_back(c);
    // The last point is (2, -1); Z = 2 - i escapes in its first iteration.
    oracle::Params julia = Fields(Julia(5, 3), 1, -1, 0);
    julia.fields.CRe = 0.25f;
    julia.fields.CIm = -0.5f;
    c = Case("julia 5x3 keeps C", julia);
    c.cRe = 0.25f;
    c.cIm = -0.5f;
    c.zRe = 3.25f;
    c.zIm = -4.5f;
    v.push_back(c);
    // 809 x 638 at zoom 1e-3: the bottom-left start point is far beyond
    // 2^16, so the first iteration overflows, whatever the formula.
    for (std::int8_t formula = 0; formula <= 8; ++formula) {
        c = Case("julia far start overflows at once, row " + std::to_string(formula), Fields(Julia(809, 638), 1e-3f, 40000, formula));
        c.error = Error::Overflow;
        c.everyPixel = 0x00FFFFFF;
        v.push_back(c);
    }
    c = Case("mandelbrot zoom 1e-7 overflows on its first C", Fields(Mandelbrot(809, 638), 1e-7f, 40000, 0));
    c.error = Error::Overflow;
    c.everyPixel = 0x00FFFFFF;
    c.cRe = static_cast<float>(-404 / static_cast<long double>(1e-7f));
    c.cIm = static_cast<float>(319 / static_cast<long double>(1e-7f));
    v.push_back(c);
    // rX = 3.54, rY = 3.45: lambda is about -0.16, ln 0.16 truncates to -1.
    c = Case("lyapunov worked example: B - 10", Counts(Lyapunov(1, 1), 400, 800, 255));
    c.pen = 245;
    c.everyPixel = 0x00F50000;
    c.trapArmed = false;
    c.baseX = 3.54;
    c.baseY = 3.45;
    v.push_back(c);
    // x stays 0.5 at rates 2: every slope is 0, lambda is 0, and the pixel
    // keeps the colour value it starts with, B.
    c = Case("lyapunov zero exponent keeps B", Counts(WithRates(Lyapunov(1, 1), 0.5, 2, 2, 1.02, 1.02), 10, 10, 0x00123456));
    c.pen = 0x00123456;
    c.everyPixel = 0x00563412;
    c.trapArmed = true;
    v.push_back(c);
    // BaseY 10: x leaves [0, 1] in the warm-up of the first pixel and grows
    // past the double range.
    c = Case("lyapunov overflows before any pixel", WithRates(Lyapunov(6, 4), 0.5, 3.54, 10, 1.02, 1.02));
    c.error = Error::Overflow;
    c.everyPixel = 0x00FFFFFF;
    v.push_back(c);
    return v;
}

template <class T, class U>
void ExpectIfSet(const std::optional<T>& want, const U& got, const char* what)
{
    if (want) {
        EXPECT_EQ(got, *want) << what;
    }
}

void ExpectFacts(const PictureCase& c, const oracle::Result& r)
{
    EXPECT_EQ(r.error, c.error);
    ExpectIfSet(c.pen, r.penColor, "pen");
    ExpectIfSet(c.cRe, r.fields.CRe, "CRe");
    ExpectIfSet(c.cIm, r.fields.CIm, "CIm");
    ExpectIfSet(c.zRe, r.fields.ZRe, "ZRe");
    ExpectIfSet(c.zIm, r.fields.ZIm, "ZIm");
    ExpectIfSet(c.trapArmed, r.trapArmed, "trap armed");
    ExpectIfSet(c.baseX, r.fields.BaseX, "BaseX");
    ExpectIfSet(c.baseY, r.fields.BaseY, "BaseY");
    const std::size_t w = static_cast<std::size_t>(c.start.bitmapWidth);
    ExpectIfSet(c.centrePixel, r.pixels[static_cast<std::size_t>(c.start.bitmapHeight / 2) * w + w / 2], "centre pixel");
    if (c.everyPixel) {
        std::size_t other = 0;
        for (std::uint32_t pixel : r.pixels)
            other += pixel != *c.everyPixel;
        EXPECT_EQ(other, 0u) << "pixels of another colour";
    }
}

TEST(HandWorked, PicturesOnTheEngineAndTheReference)
{
    for (const PictureCase& c : Pictures()) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("reference");
            ExpectFacts(c, oracle::Render(c.start));
        }
        for (const DrawPath& path : AllPaths()) {
            SCOPED_TRACE(path.Name);
            ExpectFacts(c, RunEngine(c.start, path.Control));
        }
    }
}

// With zero offsets, Zoom -z shows the picture of z turned half a turn
// about the centre pixel.
TEST(HandWorked, NegativeZoomTurnsThePictureOnTheEngineAndTheReference)
{
    DrawControl control;
    const auto engine = [&](const oracle::Params& p) { return RunEngine(p, control); };
    const auto reference = [](const oracle::Params& p) { return oracle::Render(p); };
    for (Kind k : EscapeKinds()) {
        oracle::Params p = EscapeTime(k, 41, 31);
        p.fields.Zoom = 20;
        oracle::Params turnedStart = p;
        turnedStart.fields.Zoom = -20;
        for (int side = 0; side < 2; ++side) {
            const oracle::Result upright = side == 0 ? engine(p) : reference(p);
            const oracle::Result turned = side == 0 ? engine(turnedStart) : reference(turnedStart);
            for (std::size_t y = 0; y < 31; ++y)
                for (std::size_t x = 0; x < 41; ++x)
                    ASSERT_EQ(turned.pixels[y * 41 + x], upright.pixels[(30 - y) * 41 + (40 - x)])
                        << oracle::ToString(k) << (side == 0 ? " engine" : " reference") << " (" << x << ", " << y
                        << ")";
        }
    }
}

} // namespace
