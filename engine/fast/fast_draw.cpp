/*
 * Draws a Lyapunov fractal without a DrawControl by calling the reference drawing directly.
 */
#include "engine/fast/fast_draw.h"

void FastDrawLyapunov(TFractal& fractal) { fractal.DrawLyapunovReference(); }
