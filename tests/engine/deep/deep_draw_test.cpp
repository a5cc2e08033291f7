// The deep drawings as a whole: exact values at hand-worked points, bands,
// threads, stop, reports, the reference cache, and the 32-bit drawings of
// the same views at depths where 32-bit floats still separate pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "engine/colouring/colour_samples.h"
#include "engine/deep/deep_draw.h"
#include "engine/deep/perturbation.h"
#include "engine/draw.h"
#include "tests/engine/deep/deep_locations.h"
#include "tests/engine/engine_fixture.h"

namespace {

using namespace deep_locations;

DeepView Mandelbrot(const std::string& re, const std::string& im, const std::string& zoom, std::int64_t iterations,
                    std::int32_t bound = 1000, std::int8_t formula = 4)
{
    DeepViewTexts texts;
    texts.CentreRe = re;
    texts.CentreIm = im;
    texts.Zoom = zoom;
    texts.MaxIterations = iterations;
    texts.EscapeBound = bound;
    texts.FormulaIndex = formula;
    return MakeDeepView(texts);
}

// One pixel: the centre of a 1 x 1 picture.
DeepPoint Centre(const DeepView& view, const DeepDrawOptions& options = {})
{
    return ComputeDeepPoints(view, {1, 1}, {0, 1}, {}, options).at(0);
}

struct HandWorked {
    const char* CRe;
    const char* CIm;
    std::int8_t Formula;
    std::int32_t Bound;
    DeepPoint Expected;
};

class DeepHandWorked : public testing::TestWithParam<HandWorked> {};

// Points whose orbits are exact binary numbers: the escape quantity equals
// the bound exactly in some, which must not escape. At any zoom: the centre
// of a view stays the exact point, though 1 / zoom rounds, and its orbit is
// decided exactly (none is left to the nearest values).
TEST_P(DeepHandWorked, ExactOrbits)
{
    const HandWorked& h = GetParam();
    for (const char* zoom : {"1", "1e1000"}) {
        SCOPED_TRACE(zoom);
        DeepView view = Mandelbrot(h.CRe, h.CIm, zoom, 500, h.Bound, h.Formula);
        view.BaseColor = 255;
        DeepDrawStats stats;
        DeepDrawOptions options;
        options.Stats = &stats;
        EXPECT_EQ(Centre(view, options), h.Expected);
        EXPECT_EQ(stats.Unsettled, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, DeepHandWorked,
    testing::Values(HandWorked{"3", "0", 0, 40000, {3, 255}}, HandWorked{"3", "0", 1, 40000, {3, 402}},
                    HandWorked{"3", "0", 2, 40000, {3, 255}}, HandWorked{"3", "0", 3, 40000, {3, 260}},
                    HandWorked{"3", "0", 4, 40000, {3, 258}}, HandWorked{"3", "0", 5, 40000, {3, 264}},
                    HandWorked{"3", "0", 6, 40000, {3, 282}}, HandWorked{"3", "0", 7, 40000, {3, 147}},
                    HandWorked{"3", "0", 8, 40000, {3, 402}}, HandWorked{"3", "0", 9, 40000, {4, 255}},
                    HandWorked{"0", "3", 0, 50, {1, 255}}, HandWorked{"0", "3", 7, 50, {2, -6}},
                    HandWorked{"0", "3", 8, 50, {2, 249}}, HandWorked{"0", "3", -1, 50, {2, 255}},
                    HandWorked{"2", "0", 4, 16, {2, 257}}, HandWorked{"2", "0", 4, 15, {1, 256}},
                    HandWorked{"-20", "0", 1, 40000, {1, 235}}, HandWorked{"-20", "0", 7, 40000, {1, -20}},
                    HandWorked{"0", "0", 4, 1000, {0, 0}}, HandWorked{"0.25", "0", 4, 1000, {0, 0}},
                    HandWorked{"0.1", "0.7", 4, -5, {1, 256}}));

TEST(DeepDraw, BandsAndThreadsGiveThePixelsOfTheWholePicture)
{
    const DeepView view = Mandelbrot(SeahorseRe, SeahorseIm, "3e20", 4000, 1000, 0);
    const DeepPictureSize size{41, 30};
    TBitmap whole(size.Width, size.Height);
    DrawControl one;
    one.Threads = 1;
    DrawDeep(view, size, whole, one);
    for (const std::int32_t bandHeight : {1, 7, 30}) {
        for (std::int32_t first = 0; first < size.Height; first += bandHeight) {
            TBitmap band(size.Width, std::min(bandHeight, size.Height - first));
            band.Canvas.FirstRow = first;
            DrawControl control;
            control.Threads = 2;
            control.Band = RowBand{first, band.Height()};
            DrawDeep(view, size, band, control);
            for (std::int32_t y = 0; y < band.Height(); ++y)
                for (std::int32_t x = 0; x < size.Width; ++x)
                    ASSERT_EQ(band.ScanLine(y)[x], whole.ScanLine(first + y)[x]) << bandHeight << " " << x << " " << y;
        }
    }
}

// The samples a drawing keeps, whole or by bands, are its points'
// iterations and fractions.
TEST(DeepDraw, KeepsTheSamplesOfItsPoints)
{
    const DeepView view = Mandelbrot(SeahorseRe, SeahorseIm, "3e20", 4000, 1000, 0);
    const DeepPictureSize size{41, 30};
    const std::vector<DeepPoint> points = ComputeDeepPoints(view, size, {0, size.Height});
    for (const std::int32_t bandHeight : {7, 30}) {
        for (std::int32_t first = 0; first < size.Height; first += bandHeight) {
            TBitmap band(size.Width, std::min(bandHeight, size.Height - first));
            band.Canvas.FirstRow = first;
            ColourSamples samples;
            DrawControl control;
            control.Threads = 2;
            control.Band = RowBand{first, band.Height()};
            control.Samples = &samples;
            DrawDeep(view, size, band, control);
            ASSERT_EQ(samples.Width(), size.Width);
            ASSERT_EQ(samples.Height(), band.Height());
            for (std::int32_t y = 0; y < band.Height(); ++y)
                for (std::int32_t x = 0; x < size.Width; ++x) {
                    const DeepPoint& point = points[static_cast<std::size_t>((first + y) * size.Width + x)];
                    const EscapeSample sample = samples.EscapeRow(y)[static_cast<std::size_t>(x)];
                    ASSERT_EQ(sample.Iteration, point.Iterations) << x << " " << first + y;
                    ASSERT_EQ(sample.Fraction, point.Fraction) << x << " " << first + y;
                    ASSERT_TRUE(sample.Fraction >= 0 && sample.Fraction <= 1);
                }
        }
    }
}

TEST(DeepDraw, ReportsEveryRowOnceAndProgressToTheEnd)
{
    const DeepView view = Mandelbrot(SeahorseRe, SeahorseIm, "1e12", 3000);
    TBitmap bitmap(20, 17);
    std::mutex lock;
    std::multiset<std::int32_t> rows;
    std::int64_t lastDone = 0, lastTotal = 0;
    DrawControl control;
    control.Threads = 2;
    control.RowDone = [&](std::int32_t row) {
        const std::lock_guard guard(lock);
        rows.insert(row);
    };
    control.Progress = [&](std::int64_t done, std::int64_t total) {
        lastDone = done;
        lastTotal = total;
    };
    DrawDeep(view, {20, 17}, bitmap, control);
    EXPECT_EQ(rows.size(), 17u);
    EXPECT_EQ(std::set<std::int32_t>(rows.begin(), rows.end()).size(), 17u);
    EXPECT_EQ(lastDone, 17);
    EXPECT_EQ(lastTotal, 17);
}

TEST(DeepDraw, StopsBeforeDrawingAndDuringTheReferenceOrbit)
{
    const DeepView view = Mandelbrot("0", "1", "1e500", 100000);
    TBitmap bitmap(8, 6);
    std::atomic<bool> stop{true};
    DrawControl control;
    control.Stop = &stop;
    EXPECT_THROW(DrawDeep(view, {8, 6}, bitmap, control), DrawingStopped);
    for (TPixel p : bitmap.Pixels())
        EXPECT_EQ(p, 0x00FFFFFFu);

    stop = false;
    DeepDrawOptions options;
    std::int64_t calls = 0;
    options.ReferenceProgress = [&](std::int64_t done, std::int64_t) {
        ++calls;
        if (done > 0)
            stop = true;
    };
    EXPECT_THROW(DrawDeep(view, {8, 6}, bitmap, control, options), DrawingStopped);
    EXPECT_GE(calls, 2);
    for (TPixel p : bitmap.Pixels())
        EXPECT_EQ(p, 0x00FFFFFFu);
}

// The stop once the reference orbit is done: the tables built from it see it.
TEST(DeepDraw, StopsWhileBuildingTheTables)
{
    const DeepView view = Mandelbrot("-0.1", "0", "1e6", MaxDeepIterations);
    TBitmap bitmap(1, 1);
    std::atomic<bool> stop{false};
    DrawControl control;
    control.Stop = &stop;
    DeepDrawOptions options;
    options.ReferenceProgress = [&](std::int64_t done, std::int64_t total) {
        if (done == total)
            stop = true;
    };
    EXPECT_THROW(DrawDeep(view, {1, 1}, bitmap, control, options), DrawingStopped);
    EXPECT_EQ(bitmap.ScanLine(0)[0], 0x00FFFFFFu);
}

// A reference orbit from 0 for C = -0.1 (of the main cardioid: it never
// escapes), as a drawing computes it.
ReferenceOrbit CardioidOrbit(std::int64_t length)
{
    const Mpfr zero(128);
    Mpfr c(128);
    mpfr_set_d(c.get(), -0.1, MPFR_RNDN);
    const ReferenceRequest request{&zero, &zero, &c, &zero, length, 20};
    return ComputeReferenceOrbit(request, {}, {});
}

TEST(DeepDraw, StopsTheTablesOfALongOrbit)
{
    const ReferenceOrbit orbit = CardioidOrbit(20000);
    std::atomic<bool> stop{true};
    DrawControl stopped;
    stopped.Stop = &stop;
    EXPECT_THROW(OrbitTable<deep::DoubleMode>(orbit, stopped), DrawingStopped);
    EXPECT_THROW(OrbitTable<deep::WideMode>(orbit, stopped), DrawingStopped);
    const OrbitTable<deep::DoubleMode> table(orbit, {});
    EXPECT_THROW(BlaTable<deep::DoubleMode>(table, 1e-6, 5, stopped), DrawingStopped);
}

// A pixel that never escapes, 2^31 - 1 iterations, with the stop requested
// when it starts: the pixel's own loop sees it, stepping or skipping runs.
TEST(DeepDraw, StopsALongPixel)
{
    const ReferenceOrbit orbit = CardioidOrbit(20000);
    const OrbitTable<deep::DoubleMode> table(orbit, {});
    const BlaTable<deep::DoubleMode> runs(table, 1e-6, 5, {});
    const EscapeTest escape(FormulaFor(4), 1000);
    std::atomic<bool> stop{true};
    DrawControl control;
    control.Stop = &stop;
    const PixelRules rules{&escape, &FormulaFor(4), 0, MaxDeepIterations, &control};
    for (const bool bla : {false, true}) {
        const PixelReferences<deep::DoubleMode> refs{&table, &table, bla ? &runs : nullptr, bla ? &runs : nullptr,
                                                     {-0.1, 0}, 0};
        const PixelStart<deep::DoubleMode> start{{0, 0}, 0, {1e-7, 1e-7}, 0};
        PixelCounters counters;
        EXPECT_THROW(IteratePixel(refs, rules, start, counters), DrawingStopped) << bla;
    }
}

TEST(DeepDraw, ReusesTheReferenceOfANearbyViewWithTheSamePixels)
{
    const DeepView first = Mandelbrot(SeahorseRe, SeahorseIm, "1e25", 12000);
    // Three pixels to the right, as after a small move.
    const DeepView moved = Mandelbrot("-0.743643887037158704752191506114771", SeahorseIm, "1e25", 12000);
    DeepReferenceCache cache;
    DeepDrawStats stats;
    DeepDrawOptions options;
    options.Cache = &cache;
    options.Stats = &stats;
    const DeepPictureSize size{20, 15};
    ComputeDeepPoints(first, size, {0, 15}, {}, options);
    EXPECT_FALSE(stats.ReferenceReused);
    const std::vector<DeepPoint> reused = ComputeDeepPoints(moved, size, {0, 15}, {}, options);
    EXPECT_TRUE(stats.ReferenceReused);
    EXPECT_EQ(reused, ComputeDeepPoints(moved, size, {0, 15}));
    // Far away, a new reference.
    ComputeDeepPoints(Mandelbrot("-0.7", SeahorseIm, "1e25", 12000), size, {0, 15}, {}, options);
    EXPECT_FALSE(stats.ReferenceReused);
}

// C = i exactly: a pixel that never escapes and that no bound can settle,
// so the drawing builds the double-double tables, and frees the orbit's
// points once they are built. The entry then serves views of its own type
// only.
TEST(DeepDraw, ReusesAReferenceWithoutItsPointsOnlyForTheTablesItHas)
{
    const DeepView wide = Mandelbrot("0", "1", "1e400", 3000);
    DeepReferenceCache cache;
    DeepDrawStats stats;
    DeepDrawOptions options;
    options.Cache = &cache;
    options.Stats = &stats;
    const std::vector<DeepPoint> first = ComputeDeepPoints(wide, {1, 1}, {0, 1}, {}, options);
    EXPECT_TRUE(stats.Wide);
    EXPECT_EQ(stats.Fallbacks, 1);
    EXPECT_EQ(ComputeDeepPoints(wide, {1, 1}, {0, 1}, {}, options), first);
    EXPECT_TRUE(stats.ReferenceReused);
    const DeepView shallow = Mandelbrot("0", "1", "1e200", 3000);
    EXPECT_EQ(ComputeDeepPoints(shallow, {3, 3}, {0, 3}, {}, options), ComputeDeepPoints(shallow, {3, 3}, {0, 3}));
    EXPECT_FALSE(stats.Wide);
    EXPECT_FALSE(stats.ReferenceReused);
    EXPECT_EQ(stats.ReferenceLength, 3001);
}

TEST(DeepDraw, RefusesABadViewBeforeDrawing)
{
    DeepView view = Mandelbrot("0", "0", "500", 500);
    view.MaxIterations = 0;
    TBitmap bitmap(4, 4);
    EXPECT_THROW(DrawDeep(view, {4, 4}, bitmap), DeepValueError);
    view.MaxIterations = 10;
    view.Kind = FractalKind::Lyapunov;
    EXPECT_THROW(DrawDeep(view, {4, 4}, bitmap), DeepValueError);
}

TEST(DeepDraw, MemoryOfAMillionIterationReferenceStaysBounded)
{
    // A point of the main cardioid never escapes: its orbit is stored whole.
    const DeepView view = Mandelbrot("-0.1", "0.1", "1e40", 1000000);
    DeepDrawStats stats;
    DeepDrawOptions options;
    options.Stats = &stats;
    ComputeDeepPoints(view, {2, 2}, {0, 1}, {}, options);
    EXPECT_EQ(stats.ReferenceLength, 1000001);
    EXPECT_LT(stats.TableBytes, std::int64_t{200} << 20);
    std::printf("[ tables ] %lld bytes for %lld reference points\n", static_cast<long long>(stats.TableBytes),
                static_cast<long long>(stats.ReferenceLength));
}

struct ShallowCase {
    float Zoom;
    std::int32_t OffsetX, OffsetY;
    bool Julia;
    int MostDiffering; // in 100ths of the pixels: near 1e7, floats barely separate pixels
};

class DeepAndThirtyTwoBits : public testing::TestWithParam<ShallowCase> {};

// Where 32-bit floats still separate pixels, the deep drawing and the
// 32-bit drawing of the same view agree but where 32-bit rounding decides.
TEST_P(DeepAndThirtyTwoBits, AgreeOnMostPixels)
{
    const ShallowCase& c = GetParam();
    constexpr std::int32_t width = 64, height = 48;
    BoundEngine engine(width, height);
    TFractal& f = engine.fractal;
    f.Zoom = c.Zoom;
    f.OffsetX = c.OffsetX;
    f.OffsetY = c.OffsetY;
    f.EscapeBound = 40000;
    f.SetFormula(4);
    f.CRe = -0.8f;
    f.CIm = 0.156f;
    Draw(f, c.Julia ? FractalKind::Julia : FractalKind::Mandelbrot, {});

    // The centre OffsetX / Zoom as a decimal: Zoom is a power of ten here.
    const auto decimal = [&](std::int32_t offset) {
        char text[64];
        std::snprintf(text, sizeof text, "%de-%d", offset, static_cast<int>(std::lround(std::log10(c.Zoom))));
        return std::string(text);
    };
    DeepViewTexts texts;
    texts.Kind = c.Julia ? FractalKind::Julia : FractalKind::Mandelbrot;
    texts.CentreRe = decimal(c.OffsetX);
    texts.CentreIm = decimal(c.OffsetY);
    char zoom[32];
    std::snprintf(zoom, sizeof zoom, "%.0f", static_cast<double>(c.Zoom));
    texts.Zoom = zoom;
    texts.CRe = "-0.800000011920928955078125"; // the float -0.8f exactly
    texts.CIm = "0.156000003218650817871093750";
    texts.MaxIterations = TFractal::MaxIterations;
    texts.EscapeBound = 40000;
    texts.FormulaIndex = 4;
    texts.BaseColor = f.BaseColor;
    TBitmap deep(width, height);
    DrawDeep(MakeDeepView(texts), {width, height}, deep);

    int differ = 0;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            differ += deep.ScanLine(y)[x] != engine.bitmap->ScanLine(y)[x];

    // The smooth fractions too, where the escape iterations agree: each
    // pixel's C and Z are the same numbers but for the 32-bit rounding,
    // which at the shallower zooms moves them little.
    ColourSamples thirtyTwo, exact;
    DrawControl sampled;
    sampled.Samples = &thirtyTwo;
    Draw(f, c.Julia ? FractalKind::Julia : FractalKind::Mandelbrot, sampled);
    sampled.Samples = &exact;
    DrawDeep(MakeDeepView(texts), {width, height}, deep, sampled);
    std::vector<double> gaps;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const EscapeSample a = thirtyTwo.EscapeRow(y)[static_cast<std::size_t>(x)];
            const EscapeSample b = exact.EscapeRow(y)[static_cast<std::size_t>(x)];
            if (a.Iteration > 0 && a.Iteration == b.Iteration)
                gaps.push_back(std::fabs(a.Fraction - b.Fraction));
        }
    ASSERT_FALSE(gaps.empty());
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps[gaps.size() / 2];
    std::printf("[ zoom %g %s ] median fraction gap %g over %zu pixels\n", static_cast<double>(c.Zoom),
                c.Julia ? "julia" : "mandelbrot", median, gaps.size());
    if (c.MostDiffering <= 10) {
        EXPECT_LE(median, 1e-3);
    }
    std::printf("[ zoom %g %s ] %d of %d pixels differ\n", static_cast<double>(c.Zoom), c.Julia ? "julia" : "mandelbrot",
                differ, width * height);
    EXPECT_LE(differ, width * height * c.MostDiffering / 100);
}

INSTANTIATE_TEST_SUITE_P(Zooms, DeepAndThirtyTwoBits,
                         testing::Values(ShallowCase{1e3f, -744, 132, false, 5}, ShallowCase{1e4f, -7436, 1318, false, 10},
                                         ShallowCase{1e5f, -74364, 13183, false, 25},
                                         ShallowCase{1e6f, -743644, 131826, false, 40},
                                         ShallowCase{1e7f, -7436439, 1318259, false, 60},
                                         ShallowCase{1e3f, 47, -854, true, 5}, ShallowCase{1e5f, 4688, -85423, true, 10}));

} // namespace
