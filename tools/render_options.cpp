#include "tools/render_options.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/formulas.h"
#include "platform/errors.h"
#include "tools/option_values.h"

namespace {

enum class Opt {
    Output, Size, BaseColor, Verbose, Quiet, Help, Reference, Threads, Repeat, Load, ViewFrom, PrintView,
    Formula,   // Julia and Mandelbrot
    Field,     // a text of the drawing dialog's pages, for the fractals that have it
    Deep,      // a deep view of Julia or Mandelbrot, its texts those of the deep pages
    Colouring, // an option of the colouring table, for every fractal that is drawn
};

struct OptionSpec {
    std::string_view Name;
    std::string_view ShortName;
    Opt Id;
    bool TakesValue;
};

// The options of every fractal.
constexpr OptionSpec CommonOptions[] = {
    {"--output", "-o", Opt::Output, true},
    {"--size", "", Opt::Size, true},
    {"--base-color", "", Opt::BaseColor, true},
    {"--verbose", "", Opt::Verbose, false},
    {"--quiet", "", Opt::Quiet, false},
    {"--help", "-h", Opt::Help, false},
    {"--reference", "", Opt::Reference, false},
    {"--threads", "", Opt::Threads, true},
    {"--repeat", "", Opt::Repeat, true},
    {"--load", "", Opt::Load, true},
    {"--view-from", "", Opt::ViewFrom, true},
    {"--print-view", "", Opt::PrintView, true},
};
constexpr OptionSpec FormulaOption{"--formula", "", Opt::Formula, true};
constexpr OptionSpec DeepOption{"--deep", "", Opt::Deep, false};

// Every option once, in the order in which the checks name them: those of
// every fractal, the colouring's, then for each fractal those it adds, its
// fields and for Julia and Mandelbrot the formula, then --deep and the
// fields of the deep pages that the others do not name.
const std::vector<OptionSpec>& AllOptions()
{
    static const std::vector<OptionSpec> options = [] {
        std::vector<OptionSpec> all(std::begin(CommonOptions), std::end(CommonOptions));
        for (const ColouringOption& option : ColouringOptionTable())
            all.push_back({option.Name, "", Opt::Colouring, !option.Value.empty()});
        const auto add = [&all](const OptionSpec& spec) {
            for (const OptionSpec& known : all)
                if (known.Name == spec.Name)
                    return;
            all.push_back(spec);
        };
        for (const FractalKind kind : AllFractalKinds) {
            for (const FieldPage* page : PagesOf(kind))
                for (const FieldRow& row : page->Rows)
                    add({row.Field->Option, "", Opt::Field, true});
            if (IsEscapeTime(kind))
                add(FormulaOption);
        }
        add(DeepOption);
        for (const FractalKind kind : AllFractalKinds)
            if (const FieldPage* page = DeepPageOf(kind))
                for (const FieldRow& row : page->Rows)
                    add({row.Field->Option, "", Opt::Field, true});
        return all;
    }();
    return options;
}

// Whether the option belongs to a drawing of the kind, deep or not.
bool Applies(const OptionSpec& spec, FractalKind kind, bool deep)
{
    switch (spec.Id) {
    case Opt::Field:
        return deep ? HasDeepOption(kind, spec.Name) : HasOption(kind, spec.Name);
    case Opt::Formula:
        return IsEscapeTime(kind);
    case Opt::Deep:
        return DeepPageOf(kind) != nullptr;
    // A deep drawing starts from no picture and has one path.
    case Opt::Load:
    case Opt::Reference:
        return !deep;
    default:
        return true;
    }
}

// The options that a copy (--load without a fractal) takes too.
bool ForEveryFractal(const OptionSpec& spec)
{
    return spec.Id != Opt::Field && spec.Id != Opt::Formula && spec.Id != Opt::Deep && spec.Id != Opt::Colouring;
}

// Why an option does not belong to a drawing of the kind.
UsageError NotApplying(const OptionSpec& spec, FractalKind kind, bool deep)
{
    const std::string option(spec.Name);
    const std::string kindName(FractalKindName(kind));
    if (spec.Id == Opt::Deep)
        return {RenderMessage::DeepNotForKind,
                {option, kindName, DeepKindList()}};
    if (deep)
        return {RenderMessage::OptionNotDeep, {option, kindName}};
    if (spec.Id == Opt::Field && HasDeepOption(kind, spec.Name))
        return {RenderMessage::OptionOnlyDeep, {option}};
    return {RenderMessage::OptionDoesNotApply, {option, kindName}};
}

// The command line sorted out but not yet checked against the fractal: the
// value of each option of AllOptions, at its place.
struct RawCommandLine {
    std::optional<std::string_view> Fractal;
    std::vector<std::optional<std::string_view>> Values;

    RawCommandLine() : Values(AllOptions().size()) {}

    const std::optional<std::string_view>& operator[](const OptionSpec& spec) const { return Values[Place(spec)]; }
    std::optional<std::string_view>& operator[](const OptionSpec& spec) { return Values[Place(spec)]; }
    const std::optional<std::string_view>& operator[](Opt id) const { return Values[Place(Spec(id))]; }

    static std::size_t Place(const OptionSpec& spec) { return static_cast<std::size_t>(&spec - AllOptions().data()); }
    static const OptionSpec& Spec(Opt id)
    {
        for (const OptionSpec& spec : AllOptions())
            if (spec.Id == id)
                return spec;
        throw std::logic_error("no such option");
    }
};

const OptionSpec* FindOption(std::string_view name)
{
    for (const OptionSpec& spec : AllOptions())
        if (name == spec.Name || (!spec.ShortName.empty() && name == spec.ShortName))
            return &spec;
    return nullptr;
}

// "julia, mandelbrot ou lyapunov".
std::string AllKindNames()
{
    return KindNames(AllFractalKinds, ", ", " " + MessageSentence(PlatformMessage::Or) + " ");
}

bool LooksLikeOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

// A value may start with '-' (--im -0,5), but an argument that starts with
// "--" is taken as the next option, so that a forgotten value is reported.
bool CanBeValue(std::string_view arg) { return !arg.starts_with("--"); }

std::optional<UsageError> TakeOption(std::span<const std::string_view> args, std::size_t& i, RawCommandLine& raw)
{
    const std::string_view arg = args[i];
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const OptionSpec* spec = FindOption(name);
    if (!spec)
        return UsageError{RenderMessage::UnknownOption, {Quoted(name)}};
    std::string_view value;
    if (equals != std::string_view::npos) {
        if (!spec->TakesValue)
            return UsageError{RenderMessage::OptionTakesNoValue, {std::string(spec->Name)}};
        value = arg.substr(equals + 1);
    } else if (spec->TakesValue) {
        if (i + 1 >= args.size() || !CanBeValue(args[i + 1]))
            return UsageError{RenderMessage::OptionNeedsValue, {std::string(name)}};
        value = args[++i];
    }
    if (raw[*spec])
        return UsageError{RenderMessage::OptionGivenTwice, {std::string(spec->Name)}};
    raw[*spec] = value;
    return std::nullopt;
}

std::optional<UsageError> Collect(std::span<const std::string_view> args, RawCommandLine& raw)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (LooksLikeOption(args[i])) {
            if (auto error = TakeOption(args, i, raw))
                return error;
        } else if (raw.Fractal) {
            return UsageError{RenderMessage::UnexpectedArgument, {Quoted(args[i])}};
        } else {
            raw.Fractal = args[i];
        }
    }
    return std::nullopt;
}

std::optional<UsageError> CheckOptionsApply(const RawCommandLine& raw, FractalKind kind, bool deep)
{
    const OptionSpec& deepSpec = RawCommandLine::Spec(Opt::Deep);
    if (deep && !Applies(deepSpec, kind, deep))
        return NotApplying(deepSpec, kind, deep);
    for (const OptionSpec& spec : AllOptions())
        if (raw[spec] && !Applies(spec, kind, deep))
            return NotApplying(spec, kind, deep);
    return std::nullopt;
}

GivenTexts ReadGivenTexts(const RawCommandLine& raw)
{
    GivenTexts given;
    for (const OptionSpec& spec : AllOptions())
        if (spec.Id == Opt::Field && raw[spec])
            given.emplace(spec.Name, *raw[spec]);
    return given;
}

// The texts of a drawing from the defaults.
void ReadTexts(RenderOptions& options)
{
    if (options.Deep) {
        PageTexts texts = DefaultTexts(*DeepPageOf(options.Kind));
        ApplyGiven(options.Given, texts);
        options.Texts.push_back(std::move(texts));
        return;
    }
    for (const FieldPage* page : PagesOf(options.Kind)) {
        if (!page->Draws && !AnyGiven(options.Given, *page))
            continue;
        PageTexts texts = DefaultTexts(*page);
        ApplyGiven(options.Given, texts);
        options.Texts.push_back(std::move(texts));
    }
}

std::optional<UsageError> ReadOutput(const RawCommandLine& raw, RenderOptions& options)
{
    if (!raw[Opt::Output] || raw[Opt::Output]->empty())
        return UsageError{RenderMessage::NoOutput};
    const auto format = FormatForPath(*raw[Opt::Output]);
    if (!format)
        return UsageError{RenderMessage::CannotWriteName, {Quoted(*raw[Opt::Output]), ExtensionList(FormatSet::All)}};
    options.Output = std::string(*raw[Opt::Output]);
    options.Format = *format;
    return std::nullopt;
}

// --size, --formula and --base-color.
std::optional<UsageError> ReadValues(const RawCommandLine& raw, RenderOptions& options)
{
    if (const auto& text = raw[Opt::Size]) {
        const auto size = ParseImageSize(*text, RenderOptions::MaxSide, TBitmap::MaxPixels);
        if (!size)
            return UsageError{RenderMessage::BadSize, {Quoted(*text), DrawableSizeRule()}};
        options.Width = size->Width;
        options.Height = size->Height;
        options.SizeGiven = true;
    }
    if (const auto& text = raw[Opt::Formula]) {
        options.Formula = ParseFormula(*text);
        if (!options.Formula)
            return UsageError{RenderMessage::BadFormula, {Quoted(*text), std::to_string(FormulaCount - 1)}};
    }
    if (const auto& text = raw[Opt::Threads]) {
        const auto threads = ParseCount(*text, RenderOptions::MaxThreads);
        if (!threads)
            return UsageError{RenderMessage::BadThreads, {Quoted(*text), std::to_string(RenderOptions::MaxThreads)}};
        options.Threads = *threads;
    }
    if (const auto& text = raw[Opt::Repeat]) {
        const auto repeat = ParseCount(*text, RenderOptions::MaxRepeat);
        if (!repeat)
            return UsageError{RenderMessage::BadRepeat, {Quoted(*text), std::to_string(RenderOptions::MaxRepeat)}};
        options.Repeat = *repeat;
    }
    if (const auto& text = raw[Opt::BaseColor]) {
        options.BaseColor = ParseColorValue(*text);
        if (!options.BaseColor)
            return UsageError{RenderMessage::BadColour, {Quoted(*text)}};
    }
    return std::nullopt;
}

// The colouring options; without --palette they change a saved picture's
// palette colouring, so they need --view-from.
std::optional<UsageError> ReadColouring(const RawCommandLine& raw, RenderOptions& options)
{
    for (const ColouringOption& option : ColouringOptionTable())
        if (const auto& value = raw[*FindOption(option.Name)])
            if (const auto refusal = option.Read(*value, options.Colours))
                return UsageError{refusal->Code, refusal->Values};
    const ColouringOptions& colours = options.Colours;
    if (!colours.PaletteGiven() && !colours.OthersGiven.empty() && !raw[Opt::ViewFrom])
        return UsageError{RenderMessage::ColouringNeedsPalette, {colours.OthersGiven.front()}};
    return std::nullopt;
}

// --load FILE -o COPY without a fractal: only the options for every fractal.
ParsedCommandLine BuildCopy(const RawCommandLine& raw)
{
    RenderOptions options;
    options.Draws = false;
    for (const OptionSpec& spec : AllOptions())
        if (raw[spec] && !ForEveryFractal(spec))
            return UsageError{RenderMessage::OptionNeedsFractal, {std::string(spec.Name)}};
    if (auto error = ReadOutput(raw, options))
        return *error;
    if (auto error = ReadValues(raw, options))
        return *error;
    options.Load = std::string(*raw[Opt::Load]);
    options.Verbose = raw[Opt::Verbose].has_value();
    options.Quiet = raw[Opt::Quiet].has_value();
    return options;
}

// --print-view PICTURE, alone.
ParsedCommandLine BuildPrintView(const RawCommandLine& raw)
{
    for (const OptionSpec& spec : AllOptions())
        if (raw[spec] && spec.Id != Opt::PrintView)
            return UsageError{RenderMessage::PrintViewAlone};
    if (raw.Fractal)
        return UsageError{RenderMessage::PrintViewAlone};
    if (raw[Opt::PrintView]->empty())
        return UsageError{RenderMessage::NoPictureToPrint};
    return PrintViewRequest{std::string(*raw[Opt::PrintView])};
}

ParsedCommandLine Build(const RawCommandLine& raw)
{
    if (raw[Opt::PrintView])
        return BuildPrintView(raw);
    const bool viewFrom = raw[Opt::ViewFrom].has_value();
    if (!raw.Fractal && !viewFrom && raw[Opt::Load] && !raw[Opt::Load]->empty())
        return BuildCopy(raw);
    if (!raw.Fractal && !viewFrom)
        return UsageError{RenderMessage::NoFractal, {AllKindNames()}};
    const auto kind = raw.Fractal ? FractalKindFromName(*raw.Fractal) : FractalKind::Julia;
    if (!kind)
        return UsageError{RenderMessage::UnknownFractal, {Quoted(*raw.Fractal), AllKindNames()}};
    RenderOptions options;
    options.Kind = *kind;
    options.KindGiven = raw.Fractal.has_value();
    options.Deep = raw[Opt::Deep].has_value();
    // Without a fractal, the picture's view decides which options apply.
    if (options.KindGiven)
        if (auto error = CheckOptionsApply(raw, *kind, options.Deep))
            return *error;
    if (auto error = ReadOutput(raw, options))
        return *error;
    if (auto error = ReadValues(raw, options))
        return *error;
    if (auto error = ReadColouring(raw, options))
        return *error;
    options.Given = ReadGivenTexts(raw);
    ReadTexts(options);
    if (viewFrom) {
        if (raw[Opt::ViewFrom]->empty())
            return UsageError{RenderMessage::NoPictureForView};
        options.ViewFrom = std::string(*raw[Opt::ViewFrom]);
    }
    options.Verbose = raw[Opt::Verbose].has_value();
    options.Quiet = raw[Opt::Quiet].has_value();
    options.Reference = raw[Opt::Reference].has_value();
    if (const auto& load = raw[Opt::Load]) {
        if (load->empty())
            return UsageError{RenderMessage::NoPictureToLoad};
        options.Load = std::string(*load);
    }
    return options;
}

} // namespace

UsageError::UsageError(RenderMessage code, MessageValues values)
    : Code(code), Values(std::move(values)), Message(MessageSentence(code, Values))
{
}

bool DrawableSize(std::int32_t width, std::int32_t height)
{
    return width >= 1 && width <= RenderOptions::MaxSide && height >= 1 && height <= RenderOptions::MaxSide &&
           std::int64_t{width} * height <= TBitmap::MaxPixels;
}

std::string DrawableSizeRule()
{
    return MessageSentence(RenderMessage::DrawableSizeRule,
                           {std::to_string(RenderOptions::MaxSide), std::to_string(TBitmap::MaxPixels)});
}

void ApplyGiven(const GivenTexts& given, PageTexts& texts)
{
    for (std::size_t row = 0; row < texts.Page->Rows.size(); ++row)
        if (const auto found = given.find(texts.Page->Rows[row].Field->Option); found != given.end())
            texts.Texts.at(row) = found->second;
}

bool AnyGiven(const GivenTexts& given, const FieldPage& page)
{
    for (const FieldRow& row : page.Rows)
        if (given.contains(row.Field->Option))
            return true;
    return false;
}

ParsedCommandLine ParseRenderArguments(std::span<const std::string_view> args)
{
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h")
            return HelpRequest{};
    RawCommandLine raw;
    if (auto error = Collect(args, raw))
        return *error;
    return Build(raw);
}
