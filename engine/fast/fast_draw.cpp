#include "engine/fast/fast_draw.h"

void FastDrawJulia(TFractal& fractal) { fractal.DrawJuliaReference(); }
void FastDrawMandelbrot(TFractal& fractal) { fractal.DrawMandelbrotReference(); }
void FastDrawLyapunov(TFractal& fractal) { fractal.DrawLyapunovReference(); }
