#include "engine/parameter_fields.h"

#include <algorithm>

namespace {

// Julia and Mandelbrot. The dialog reads the offsets first, then the real
// text into Z and the imaginary text into Z, then both again into C, then the
// zoom and the bound: a text that does not convert leaves the fields read
// before it stored. Julia draws with C and sets Z for every pixel; Mandelbrot
// sets both for every pixel.
constexpr ParameterField ZoomField{
    .Key = "zoom",
    .Option = "--zoom",
    .Help = "\"{label}\" : pixels par unité ({defaults})",
    .Converts = Conversion::Single,
    .Stores = {{{7, &TFractal::Zoom}}},
    .Entry = DialogEntry::ZoomEdit,
};
constexpr ParameterField BoundField{
    .Key = "borne",
    .Option = "--bound",
    .Help = "\"{label}\" : borne d'échappement, enregistrée au carré\n({defaults})",
    .Converts = Conversion::SquaredBound,
    .Stores = {{{8, &TFractal::EscapeBound}}},
    .Entry = DialogEntry::SetSizeValue,
};
constexpr ParameterField ReField{
    .Key = "re",
    .Option = "--re",
    .Help = "partie réelle de la constante C ({defaults}) ;\n{pixel-c}",
    .Converts = Conversion::Single,
    .Stores = {{{3, &TFractal::ZRe}, {5, &TFractal::CRe}}},
    .Entry = DialogEntry::RInput,
};
constexpr ParameterField ImField{
    .Key = "im",
    .Option = "--im",
    .Help = "partie imaginaire de C ({defaults})",
    .Converts = Conversion::Single,
    .Stores = {{{4, &TFractal::ZIm}, {6, &TFractal::CIm}}},
    .Entry = DialogEntry::IInput,
};
constexpr ParameterField OffsetXField{
    .Key = "decx",
    .Option = "--offset-x",
    .Help = "\"{label}\" : décalage du centre en pixels ({default})",
    .Converts = Conversion::Integer,
    .Stores = {{{1, &TFractal::OffsetX}}},
    .Entry = DialogEntry::XInput,
    .IsOffset = true,
};
constexpr ParameterField OffsetYField{
    .Key = "decy",
    .Option = "--offset-y",
    .Help = "\"{label}\" ({default})",
    .Converts = Conversion::Integer,
    .Stores = {{{2, &TFractal::OffsetY}}},
    .Entry = DialogEntry::YInput,
    .IsOffset = true,
};

constexpr FieldRow JuliaRows[] = {
    {&ZoomField, "Zoom", "200"},
    {&BoundField, "Borne", "200"},
    {&ReField, "Partie réelle de Z", "0,5"},
    {&ImField, "Partie imaginaire de Z", "-0,5"},
    {&OffsetXField, "Décalage en X", "0"},
    {&OffsetYField, "Décalage en Y", "0"},
};
constexpr FieldRow MandelbrotRows[] = {
    {&ZoomField, "Zoom", "200"},
    {&BoundField, "Borne", "200"},
    {&ReField, "Partie réelle de C", "0,31"},
    {&ImField, "Partie imaginaire de C", "-0,002"},
    {&OffsetXField, "Décalage en X", "0"},
    {&OffsetYField, "Décalage en Y", "0"},
};

// Lyapunov: the two counts of its drawing command, and the start value and
// rates of the command that only stores them. No range check on reading: the
// drawing replaces a rate out of its range by the rate's default.
constexpr ParameterField WarmupField{
    .Key = "iterx",
    .Option = "--warmup",
    .Help = "\"{label}\" : pas avant l'exposant ({default})",
    .Converts = Conversion::Integer,
    .Stores = {{{1, &TFractal::WarmupIterations}}},
    .Entry = DialogEntry::ZoomEdit,
};
constexpr ParameterField IterationsField{
    .Key = "itery",
    .Option = "--iterations",
    .Help = "\"{label}\" : pas qui y sont sommés ({default})",
    .Converts = Conversion::Integer,
    .Stores = {{{2, &TFractal::ExponentIterations}}},
    .Entry = DialogEntry::SetSizeValue,
};
constexpr ParameterField InitialXField{
    .Key = "x0",
    .Option = "--initial-x",
    .Help = "\"{label}\" ({default})",
    .Converts = Conversion::Double,
    .Stores = {{{1, &TFractal::InitialX}}},
    .Entry = DialogEntry::XInput,
};
constexpr ParameterField BaseXField{
    .Key = "basex",
    .Option = "--base-x",
    .Help = "\"{label}\" : taux au bord gauche ({default})",
    .Converts = Conversion::Double,
    .Stores = {{{2, &TFractal::BaseX}}},
    .Entry = DialogEntry::ZoomEdit,
};
constexpr ParameterField BaseYField{
    .Key = "basey",
    .Option = "--base-y",
    .Help = "\"{label}\" : taux au bord haut ({default})",
    .Converts = Conversion::Double,
    .Stores = {{{3, &TFractal::BaseY}}},
    .Entry = DialogEntry::SetSizeValue,
};
constexpr ParameterField StretchXField{
    .Key = "etirx",
    .Option = "--stretch-x",
    .Help = "\"{label}\" : taux au bord droit / base ({default})",
    .Converts = Conversion::Double,
    .Stores = {{{4, &TFractal::StretchX}}},
    .Entry = DialogEntry::RInput,
};
constexpr ParameterField StretchYField{
    .Key = "etiry",
    .Option = "--stretch-y",
    .Help = "\"{label}\" : taux au bord bas / base ({default})",
    .Converts = Conversion::Double,
    .Stores = {{{5, &TFractal::StretchY}}},
    .Entry = DialogEntry::IInput,
};

constexpr FieldRow LyapunovCountRows[] = {
    {&WarmupField, "Itérations X", "400"},
    {&IterationsField, "Itérations Y", "800"},
};
constexpr FieldRow LyapunovRateRows[] = {
    {&InitialXField, "X initial", "0,5"},
    {&BaseXField, "Base en X", "3,54"},
    {&BaseYField, "Base en Y", "3,45"},
    {&StretchXField, "Etirement X", "1,02"},
    {&StretchYField, "Etirement Y", "1,02"},
};

constexpr FieldPage JuliaPage{FractalKind::Julia, true, JuliaRows, {}};
constexpr FieldPage MandelbrotPage{FractalKind::Mandelbrot, true, MandelbrotRows, {}};
constexpr FieldPage LyapunovCountPage{FractalKind::Lyapunov, true, LyapunovCountRows, {}};
constexpr FieldPage LyapunovRatePage{FractalKind::Lyapunov, false, LyapunovRateRows,
                                     "Un taux hors limites est remplacé par sa valeur par défaut au dessin."};

// The deep views of Julia and Mandelbrot: the centre instead of the offsets,
// any zoom, any iteration count and for Julia a constant C of any length, all
// kept as typed with every digit and read by MakeDeepView; the bound stored
// squared as the engine stores it. The texts are checked in the rows' order.
constexpr ParameterField DeepZoomField{
    .Key = "zoom",
    .Option = "--zoom",
    .Help = "pixels par unité, de 1 à 1e100000 ({defaults})",
    .Converts = Conversion::Decimal,
    .Stores = {},
    .Entry = DialogEntry::ZoomEdit,
    .Deep = &DeepViewTexts::Zoom,
};
constexpr ParameterField DeepBoundField{
    .Key = "borne",
    .Option = "--bound",
    .Help = "borne d'échappement, enregistrée au carré ({defaults})",
    .Converts = Conversion::SquaredBound,
    .Stores = {},
    .Entry = DialogEntry::SetSizeValue,
    .Deep = &DeepViewTexts::EscapeBound,
};
constexpr ParameterField DeepReField{
    .Key = "re",
    .Option = "--re",
    .Help = "{kinds} : partie réelle de la constante C ({defaults})",
    .Converts = Conversion::Decimal,
    .Stores = {},
    .Entry = DialogEntry::RInput,
    .Deep = &DeepViewTexts::CRe,
};
constexpr ParameterField DeepImField{
    .Key = "im",
    .Option = "--im",
    .Help = "{kinds} : partie imaginaire de C ({defaults})",
    .Converts = Conversion::Decimal,
    .Stores = {},
    .Entry = DialogEntry::IInput,
    .Deep = &DeepViewTexts::CIm,
};
constexpr ParameterField CentreReField{
    .Key = "centre-re",
    .Option = "--centre-re",
    .Help = "partie réelle du centre, de -1e9 à 1e9 ({default})",
    .Converts = Conversion::Decimal,
    .Stores = {},
    .Entry = DialogEntry::XInput,
    .Deep = &DeepViewTexts::CentreRe,
};
constexpr ParameterField CentreImField{
    .Key = "centre-im",
    .Option = "--centre-im",
    .Help = "partie imaginaire du centre, vers le bas ({default})",
    .Converts = Conversion::Decimal,
    .Stores = {},
    .Entry = DialogEntry::YInput,
    .Deep = &DeepViewTexts::CentreIm,
};
constexpr ParameterField MaxIterationsField{
    .Key = "iterations",
    .Option = "--max-iterations",
    .Help = "nombre maximal d'itérations, de 1 à 2147483647\n({default})",
    .Converts = Conversion::Count,
    .Stores = {},
    .Entry = DialogEntry::ZoomEdit,
    .Deep = &DeepViewTexts::MaxIterations,
};

// The defaults show the 32-bit drawings' first views, at the iteration
// count of those drawings.
constexpr FieldRow DeepJuliaRows[] = {
    {&DeepZoomField, "Zoom", "200"},
    {&DeepBoundField, "Borne", "200"},
    {&DeepReField, "Partie réelle de C", "0.5"},
    {&DeepImField, "Partie imaginaire de C", "-0.5"},
    {&CentreReField, "Partie réelle du centre", "0"},
    {&CentreImField, "Partie imaginaire du centre", "0"},
    {&MaxIterationsField, "Itérations au plus", "500"},
};
constexpr FieldRow DeepMandelbrotRows[] = {
    {&DeepZoomField, "Zoom", "200"},
    {&DeepBoundField, "Borne", "200"},
    {&CentreReField, "Partie réelle du centre", "0"},
    {&CentreImField, "Partie imaginaire du centre", "0"},
    {&MaxIterationsField, "Itérations au plus", "500"},
};

constexpr FieldPage DeepJuliaPage{FractalKind::Julia, true, DeepJuliaRows, {}, true};
constexpr FieldPage DeepMandelbrotPage{FractalKind::Mandelbrot, true, DeepMandelbrotRows, {}, true};

// The type of field that each conversion stores into (EngineField's order).
constexpr std::size_t FieldTypeOf(Conversion conversion)
{
    switch (conversion) {
    case Conversion::Integer:
    case Conversion::SquaredBound:
        return 0;
    case Conversion::Single:
        return 1;
    case Conversion::Double:
        return 2;
    case Conversion::Decimal:
    case Conversion::Count:
        break;
    }
    return 3;
}

// Each page stores its texts in the order 1, 2, ..., n, each once, into
// fields of the type their conversion gives; each of its fields has its own
// edit box; none of them is a deep field.
constexpr bool WellFormed(const FieldPage& page)
{
    std::array<int, 16> stores{};
    std::array<bool, 6> entries{};
    int count = 0;
    for (const FieldRow& row : page.Rows) {
        const auto entry = static_cast<std::size_t>(row.Field->Entry);
        if (page.Deep || row.Field->Deep.index() != 0 || entries[entry])
            return false;
        entries[entry] = true;
        for (const FieldStore& store : row.Field->Stores) {
            if (store.Order == 0)
                continue;
            if (store.Order < 0 || store.Order > static_cast<int>(stores.size()) ||
                stores[static_cast<std::size_t>(store.Order - 1)]++ != 0 ||
                store.Field.index() != FieldTypeOf(row.Field->Converts))
                return false;
            ++count;
        }
    }
    return count > 0 && std::all_of(stores.begin(), stores.begin() + count, [](int n) { return n == 1; });
}

// The type of deep field that each conversion stores into (DeepField's order).
constexpr std::size_t DeepFieldTypeOf(Conversion conversion)
{
    switch (conversion) {
    case Conversion::Decimal:
        return 1;
    case Conversion::Count:
        return 2;
    case Conversion::SquaredBound:
        return 3;
    case Conversion::Integer:
    case Conversion::Single:
    case Conversion::Double:
        break;
    }
    return 0;
}

// A deep page stores each of its texts into its own field of DeepViewTexts,
// of the type its conversion gives, and into no field of the engine.
constexpr bool WellFormedDeep(const FieldPage& page)
{
    for (std::size_t row = 0; row < page.Rows.size(); ++row) {
        const ParameterField& field = *page.Rows[row].Field;
        const std::size_t type = DeepFieldTypeOf(field.Converts);
        if (!page.Deep || type == 0 || field.Deep.index() != type || field.Stores[0].Order != 0 ||
            field.Stores[1].Order != 0)
            return false;
        for (std::size_t other = 0; other < row; ++other)
            if (page.Rows[other].Field->Deep == field.Deep)
                return false;
    }
    return !page.Rows.empty();
}

// Every page, a kind's pages side by side in the order of PagesOf; and every
// deep page.
constexpr const FieldPage* AllPages[] = {&JuliaPage, &MandelbrotPage, &LyapunovCountPage, &LyapunovRatePage};
constexpr const FieldPage* DeepPages[] = {&DeepJuliaPage, &DeepMandelbrotPage};
static_assert(std::all_of(std::begin(AllPages), std::end(AllPages), [](const FieldPage* p) { return WellFormed(*p); }));
static_assert(std::all_of(std::begin(DeepPages), std::end(DeepPages),
                          [](const FieldPage* p) { return WellFormedDeep(*p); }));

constexpr std::span<const FieldPage* const> PagesIn(FractalKind kind)
{
    const auto first = std::find_if(std::begin(AllPages), std::end(AllPages),
                                    [kind](const FieldPage* page) { return page->Kind == kind; });
    const auto end =
        std::find_if(first, std::end(AllPages), [kind](const FieldPage* page) { return page->Kind != kind; });
    return {first, end};
}

constexpr const FieldPage* DeepPageIn(FractalKind kind)
{
    for (const FieldPage* page : DeepPages)
        if (page->Kind == kind)
            return page;
    return nullptr;
}

// Each kind has its pages, side by side, the drawing page first; exactly the
// kinds with deep views have a deep page, one each.
constexpr bool EveryKindHasItsPages()
{
    std::size_t pages = 0, deepPages = 0;
    for (const FractalKindRow& kind : FractalKinds) {
        const auto own = PagesIn(kind.Kind);
        if (own.empty() || !own.front()->Draws || (DeepPageIn(kind.Kind) != nullptr) != kind.Deep)
            return false;
        pages += own.size();
        deepPages += kind.Deep ? 1 : 0;
    }
    return pages == std::size(AllPages) && deepPages == std::size(DeepPages);
}
static_assert(EveryKindHasItsPages());

} // namespace

const FieldPage& JuliaFields = JuliaPage;
const FieldPage& MandelbrotFields = MandelbrotPage;
const FieldPage& LyapunovCountFields = LyapunovCountPage;
const FieldPage& LyapunovRateFields = LyapunovRatePage;
const FieldPage& DeepJuliaFields = DeepJuliaPage;
const FieldPage& DeepMandelbrotFields = DeepMandelbrotPage;

std::span<const FieldPage* const> PagesOf(FractalKind kind) { return PagesIn(kind); }

const FieldRow* RowOf(FractalKind kind, const ParameterField& field)
{
    for (const FieldPage* page : PagesOf(kind))
        for (const FieldRow& row : page->Rows)
            if (row.Field == &field)
                return &row;
    return nullptr;
}

bool HasOption(FractalKind kind, std::string_view option)
{
    for (const FieldPage* page : PagesOf(kind))
        for (const FieldRow& row : page->Rows)
            if (row.Field->Option == option)
                return true;
    return false;
}

const FieldPage* DeepPageOf(FractalKind kind) { return DeepPageIn(kind); }

const FieldRow* DeepRowOf(FractalKind kind, const ParameterField& field)
{
    if (const FieldPage* page = DeepPageOf(kind))
        for (const FieldRow& row : page->Rows)
            if (row.Field == &field)
                return &row;
    return nullptr;
}

bool HasDeepOption(FractalKind kind, std::string_view option)
{
    if (const FieldPage* page = DeepPageOf(kind))
        for (const FieldRow& row : page->Rows)
            if (row.Field->Option == option)
                return true;
    return false;
}
