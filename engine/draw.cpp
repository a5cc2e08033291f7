#include "engine/draw.h"

#include "engine/fast/fast_draw.h"
#include "engine/lyapunov_math.h"
#include "engine/scan_grid.h"

void Draw(TFractal& fractal, FractalKind kind, const DrawControl& control)
{
    if (IsEscapeTime(kind))
        return control.Reference ? DrawEscapeTimeReference(fractal, kind, control)
                                 : FastDrawEscapeTime(fractal, kind, control);
    return control.Reference ? DrawLyapunovReference(fractal, control) : FastDrawLyapunov(fractal, control);
}

void DrawBand(TFractal& fractal, FractalKind kind, TBitmap& band, std::int32_t first, const DrawControl& control)
{
    if (fractal.Canvas != nullptr && fractal.Canvas != &band.Canvas)
        band.Canvas.Pen = fractal.Canvas->Pen;
    band.Canvas.FirstRow = first;
    fractal.Canvas = &band.Canvas;
    DrawControl banded = control;
    banded.Band = RowBand{first, band.Height()};
    Draw(fractal, kind, banded);
}

// The engine's draw operations live with the drawings they run, so that the
// engine's record depends on no drawing.
void TFractal::DrawJulia() { Draw(*this, FractalKind::Julia); }

void TFractal::DrawMandelbrot() { Draw(*this, FractalKind::Mandelbrot); }

void TFractal::DrawLyapunov() { Draw(*this, FractalKind::Lyapunov); }
