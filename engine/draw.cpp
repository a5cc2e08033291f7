#include "engine/draw.h"

#include "engine/fast/fast_draw.h"

void Draw(TFractal& fractal, FractalKind kind, const DrawControl& control)
{
    switch (kind) {
    case FractalKind::Julia:
        return control.Reference ? DrawJuliaReference(fractal, control) : FastDrawJulia(fractal, control);
    case FractalKind::Mandelbrot:
        return control.Reference ? DrawMandelbrotReference(fractal, control) : FastDrawMandelbrot(fractal, control);
    case FractalKind::Lyapunov:
        return control.Reference ? DrawLyapunovReference(fractal, control) : FastDrawLyapunov(fractal, control);
    }
}
