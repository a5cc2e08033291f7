// One deep view drawn and written as a PNG picture, with what the drawing
// did, for looking at deep pictures and timing them whole-process:
//   ondulix-deep-render mandelbrot|julia RE IM ZOOM ITERATIONS [options]
// options: --size WxH (809x638), --bound N (squared, 1000), --formula N (4),
//   --base N (colour value, 255), --c RE IM (Julia's C), --threads N (0: all),
//   -o FILE.png (none: nothing written), --stats, --after ZOOM (first draws
//   the view at that zoom and keeps its reference, as the window does for the
//   step of a wheel notch; the stats then give the first row's time too).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "engine/deep/deep_draw.h"
#include "platform/codecs/png_writer.h"

namespace {

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: ondulix-deep-render mandelbrot|julia RE IM ZOOM ITERATIONS [--size WxH] [--bound N]\n"
                         "  [--formula N] [--base N] [--c RE IM] [--threads N] [-o FILE.png] [--stats]\n"
                         "  [--after ZOOM]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6)
        Usage();
    DeepViewTexts texts;
    const std::string kind = argv[1];
    if (kind != "mandelbrot" && kind != "julia")
        Usage();
    texts.Kind = kind == "julia" ? FractalKind::Julia : FractalKind::Mandelbrot;
    texts.CentreRe = argv[2];
    texts.CentreIm = argv[3];
    texts.Zoom = argv[4];
    texts.MaxIterations = std::atoll(argv[5]);
    texts.FormulaIndex = 4;
    DeepPictureSize size{809, 638};
    DrawControl control;
    std::string output;
    bool stats = false;
    std::string after;
    for (int i = 6; i < argc; ++i) {
        const std::string option = argv[i];
        const bool more = i + 1 < argc;
        if (option == "--size" && more)
            std::sscanf(argv[++i], "%dx%d", &size.Width, &size.Height);
        else if (option == "--bound" && more)
            texts.EscapeBound = std::atoi(argv[++i]);
        else if (option == "--formula" && more)
            texts.FormulaIndex = static_cast<std::int8_t>(std::atoi(argv[++i]));
        else if (option == "--base" && more)
            texts.BaseColor = std::atoi(argv[++i]);
        else if (option == "--c" && i + 2 < argc) {
            texts.CRe = argv[++i];
            texts.CIm = argv[++i];
        } else if (option == "--threads" && more)
            control.Threads = std::atoi(argv[++i]);
        else if (option == "-o" && more)
            output = argv[++i];
        else if (option == "--stats")
            stats = true;
        else if (option == "--after" && more)
            after = argv[++i];
        else
            Usage();
    }
    try {
        const DeepView view = MakeDeepView(texts);
        TBitmap picture(size.Width, size.Height);
        DeepDrawStats drawn;
        DeepDrawOptions options;
        options.Stats = &drawn;
        DeepReferenceCache cache;
        if (!after.empty()) {
            DeepViewTexts before = texts;
            before.Zoom = after;
            options.Cache = &cache;
            DrawDeep(MakeDeepView(before), size, picture, control, options);
        }
        auto start = std::chrono::steady_clock::now();
        double firstRow = -1;
        control.RowDone = [&](std::int32_t) {
            if (firstRow < 0)
                firstRow = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        start = std::chrono::steady_clock::now();
        DrawDeep(view, size, picture, control, options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!output.empty())
            SavePngFile(output, picture);
        if (stats && !after.empty())
            std::printf("first row %.1f ms, reference %s, ", firstRow * 1000, drawn.ReferenceReused ? "reused" : "new");
        if (stats)
            std::printf("drawing %.3f s, precision %lld bits, %s, reference %lld points, tables %.1f MiB, "
                        "pixels %lld, steps %lld, BLA runs %lld skipping %lld, rebases %lld, finer runs %lld, "
                        "double-double %lld, direct %lld (unsettled %lld)\n",
                        seconds, static_cast<long long>(drawn.Precision), drawn.Wide ? "wide exponent" : "double",
                        static_cast<long long>(drawn.ReferenceLength), static_cast<double>(drawn.TableBytes) / 1048576,
                        static_cast<long long>(drawn.Pixels), static_cast<long long>(drawn.Steps),
                        static_cast<long long>(drawn.Runs), static_cast<long long>(drawn.Skipped),
                        static_cast<long long>(drawn.Rebases), static_cast<long long>(drawn.Retried),
                        static_cast<long long>(drawn.Precise),
                        static_cast<long long>(drawn.Fallbacks),
                        static_cast<long long>(drawn.Unsettled));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
