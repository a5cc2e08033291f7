#include "engine/start_up.h"

void BindAtStart(TFractal& fractal, TBitmap& bitmap, std::int32_t width, std::int32_t height)
{
    bitmap.SetSize(width, height);
    fractal.Initialize(bitmap.Canvas, StartBaseColor, width, height);
    fractal.SetFormula(0);
}
