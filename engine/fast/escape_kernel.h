#pragma once
// The vector kernel of the fast escape-time drawings: it iterates the points
// of one row of the scan, several vectors of them side by side, in double
// precision, and finds points caught in a cycle or a trap. A lane whose point stops
// is parked; parked lanes are looked at, and given new points, in batches.
//
// Why its results are the reference's. The reference step narrows
// re = single((zr^2 - zi^2) + cr) and im = single(2 zr zi + ci), each sum
// formed in extended precision (64-bit significand), then re2 = single(re re),
// im2 = single(im im) and the escape quantity q = single(its sum). Products
// of floats are exact in double (48 bits), so the kernel's only roundings
// are those of the sums: t = zr^2 - zi^2, d = t + cr and e = 2 zr zi + ci
// (a fused multiply-add rounds once, like the sum of an exact product);
// re re in float arithmetic rounds the exact product once, as single does.
//
// Trusted steps. Let X be the exact value of re's sum and R the reference's
// extended result. When |t| < 2^12 |d|, the two roundings give
// |d - X| <= ulp(t)/2 + ulp(d)/2 <= (2^12 + 1) ulp(d)/2, and the reference's
// |R - X| <= 2^-64 (|T| + |R|) <= 2^-10 (2^12 + 1) ulp(d) (T its rounded
// difference), so d, X and R lie within M = 2^12 + 1 ulps of d. The halfway
// points between the floats of d's binade are the doubles whose 29 low
// significand bits are 2^28 (those of other binades lie 2^27 ulps away or
// more): when d's low bits are more than M from 2^28, no halfway point lies
// that near, and as rounding to the nearest float is monotonic, d and R
// round to the same float (or both overflow). For im the one rounding gives
// |e - X| <= ulp(e)/2, and the same test applies. Magnitudes below 2^-126,
// where floats are subnormal and halfway points lie elsewhere, are not
// trusted, except an e of 0: a sum that rounds to 0 is exactly 0 (its parts
// cancel), with the sign that the same rules give in every precision. A step
// that is not trusted is redone by the extended-precision step from the
// state last kept (below); an escape quantity too near the bound to decide
// (EscapeLimits), an overflow or a non-number is left to the reference.
//
// Escape test. While iterating, the quantity is summed in float from re2
// and im2 (up to three roundings, each within 2^-24): below
// EscapeLimits::BelowFloat the point surely goes on. A lane that stops has
// its quantity summed again in double from its state, exactly as above, and
// compared with Below and Above.
//
// Cycles. After trusted steps the state (ZRe, ZIm) is the reference's bit
// for bit. The reference step and its escape test are fixed functions of
// those bits within a point (C, the bound and the formula do not change),
// so once the state repeats the bits it had after an earlier iteration,
// with no escape in between, it runs through the same states forever and
// never escapes nor overflows: the reference ends the point after its
// MaxIterations iterations with a black pen. The colour values it computes
// on the way can only raise an invalid operation (a remainder by B + n = 0),
// and cannot here: the fast drawing draws its first point by the reference
// on the calling thread, whose first truncation disarms the trap for every
// later point, and the rows that never truncate take no remainder. The
// state is kept every CheckpointEvery iterations and when a lane takes a
// point, and compared with every new one (any schedule finds only true
// repetitions). What the skipped iterations would leave in ZRe and ZIm
// matters only for the last point of a drawing and for a failing point,
// which the fast drawing draws again by the reference arithmetic on the
// engine itself; so the kernel reports the last iterate of escaping points
// only.
//
// Traps. Inside the main cardioid and the period-2 bulb, a lane whose state
// at a checkpoint lies in a disc about its C's attracting fixed point or
// 2-cycle stops as if caught in a cycle: the reference orbit, rounding
// included, never leaves those discs, nor escapes (proof in
// escape_traps.h). Such points would otherwise run until their float state
// repeats exactly, which near the edge of the set takes hundreds of
// iterations.
//
// A float iteration (16 lanes instead of 8) would round zr^2, zi^2 and
// 2 zr zi, which the reference does not: an exact result then needs
// error-free products and compensated sums, and costs more operations per
// lane than these doubles, whose products are exact.
#include <cstdint>

#include "engine/formulas.h"
#include "engine/fractal_kind.h"

// Measurements of one or more rows, for the benchmarks.
struct EscapeRowStats {
    std::int64_t Iterations = 0;           // iterations the kernel made
    std::int64_t CyclePoints = 0;          // points found in a cycle or a trap
    std::int64_t CycleSavedIterations = 0; // iterations these points did not need
    std::int64_t ReferencePoints = 0;      // points left to the reference arithmetic
};

// Entries of ColumnValues that must be readable after the last column: the
// kernel loads a whole vector of them.
constexpr std::int32_t EscapeRowPadding = 8;

// Bounds on the escape quantity computed in double, q, for a bound B.
// Below Below, single(q) as the reference forms it is surely at most B;
// above Above and at most the largest float, surely above it.
struct EscapeLimits {
    double Below;
    double Above;
    float BelowFloat; // the same for the quantity computed in float
};
EscapeLimits EscapeLimitsFor(std::int32_t bound);

struct EscapeRowJob {
    FractalKind Kind;          // an escape-time kind
    EscapeQuantity Quantity;   // what the escape test compares with the bound
    const float* ColumnValues; // per column: the real part of the row's points
    float RowValue;            // the imaginary part of the row's points
    float CRe, CIm;            // the engine's C, for the kinds whose point is not C
    std::int32_t Count;        // columns
    EscapeLimits Limits;
    std::int32_t MaxIterations;
    // Out, per column: the iteration of escape, 0 for no escape, or -1 when
    // the point needs the reference arithmetic; and for an escaping point,
    // its last iterate.
    std::int32_t* Iterations;
    float* Re;
    float* Im;
    EscapeRowStats* Stats = nullptr; // added to when given
};
