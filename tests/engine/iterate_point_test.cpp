#include <gtest/gtest.h>

#include "engine/formulas.h"
#include "engine_fixture.h"

TEST(IteratePoint, EveryOtherIndexIsTheFallbackRow)
{
    for (int f = -128; f <= 127; ++f) {
        if (f >= 0 && f <= 8)
            continue;
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = static_cast<std::int8_t>(f);
        e.fractal.EscapeBound = 40000;
        e.fractal.CRe = 3;
        ASSERT_TRUE(e.fractal.IteratePoint());
        EXPECT_EQ(e.fractal.ZRe, 21612.0f) << f;
        EXPECT_EQ(e.Pen(), 255) << f;
    }
}

TEST(IteratePoint, ColourValuesAreNotClamped)
{
    // Row 6 at n = 500 gives 125,000,000 + B; a base near white plus a count
    // passes 0x00FFFFFF; 32-bit sums wrap.
    BoundEngine e(1, 1, 0x00FFFFFF);
    e.fractal.FormulaIndex = 4;
    e.fractal.EscapeBound = -1;
    e.fractal.IteratePoint();
    EXPECT_EQ(e.Pen(), 0x01000000);

    e.fractal.BaseColor = INT32_MAX;
    e.fractal.IteratePoint();
    EXPECT_EQ(e.Pen(), INT32_MIN);
}

TEST(IteratePoint, OverflowLeavesThePenAndRaises)
{
    // A start point beyond about 2^16 overflows re^4 + im^4 in iteration 1;
    // beyond about 1.8e19 the squares overflow in every row.
    for (std::int8_t formula : {std::int8_t{0}, std::int8_t{6}, std::int8_t{7}, std::int8_t{9}}) {
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = formula;
        e.fractal.EscapeBound = 40000;
        e.fractal.ZRe = 1e20f;
        e.bitmap->Canvas.Pen.Color = 777;
        EXPECT_THROW(e.fractal.IteratePoint(), FloatOverflowError) << int{formula};
        EXPECT_EQ(e.Pen(), 777);
    }
    BoundEngine e(1, 1);
    e.fractal.EscapeBound = 40000;
    e.fractal.ZRe = 70000;
    EXPECT_THROW(e.fractal.IteratePoint(), FloatOverflowError);
}

TEST(IteratePoint, RemainderByZeroIsInvalidOnlyWhileTheTrapIsArmed)
{
    // B = -1 makes the divisor B + n of row 1 zero in iteration 1.
    BoundEngine armed(1, 1, -1);
    armed.fractal.FormulaIndex = 1;
    armed.fractal.EscapeBound = -1;
    armed.fractal.CRe = 5;
    EXPECT_THROW(armed.fractal.IteratePoint(), FloatInvalidOperationError);

    BoundEngine disarmed(1, 1, -1);
    disarmed.fractal.FormulaIndex = 1;
    disarmed.fractal.EscapeBound = -1;
    disarmed.fractal.CRe = 5;
    fp::DisarmInvalidTrap();
    ASSERT_TRUE(disarmed.fractal.IteratePoint());
    EXPECT_EQ(disarmed.Pen(), -1); // trunc(NaN) = 0, plus B
}

TEST(IteratePoint, OnlyTruncatingFormulasDisarmTheTrap)
{
    const struct {
        std::int8_t formula;
        bool armedAfter;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true},
                 {5, true},  {6, true},  {7, false}, {8, false}, {9, false}};
    for (const auto& c : cases) {
        BoundEngine e(1, 1);
        e.fractal.FormulaIndex = c.formula;
        e.fractal.EscapeBound = 40000;
        e.fractal.IteratePoint(); // C = 0: 500 iterations, no escape
        EXPECT_EQ(fp::InvalidTrapArmed(), c.armedAfter) << int{c.formula};
    }
}

TEST(FormulaTable, ChoicesAreTheFormulasThenDefault)
{
    EXPECT_EQ(ChoiceCount, FormulaCount + 1);
    for (std::int32_t choice = 1; choice <= FormulaCount; ++choice) {
        EXPECT_EQ(FormulaIndexForChoice(choice), choice - 1);
        EXPECT_EQ(ChoiceCaption(choice), Formulas[static_cast<std::size_t>(choice - 1)].Caption);
    }
    EXPECT_EQ(ChoiceCaption(ChoiceCount), "Défault");
    EXPECT_EQ(FormulaFor(FormulaIndexForChoice(ChoiceCount)).Caption, "Racine carrée");
    for (const std::int32_t other : {0, -1, ChoiceCount + 1, 1000})
        EXPECT_EQ(FormulaIndexForChoice(other), FormulaIndexForChoice(ChoiceCount)) << other;
    for (const std::int8_t index : {std::int8_t{-1}, FormulaCount, std::int8_t{127}})
        EXPECT_EQ(FormulaFor(index).Row, FormulaRow::Fallback) << int{index};
}
