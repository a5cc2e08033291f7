// The window's recolouring at any picture size, as a change of the colour
// dialog or a frame of the colour cycle makes it: the colouring chosen, the
// picture's rows coloured and written into the picture, the screen's canvas
// given them and painted at once. The window draws at its own size only
// (809 x 638), so this puts the same pieces (ui/picture_colours.h,
// ui/window_canvas.h) together at the size asked, with the samples of the
// default Mandelbrot drawn at that size.
//
//   ondulix-window-recolour [WIDTH HEIGHT [FRAMES]]
//
// Under a display (QT_QPA_PLATFORM=xcb, the default when DISPLAY is set) the
// paint goes to the window system, as the program's does. Prints the
// fastest, median and slowest frame in milliseconds.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/draw.h"
#include "engine/start_up.h"
#include "ui/picture_colours.h"
#include "ui/window_canvas.h"

namespace {

int Argument(int argc, char* argv[], int index, int otherwise)
{
    return argc > index ? std::atoi(argv[index]) : otherwise;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int width = Argument(argc, argv, 1, 1920), height = Argument(argc, argv, 2, 1080);
    const int frames = Argument(argc, argv, 3, 100);

    TFractal fractal;
    TBitmap picture;
    BindAtStart(fractal, picture, width, height);
    fractal.Zoom = static_cast<float>(200.0 * width / 809);
    fractal.EscapeBound = 40000;
    ColourSamples samples;
    DrawControl control;
    control.Samples = &samples;
    Draw(fractal, FractalKind::Mandelbrot, control);

    TPictureColours colours;
    colours.Start(SampleKind::EscapeTime, width, height);
    for (int y = 0; y < height; ++y) {
        const auto escapes = samples.EscapeRow(y);
        colours.Arrive(y, {picture.ScanLine(y), static_cast<std::size_t>(width)}, escapes, {});
    }

    TWindowCanvas canvas;
    canvas.resize(width, height);
    canvas.show();
    QApplication::processEvents();

    Colouring colouring;
    colouring.Source = ColourSource::Palette;
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        colouring.Offset = WrappedOffset(colouring.Offset + 2);
        const auto start = std::chrono::steady_clock::now();
        colours.Choose(colouring);
        colours.PaintInto(picture);
        canvas.DrawRows(height, width, [&](int y) { return colours.Row(y); });
        canvas.repaint();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("%d x %d, %d images : %.2f ms au mieux, %.2f ms en médiane, %.2f ms au pire\n", width, height, frames,
                times.front(), times[times.size() / 2], times.back());
    return 0;
}
