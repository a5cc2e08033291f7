#pragma once
// A second, deliberately plain rendition of the three drawings, used by the
// tests as a reference for the engine. It depends on nothing but the standard
// library: the floating-point environment (extended precision in long double,
// the overflow, zero-divide and invalid-operation errors, the trap that every
// truncation disarms) is modelled here on its own, step by step.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oracle {

enum class Kind { Julia, Mandelbrot, Lyapunov };

enum class Error { None, Overflow, ZeroDivide, Invalid, Range };

std::string ToString(Kind kind);
std::string ToString(Error error);

// Every field of the engine record that a drawing reads or writes.
struct Fields {
    std::int8_t FormulaIndex = 0;
    std::int32_t BaseColor = 255;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    std::int32_t EscapeBound = 0;
    float ZRe = 0;
    float ZIm = 0;
    float CRe = 0;
    float CIm = 0;
    float Zoom = 0;
    std::int32_t WarmupIterations = 0;
    std::int32_t ExponentIterations = 0;
    double InitialX = 0;
    double BaseX = 0;
    double BaseY = 0;
    double StretchX = 0;
    double StretchY = 0;
};

struct Params {
    Kind kind = Kind::Julia;
    // The bitmap the canvas belongs to.
    std::int32_t bitmapWidth = 0;
    std::int32_t bitmapHeight = 0;
    // The area the engine was bound with (its Width and Height fields).
    std::int32_t areaWidth = 0;
    std::int32_t areaHeight = 0;
    // Starting pixels, 0x00RRGGBB, rows top to bottom; empty means all white.
    std::vector<std::uint32_t> initialPixels;
    Fields fields;
    std::int32_t penColor = 0;
    bool trapArmed = true;
    // The colour of user-interface element `index` (0..255) as a
    // non-negative colour value, or -1 when there is no such element.
    // Left empty, every element is black.
    std::function<std::int32_t(int)> systemColor;
};

struct Result {
    std::vector<std::uint32_t> pixels; // bitmapWidth * bitmapHeight words
    Fields fields;
    std::int32_t penColor = 0;
    bool trapArmed = true;
    Error error = Error::None;
};

Result Render(const Params& params);

} // namespace oracle
