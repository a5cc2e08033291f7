#pragma once
// The drawing parameters that people type, each described once: its text in
// the drawing dialog (the edit box, the label, the default), the engine field
// it is stored in and how, its key in the view line of saved pictures, the
// renderer's option and that option's help. The dialog's configurations and
// which controls they show, the view line, the renderer's options and its
// --help are all made from these tables.
//
// A page is one configuration of the drawing dialog: the texts that one
// command reads and stores. Julia and Mandelbrot have one page each; Lyapunov
// has the page of its drawing command (the counts) and the page of the
// command that only stores the rates for the next drawing. The colour formula
// and the base colour have their own dialogs and are not fields here.
//
// A new parameter is a ParameterField and one row in the page of each kind
// that has it; a new kind is a page of rows (the fields it shares with others
// and its own), listed with the others' pages.
//
// The kinds with deep views (engine/fractal_kind.h) also have a deep page
// each (DeepPageOf): the texts of a deep view (engine/deep/deep_view.h),
// which go into the fields of DeepViewTexts rather than the engine's, the
// decimal numbers kept as typed with every digit. The window has no deep page
// yet: the renderer's --deep options and the view line of deep pictures are
// made from them.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "engine/deep/deep_view.h"
#include "engine/fractal.h"
#include "engine/fractal_kind.h"

// How a text becomes the value of its engine field, and the text of a value.
enum class Conversion : std::uint8_t {
    Integer,      // StrToInt into a 32-bit integer; back by decimal digits
    SquaredBound, // StrToInt, stored squared by SquaredBound; back by BoundFor
    Single,       // StrToFloat narrowed to float; back by FloatToStr
    Double,       // StrToFloat narrowed to double; back by DoubleToStr
    // Deep pages only:
    Decimal, // kept as typed, read with every digit by MakeDeepView; back by the number's canonical text
    Count,   // a decimal count into a 64-bit integer, held to its range by MakeDeepView; back by decimal digits
};

// The engine field that a text is stored in, of the type its conversion gives.
using EngineField = std::variant<std::int32_t TFractal::*, float TFractal::*, double TFractal::*>;

// The field of a deep view's texts that a deep page's text goes into, of the
// type its conversion gives (none for the fields of the engine's pages).
using DeepField = std::variant<std::monostate, std::string DeepViewTexts::*, std::int64_t DeepViewTexts::*,
                               std::int32_t DeepViewTexts::*>;

// One store of a text. A page stores its texts by rising Order (1, 2, ...),
// which need not be the order of its rows; Order 0 marks an unused store.
struct FieldStore {
    int Order = 0;
    EngineField Field;
};

// The drawing dialog's edit boxes, each with its label beside it.
enum class DialogEntry : std::uint8_t { ZoomEdit, SetSizeValue, RInput, IInput, XInput, YInput };

struct ParameterField {
    std::string_view Key;    // in the view line: key=text
    std::string_view Option; // the renderer's option
    // The renderer's help after the option and its value: {label} is the
    // row's label, {defaults} the defaults of every kind that has the field
    // ("200 / 200"), {default} the one default they share, {kinds} the names
    // of those kinds, {pixel-c} says that the pictures of those whose grid
    // point is C do not depend on it; a new line goes on in the help's text
    // column.
    std::string_view Help;
    Conversion Converts;
    // One store, or two when the text goes into two fields; its text reads
    // back from the field stored last.
    std::array<FieldStore, 2> Stores;
    DialogEntry Entry;
    // An offset of the centre: the dialog keeps the text typed for one drawing
    // for the next one rather than offering the default, and "Centrer" sets it
    // back to its default.
    bool IsOffset = false;
    // Where a deep page stores the text; a field of a deep page has no
    // Stores, and its Entry is the box that its 32-bit counterpart uses.
    DeepField Deep = {};
};

// A field as one page shows it.
struct FieldRow {
    const ParameterField* Field;
    std::string_view Label;   // the caption beside the edit box
    std::string_view Default; // the text offered without a view
};

struct FieldPage {
    FractalKind Kind;
    // Whether the page's command draws. One that does not (the Lyapunov
    // rates) only stores texts for the next drawing, so it is read before
    // the drawing page; its dialog hides the base-colour controls.
    bool Draws;
    // In the order of the view line and the help.
    std::span<const FieldRow> Rows;
    // A line that the renderer's help gives after the kind's options.
    std::string_view HelpNote;
    // The texts of a deep view of the kind, drawn by the deep arithmetic.
    bool Deep = false;
};

extern const FieldPage& JuliaFields;
extern const FieldPage& MandelbrotFields;
extern const FieldPage& LyapunovCountFields;
extern const FieldPage& LyapunovRateFields;
extern const FieldPage& DeepJuliaFields;
extern const FieldPage& DeepMandelbrotFields;

// The pages of a kind in the order of the view line and the help: its
// drawing page first.
std::span<const FieldPage* const> PagesOf(FractalKind kind);

// The row that shows the field on one of the kind's pages; null when the
// kind has no such field.
const FieldRow* RowOf(FractalKind kind, const ParameterField& field);

// Whether a field of the kind has that renderer option.
bool HasOption(FractalKind kind, std::string_view option);

// The deep page of a kind; null for a kind that has no deep views (Lyapunov).
const FieldPage* DeepPageOf(FractalKind kind);

// The row that shows the field on the kind's deep page; null when it has none.
const FieldRow* DeepRowOf(FractalKind kind, const ParameterField& field);

// Whether a field of the kind's deep page has that renderer option.
bool HasDeepOption(FractalKind kind, std::string_view option);
