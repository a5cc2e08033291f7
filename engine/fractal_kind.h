#pragma once
// The fractals that the engine draws, each described once: its row of
// FractalKinds says what the rest of the program asks of a kind. Its name on
// the renderer's command line and in saved views, its command in the
// Fractale menu, whether it is drawn by escape time and then what the point
// of its grid is, whether the deep arithmetic draws its views. Its pages of
// fields (engine/parameter_fields.h) name their kind.
//
// A new kind is a value of FractalKind, its row here, its pages of fields
// and, when it iterates something new, that iteration.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class FractalKind : std::uint8_t { Julia, Mandelbrot, Lyapunov };

// What the point of an escape-time kind's grid is.
enum class GridPoint : std::uint8_t {
    StartingZ, // Z starts at the point, C is the engine's (Julia)
    C,         // C is the point, Z starts at 0 (Mandelbrot)
};

// The escape-time kinds iterate Z := Z*Z + C until Z escapes; they share the
// escape-time fields, the colour formulas and the fast path.
struct EscapeTimeFacts {
    GridPoint Point;
};

// A text of the window, French, which lupdate takes for a text to translate in
// `context` (ui/CMakeLists.txt names this file to it); the window translates it.
constexpr const char* InterfaceText(const char* /*context*/, const char* text) { return text; }

struct FractalKindRow {
    FractalKind Kind;
    std::string_view Name; // on the renderer's command line and in the view line
    // Its command in the Fractale menu: the item's name, and its caption with
    // '&' before the mnemonic, translated in the context "FractalKind".
    const char* Command;
    const char* Caption;
    std::optional<EscapeTimeFacts> EscapeTime; // none: Lyapunov's own drawing
    bool Deep;                                 // drawn by the deep arithmetic past the 32-bit floor
};

// In the order of the menu, the renderer's help and its messages.
inline constexpr FractalKindRow FractalKinds[] = {
    {.Kind = FractalKind::Julia,
     .Name = "julia",
     .Command = "DoJulia",
     .Caption = InterfaceText("FractalKind", "&Julia"),
     .EscapeTime = EscapeTimeFacts{GridPoint::StartingZ},
     .Deep = true},
    {.Kind = FractalKind::Mandelbrot,
     .Name = "mandelbrot",
     .Command = "DoMandelbrot",
     .Caption = InterfaceText("FractalKind", "&Mandelbrot"),
     .EscapeTime = EscapeTimeFacts{GridPoint::C},
     .Deep = true},
    {.Kind = FractalKind::Lyapunov,
     .Name = "lyapunov",
     .Command = "DoLyapounov",
     .Caption = InterfaceText("FractalKind", "&Lyapounov"),
     .EscapeTime = std::nullopt,
     .Deep = false},
};

// The row of a kind (every value of FractalKind has one).
constexpr const FractalKindRow& KindRow(FractalKind kind)
{
    for (const FractalKindRow& row : FractalKinds)
        if (row.Kind == kind)
            return row;
    throw std::logic_error("a fractal kind without its row");
}

// The deep arithmetic draws Z*Z + C orbits only.
constexpr bool DeepKindsAreEscapeTime()
{
    for (const FractalKindRow& row : FractalKinds)
        if (row.Deep && !row.EscapeTime)
            return false;
    return true;
}
static_assert(DeepKindsAreEscapeTime());

inline constexpr auto AllFractalKinds = [] {
    std::array<FractalKind, std::size(FractalKinds)> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        kinds[i] = FractalKinds[i].Kind;
    return kinds;
}();

constexpr bool IsEscapeTime(FractalKind kind) { return KindRow(kind).EscapeTime.has_value(); }

// Whether the grid point is C (false for a kind that is not escape-time).
constexpr bool GridPointIsC(FractalKind kind)
{
    const auto& escape = KindRow(kind).EscapeTime;
    return escape && escape->Point == GridPoint::C;
}

constexpr bool HasDeepViews(FractalKind kind) { return KindRow(kind).Deep; }

// "julia", "mandelbrot", "lyapunov".
constexpr std::string_view FractalKindName(FractalKind kind) { return KindRow(kind).Name; }
std::optional<FractalKind> FractalKindFromName(std::string_view name);

// The names of the kinds, between them `separator` and before the last one
// `lastSeparator`: "julia, mandelbrot ou lyapunov".
std::string KindNames(std::span<const FractalKind> kinds, std::string_view separator, std::string_view lastSeparator);

// The kinds that have deep views, in the table's order, and as the messages
// list them: "julia et mandelbrot".
std::vector<FractalKind> DeepKinds();
std::string DeepKindList();
