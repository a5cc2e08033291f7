#include "platform/convert.h"

#include <cerrno>
#include <clocale>
#include <locale.h>
#include <string>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

[[noreturn]] void NotAnInteger(std::string_view text)
{
    throw ConvertError(Quoted(text) + " n'est pas une valeur entière correcte");
}

[[noreturn]] void NotAFloat(std::string_view text)
{
    throw ConvertError(Quoted(text) + " n'est pas une valeur en virgule flottante correcte");
}

std::size_t SkipDigits(std::string_view s, std::size_t i)
{
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    return i;
}

// The C locale, so that the point is the separator whatever the user's locale.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

} // namespace

std::int32_t StrToInt(std::string_view text)
{
    const std::string_view s = Trim(text);
    std::size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        ++i;
    if (i == s.size() || SkipDigits(s, i) != s.size())
        NotAnInteger(text);
    std::int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        magnitude = magnitude * 10 + (s[i] - '0');
        if (magnitude > std::int64_t{1} << 31)
            NotAnInteger(text);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        NotAnInteger(text);
    return static_cast<std::int32_t>(value);
}

Extended StrToFloat(std::string_view text)
{
    const std::string_view s = Trim(text);
    // [sign] digits [separator digits] [e [sign] digits], with at least one
    // digit before or after the separator.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    const std::size_t intEnd = SkipDigits(s, i);
    std::size_t fracEnd = intEnd;
    if (fracEnd < s.size() && (s[fracEnd] == ',' || s[fracEnd] == '.'))
        fracEnd = SkipDigits(s, fracEnd + 1);
    if (intEnd == i && fracEnd <= intEnd + 1)
        NotAFloat(text);
    std::size_t end = fracEnd;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t j = end + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            ++j;
        const std::size_t expEnd = SkipDigits(s, j);
        if (expEnd == j)
            NotAFloat(text);
        end = expEnd;
    }
    if (end != s.size())
        NotAFloat(text);

    std::string normal(s);
    if (intEnd < normal.size() && normal[intEnd] == ',')
        normal[intEnd] = '.';
    errno = 0;
    const Extended value = strtold_l(normal.c_str(), nullptr, CLocale());
    // Beyond the extended range the number cannot be represented at all;
    // below it, it reads as zero or a subnormal, as the hardware would give.
    if (errno == ERANGE && std::isinf(value))
        NotAFloat(text);
    return value;
}
