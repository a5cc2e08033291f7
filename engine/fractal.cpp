#include "engine/fractal.h"

#include "engine/draw.h"

void TFractal::Initialize(TCanvas& canvas, TColor baseColor, std::int32_t width, std::int32_t height)
{
    Canvas = &canvas;
    Width = width;
    Height = height;
    BaseColor = baseColor == 0 ? 0x0000FFFF : baseColor;
}

void TFractal::SetFormula(std::int8_t formula) { FormulaIndex = formula; }

void TFractal::PlotPixel(std::int32_t x, std::int32_t y) { Canvas->SetPixel(x, y, Canvas->Pen.Color); }

void TFractal::DrawJulia() { Draw(*this, FractalKind::Julia); }

void TFractal::DrawMandelbrot() { Draw(*this, FractalKind::Mandelbrot); }

void TFractal::DrawLyapunov() { Draw(*this, FractalKind::Lyapunov); }
