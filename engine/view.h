#pragma once
// A view: the fractal and every parameter that decides its picture, apart
// from the picture's size. The program remembers the view it drew last; the
// renderer draws from one.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/fractal.h"
#include "engine/fractal_kind.h"
#include "engine/start_up.h"

// The fields of the Julia and Mandelbrot drawings. The dialog stores its two
// numbers in both Z and C: Julia draws with C, and sets Z for every pixel;
// Mandelbrot sets both for every pixel.
struct EscapeTimeParameters {
    float Zoom = 0;
    std::int32_t EscapeBound = 0; // the squared bound
    float ZRe = 0;
    float ZIm = 0;
    float CRe = 0;
    float CIm = 0;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    std::int8_t FormulaIndex = 0;

    bool operator==(const EscapeTimeParameters&) const = default;
};

struct LyapunovParameters {
    std::int32_t WarmupIterations = 0;
    std::int32_t ExponentIterations = 0;
    double InitialX = 0;
    double BaseX = 0;
    double BaseY = 0;
    double StretchX = 0;
    double StretchY = 0;

    bool operator==(const LyapunovParameters&) const = default;
};

struct View {
    FractalKind Kind = FractalKind::Julia;
    TColor BaseColor = StartBaseColor;
    EscapeTimeParameters EscapeTime; // Julia and Mandelbrot
    LyapunovParameters Lyapunov;     // Lyapunov

    bool operator==(const View&) const = default;
};

// The view that a drawing of `kind` makes from the engine's fields now; for
// Lyapunov, with the rates that the drawing's range check leaves.
View CaptureView(const TFractal& fractal, FractalKind kind);

// Stores the view in the engine: the base colour and the fields of its kind
// (for Julia and Mandelbrot with the colour formula). The fields of the
// other kind keep their values.
void ApplyView(TFractal& fractal, const View& view);

// One line for people: the kind and its parameters.
std::string Describe(const View& view);
// Short names for test reports.
void PrintTo(const View& view, std::ostream* out);
