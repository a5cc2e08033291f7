#include "tools/render.h"

#include <algorithm>
#include <chrono>
#include <vector>
#include <iomanip>
#include <new>
#include <ostream>

#include "engine/parameters.h"
#include "platform/errors.h"
#include "platform/jpeg_codec.h"

namespace {

void Report(std::ostream& err, std::string_view message) { err << "ondulix-render: " << message << '\n'; }

// The order of the program's commands: the formula and the base colour are set
// by their own dialogs before a drawing command; the Lyapunov rates by their
// own command before the Lyapunov drawing reads its counts.
void StoreParameters(TFractal& fractal, const RenderOptions& options)
{
    if (options.Formula)
        fractal.SetFormula(*options.Formula);
    if (options.BaseColor)
        fractal.BaseColor = *options.BaseColor;
    if (options.Kind == FractalKind::Lyapunov) {
        if (options.Rates)
            StoreLyapunovRates(fractal, *options.Rates);
        StoreLyapunovCounts(fractal, options.Counts);
    } else {
        StoreEscapeTimeTexts(fractal, options.EscapeTime);
    }
}

void Draw(TFractal& fractal, FractalKind kind)
{
    switch (kind) {
    case FractalKind::Julia:
        fractal.DrawJulia();
        return;
    case FractalKind::Mandelbrot:
        fractal.DrawMandelbrot();
        return;
    case FractalKind::Lyapunov:
        fractal.DrawLyapunov();
        return;
    }
}

// The fields as the drawing used them: after the drawing, so that Lyapunov
// rates replaced by the range check show their defaults.
void Describe(std::ostream& out, const TFractal& f, const RenderOptions& options, const std::vector<double>& seconds)
{
    out << std::setprecision(10) << FractalName(options.Kind) << ' ' << f.Width << 'x' << f.Height << ':';
    if (options.Kind == FractalKind::Lyapunov)
        out << " warmup " << f.WarmupIterations << ", iterations " << f.ExponentIterations << ", initial x "
            << f.InitialX << ", base " << f.BaseX << ' ' << f.BaseY << ", stretch " << f.StretchX << ' ' << f.StretchY;
    else
        out << " zoom " << f.Zoom << ", squared bound " << f.EscapeBound << ", C " << f.CRe << ' ' << f.CIm
            << ", offset " << f.OffsetX << ' ' << f.OffsetY << ", formula " << int{f.FormulaIndex};
    out << ", base colour " << f.BaseColor << '\n' << "wrote " << options.Output << std::fixed << std::setprecision(4);
    if (seconds.size() == 1) {
        out << ", drawn in " << seconds.front() << " s\n";
        return;
    }
    double total = 0;
    for (double s : seconds)
        total += s;
    out << ", drawn " << seconds.size() << " times: best " << *std::min_element(seconds.begin(), seconds.end())
        << " s, mean " << total / static_cast<double>(seconds.size()) << " s\n";
}

} // namespace

int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err)
{
    TBitmap bitmap(options.Width, options.Height);
    TFractal fractal;
    int status = ExitSuccess;
    std::vector<double> seconds;
    for (int run = 0; run < options.Repeat; ++run) {
        // Each run starts as the program does; the last one is written.
        bitmap.SetSize(0, 0);
        bitmap.SetSize(options.Width, options.Height);
        fractal = TFractal{};
        fractal.Initialize(bitmap.Canvas, 255, options.Width, options.Height);
        fractal.SetFormula(0);
        fractal.Control.Reference = options.Reference;
        fractal.Control.Threads = options.Threads;
        try {
            if (options.Load)
                LoadJpegFile(*options.Load, bitmap);
            if (options.Draws)
                StoreParameters(fractal, options);
        } catch (const AppError& error) {
            Report(err, error.what());
            return ExitFailure;
        }
        if (!options.Draws)
            break;
        const auto start = std::chrono::steady_clock::now();
        try {
            Draw(fractal, options.Kind);
        } catch (const AppError& error) {
            if (run == 0)
                Report(err, error.what());
            status = ExitFailure;
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    try {
        WriteImage(bitmap, options.Output, options.Format);
    } catch (const ImageWriteError& error) {
        Report(err, error.what());
        return ExitFailure;
    }
    if (options.Verbose && options.Draws)
        Describe(out, fractal, options, seconds);
    return status;
}

namespace {

int ParseAndRun(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    const ParsedCommandLine parsed = ParseRenderArguments(args);
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << RenderUsage();
        return ExitSuccess;
    }
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        Report(err, usage->Message);
        err << RenderSynopsis() << "Try 'ondulix-render --help' for the options.\n";
        return ExitUsage;
    }
    return RunRender(std::get<RenderOptions>(parsed), out, err);
}

} // namespace

int RenderMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    try {
        return ParseAndRun(args, out, err);
    } catch (const std::bad_alloc&) {
        Report(err, "not enough memory for the image");
    } catch (const std::exception& error) {
        Report(err, error.what());
    }
    return ExitFailure;
}
