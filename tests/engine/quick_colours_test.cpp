// The fast path's colour values, a row at a time, against the reference
// formula on values chosen where the quick arithmetic could go wrong: sums
// that are not exact in double, truncations near 2^31 and 2^52, negative sums,
// divisors n + B of 0 or -2^31, and base colours that wrap.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/formulas.h"
#include "platform/errors.h"
#include "platform/float_env.h"

namespace {

struct Point {
    float re, im;
};

constexpr Point Points[] = {
    {0.5f, -0.5f},      {3.75f, 1e-30f},     {-1e10f, 3.0f},  {0x1p51f, 0.5f},    {0x1p52f, 1.0f},
    {-0x1p52f, -1.0f},  {0x1p53f, 1.0f},     {1e20f, -1e20f}, {-0.75f, 0.25f},    {345.9f, -0.1f},
    {256.0f, -1.4210856409267898e-14f},      {-7.5f, -2.25f}, {1e-40f, 2.0f},     {0x1.fffffep61f, 0},
    {0x1.fffffep30f, 0.5f}, {-0x1.fffffep30f, -0.75f}, {0x1p31f, 0},  {-0x1p31f, 0.25f}, {123.25f, -7.5f},
};

constexpr std::int32_t Bases[] = {255, 0, -1, -600, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()};

constexpr std::int32_t Iterations[] = {1, 2, 7, 500, 600};

// The colour value as the reference drawing forms it for an escaped point,
// or nothing where the point could not have escaped: its escape quantity
// overflows, and the drawing raises before any colour.
std::optional<std::int32_t> ReferenceColour(const Formula& formula, std::int32_t n, Point p, std::int32_t b)
{
    const auto re2 = static_cast<float>(static_cast<double>(p.re) * p.re);
    const auto im2 = static_cast<float>(static_cast<double>(p.im) * p.im);
    const double s = static_cast<double>(static_cast<Extended>(p.re) + p.im);
    std::optional<std::int32_t> v;
    try {
        v = ComputeFormula(formula, n, re2, im2, s, b).v;
    } catch (const FloatError&) {
    }
    fp::ArmInvalidTrap(); // as the drawings leave it for the next test
    return v;
}

} // namespace

TEST(QuickColours, SettledColoursAreTheReferenceFormulas)
{
    std::vector<std::int32_t> n;
    std::vector<float> re, im;
    for (const std::int32_t count : Iterations)
        for (const Point& p : Points) {
            n.push_back(count);
            re.push_back(p.re);
            im.push_back(p.im);
        }
    n.push_back(0); // not escaped: left alone
    re.push_back(1);
    im.push_back(1);
    const EscapedRow row{n.data(), re.data(), im.data(), static_cast<std::int32_t>(n.size())};
    std::int8_t indices[FormulaCount + 1];
    for (std::int8_t i = 0; i < FormulaCount; ++i)
        indices[i] = i;
    indices[FormulaCount] = -1; // the fallback row
    int compared = 0;
    for (const std::int8_t index : indices)
        for (const std::int32_t b : Bases) {
            const Formula& formula = FormulaFor(index);
            std::vector<std::int32_t> colours(n.size(), 12345);
            std::vector<std::uint8_t> unsettled(n.size(), 7);
            QuickColours(formula.Row, b, row, colours.data(), unsettled.data());
            for (std::size_t i = 0; i + 1 < n.size(); ++i) {
                ASSERT_LE(unsettled[i], 1);
                const std::optional<std::int32_t> reference = ReferenceColour(formula, n[i], {re[i], im[i]}, b);
                if (unsettled[i] == 0 && reference) {
                    ++compared;
                    EXPECT_EQ(colours[i], *reference) << "formula " << int{index} << ", B " << b << ", n " << n[i]
                                                      << ", re " << re[i] << ", im " << im[i];
                }
            }
            EXPECT_EQ(colours.back(), 12345);
            EXPECT_EQ(unsettled.back(), 7);
        }
    EXPECT_GT(compared, 1000); // not a vacuous comparison
}

// Points the quick form must leave to the reference: inexact or huge sums,
// and a zero divisor n + B.
TEST(QuickColours, LeavesToTheReferenceWhatItCannotProve)
{
    const std::int32_t n[] = {7, 7, 7, 1};
    const float re[] = {1e20f, 3.75f, 0x1p53f, 2.5f};
    const float im[] = {1.0f, 1e-30f, 1.0f, 0.0f};
    std::int32_t colours[4];
    std::uint8_t unsettled[4];
    QuickColours(FormulaRow::SecondRemainder, -1, {n, re, im, 4}, colours, unsettled);
    EXPECT_EQ(unsettled[0], 1); // 1e20 + 1 is not exact in double
    EXPECT_EQ(unsettled[1], 1); // nor is 3.75 + 1e-30
    EXPECT_EQ(unsettled[2], 1); // 2^53 + 1 passes 2^52
    EXPECT_EQ(unsettled[3], 1); // n + B = 0
    QuickColours(FormulaRow::Flat, 0, {n, re, im, 4}, colours, unsettled);
    EXPECT_EQ(unsettled[3], 1); // square roots always go to the reference
}
