#include <gtest/gtest.h>

#include "engine/parameters.h"
#include "engine_fixture.h"

TEST(SquaredBound, WrapsAndReplacesZero)
{
    const struct {
        std::int32_t bound, stored;
    } cases[] = {
        {200, 40000},
        {-200, 40000},
        {0, 1000},
        {65536, 1000}, // 2^32 wraps to 0
        {46340, 2147395600},
        {46341, static_cast<std::int32_t>(46341LL * 46341 - (1LL << 32))},
        {INT32_MIN, 1000},
        {INT32_MAX, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SquaredBound(c.bound), c.stored) << c.bound;
}

TEST(StoreEscapeTimeTexts, JuliaDefaults)
{
    BoundEngine e(1, 1);
    StoreEscapeTimeTexts(e.fractal, JuliaDefaults);
    EXPECT_EQ(e.fractal.ZRe, 0.5f);
    EXPECT_EQ(e.fractal.CRe, 0.5f);
    EXPECT_EQ(e.fractal.ZIm, -0.5f);
    EXPECT_EQ(e.fractal.CIm, -0.5f);
    EXPECT_EQ(e.fractal.Zoom, 200.0f);
    EXPECT_EQ(e.fractal.EscapeBound, 40000);
    EXPECT_EQ(e.fractal.OffsetX, 0);
}

TEST(StoreEscapeTimeTexts, MandelbrotDefaultsInBothPairs)
{
    BoundEngine e(1, 1);
    StoreEscapeTimeTexts(e.fractal, MandelbrotDefaults);
    const float re = static_cast<float>(0.31L), im = static_cast<float>(-0.002L);
    EXPECT_EQ(e.fractal.ZRe, re);
    EXPECT_EQ(e.fractal.CRe, re);
    EXPECT_EQ(e.fractal.ZIm, im);
    EXPECT_EQ(e.fractal.CIm, im);
}

TEST(StoreEscapeTimeTexts, AFailingReadKeepsTheEarlierOnes)
{
    // Each row breaks one text; the fields read before it are stored, the
    // later ones keep their old values (all 7 before the read).
    const struct {
        const char* name;
        EscapeTimeTexts texts;
        int storedCount; // how many of the eight reads succeed
        bool overflow;
    } cases[] = {
        {"offset x", {"50", "10", "1", "2", "abc", "3"}, 0, false},
        {"offset y", {"50", "10", "1", "2", "4", "3,5"}, 1, false},
        {"real part", {"50", "10", "1e39", "2", "4", "3"}, 2, true},
        {"imaginary part", {"50", "10", "1", "", "4", "3"}, 3, false},
        {"zoom", {"x", "10", "1", "2", "4", "3"}, 6, false},
        {"bound", {"50", "1,5", "1", "2", "4", "3"}, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoundEngine e(1, 1);
        TFractal& f = e.fractal;
        f.OffsetX = f.OffsetY = f.EscapeBound = 7;
        f.ZRe = f.ZIm = f.CRe = f.CIm = f.Zoom = 7;
        if (c.overflow)
            EXPECT_THROW(StoreEscapeTimeTexts(f, c.texts), FloatOverflowError);
        else
            EXPECT_THROW(StoreEscapeTimeTexts(f, c.texts), ConvertError);
        const bool stored[8] = {f.OffsetX == 4, f.OffsetY == 3, f.ZRe == 1, f.ZIm == 2,
                                f.CRe == 1,     f.CIm == 2,     f.Zoom == 50, f.EscapeBound == 100};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(stored[i], i < c.storedCount) << "read " << i;
    }
}

TEST(StoreLyapunovTexts, CountsAndRatesInOrder)
{
    BoundEngine e(1, 1);
    StoreLyapunovCounts(e.fractal, LyapunovDefaults);
    EXPECT_EQ(e.fractal.WarmupIterations, 400);
    EXPECT_EQ(e.fractal.ExponentIterations, 800);

    StoreLyapunovRates(e.fractal, LyapunovRateDefaults);
    EXPECT_EQ(e.fractal.InitialX, 0.5);
    EXPECT_EQ(e.fractal.BaseX, 3.54);
    EXPECT_EQ(e.fractal.BaseY, 3.45);
    EXPECT_EQ(e.fractal.StretchX, 1.02);
    EXPECT_EQ(e.fractal.StretchY, 1.02);

    // Out-of-range values are stored as typed; a bad text stops the reads.
    EXPECT_THROW(StoreLyapunovRates(e.fractal, {"0,25", "2", "50", "zz", "1,1"}), ConvertError);
    EXPECT_EQ(e.fractal.InitialX, 0.25);
    EXPECT_EQ(e.fractal.BaseY, 50.0);
    EXPECT_EQ(e.fractal.StretchX, 1.02);
    EXPECT_EQ(e.fractal.StretchY, 1.02);

    EXPECT_THROW(StoreLyapunovCounts(e.fractal, {"12", "1e3"}), ConvertError);
    EXPECT_EQ(e.fractal.WarmupIterations, 12);
    EXPECT_EQ(e.fractal.ExponentIterations, 800);
}
