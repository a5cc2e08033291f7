#include "tools/option_values.h"

#include "engine/formulas.h"

namespace {

int DigitValue(char c, int base)
{
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Digits only, no sign and no spaces. Stops as soon as the value passes
// `limit`, so that a text of any length stays cheap and cannot overflow.
std::optional<std::uint64_t> ParseDigits(std::string_view text, int base, std::uint64_t limit)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<ImageSize> ParseImageSize(std::string_view text, std::int32_t maxSide, std::int64_t maxPixels)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseDigits(text.substr(0, x), 10, static_cast<std::uint64_t>(maxSide));
    const auto height = ParseDigits(text.substr(x + 1), 10, static_cast<std::uint64_t>(maxSide));
    if (!width || !height || *width == 0 || *height == 0)
        return std::nullopt;
    if (static_cast<std::int64_t>(*width * *height) > maxPixels)
        return std::nullopt;
    return ImageSize{static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height)};
}

std::optional<std::int8_t> ParseFormula(std::string_view text)
{
    if (const auto index = ParseDigits(text, 10, static_cast<std::uint64_t>(FormulaCount - 1)))
        return static_cast<std::int8_t>(*index);
    for (std::int32_t choice = 1; choice <= ChoiceCount; ++choice)
        if (ChoiceCaption(choice) == text)
            return FormulaIndexForChoice(choice);
    return std::nullopt;
}

std::optional<TColor> ParseColorValue(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex)
        text.remove_prefix(2);
    constexpr std::uint64_t patternLimit = 0xFFFFFFFFu;
    constexpr std::uint64_t negativeLimit = std::uint64_t{1} << 31;
    const auto magnitude = ParseDigits(text, hex ? 16 : 10, negative ? negativeLimit : patternLimit);
    if (!magnitude)
        return std::nullopt;
    const std::uint32_t low = static_cast<std::uint32_t>(*magnitude);
    return static_cast<TColor>(negative ? 0u - low : low);
}

std::optional<int> ParseCount(std::string_view text, int max)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > max)
        return std::nullopt;
    return value;
}
