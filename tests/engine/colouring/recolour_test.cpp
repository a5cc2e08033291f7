// Recolouring whole pictures: every pixel as a straightforward reading of the
// colouring rules gives it, on one thread or several, from samples of every
// kind, odd ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/colouring/builtin_palettes.h"
#include "engine/colouring/recolour.h"

namespace {

// The rules of colouring.h and colour_mapping.h read literally, one pixel at
// a time: position in colours, then the step as the floor of 16 steps a
// colour, modulo the table.
TPixel ReferencePixel(const Colouring& c, const PaletteTable& table, double count)
{
    // The argument is narrowed to float before the logarithm, so std::log works in single
    // precision. The pixels are compared for equality, so this rounding matters. A count of 0
    // gives 0.
    const double s = c.Scale == ColourScale::Logarithmic ? 16.0 * std::log(static_cast<float>(1 + count)) : count;
    const double position = (c.Offset + c.Density * s) * 16;
    // The remainder of a negative number is negative and would index far outside the table, so the
    // position must not be below 0. The offsets, densities and counts used here keep it so. With
    // density 8 and offset 0, a linear count of 3 is 24 colours, or step 384 before the modulo.
    return table[static_cast<std::size_t>(static_cast<std::int64_t>(std::floor(position)) % PaletteSteps)];
}

TPixel ReferenceEscape(const Colouring& c, const PaletteTable& table, EscapeSample sample)
{
    // Decided before the fraction is looked at, so an odd fraction cannot affect an inside pixel.
    if (sample.Iteration <= 0)
        return c.Inside;
    double t = sample.Iteration;
    // NaN is replaced first because clamping would let it through. Iteration 5 with fraction 0.25
    // counts as 5.75, with NaN as 6, and with infinity as 5.
    if (c.Smooth)
        t += 1 - (std::isnan(sample.Fraction) ? 0.0 : std::clamp(double(sample.Fraction), 0.0, 1.0));
    return ReferencePixel(c, table, t);
}

TPixel ReferenceLyapunov(const Colouring& c, const PaletteTable& table, float lambda)
{
    // NaN fails both comparisons with 0, so without this test it would reach the integer
    // conversion of the weight.
    if (std::isnan(lambda))
        return c.Inside;
    // An exponent of -0.5 counts as 64. The cap of 2^31 keeps -1e30 and minus infinity within what
    // the 64-bit step can hold.
    if (lambda < 0)
        return ReferencePixel(c, table, std::min(-double(lambda) * 128, 2147483648.0));
    const TPixel edge = ReferencePixel(c, table, 0);
    // Zero, -0 and positive exponents fade from the colour of count 0 to the inside colour. An
    // exponent of 0.0625 gives weight 128, half of each; from 0.125 on the weight stays 256, all
    // inside.
    const auto weight = static_cast<std::uint32_t>(std::min(double(lambda) * 8 * 256, 256.0));
    TPixel out = 0;
    // The two weights add up to 256, so the shift by 8 divides by their sum. Channels of 200 and
    // 64 at weight 128 give 132.
    for (const int shift : {16, 8, 0})
        out |= ((((edge >> shift) & 0xFF) * (256 - weight) + ((c.Inside >> shift) & 0xFF) * weight) >> 8) << shift;
    return out;
}

// Samples of every sort a drawing may leave, and some it should not.
ColourSamples RandomSamples(SampleKind kind, std::int32_t width, std::int32_t height, std::uint32_t seed)
{
    std::mt19937 random(seed);
    // Starts below 1 so that some samples take the inside colour.
    std::uniform_int_distribution<std::int32_t> iteration(-3, 600);
    std::uniform_real_distribution<float> fraction(-0.25f, 1.25f), exponent(-2.0f, 0.5f);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 0.0f, -0.0f, 1.0f, 1e30f, -1e30f};
    ColourSamples samples(kind, width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        // A picture holds samples of one kind and its rows of the other kind are empty, so just
        // one of the two inner loops does anything.
        for (EscapeSample& s : samples.EscapeRow(y)) {
            s = {iteration(random), fraction(random)};
            if (random() % 16 == 0)
                s.Fraction = odd[random() % std::size(odd)];
            if (random() % 64 == 0)
                s.Iteration = 2147483647;
        }
        for (float& e : samples.ExponentRow(y))
            e = random() % 16 == 0 ? odd[random() % std::size(odd)] : exponent(random);
    }
    return samples;
}

TEST(Recolour, EveryPixelIsTheReferenceColour)
{
    const std::int32_t width = 37, height = 23;
    for (const SampleKind kind : {SampleKind::EscapeTime, SampleKind::Lyapunov}) {
        const ColourSamples samples = RandomSamples(kind, width, height, 7 + static_cast<std::uint32_t>(kind));
        for (const BuiltInPalette& row : BuiltInPalettes()) {
            for (const ColourScale scale : {ColourScale::Linear, ColourScale::Logarithmic}) {
                for (const bool smooth : {false, true}) {
                    Colouring c;
                    c.Source = ColourSource::Palette;
                    c.Colours = row.Colours;
                    c.Scale = scale;
                    c.Smooth = smooth;
                    c.Density = smooth ? 3.7 : 8;
                    c.Offset = scale == ColourScale::Linear ? 0 : 200.25;
                    c.Inside = 0x405060;
                    SCOPED_TRACE(ColouringText(c));
                    const PaletteTable table = SamplePalette(c.Colours);
                    for (const int threads : {1, 3}) {
                        // Starts at another size than the samples, so the size checks below show
                        // that Recolour resizes its target.
                        TBitmap bitmap(5, 5);
                        Recolour(samples, c, bitmap, threads);
                        ASSERT_EQ(bitmap.Width(), width);
                        ASSERT_EQ(bitmap.Height(), height);
                        for (std::int32_t y = 0; y < height; ++y)
                            for (std::int32_t x = 0; x < width; ++x) {
                                const auto i = static_cast<std::size_t>(x);
                                const TPixel expected =
                                    kind == SampleKind::EscapeTime
                                        ? ReferenceEscape(c, table, samples.EscapeRow(y)[i])
                                        : ReferenceLyapunov(c, table, samples.ExponentRow(y)[i]);
                                ASSERT_EQ(bitmap.ScanLine(y)[x], expected) << x << ", " << y;
                            }
                    }
                    // One row alone, as the window colours a row that arrives.
                    std::vector<TPixel> row(static_cast<std::size_t>(width));
                    RecolourRow(samples, ColourMapping(c, table), height / 2, row.data());
                    TBitmap whole;
                    Recolour(samples, c, whole);
                    EXPECT_TRUE(std::equal(row.begin(), row.end(), whole.ScanLine(height / 2)));
                }
            }
        }
    }
}

TEST(Recolour, SamplesHoldEachKindAlone)
{
    ColourSamples escape(SampleKind::EscapeTime, 3, 2);
    EXPECT_EQ(escape.EscapeRow(1).size(), 3u);
    EXPECT_TRUE(escape.ExponentRow(1).empty());
    EXPECT_EQ(escape.EscapeRow(1)[2], (EscapeSample{0, 0}));
    // Writing to row 1 and then reading row 0 shows that the rows do not share storage.
    escape.EscapeRow(1)[2] = {5, 0.5f};
    EXPECT_EQ(escape.EscapeRow(0)[2], (EscapeSample{0, 0}));
    const ColourSamples lyapunov(SampleKind::Lyapunov, 3, 2);
    EXPECT_TRUE(lyapunov.EscapeRow(0).empty());
    EXPECT_EQ(lyapunov.ExponentRow(0).size(), 3u);
    // The product is 536,903,680, one row more than 2^29 samples.
    EXPECT_THROW(ColourSamples(SampleKind::EscapeTime, 32768, 16385), std::length_error);

    // An empty picture empties the bitmap.
    TBitmap bitmap(4, 4);
    Recolour(ColourSamples(SampleKind::EscapeTime, 0, 7), Colouring{}, bitmap, 2);
    EXPECT_EQ(bitmap.Width(), 0);
}

} // namespace
