// IteratePoint: the escape-time iteration Z := Z*Z + C.
#include "engine/formulas.h"
#include "engine/fractal.h"
#include "platform/float_env.h"

bool TFractal::IteratePoint()
{
    const Formula& formula = FormulaFor(FormulaIndex);
    for (std::int32_t n = 1; n <= MaxIterations; ++n) {
        // The squares of float parts are exact in extended precision; the
        // sums round once each, and the new Z is narrowed to float once.
        const Extended zr = ZRe, zi = ZIm;
        const float re = fp::ToSingle((zr * zr - zi * zi) + CRe);
        const float im = fp::ToSingle((2 * zr) * zi + CIm);
        const float re2 = fp::ToSingle(static_cast<Extended>(re) * re);
        const float im2 = fp::ToSingle(static_cast<Extended>(im) * im);
        ZRe = re;
        ZIm = im;
        const double s = fp::ToDouble(static_cast<Extended>(re) + im);
        const FormulaStep step = ComputeFormula(formula, n, re2, im2, s, BaseColor);
        // A float compared exactly with an integer: both are exact in Extended.
        if (fp::Greater(step.q, EscapeBound)) {
            Canvas->Pen.Color = step.v;
            return true;
        }
    }
    Canvas->Pen.Color = clBlack;
    return false;
}
