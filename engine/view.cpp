#include "engine/view.h"

#include <ostream>
#include <sstream>

#include "engine/lyapunov_math.h"

View CaptureView(const TFractal& fractal, FractalKind kind)
{
    View view;
    view.Kind = kind;
    view.BaseColor = fractal.BaseColor;
    if (IsEscapeTime(kind)) {
        const TFractal& f = fractal;
        view.EscapeTime = {f.Zoom, f.EscapeBound, f.ZRe, f.ZIm, f.CRe, f.CIm, f.OffsetX, f.OffsetY, f.FormulaIndex};
    } else {
        TFractal f = fractal;
        CheckRates(f);
        view.Lyapunov = {f.WarmupIterations, f.ExponentIterations, f.InitialX, f.BaseX, f.BaseY, f.StretchX,
                         f.StretchY};
    }
    return view;
}

void ApplyView(TFractal& f, const View& view)
{
    f.BaseColor = view.BaseColor;
    if (IsEscapeTime(view.Kind)) {
        const EscapeTimeParameters& e = view.EscapeTime;
        f.Zoom = e.Zoom;
        f.EscapeBound = e.EscapeBound;
        f.ZRe = e.ZRe;
        f.ZIm = e.ZIm;
        f.CRe = e.CRe;
        f.CIm = e.CIm;
        f.OffsetX = e.OffsetX;
        f.OffsetY = e.OffsetY;
        f.SetFormula(e.FormulaIndex);
    } else {
        const LyapunovParameters& l = view.Lyapunov;
        f.WarmupIterations = l.WarmupIterations;
        f.ExponentIterations = l.ExponentIterations;
        f.InitialX = l.InitialX;
        f.BaseX = l.BaseX;
        f.BaseY = l.BaseY;
        f.StretchX = l.StretchX;
        f.StretchY = l.StretchY;
    }
}

std::string Describe(const View& view)
{
    std::ostringstream out;
    out.precision(10);
    out << FractalKindName(view.Kind) << " :";
    if (IsEscapeTime(view.Kind)) {
        const EscapeTimeParameters& e = view.EscapeTime;
        out << " zoom " << e.Zoom << ", borne au carré " << e.EscapeBound << ", C " << e.CRe << ' ' << e.CIm
            << ", décalage " << e.OffsetX << ' ' << e.OffsetY << ", formule " << int{e.FormulaIndex};
    } else {
        const LyapunovParameters& l = view.Lyapunov;
        out << " itérations X " << l.WarmupIterations << ", itérations Y " << l.ExponentIterations
            << ", X initial " << l.InitialX << ", bases " << l.BaseX << ' ' << l.BaseY << ", étirements "
            << l.StretchX << ' ' << l.StretchY;
    }
    out << ", couleur de base " << view.BaseColor;
    return out.str();
}

void PrintTo(const View& view, std::ostream* out) { *out << Describe(view); }
