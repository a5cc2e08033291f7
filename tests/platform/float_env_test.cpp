/*
 * Checks the floating-point helpers: narrowing, truncation, division, remainder, logarithm and
 * comparisons, and the errors they raise. Their results depend on a trap state held by each
 * thread. While it is armed, an invalid operation throws; while it is disarmed, the operation
 * gives NaN, or false for a comparison. Trunc and Trunc32 leave it disarmed, so the FloatEnv
 * fixture arms it around each test, and loops that depend on it set it again for each case.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>

#include "platform/errors.h"
#include "platform/float_env.h"

namespace {

// Full texts of the errors, shared by the tests that provoke them through fp and the one that
// throws them directly.
constexpr std::string_view OverflowMessage = "Débordement en virgule flottante";
constexpr std::string_view ZeroDivideMessage = "Division par zéro en virgule flottante";
constexpr std::string_view InvalidMessage = "Opération en virgule flottante incorrecte";

constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

// Passes when `action` throws exactly an `Error` carrying `message`.
template <typename Error, typename Action>
testing::AssertionResult Raises(Action action, std::string_view message)
{
    // The first handler also takes classes derived from Error, which lets Raises<AppError> serve
    // for the whole table of the last test. The second turns any other standard exception into a
    // failure that shows its message.
    try {
        action();
    } catch (const Error& e) {
        if (e.what() == message)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "message \"" << e.what() << "\"";
    } catch (const std::exception& e) {
        return testing::AssertionFailure() << "another error: \"" << e.what() << "\"";
    }
    return testing::AssertionFailure() << "nothing raised";
}

// The program starts with the invalid-operation trap armed; every test starts
// and ends that way.
class FloatEnv : public testing::Test {
protected:
    // Armed before each test, since a test may leave the trap disarmed and the next one runs in
    // the same thread.
    void SetUp() override { fp::ArmInvalidTrap(); }
    void TearDown() override { fp::ArmInvalidTrap(); }
};

template <typename T>
struct NarrowCase {
    const char* name;
    Extended value;
    T expected;
    // When true, a FloatOverflowError is required and expected is not read.
    bool overflows;
};

template <typename T, std::size_t N>
void CheckNarrowing(const NarrowCase<T> (&cases)[N], T (*narrow)(Extended))
{
    for (const NarrowCase<T>& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.overflows) {
            EXPECT_TRUE(Raises<FloatOverflowError>([&] { narrow(c.value); }, OverflowMessage));
            continue;
        }
        T got{};
        ASSERT_NO_THROW(got = narrow(c.value));
        // NaN differs from itself, so EXPECT_EQ could not accept it.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            EXPECT_EQ(got, c.expected);
            // Tells -0 from 0, which the comparison above takes as equal.
            EXPECT_EQ(std::signbit(got), std::signbit(c.expected));
        }
    }
}

TEST_F(FloatEnv, ToSingleRoundsToNearestAndOverflowsOnlyToInfinity)
{
    // Halfway between FLT_MAX and 2^128: FLT_MAX has an odd significand, so the
    // tie goes to 2^128, which is infinite.
    constexpr Extended tie = Extended{FLT_MAX} + 0x1p103L;
    // The next extended value toward zero, 2^64 below the tie; it is nearer to FLT_MAX and must
    // not overflow.
    const Extended belowTie = std::nextafter(tie, Extended{0});
    // The 2^-63 rows catch a value rounded twice. 1 + 2^-24 + 2^-63 does not fit a double: stored
    // as one, it would become the tie 1 + 2^-24 and then go to 1, whereas a single rounding gives
    // 1 + 2^-23.
    const NarrowCase<float> cases[] = {
        {"FLT_MAX", FLT_MAX, FLT_MAX, false},
        {"-FLT_MAX", -Extended{FLT_MAX}, -FLT_MAX, false},
        {"just below the tie above FLT_MAX", belowTie, FLT_MAX, false},
        {"just above -FLT_MAX's tie", -belowTie, -FLT_MAX, false},
        {"tie above FLT_MAX", tie, 0, true},
        {"tie below -FLT_MAX", -tie, 0, true},
        {"2^128", 0x1p128L, 0, true},
        {"-2^128", -0x1p128L, 0, true},
        {"largest extended", LDBL_MAX, 0, true},
        {"1 + 2^-24 ties to even 1", 1 + 0x1p-24L, 1.0f, false},
        {"1 + 3 * 2^-24 ties to even 1 + 2^-22", 1 + 0x3p-24L, 1 + 0x1p-22f, false},
        {"just above a tie rounds up", 1 + 0x1p-24L + 0x1p-63L, 1 + 0x1p-23f, false},
        {"just below a tie rounds down", 1 + 0x3p-24L - 0x1p-63L, 1 + 0x1p-23f, false},
        {"negative tie", -(1 + 0x1p-24L), -1.0f, false},
        {"underflow is no error", 1e-60L, 0.0f, false},
        {"negative underflow keeps the sign", -1e-60L, -0.0f, false},
        {"NaN is stored", NaN, NaN, false},
    };
    CheckNarrowing(cases, fp::ToSingle);
}

TEST_F(FloatEnv, ToDoubleRoundsToNearestAndOverflowsOnlyToInfinity)
{
    // DBL_MAX is 2^1024 - 2^971, so adding 2^970 gives the midpoint between it and 2^1024. As for
    // float, that tie goes up and overflows.
    constexpr Extended tie = Extended{DBL_MAX} + 0x1p970L;
    const Extended belowTie = std::nextafter(tie, Extended{0});
    // The 2^128 row would overflow if the value passed through a float on its way. 1e-400 is below
    // the smallest double above zero and becomes 0 without an error.
    const NarrowCase<double> cases[] = {
        {"DBL_MAX", DBL_MAX, DBL_MAX, false},
        {"-DBL_MAX", -Extended{DBL_MAX}, -DBL_MAX, false},
        {"just below the tie above DBL_MAX", belowTie, DBL_MAX, false},
        {"just above -DBL_MAX's tie", -belowTie, -DBL_MAX, false},
        {"tie above DBL_MAX", tie, 0, true},
        {"tie below -DBL_MAX", -tie, 0, true},
        {"2^1024", 0x1p1024L, 0, true},
        {"largest extended", LDBL_MAX, 0, true},
        {"beyond the float range", 0x1p128L, 0x1p128, false},
        {"1 + 2^-53 ties to even 1", 1 + 0x1p-53L, 1.0, false},
        {"1 + 3 * 2^-53 ties to even 1 + 2^-51", 1 + 0x3p-53L, 1 + 0x1p-51, false},
        {"just above a tie rounds up", 1 + 0x1p-53L + 0x1p-63L, 1 + 0x1p-52, false},
        {"negative tie", -(1 + 0x1p-53L), -1.0, false},
        {"underflow is no error", 1e-400L, 0.0, false},
        {"negative underflow keeps the sign", -1e-400L, -0.0, false},
        {"NaN is stored", NaN, NaN, false},
    };
    CheckNarrowing(cases, fp::ToDouble);
}

TEST_F(FloatEnv, TruncGoesTowardZeroAndGivesZeroOutsideTheRange)
{
    struct Case {
        Extended value;
        std::int64_t expected;
    };
    // An extended value has 64 significant bits, so 2^63 - 1 and -2^63 - 1 are both exact. The
    // range can thus be tested one unit inside its upper end and one unit beyond its lower end.
    const Case cases[] = {
        {2.9L, 2},
        {-2.9L, -2},
        {0.5L, 0},
        {-0.5L, 0},
        {-0.0L, 0},
        {1e18L, 1000000000000000000},
        {0x1p63L - 1, INT64_MAX},
        {-0x1p63L, INT64_MIN},
        {0x1p63L, 0},
        {-0x1p63L - 1, 0},
        {1e30L, 0},
        {-1e30L, 0},
        {Inf, 0},
        {-Inf, 0},
        {NaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fp::Trunc(c.value), c.expected);
    }
}

TEST_F(FloatEnv, Trunc32KeepsTheLow32Bits)
{
    struct Case {
        Extended value;
        std::int32_t expected;
    };
    // The value is truncated as a 64-bit integer and its low 32 bits are then read as signed: 2^32
    // + 5 gives 5, 2^31 gives INT32_MIN and 4294967295 gives -1. The low half of -2^63 is 0.
    const Case cases[] = {
        {-1.5L, -1}, {0x1p32L + 5, 5}, {0x1p31L, INT32_MIN}, {4294967295.0L, -1}, {-0x1p63L, 0}, {NaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fp::Trunc32(c.value), c.expected);
    }
}

TEST_F(FloatEnv, AFreshThreadStartsArmed)
{
    // Disarmed here first, so a thread that took over its creator's state would be found disarmed.
    fp::DisarmInvalidTrap();
    bool armed = false;
    bool raised = false;
    // The results are carried out in local variables and read after join, when the thread has
    // finished writing them.
    std::thread([&] {
        armed = fp::InvalidTrapArmed();
        raised = Raises<FloatInvalidOperationError>([] { fp::Divide(0, 0); }, InvalidMessage);
    }).join();
    EXPECT_TRUE(armed);
    EXPECT_TRUE(raised);
    EXPECT_FALSE(fp::InvalidTrapArmed()) << "the trap state belongs to each thread";
}

TEST_F(FloatEnv, EveryTruncationDisarmsTheTrap)
{
    // Ordinary values are included, because a truncation that succeeds must disarm the trap as
    // well.
    const Extended values[] = {2.5L, -1, 0, NaN, Inf, 1e30L};
    for (const Extended value : values) {
        SCOPED_TRACE(value);
        // Armed again before each call; otherwise the check could pass on what the previous call
        // left behind.
        fp::ArmInvalidTrap();
        fp::Trunc(value);
        EXPECT_FALSE(fp::InvalidTrapArmed());
        fp::ArmInvalidTrap();
        fp::Trunc32(value);
        EXPECT_FALSE(fp::InvalidTrapArmed());
    }
    // Disarming is not final: arming again brings back the exception.
    fp::ArmInvalidTrap();
    EXPECT_TRUE(fp::InvalidTrapArmed());
    EXPECT_TRUE(Raises<FloatInvalidOperationError>([] { fp::Divide(0, 0); }, InvalidMessage));
}

struct InvalidCase {
    const char* name;
    std::function<Extended()> operation;
};

// Used twice: each operation must throw while armed and give NaN while disarmed. Division is
// invalid only for a zero dividend; a nonzero one belongs to the zero-division test. A logarithm
// is invalid just below zero, not at zero.
const InvalidCase InvalidOperations[] = {
    {"0 / 0", [] { return fp::Divide(0, 0); }},
    {"-0 / 0", [] { return fp::Divide(-0.0L, 0); }},
    {"5 mod 0", [] { return fp::Mod(5, 0); }},
    {"0 mod -0", [] { return fp::Mod(0, -0.0L); }},
    {"infinity mod 3", [] { return fp::Mod(Inf, 3); }},
    {"ln(-1)", [] { return fp::Ln(-1); }},
    {"ln of the smallest negative", [] { return fp::Ln(-std::numeric_limits<Extended>::denorm_min()); }},
    {"ln(-infinity)", [] { return fp::Ln(-Inf); }},
};

struct ComparisonCase {
    const char* name;
    std::function<bool()> comparison;
};

// NaN is tried on either side and on both. Even Equal counts as invalid here, unlike the plain ==
// of IEEE arithmetic, which is quiet for a quiet NaN.
const ComparisonCase NaNComparisons[] = {
    {"NaN > 1", [] { return fp::Greater(NaN, 1); }},
    {"1 > NaN", [] { return fp::Greater(1, NaN); }},
    {"NaN > NaN", [] { return fp::Greater(NaN, NaN); }},
    {"NaN >= 1", [] { return fp::GreaterEqual(NaN, 1); }},
    {"1 >= NaN", [] { return fp::GreaterEqual(1, NaN); }},
    {"NaN >= NaN", [] { return fp::GreaterEqual(NaN, NaN); }},
    {"NaN < 1", [] { return fp::Less(NaN, 1); }},
    {"1 <= NaN", [] { return fp::LessEqual(1, NaN); }},
    {"NaN == NaN", [] { return fp::Equal(NaN, NaN); }},
};

TEST_F(FloatEnv, InvalidOperationsRaiseWhileArmed)
{
    for (const InvalidCase& c : InvalidOperations) {
        SCOPED_TRACE(c.name);
        // Set for each case, so that none depends on how the one before left the trap.
        fp::ArmInvalidTrap();
        EXPECT_TRUE(Raises<FloatInvalidOperationError>(c.operation, InvalidMessage));
    }
    for (const ComparisonCase& c : NaNComparisons) {
        SCOPED_TRACE(c.name);
        fp::ArmInvalidTrap();
        EXPECT_TRUE(Raises<FloatInvalidOperationError>(c.comparison, InvalidMessage));
    }
}

TEST_F(FloatEnv, InvalidOperationsGiveNaNOrFalseWhileDisarmed)
{
    for (const InvalidCase& c : InvalidOperations) {
        SCOPED_TRACE(c.name);
        fp::DisarmInvalidTrap();
        // Starts as a number, so the NaN found below must come from the operation.
        Extended result = 0;
        ASSERT_NO_THROW(result = c.operation());
        EXPECT_TRUE(std::isnan(result)) << result;
        // An invalid operation must not arm the trap by itself.
        EXPECT_FALSE(fp::InvalidTrapArmed());
    }
    for (const ComparisonCase& c : NaNComparisons) {
        SCOPED_TRACE(c.name);
        fp::DisarmInvalidTrap();
        // Starts as the opposite of the expected answer.
        bool result = true;
        ASSERT_NO_THROW(result = c.comparison());
        EXPECT_FALSE(result);
    }
}

TEST_F(FloatEnv, ZeroDivisionRaisesWhateverTheTrap)
{
    const InvalidCase divisions[] = {
        {"1 / 0", [] { return fp::Divide(1, 0); }},
        {"-3 / 0", [] { return fp::Divide(-3, 0); }},
        {"1 / -0", [] { return fp::Divide(1, -0.0L); }},
        {"tiny / 0", [] { return fp::Divide(std::numeric_limits<Extended>::denorm_min(), 0); }},
        {"ln(0)", [] { return fp::Ln(0); }},
        {"ln(-0)", [] { return fp::Ln(-0.0L); }},
    };
    // Unlike an invalid operation, a nonzero value divided by zero throws in both states, and so
    // does the logarithm of either zero.
    for (const bool armed : {true, false}) {
        for (const InvalidCase& c : divisions) {
            SCOPED_TRACE(testing::Message() << c.name << (armed ? ", armed" : ", disarmed"));
            armed ? fp::ArmInvalidTrap() : fp::DisarmInvalidTrap();
            EXPECT_TRUE(Raises<FloatZeroDivideError>(c.operation, ZeroDivideMessage));
        }
    }
}

TEST_F(FloatEnv, ArithmeticOnOrdinaryValues)
{
    // Compared with a quotient in extended precision, so a result rounded to double on the way
    // would fail.
    EXPECT_EQ(fp::Divide(1, 3), 1.0L / 3);
    EXPECT_EQ(fp::Divide(-7, 2), -3.5L);
    EXPECT_EQ(fp::Ln(2), logl(2));
    EXPECT_EQ(fp::Ln(1), 0);
    EXPECT_TRUE(std::isnan(fp::Ln(NaN))) << "NaN is no invalid operation for the logarithm";

    struct Comparison {
        Extended a, b;
        bool greater, greaterEqual, less, lessEqual, equal;
    };
    // The trap is armed from SetUp, so these rows also show that infinities and signed zeros
    // compare without raising. -0 and 0 count as equal, and infinity is greater than the largest
    // finite value.
    const Comparison comparisons[] = {
        {2, 1, true, true, false, false, false},
        {1, 2, false, false, true, true, false},
        {1, 1, false, true, false, true, true},
        {-0.0L, 0, false, true, false, true, true},
        {Inf, LDBL_MAX, true, true, false, false, false},
        {-Inf, -Inf, false, true, false, true, true},
    };
    for (const Comparison& c : comparisons) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(fp::Greater(c.a, c.b), c.greater);
        EXPECT_EQ(fp::GreaterEqual(c.a, c.b), c.greaterEqual);
        EXPECT_EQ(fp::Less(c.a, c.b), c.less);
        EXPECT_EQ(fp::LessEqual(c.a, c.b), c.lessEqual);
        EXPECT_EQ(fp::Equal(c.a, c.b), c.equal);
    }
}

TEST_F(FloatEnv, ModIsExactWithTheSignOfTheDividend)
{
    struct Case {
        Extended a, d, expected;
    };
    // The remainder takes the sign of the dividend and ignores that of the divisor: -300 mod 256
    // is -44, not 212, and 7.5 mod -2 is 1.5. In the last row the quotient is far beyond the
    // extended range, yet the remainder is exactly 0, so it cannot be computed by dividing first.
    const Case cases[] = {
        {-20, 256, -20},
        {20, 256, 20},
        {300, 256, 44},
        {-300, 256, -44},
        {7.5L, 2, 1.5L},
        {-7.5L, 2, -1.5L},
        {7.5L, -2, 1.5L},
        {-7.5L, -2, -1.5L},
        {512, 256, 0},
        {0x1p100L, 3, 1},   // 2^100 = 4^50, and 4 leaves 1 modulo 3
        {1e20L, 3, 1},      // digit sum 1
        {5, Inf, 5},
        {LDBL_MAX, 0x1p-16000L, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " mod " << c.d);
        EXPECT_EQ(fp::Mod(c.a, c.d), c.expected);
    }
    // The table cannot see the sign of a zero, so it is checked here: -512 is a multiple of 256,
    // and its remainder must be -0.
    EXPECT_TRUE(std::signbit(fp::Mod(-512, 256)));
    EXPECT_TRUE(std::signbit(fp::Mod(-0.0L, 5)));
}

TEST(Errors, EachIsAnAppErrorWhoseWhatIsItsMessage)
{
    // Code that catches AppError, or FloatError for the arithmetic ones, relies on these bases;
    // losing one stops the build.
    static_assert(std::is_base_of_v<AppError, ConvertError>);
    static_assert(std::is_base_of_v<AppError, RangeError>);
    static_assert(std::is_base_of_v<FloatError, FloatOverflowError>);
    static_assert(std::is_base_of_v<FloatError, FloatZeroDivideError>);
    static_assert(std::is_base_of_v<FloatError, FloatInvalidOperationError>);
    static_assert(std::is_base_of_v<AppError, FloatError>);

    struct Case {
        std::function<void()> raise;
        std::string_view message;
    };
    const Case cases[] = {
        {[] { throw AppError("une erreur"); }, "une erreur"},
        {[] { throw ConvertError("'x' n'est pas une valeur entière correcte"); }, "'x' n'est pas une valeur entière correcte"},
        {[] { throw RangeError("hors limites"); }, "hors limites"},
        {[] { throw FloatError("virgule"); }, "virgule"},
        {[] { throw FloatOverflowError(); }, OverflowMessage},
        {[] { throw FloatZeroDivideError(); }, ZeroDivideMessage},
        {[] { throw FloatInvalidOperationError(); }, InvalidMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message));
        // Caught as AppError, so this also shows that what() gives the full message through the
        // base class.
        EXPECT_TRUE(Raises<AppError>(c.raise, c.message));
    }
}

} // namespace
