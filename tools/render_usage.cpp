// The help text. Defaults are taken from the dialog's own default texts, so
// the help cannot drift from what is drawn.
#include <string>

#include "engine/formulas.h"
#include "tools/render_options.h"

namespace {

std::string FormulaList()
{
    std::string list;
    for (std::int32_t choice = 1; choice <= ChoiceCount; ++choice)
        list += "                          " + std::to_string(FormulaIndexForChoice(choice)) + "  \"" +
                std::string(ChoiceCaption(choice)) + "\"\n";
    return list;
}

std::string CommonOptions()
{
    return "Options for every fractal:\n"
           "  -o, --output FILE       the image to write; required. The extension picks\n"
           "                          the format: .png, .ppm (binary P6), .jpg or .jpeg\n"
           "                          (as the program saves: baseline, quality 90)\n"
           "  --load FILE             start from a JPEG picture instead of the white\n"
           "                          image, as Charger does: the image takes the\n"
           "                          picture's size, the drawing keeps its area (--size);\n"
           "                          without a fractal, the picture is written again\n"
           "  --size WxH              image size in pixels (default " +
           std::to_string(DesignedWidth) + "x" + std::to_string(DesignedHeight) +
           "); each side\n"
           "                          at most " + std::to_string(RenderOptions::MaxSide) + ", at most " +
           std::to_string(TBitmap::MaxPixels) + " pixels in all\n"
           "  --base-color VALUE      base colour value, decimal or 0x hexadecimal:\n"
           "                          0x00BBGGRR, negative values name system colours,\n"
           "                          0x80000000 to 0xFFFFFFFF are taken as 32-bit\n"
           "                          patterns; 0 stays 0, black (default 255, pure red)\n"
           "  --verbose               print the stored parameters and the time taken\n"
           "  --reference             draw with the straightforward one-thread path that\n"
           "                          the fast path is checked against (same pixels)\n"
           "  --threads N             threads of the fast path (default: every core)\n"
           "  --repeat N              draw N times and report the times (with --verbose)\n"
           "  -h, --help              print this help and exit\n";
}

std::string EscapeTimeOptions()
{
    const EscapeTimeTexts& j = JuliaDefaults;
    const EscapeTimeTexts& m = MandelbrotDefaults;
    return "Options for julia and mandelbrot (defaults julia / mandelbrot):\n"
           "  --zoom NUMBER           \"Zoom\": pixels per unit (" + j.Zoom + " / " + m.Zoom + ")\n"
           "  --bound INTEGER         \"Borne\": escape bound, stored squared (" + j.Bound + " / " + m.Bound + ")\n"
           "  --re NUMBER             real part of the constant C (" + j.Re + " / " + m.Re + ");\n"
           "                          the mandelbrot image does not depend on it\n"
           "  --im NUMBER             imaginary part of C (" + j.Im + " / " + m.Im + ")\n"
           "  --offset-x INTEGER      \"Décalage en X\": centre offset in pixels (" + j.OffsetX + ")\n"
           "  --offset-y INTEGER      \"Décalage en Y\" (" + j.OffsetY + ")\n"
           "  --formula N|CAPTION     colour formula 0 to " + std::to_string(FormulaCount - 1) + " (default 0), or a caption of\n"
           "                          the colour-formula dialog:\n" + FormulaList();
}

std::string LyapunovOptions()
{
    const LyapunovRateTexts& r = LyapunovRateDefaults;
    return "Options for lyapunov:\n"
           "  --warmup INTEGER        \"Itérations X\": steps before the exponent (" + LyapunovDefaults.Warmup + ")\n"
           "  --iterations INTEGER    \"Itérations Y\": steps summed into it (" + LyapunovDefaults.Iterations + ")\n"
           "  --initial-x NUMBER      \"X initial\" (" + r.InitialX + ")\n"
           "  --base-x NUMBER         \"Base en X\": rate at the left edge (" + r.BaseX + ")\n"
           "  --base-y NUMBER         \"Base en Y\": rate at the top edge (" + r.BaseY + ")\n"
           "  --stretch-x NUMBER      \"Etirement X\": right-edge rate / base (" + r.StretchX + ")\n"
           "  --stretch-y NUMBER      \"Etirement Y\": bottom-edge rate / base (" + r.StretchY + ")\n"
           "  A rate out of range is replaced by its default when drawing.\n";
}

} // namespace

std::string RenderSynopsis()
{
    return "Usage: ondulix-render julia|mandelbrot|lyapunov [options] -o FILE\n"
           "       ondulix-render --load PICTURE.jpg [--size WxH] -o FILE\n";
}

std::string RenderUsage()
{
    return RenderSynopsis() +
           "\n"
           "Draws one fractal as the program draws it with the same parameters, and\n"
           "writes the image. Values may follow their option (--zoom 0,5) or an equals\n"
           "sign (--zoom=0,5). Numbers are read as the drawing-parameters dialog reads\n"
           "them, with a decimal comma or point.\n"
           "\n" +
           CommonOptions() + "\n" + EscapeTimeOptions() + "\n" + LyapunovOptions() +
           "\n"
           "Exit status: 0 when the image is written; 1 when a value is refused (nothing\n"
           "is written) or the drawing fails (the image is written as far as it got);\n"
           "2 for a bad command line.\n";
}
