#pragma once
// The texts of the drawing-parameters dialog and how the drawing commands
// store them in the engine. The interface and ondulix-render both go through
// these functions, so a text means the same in both.
//
// Each Store function reads its texts in a fixed order and stores each value
// as soon as it is read. A text that does not convert throws at its read: the
// fields read before it keep their new values and the later ones are not
// stored.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/fractal.h"
#include "engine/view.h"

struct EscapeTimeTexts {
    std::string Zoom;    // "Zoom"
    std::string Bound;   // "Borne", stored squared
    std::string Re;      // real part of Z (Julia) or C (Mandelbrot)
    std::string Im;      // imaginary part
    std::string OffsetX; // "Décalage en X"
    std::string OffsetY; // "Décalage en Y"
};

struct LyapunovCountTexts {
    std::string Warmup;     // "Itérations X"
    std::string Iterations; // "Itérations Y"
};

struct LyapunovRateTexts {
    std::string InitialX; // "X initial"
    std::string BaseX;    // "Base en X"
    std::string BaseY;    // "Base en Y"
    std::string StretchX; // "Etirement X"
    std::string StretchY; // "Etirement Y"
};

// The defaults each dialog configuration offers.
inline const EscapeTimeTexts JuliaDefaults{"200", "200", "0,5", "-0,5", "0", "0"};
inline const EscapeTimeTexts MandelbrotDefaults{"200", "200", "0,31", "-0,002", "0", "0"};
inline const LyapunovCountTexts LyapunovDefaults{"400", "800"};
inline const LyapunovRateTexts LyapunovRateDefaults{"0,5", "3,54", "3,45", "1,02", "1,02"};

// The escape bound b stored as b*b with 32-bit wrap-around; a square of 0
// (b = 0, or b a multiple of 65536) becomes 1000.
std::int32_t SquaredBound(std::int32_t bound);

// Reads and stores, in order: OffsetX, OffsetY, ZRe, ZIm, CRe, CIm (the real
// text into both real parts, the imaginary text into both imaginary parts),
// Zoom, EscapeBound.
void StoreEscapeTimeTexts(TFractal& fractal, const EscapeTimeTexts& texts);

// Reads and stores WarmupIterations, then ExponentIterations.
void StoreLyapunovCounts(TFractal& fractal, const LyapunovCountTexts& texts);

// Reads and stores, in order: InitialX, BaseX, BaseY, StretchX, StretchY.
// No range check here: DrawLyapunov applies it.
void StoreLyapunovRates(TFractal& fractal, const LyapunovRateTexts& texts);

// The texts that the functions above read back to exactly the fields of a
// view: what the dialog offers for a view that it did not store itself. The
// real and imaginary texts give C (what the Julia drawing uses), the bound
// text the squared bound.
EscapeTimeTexts TextsOf(const EscapeTimeParameters& view);
LyapunovCountTexts CountTextsOf(const LyapunovParameters& view);
LyapunovRateTexts RateTextsOf(const LyapunovParameters& view);

// A bound b whose square SquaredBound stores as `squared` (the smallest
// when b * b does not wrap); nothing for a value that no bound gives.
std::optional<std::int32_t> BoundFor(std::int32_t squared);
