#include "engine/fractal_kind.h"

#include "platform/messages.h"

std::optional<FractalKind> FractalKindFromName(std::string_view name)
{
    for (const FractalKindRow& row : FractalKinds)
        if (name == row.Name)
            return row.Kind;
    return std::nullopt;
}

std::string KindNames(std::span<const FractalKind> kinds, std::string_view separator, std::string_view lastSeparator)
{
    std::string names;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0)
            names += i + 1 < kinds.size() ? separator : lastSeparator;
        names += FractalKindName(kinds[i]);
    }
    return names;
}

std::vector<FractalKind> DeepKinds()
{
    std::vector<FractalKind> kinds;
    for (const FractalKindRow& row : FractalKinds)
        if (row.Deep)
            kinds.push_back(row.Kind);
    return kinds;
}

std::string DeepKindList()
{
    return KindNames(DeepKinds(), ", ", " " + MessageSentence(PlatformMessage::And) + " ");
}
