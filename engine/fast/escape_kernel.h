#pragma once
// The vector kernel of the fast escape-time drawings: it iterates the points
// of one row of the scan several at a time in double precision.
//
// Exactness filter. The reference computes each narrowed value of a step in
// extended precision: re = single((zr^2 - zi^2) + cr), im = single(2 zr zi + ci)
// and the escape quantity q = single(sum of squares). The squares and
// products of floats are exact in double as in extended (48 significant
// bits), so only the sums round differently. With a = zr^2, b = zi^2, the
// double result d of (a - b) + cr is within 2^-52 (a + b + |cr|) of the exact
// sum, and the extended one within 2^-63 of it; computing d +- e in double
// adds at most 2^-53 |d| more. So the interval d +- e with
// e = 2^-50 (a + b + |cr|) + 2^-1022 surely holds the extended result (the
// absolute term covers subnormal doubles). Rounding to nearest float is
// monotonic: when both ends of the interval round to the same float, the
// extended result rounds to it too, and the double result is exact. When they
// differ (a result within about 2^-26 ulp of a rounding boundary between two
// floats), or when a value overflows, the point is marked for the reference
// arithmetic. The same bound serves im (a = |2 zr zi|, b = 0) and q.
#include <cstdint>

struct EscapeRowJob {
    const float* ColumnValues; // per column: Julia's starting ZRe, or the Mandelbrot CRe
    float RowValue;            // Julia's starting ZIm, or the Mandelbrot CIm
    bool Julia;
    float CRe, CIm;            // Julia's constant
    std::int32_t Count;        // columns
    int QuantityKind;          // 0: re^4 + im^4, 1: re^4 + im^2, 2: re^2 + im^2
    float EscapeAt;            // the smallest float above EscapeBound: q escapes when q >= EscapeAt
    std::int32_t MaxIterations;
    // Out, per column: the iteration of escape, 0 for no escape, or -1 when
    // the point needs the reference arithmetic; and the last iterate.
    std::int32_t* Iterations;
    float* Re;
    float* Im;
};

using EscapeRowKernel = void (*)(const EscapeRowJob& job);

void EscapeRowSse2(const EscapeRowJob& job);
void EscapeRowAvx2(const EscapeRowJob& job);
