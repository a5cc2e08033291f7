#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/convert.h"

namespace {

std::string IntegerMessage(const std::string& text) { return "'" + text + "' n'est pas une valeur entière correcte"; }

std::string FloatMessage(const std::string& text)
{
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

struct IntCase {
    std::string text;
    std::int32_t value;
};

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

const std::vector<std::string> BadFloats = {
    "", " ", "abc", "inf", "-inf", "nan", "NAN", "infinity", "0x1p3", "0x10", "1e", "1e+", "1e-", "e5",
    ".", ",", "-,", "+.e1", "1,5.3", "1,,5", "1..5", "1.,5", "1 5", "1e5000", "-1e5000", "1e99999999999999999999",
    "1,189731495357231765054e4932", // just beyond the halfway point above the largest
    "+", "-", "--1", "+-1", "1e3.5", "1e3,5", "1,5e2,5", "5%", "\u0661\u0662",
};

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
        SCOPED_TRACE("'" + c.text.substr(0, 80) + "'");
        Extended value = NAN;
        ASSERT_NO_THROW(value = StrToFloat(c.text));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    }
    for (const std::string& text : BadFloats) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_TRUE(Refuses(StrToFloat, text, FloatMessage(text)));
    }
}

// Sets LC_NUMERIC for the life of the object and then puts the previous one back.
class NumericLocale {
public:
    explicit NumericLocale(const char* name)
        : previous_(std::setlocale(LC_NUMERIC, nullptr)), active_(std::setlocale(LC_NUMERIC, name) != nullptr)
    {
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    bool Active() const { return active_; }

private:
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

TEST(Convert, NoDependenceOnACommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    {
        const NumericLocale locale("fr_FR.UTF-8");
        if (!locale.Active())
            GTEST_SKIP() << "no fr_FR.UTF-8 locale on this machine";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        CheckIntegers();
        CheckFloats();
    }
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

} // namespace
