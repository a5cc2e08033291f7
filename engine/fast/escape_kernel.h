#pragma once
// The vector kernel of the fast escape-time drawings: it iterates the points
// of one row of the scan several at a time in double precision.
//
// Exactness filter. The reference computes each narrowed value of a step in
// extended precision: re = single((zr^2 - zi^2) + cr), im = single(2 zr zi + ci)
// and the escape quantity q = single(a sum of squares). The squares and
// products of floats are exact in double as in extended (48 significant
// bits), so only the sums round, and one rounding to nearest errs by at most
// half an ulp of its own result: 2^-53 of it in double, 2^-64 in extended.
//
// Quick bound. re rounds twice, t = zr^2 - zi^2 and then t + cr = d, so the
// double d lies within 2^-53 (|t| + |d|) of the exact value and the extended
// result within 2^-64 (|t| + |d|); im and q round once. Computing d +- e in
// double adds at most 2^-53 |d|. So the interval d +- e with
// e = 2^-50 (|t| + |d|) + 2^-1022 (the absolute term covers subnormal doubles)
// surely holds the extended result, and likewise for im and q with
// e = 2^-50 |d| + 2^-1022. Rounding to nearest float is monotonic: when both
// ends round to the same float, the extended result rounds to it too, and so
// does d.
//
// Exact check, for the few lanes the quick bound flags. Two-sum gives each
// sum's rounding error exactly. A sum that rounded once (im, q, and re when
// zr^2 - zi^2 fits a double) lies within half its ulp of the exact sum, so on
// the same side of every halfway point between two floats, unless it lands
// exactly on one with a non-zero error, or lies where floats are subnormal;
// the extended result, far closer still, rounds to the same float. Only those
// lanes, and those whose re rounded twice and failed the quick bound, go to
// the reference arithmetic, as do overflows.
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
