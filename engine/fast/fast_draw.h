#pragma once
// The fast drawings: every core, vector arithmetic where it is exact, and the
// reference arithmetic wherever a faster result could differ. They give
// exactly what the reference drawings of TFractal give.
#include "engine/fractal.h"

void FastDrawJulia(TFractal& fractal);
void FastDrawMandelbrot(TFractal& fractal);
void FastDrawLyapunov(TFractal& fractal);
