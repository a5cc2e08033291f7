#pragma once
// The one entry to every drawing: which fractal, and how the drawing runs
// (path, threads, progress, stop). The reference and fast paths give the
// same pixels, fields, pen colour and errors.
#include "engine/draw_control.h"
#include "engine/fractal.h"
#include "engine/fractal_kind.h"

void Draw(TFractal& fractal, FractalKind kind, const DrawControl& control = {});

// The straightforward one-point-at-a-time drawings that the fast path is
// checked against.
void DrawJuliaReference(TFractal& fractal, const DrawControl& control);
void DrawMandelbrotReference(TFractal& fractal, const DrawControl& control);
void DrawLyapunovReference(TFractal& fractal, const DrawControl& control);
