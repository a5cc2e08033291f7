#pragma once
// The command line of ondulix-render, read into the texts and values that the
// drawing commands would take from their dialogs.
//
// Reading the command line checks only its shape: known options, values
// present, options that belong to the chosen fractal, a usable size, file
// format, formula and base colour. The numeric texts (--zoom and the others)
// are kept as typed and converted later by the engine's storing rules, so a
// text the dialog refuses is refused here with the same message.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/fractal_kind.h"
#include "engine/parameters.h"
#include "engine/start_up.h"
#include "platform/color.h"
#include "platform/codecs/picture_format.h"
#include "tools/colouring_options.h"
#include "tools/render_messages.h"

// The dialog texts given on the command line, by the option that gave them
// ("--zoom"), each replacing the default or the saved view's text.
using GivenTexts = std::map<std::string, std::string, std::less<>>;

// Replaces the texts of the page's rows whose option was given.
void ApplyGiven(const GivenTexts& given, PageTexts& texts);
// Whether a text of the page was given.
bool AnyGiven(const GivenTexts& given, const FieldPage& page);

struct RenderOptions {
    static constexpr std::int32_t MaxSide = 32768;

    FractalKind Kind = FractalKind::Julia;
    // Without a fractal, --load re-encodes the picture and draws nothing.
    bool Draws = true;
    // A JPEG picture that the bitmap takes first, as Charger does.
    std::optional<std::string> Load;
    std::int32_t Width = DesignedWidth; // the program's off-screen image
    std::int32_t Height = DesignedHeight;
    bool SizeGiven = false;
    // The view of a saved picture, which the options given override; the
    // fractal then comes from the picture.
    std::optional<std::string> ViewFrom;
    bool KindGiven = true;
    // A deep view (--deep, or a saved deep view): Texts then holds the texts
    // of the kind's deep page, drawn by the deep arithmetic.
    bool Deep = false;
    GivenTexts Given;
    std::string Output;
    ImageFormat Format = ImageFormat::Png;

    // The texts of the fractal's pages, the defaults where none was given.
    // A page that only stores (the Lyapunov rates) is there only when one of
    // its texts was given, or the saved view gave them: otherwise the
    // engine's zero fields take the range check's defaults, as in a drawing
    // made right after start-up.
    std::vector<PageTexts> Texts;
    // Julia and Mandelbrot: the colour formula, set by its own dialog.
    std::optional<std::int8_t> Formula;
    // Written straight into BaseColor when given.
    std::optional<TColor> BaseColor;
    // Through a palette rather than the formula (colouring_options.h), over
    // the colouring of the saved view (the formula's without one).
    ColouringOptions Colours;
    Colouring ViewColouring;

    bool Verbose = false;
    // No progress line, even on a terminal (progress_line.h).
    bool Quiet = false;

    // How the drawing runs: the reference path, the threads of the fast
    // path (0: every core), and how many times to draw, for timing.
    bool Reference = false;
    int Threads = 0;
    int Repeat = 1;
    static constexpr int MaxThreads = 256;
    static constexpr int MaxRepeat = 1000;
};

// The sizes that a drawing may take, from --size or from a picture's view:
// each side from 1 to RenderOptions::MaxSide, at most TBitmap::MaxPixels
// pixels in all; and that rule in words, for messages.
bool DrawableSize(std::int32_t width, std::int32_t height);
std::string DrawableSizeRule();

struct HelpRequest {};

// --print-view PICTURE: prints the view that the picture carries.
struct PrintViewRequest {
    std::string Picture;
};

// A command line that cannot run: its message's code and values, and the
// sentence they make.
struct UsageError {
    UsageError(RenderMessage code, MessageValues values = {});

    RenderMessage Code;
    MessageValues Values;
    std::string Message;
};

using ParsedCommandLine = std::variant<RenderOptions, HelpRequest, PrintViewRequest, UsageError>;

// Reads the arguments that follow the program name. --help anywhere asks for
// the help, whatever else the line holds.
ParsedCommandLine ParseRenderArguments(std::span<const std::string_view> args);

// The full help: every option with its default.
std::string RenderUsage();

// The one-line synopsis shown after a usage error.
std::string RenderSynopsis();

