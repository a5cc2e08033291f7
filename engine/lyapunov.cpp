// DrawLyapunov: the Lyapunov fractal of the logistic map x <- r x (1 - x).
//
// Each pixel stands for a column rate rX (growing left to right) and a row
// rate rY (growing top to bottom). The map runs with the rates in the period-5
// pattern rY rX rY rX rY; after the warm-up, the exponent
// lambda = mean of log2 |r (1 - 2x)| over the exponent steps gives the colour
// value trunc(ln |lambda|) * 10 + BaseColor. A pixel whose lambda is 0 keeps
// the colour value of the pixel before it (BaseColor for the first pixel).
#include <cstdint>

#include "engine/fractal.h"
#include "platform/float_env.h"

namespace {

// The five rate parameters, each replaced by its default when out of range.
// The defaults stay in the engine after the drawing.
void CheckRates(TFractal& f)
{
    if (!(f.InitialX > 0 && f.InitialX < 1))
        f.InitialX = 0.5;
    if (!(f.StretchX > 1 && f.StretchX <= 1.2))
        f.StretchX = 1.02;
    if (!(f.StretchY > 1 && f.StretchY <= 1.2))
        f.StretchY = 1.02;
    if (!(f.BaseX >= 1 && f.BaseX <= 4))
        f.BaseX = 3.54;
    if (!(f.BaseY > 1 && f.BaseY <= 42))
        f.BaseY = 3.45;
}

std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t Mul32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// One step of the logistic map; the product is narrowed to double once.
double LogisticStep(double r, double x)
{
    return fp::ToDouble((static_cast<Extended>(r) * x) * (1 - static_cast<Extended>(x)));
}

// The Lyapunov exponent of the orbit of one pixel.
double Exponent(const TFractal& f, double rX, double rY)
{
    double x = f.InitialX;
    for (std::int64_t k = 1; k <= f.WarmupIterations; ++k)
        x = LogisticStep(TFractal::RateForStep(static_cast<std::int32_t>(k % 5), rX, rY), x);

    const Extended ln2 = fp::Ln(2);
    double sum = 0;
    for (std::int64_t k = 1; k <= f.ExponentIterations; ++k) {
        const double r = TFractal::RateForStep(static_cast<std::int32_t>(k % 5), rX, rY);
        x = LogisticStep(r, x);
        const double d = fp::ToDouble((1 - 2 * static_cast<Extended>(x)) * r);
        if (d > 0)
            sum = fp::ToDouble(sum + fp::Ln(d) / ln2);
        else if (d < 0)
            sum = fp::ToDouble(sum + fp::Ln(-static_cast<Extended>(d)) / ln2);
    }
    return fp::ToDouble(fp::Divide(sum, f.ExponentIterations));
}

} // namespace

double TFractal::RateForStep(std::int32_t step, double rX, double rY)
{
    switch (step) {
    case 0:
    case 1:
    case 3:
        return rY;
    default:
        return rX;
    }
}

void TFractal::DrawLyapunov()
{
    CheckRates(*this);
    const double columnSpan = fp::ToDouble((static_cast<Extended>(StretchX) - 1) * BaseX);
    const double rowSpan = fp::ToDouble((static_cast<Extended>(StretchY) - 1) * BaseY);
    TColor color = BaseColor;
    for (std::int32_t i = 0; i < Height; ++i) {
        const double rY = fp::ToDouble(BaseY + (static_cast<Extended>(i) / Height) * rowSpan);
        for (std::int32_t j = 0; j < Width; ++j) {
            const double rX = fp::ToDouble(BaseX + (static_cast<Extended>(j) / Width) * columnSpan);
            const double lambda = Exponent(*this, rX, rY);
            // lambda of 0 keeps the colour; a NaN (0/0 with the trap disarmed)
            // takes the second branch and truncates to 0.
            if (fp::Greater(lambda, 0))
                color = Add32(Mul32(fp::Trunc32(fp::Ln(lambda)), 10), BaseColor);
            else if (!fp::GreaterEqual(lambda, 0))
                color = Add32(Mul32(fp::Trunc32(fp::Ln(-static_cast<Extended>(lambda))), 10), BaseColor);
            Canvas->Pen.Color = color;
            PlotPixel(j, i);
        }
    }
}
