// Each escape-time kernel the processor runs, alone, against the iteration
// as defined: the same escape iteration and last iterate for every point it
// decides, and the points it cannot decide left to the reference.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/fast/escape_kernel.h"
#include "engine/fast/vector_kernels.h"
#include "tests/engine/instruction_sets.h"

namespace {

using Extended = long double;

// The iteration as defined: every sum in extended precision, narrowed to
// float once. Returns the iteration of escape, 0 without escape, or -2 when
// a narrowing overflows; the last iterate in zr, zi.
std::int32_t Iterate(float& zr, float& zi, float cr, float ci, EscapeQuantity quantity, std::int32_t bound)
{
    for (std::int32_t n = 1; n <= 500; ++n) {
        const Extended x = zr, y = zi;
        const auto re = static_cast<float>((x * x - y * y) + cr);
        const auto im = static_cast<float>((2 * x) * y + ci);
        const auto re2 = static_cast<float>(static_cast<Extended>(re) * re);
        const auto im2 = static_cast<float>(static_cast<Extended>(im) * im);
        const Extended sum = quantity == EscapeQuantity::FourthPowers
                                 ? static_cast<Extended>(re2) * re2 + static_cast<Extended>(im2) * im2
                             : quantity == EscapeQuantity::FourthAndSquare ? static_cast<Extended>(re2) * re2 + im2
                                                                           : static_cast<Extended>(re2) + im2;
        const auto q = static_cast<float>(sum);
        if (std::isinf(re) || std::isinf(im) || std::isinf(re2) || std::isinf(im2) || std::isinf(q))
            return -2;
        zr = re;
        zi = im;
        if (static_cast<Extended>(q) > bound)
            return n;
    }
    return 0;
}

struct Row {
    std::string name;
    FractalKind kind;
    std::vector<float> columns; // Julia's starting ZRe, or the Mandelbrot CRe
    float rowValue;
    float cre, cim;
    EscapeQuantity quantity;
    std::int32_t bound;
};

constexpr FractalKind Julia = FractalKind::Julia, Mandelbrot = FractalKind::Mandelbrot;
constexpr EscapeQuantity FourthPowers = EscapeQuantity::FourthPowers, FourthAndSquare = EscapeQuantity::FourthAndSquare,
                         Modulus = EscapeQuantity::Modulus;

// A row of the scan at `zoom` around (x0, y), `count` columns.
Row ScanRow(std::string name, FractalKind kind, double x0, double y, double zoom, int count,
            EscapeQuantity quantity = FourthPowers, std::int32_t bound = 40000, float cre = 0, float cim = 0)
{
    Row row{std::move(name), kind, {}, static_cast<float>(y), cre, cim, quantity, bound};
    for (int c = 0; c < count; ++c)
        row.columns.push_back(static_cast<float>(x0 + (c - count / 2) / zoom));
    return row;
}

std::vector<Row> Rows()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        // Mostly points inside the set, caught in cycles early or late:
        // the main cardioid and the disc of period 2, near their edges.
        ScanRow("cardioid_and_disc", Mandelbrot, -0.6, 0.05, 200, 301),
        ScanRow("near_the_cusp", Mandelbrot, 0.24, 0.001, 20000, 257),
        ScanRow("period_3_bulb", Mandelbrot, -0.122, 0.745, 5000, 199),
        ScanRow("seahorse_valley", Mandelbrot, -0.745, 0.1, 20000, 163),
        ScanRow("real_axis", Mandelbrot, -1.0, 0.0, 100, 301),
        ScanRow("negative_zero_row", Mandelbrot, -0.3, -0.0, 300, 97),
        ScanRow("minibrot", Mandelbrot, -1.7549, 0.0001, 100000, 131, Modulus, 4),
        ScanRow("odd_quantity", Mandelbrot, -0.2, 0.6, 400, 181, FourthAndSquare, 40000),
        ScanRow("modulus", Mandelbrot, 0.3, -0.4, 250, 181, Modulus, 4),
        ScanRow("huge_bound", Mandelbrot, -0.5, 0.5, 150, 101, Modulus, 2147395600),
        ScanRow("bound_zero", Mandelbrot, 0.0, 0.0, 50, 41, FourthPowers, 0),
        ScanRow("negative_bound", Mandelbrot, 0.1, 0.1, 50, 41, FourthPowers, -1),
        ScanRow("julia_default", Julia, 0.0, 0.3, 200, 401, FourthPowers, 40000, 0.5f, -0.5f),
        ScanRow("julia_douady_rabbit", Julia, 0.0, 0.1, 300, 301, FourthPowers, 40000, -0.123f, 0.745f),
        ScanRow("julia_dendrite_cycles", Julia, 0.1, -0.2, 400, 201, FourthPowers, 40000, -0.75f, 0.0f),
        ScanRow("julia_exact_halfways", Julia, 0.0, 0.5, 200, 129, Modulus, 4, 0.25f, 0.5f),
        // The first iterate overflows, or the start is not a number.
        ScanRow("overflow", Julia, 0.0, 1e20, 1e-18, 33, FourthPowers, 40000, 0.5f, -0.5f),
        Row{"not_a_number", Julia, {nan, 0.5f, nan, -1.0f, 0.25f}, 0.0f, 0.3f, 0.1f, FourthPowers, 40000},
        // 4097^2 + 2^-38 lies just above a halfway point between floats:
        // doubles round it to the halfway point and down, extended
        // precision up.
        Row{"halfway_rounding", Julia, {4096.0f, 4097.0f}, 0.0f, 0x1p-38f, 0.0f, Modulus, 40000},
    };
}

class EachKernel : public testing::TestWithParam<InstructionSet> {};

TEST_P(EachKernel, DecidesEveryPointAsTheIterationDoes)
{
    if (!ProcessorRuns(GetParam()))
        GTEST_SKIP() << "not on this processor";
    EscapeRowStats stats;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        std::vector<float> columns = row.columns;
        columns.resize(columns.size() + EscapeRowPadding, 12345.0f);
        const auto count = static_cast<std::int32_t>(row.columns.size());
        std::vector<std::int32_t> iterations(row.columns.size(), 7777);
        std::vector<float> re(row.columns.size()), im(row.columns.size());
        const EscapeRowJob job{row.kind, row.quantity, columns.data(), row.rowValue, row.cre, row.cim, count,
                               EscapeLimitsFor(row.bound), 500, iterations.data(), re.data(), im.data(), &stats};
        KernelsFor(GetParam()).EscapeRow(job);
        const bool julia = !GridPointIsC(row.kind); // the grid point is Z's start
        for (std::size_t c = 0; c < row.columns.size(); ++c) {
            float zr = julia ? row.columns[c] : 0.0f, zi = julia ? row.rowValue : 0.0f;
            const float cr = julia ? row.cre : row.columns[c], ci = julia ? row.cim : row.rowValue;
            const std::int32_t expected = Iterate(zr, zi, cr, ci, row.quantity, row.bound);
            if (expected < 0 || std::isnan(zr)) {
                ASSERT_EQ(iterations[c], -1) << "column " << c;
                continue;
            }
            ASSERT_EQ(iterations[c], expected) << "column " << c;
            if (expected > 0) {
                ASSERT_EQ(std::bit_cast<std::uint32_t>(re[c]), std::bit_cast<std::uint32_t>(zr)) << "column " << c;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(im[c]), std::bit_cast<std::uint32_t>(zi)) << "column " << c;
            }
        }
    }
    // The rows exercise the cycle test, and only overflows and non-numbers
    // need the reference.
    EXPECT_GT(stats.CyclePoints, 1000);
    EXPECT_EQ(stats.ReferencePoints, 33 + 2);
}

INSTANTIATE_TEST_SUITE_P(Kernels, EachKernel, testing::ValuesIn(AllInstructionSets), InstructionSetTestName);

// The limits of the escape test: a quantity a little above Below still
// narrows to at most the bound, one a little below Above to more, and both
// lie near the point where the narrowed value passes the bound.
TEST(EscapeLimits, SeparateTheQuantitiesThatEscapeFromThoseThatDoNot)
{
    for (const std::int32_t bound : {0, 1, 4, 1000, 40000, 16777216, 16777217, 2147395600, INT32_MAX}) {
        SCOPED_TRACE(bound);
        const EscapeLimits limits = EscapeLimitsFor(bound);
        const auto narrowed = [](Extended y) { return static_cast<Extended>(static_cast<float>(y)); };
        EXPECT_LE(narrowed(limits.Below * (1 + 0x1p-51L)), bound);
        EXPECT_GT(narrowed(limits.Above * (1 - 0x1p-51L)), bound);
        EXPECT_GT(narrowed(limits.Above * (1 + 0x1p-45L)), bound);
        if (bound > 0) {
            EXPECT_GT(narrowed(limits.Below * (1 + 0x1p-45L)), bound);
            EXPECT_LE(narrowed(limits.BelowFloat * (1 + 0x1p-21L)), bound);
            EXPECT_GT(narrowed(limits.BelowFloat * (1 + 0x1p-18L)), bound);
        }
    }
    // A negative bound: every quantity, being at least 0, escapes.
    for (const std::int32_t bound : {-1, -1000, INT32_MIN}) {
        const EscapeLimits limits = EscapeLimitsFor(bound);
        EXPECT_LT(limits.Above, 0);
        EXPECT_LT(limits.Below, 0);
        EXPECT_LT(limits.BelowFloat, 0);
    }
}

} // namespace
