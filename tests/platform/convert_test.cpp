/*
 * Checks conversions between text and numbers in both directions. Fixed tables of texts and exact
 * values feed CheckIntegers, CheckFloats and CheckTexts, which the tests run under the "C" locale
 * and again under a comma locale where one is installed. Number-to-text results are also judged by
 * reading them back through StrToFloat and a narrowing to float or double, then comparing bits.
 * LC_NUMERIC belongs to the whole process, so NumericLocale sets it for one scope and restores it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/convert.h"

namespace {

// The text is quoted as it was passed in, so " 12abc " must keep both its outer spaces in the
// message.
std::string IntegerMessage(const std::string& text) { return "'" + text + "' n'est pas une valeur entière correcte"; }

std::string FloatMessage(const std::string& text)
{
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

struct IntCase {
    std::string text;
    std::int32_t value;
};

// Outer spaces, a single sign and leading zeros are accepted, and zeros in front do not count
// toward overflow. Both ends of the 32-bit range are still valid.
const std::vector<IntCase> GoodIntegers = {
    {"0", 0},
    {"42", 42},
    {"-42", -42},
    {"+7", 7},
    {"-0", 0},
    {"007", 7},
    {"  12  ", 12},
    {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN},
    {"00000000000000000000000042", 42},
};

// The range is passed by one at each end, with 2147483648 and -2147483649. 4294967296 is 2^32,
// whose low 32 bits are 0, so a conversion that wrapped would return 0 instead of refusing.
const std::vector<std::string> BadIntegers = {
    "", " ", "abc", "1.5", "1,5", "2147483648", "-2147483649", "4294967296", "99999999999999999999",
    "0x10", "$10", "1e3", "--1", "+-1", "+", "-", "1 2", "12abc", " 12abc ", "- 1",
    "\u0661\u0662", // Arabic-Indic digits
};

struct FloatCase {
    std::string text;
    Extended value;
};

// 1 + 2^-64, exactly halfway between 1 and the next extended value 1 + 2^-63.
const std::string Tie = "0000000000000000000542101086242752217003726400434970855712890625";

// Expected values are exact constants (hexadecimal, or decimal literals that
// the compiler rounds correctly), never the library under test.
const std::vector<FloatCase> GoodFloats = {
    {"0,5", 0.5L},
    {"0.5", 0.5L},
    {"-0,002", -0.002L},
    {"200", 200},
    {"1e3", 1000},
    {"1E-3", 0.001L},
    {"1,5e+2", 150},
    {"2,5E2", 250},
    {".5", 0.5L},
    {",5", 0.5L},
    {"5.", 5},
    {"5,", 5},
    {"+2,25", 2.25L},
    {"  3,54 ", 3.54L},
    {"0,1", 0.1L},
    {"-0", -0.0L},
    {"-0,0e7", -0.0L},
    {"1e-5000", 0},
    {"1e-99999999999999999999", 0},
    {"1,189731495357231765053e4932", LDBL_MAX}, // rounds down to the largest
    {"-1,189731495357231765053e4932", -LDBL_MAX},
    {"1e-4940", 1e-4940L},                       // subnormal
    {"3,14159265358979323846264338327950288419716939937510582097494459",
     3.14159265358979323846264338327950288419716939937510582097494459L},
    {"1," + Tie, 1},                             // tie to even
    {"1." + Tie + "0000000000000000000000000000001", 1 + 0x1p-63L},
    {"1,0000000000000000001626303258728256651011179201304912567138671875", 1 + 0x1p-62L}, // 1 + 3 * 2^-64, tie to even
    {"1" + std::string(300, '0'), 1e300L},
    {"0," + std::string(299, '0') + "1", 1e-300L},
    {std::string(1000, '0') + "12,5" + std::string(1000, '0'), 12.5L},
};

// Too large a value is refused, while too small a one becomes 0: "1e5000" is here and "1e-5000" is
// in GoodFloats. Comma and point both serve as separator, but a number may hold just one of them,
// and none in its exponent.
const std::vector<std::string> BadFloats = {
    "", " ", "abc", "inf", "-inf", "nan", "NAN", "infinity", "0x1p3", "0x10", "1e", "1e+", "1e-", "e5",
    ".", ",", "-,", "+.e1", "1,5.3", "1,,5", "1..5", "1.,5", "1 5", "1e5000", "-1e5000", "1e99999999999999999999",
    "1,189731495357231765054e4932", // just beyond the halfway point above the largest
    "+", "-", "--1", "+-1", "1e3.5", "1e3,5", "1,5e2,5", "5%", "\u0661\u0662",
};

// Succeeds when the conversion throws a ConvertError with exactly this message. An exception of
// another type is not caught here and passes on to the caller.
template <typename Convert>
testing::AssertionResult Refuses(Convert convert, const std::string& text, const std::string& message)
{
    try {
        convert(text);
    } catch (const ConvertError& e) {
        if (e.what() == message)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "message \"" << e.what() << "\"";
    }
    return testing::AssertionFailure() << "accepted";
}

void CheckIntegers()
{
    for (const IntCase& c : GoodIntegers) {
        SCOPED_TRACE("'" + c.text + "'");
        std::int32_t value = -1;
        // A failed ASSERT returns from this helper alone; the test that called it goes on after
        // the call.
        ASSERT_NO_THROW(value = StrToInt(c.text));
        EXPECT_EQ(value, c.value);
    }
    for (const std::string& text : BadIntegers) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_TRUE(Refuses(StrToInt, text, IntegerMessage(text)));
    }
}

void CheckFloats()
{
    for (const FloatCase& c : GoodFloats) {
        // The longest text has 2004 characters, so the trace is cut to the first 80.
        SCOPED_TRACE("'" + c.text.substr(0, 80) + "'");
        // NAN equals nothing, so the comparison below cannot pass on the starting value.
        Extended value = NAN;
        ASSERT_NO_THROW(value = StrToFloat(c.text));
        EXPECT_EQ(value, c.value);
        // -0 and 0 compare equal, so the sign needs its own check: "-0,0e7" must give a negative
        // zero.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    }
    for (const std::string& text : BadFloats) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_TRUE(Refuses(StrToFloat, text, FloatMessage(text)));
    }
}

// The texts that read back to a value: written as the dialog's defaults are,
// and read back through StrToFloat and the narrowing the dialog applies.
const struct {
    float value;
    // Written with a comma, and with no plus sign in the exponent. 1e-5 is spelled out as 0,00001,
    // while 1.5e-7 takes an exponent.
    const char* text;
} FloatTexts[] = {
    {0.5f, "0,5"},
    {-0.002f, "-0,002"},
    {200, "200"},
    {0, "0"},
    {-0.0f, "-0"},
    {0.31f, "0,31"},
    {1e6f, "1000000"},
    {1e-5f, "0,00001"},
    {1.5e-7f, "1,5e-7"},
    {-1.5e-7f, "-1,5e-7"},
    {1e15f, "1e15"},
    {16777216, "16777216"},
    {1.00000012f, "1,0000001"},                 // 1 + 2^-23
    {std::numeric_limits<float>::max(), "3,4028235e38"},
    {-std::numeric_limits<float>::max(), "-3,4028235e38"},
    {std::numeric_limits<float>::min(), "1,1754944e-38"},
    {std::numeric_limits<float>::denorm_min(), "1e-45"},
    {0x1p-120f, "7,523164e-37"},                // a power of two: the interval below is half as wide
    {-0x1.fffffep-6f, "-0,031249998"},          // 9 digits
};

// A double can need 17 significant digits, as the last three rows do. 3,54 is enough for its row
// because no other double is nearer to that decimal.
const struct {
    double value;
    const char* text;
} DoubleTexts[] = {
    {3.54, "3,54"},
    {1.02, "1,02"},
    {0.1, "0,1"},
    {1.2, "1,2"},
    {std::nextafter(1.0, 2.0), "1,0000000000000002"},
    {std::numeric_limits<double>::max(), "1,7976931348623157e308"},
    {std::numeric_limits<double>::denorm_min(), "5e-324"},
    {0x1p-1000, "9,332636185032189e-302"},
    // The shortest decimal, rounded straight to a double, gives the value,
    // but read into extended precision first it lands on the midpoint between
    // two doubles and then rounds to the other one: a longer text is needed.
    {-0x1.138f1b363c8f1p-999, "-2,0091343579887102e-301"}, // not "-2,00913435798871e-301"
    {0x1.c0e4e96d2098dp+972, "6,9993836932494796e292"},    // not "6,99938369324948e292"
    {-0x1.fdc4959ada261p-51, "-8,8430635694198655e-16"},   // not "-8,843063569419865e-16"
};

template <class T>
bool ReadsBackExactly(const std::string& text, T value)
{
    // The text is rounded to Extended here and once more by the narrowing below, so the result can
    // differ from a text parsed straight to T.
    const Extended read = StrToFloat(text);
    // Bits are compared because == would take -0 for 0.
    if constexpr (sizeof(T) == sizeof(float))
        return std::bit_cast<std::uint32_t>(fp::ToSingle(read)) == std::bit_cast<std::uint32_t>(value);
    else
        return std::bit_cast<std::uint64_t>(fp::ToDouble(read)) == std::bit_cast<std::uint64_t>(value);
}

// Counts from the first nonzero digit to the last one, leaving out the exponent: "0,00001" and
// "1000000" both give 1, and "1,0000001" gives 8.
std::size_t SignificantDigits(const std::string& text)
{
    std::string digits;
    for (char c : text.substr(0, text.find_first_of("eE")))
        if (c >= '0' && c <= '9')
            digits += c;
    // For a zero both searches find nothing, and last - first + 1 would then be 1; the test on
    // first makes it 0.
    const auto first = digits.find_first_not_of('0');
    const auto last = digits.find_last_not_of('0');
    return first == std::string::npos ? 0 : last - first + 1;
}

void CheckTexts()
{
    for (const auto& c : FloatTexts) {
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
        EXPECT_TRUE(ReadsBackExactly(c.text, c.value)) << c.text;
    }
    for (const auto& c : DoubleTexts) {
        EXPECT_EQ(DoubleToStr(c.value), c.text) << c.value;
        EXPECT_TRUE(ReadsBackExactly(c.text, c.value)) << c.text;
    }
}

// Random values of every magnitude: the text reads back exactly, a float's
// fits the dialog's 15 characters, and no text is longer than the shortest
// one of the standard library whenever that one reads back the dialog's way.
template <class T, class Bits>
void CheckRandomTexts(std::size_t count)
{
    // The seed is fixed, so a failure comes back with the same values on the next run.
    std::mt19937_64 random(20260501);
    for (std::size_t i = 0; i < count; ++i) {
        // Random bits, unlike evenly spread numbers, reach large and tiny exponents alike. For a
        // float the cast keeps the low 32 bits.
        const T value = std::bit_cast<T>(static_cast<Bits>(random()));
        // Infinities and NaN have no text; TextsReadBackExactly checks that they throw.
        if (!std::isfinite(value))
            continue;
        // Both arms are compiled for either T, hence the casts; the arm that runs leaves the value
        // unchanged.
        const std::string text = sizeof(T) == 4 ? FloatToStr(static_cast<float>(value)) : DoubleToStr(static_cast<double>(value));
        ASSERT_TRUE(ReadsBackExactly(text, value)) << text;
        if (sizeof(T) == 4) {
            ASSERT_LE(text.size(), 15u) << text;
        }
        // to_chars writes no terminating null, so one is stored where it stopped. The shortest
        // text of a double has at most 24 characters, which leaves room for it.
        char shortest[64];
        *std::to_chars(shortest, shortest + sizeof shortest, value).ptr = '\0';
        if (ReadsBackExactly(shortest, value)) {
            // Digits are compared and not lengths, because to_chars writes exponents differently,
            // such as e+15 for e15.
            ASSERT_LE(SignificantDigits(text), SignificantDigits(shortest)) << text << " " << shortest;
        }
    }
}

// Sets LC_NUMERIC for the life of the object and then puts the previous one back.
class NumericLocale {
public:
    // For a name the system does not know, setlocale returns null and leaves the locale as it is.
    explicit NumericLocale(const char* name)
        : previous_(std::setlocale(LC_NUMERIC, nullptr)), active_(std::setlocale(LC_NUMERIC, name) != nullptr)
    {
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    // A copy would put the locale back a second time, perhaps in the middle of another object's
    // life.
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    bool Active() const { return active_; }

private:
    // A copy of the name, since a later setlocale call may overwrite the string it returned. It
    // must stay declared before active_: members are initialized in that order, and the old name
    // has to be read before the new one is set.
    std::string previous_;
    bool active_;
};

TEST(Convert, StrToIntInTheCLocale)
{
    const NumericLocale locale("C");
    ASSERT_TRUE(locale.Active());
    CheckIntegers();
}

TEST(Convert, StrToFloatInTheCLocale)
{
    const NumericLocale locale("C");
    ASSERT_TRUE(locale.Active());
    CheckFloats();
}

TEST(Convert, TextsReadBackExactly)
{
    const NumericLocale locale("C");
    ASSERT_TRUE(locale.Active());
    CheckTexts();
    CheckRandomTexts<float, std::uint32_t>(20000);
    CheckRandomTexts<double, std::uint64_t>(20000);
    EXPECT_THROW(FloatToStr(std::numeric_limits<float>::infinity()), ConvertError);
    EXPECT_THROW(DoubleToStr(std::numeric_limits<double>::quiet_NaN()), ConvertError);
}

TEST(Convert, ShortestTextWithinAnInterval)
{
    const struct {
        double low, high;
        // Counts characters, comma included: "1,0000000000000002" has 18, so it is refused at 15
        // and found at 20.
        std::size_t maxLength;
        const char* text; // nullptr: none
    } cases[] = {
        {3.5399, 3.5402, 15, "3,54"},
        {3.54, 3.54, 15, "3,54"},
        {1.00000000001, 1.00000000003, 15, "1,00000000002"},
        {std::nextafter(1.0, 2.0), 1.0 + 1e-16 * 3, 15, nullptr}, // needs 17 digits
        {std::nextafter(1.0, 2.0), 1.0 + 1e-16 * 3, 20, "1,0000000000000002"},
        {-0.5, 0.25, 15, "0"},
        {0.0001, 0.0002, 3, nullptr}, // "0,0001" has 6 characters
        {0.0001, 0.0002, 6, "0,0002"},
        {2, 1, 15, nullptr},          // empty
    };
    for (const auto& c : cases) {
        const auto text = ShortestDoubleTextWithin(c.low, c.high, c.maxLength);
        // Has to stop the test on a mismatch, since c.text may be null below.
        ASSERT_EQ(text.has_value(), c.text != nullptr) << c.low << " " << c.high;
        if (!text)
            continue;
        EXPECT_EQ(*text, c.text);
        // Both bounds belong to the interval, and they must hold for the value as read back, after
        // its two roundings.
        const double back = fp::ToDouble(StrToFloat(*text));
        EXPECT_GE(back, c.low);
        EXPECT_LE(back, c.high);
    }
}

TEST(Convert, NoDependenceOnACommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    {
        // The inner scope ends the locale's life before the last check, which verifies that the
        // old one is back.
        const NumericLocale locale("fr_FR.UTF-8");
        if (!locale.Active())
            GTEST_SKIP() << "no fr_FR.UTF-8 locale on this machine";
        // Without a comma in force, the checks below would prove nothing about locales.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        CheckIntegers();
        CheckFloats();
        CheckTexts();
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

} // namespace
