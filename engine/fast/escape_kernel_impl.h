// The body of the escape-time vector kernel, compiled once per instruction
// set (see escape_kernel.h for the exactness filter). It is included by one
// source file per instruction set, inside an anonymous namespace, and uses no
// inline function of other headers, so that no code built for a newer
// instruction set can be shared with the rest of the program.
#ifndef ESCAPE_KERNEL_NAME
#error "define ESCAPE_KERNEL_NAME before including this file"
#endif

#include <immintrin.h>

namespace {

constexpr int Lanes = 4;
typedef double D __attribute__((vector_size(8 * Lanes)));
typedef float F __attribute__((vector_size(4 * Lanes)));
typedef std::int32_t I __attribute__((vector_size(4 * Lanes)));
typedef std::int64_t L __attribute__((vector_size(8 * Lanes)));

#ifdef __AVX2__
// GCC splits the generic conversions into halves; one instruction each.
inline F Narrow(D x) { return reinterpret_cast<F>(_mm256_cvtpd_ps(reinterpret_cast<__m256d>(x))); }
inline D Widen(F x) { return reinterpret_cast<D>(_mm256_cvtps_pd(reinterpret_cast<__m128>(x))); }
#else
inline F Narrow(D x) { return __builtin_convertvector(x, F); }
inline D Widen(F x) { return __builtin_convertvector(x, D); }
#endif
inline D Abs(D x) { return reinterpret_cast<D>(reinterpret_cast<L>(x) & (L{} + INT64_MAX)); }

constexpr double Relative = 0x1p-50;
constexpr double Absolute = 0x1p-1022;

// The rounding error of d = x + y, exactly (Knuth's two-sum): x + y = d + error.
inline D SumError(D x, D y, D d)
{
    const D yPart = d - x;
    return (x - (d - yPart)) + (y - yPart);
}

// Whether a double lies exactly halfway between two floats (the low 29 bits
// of its significand are 1 followed by zeros), or so close to zero that
// floats are subnormal there.
inline L Ambiguous(D d)
{
    const L bits = reinterpret_cast<L>(d);
    const L halfway = (bits & 0x1FFFFFFF) == 0x10000000;
    return halfway | (Abs(d) < 0x1p-126);
}

// Whether a sum d that rounded once, off the exact sum by `error`, might
// round to another float than the exact or the extended sum. It errs by at
// most half its own ulp, so it lies on the same side of every halfway point
// between floats as the exact sum (and as the extended sum, which errs far
// less), unless it lands on one.
inline L UncertainSum(D d, D error) { return (error != 0) & Ambiguous(d); }

// For a sum that rounded twice, off the extended result by at most e: the
// whole interval d +- e must round to one float.
inline I UncertainInterval(D d, D e) { return Narrow(d - e) != Narrow(d + e); }

template <int Kind>
inline D Quantity(D re2, D im2)
{
    if constexpr (Kind == 0)
        return re2 * re2 + im2 * im2;
    else if constexpr (Kind == 1)
        return re2 * re2 + im2;
    else
        return re2 + im2;
}

// The rounding error of the one sum in Quantity (its products are exact).
template <int Kind>
inline D QuantityError(D re2, D im2, D q)
{
    if constexpr (Kind == 0)
        return SumError(re2 * re2, im2 * im2, q);
    else if constexpr (Kind == 1)
        return SumError(re2 * re2, im2, q);
    else
        return SumError(re2, im2, q);
}

struct Lanes4 {
    D zr{}, zi{}, cr{}, ci{};
    I n{};
    std::int32_t point[Lanes] = {-1, -1, -1, -1};
};

// Inlined so that the lanes can stay in registers.
__attribute__((always_inline)) inline void Load(Lanes4& s, int lane, const EscapeRowJob& job, std::int32_t point)
{
    s.point[lane] = point;
    s.n[lane] = 0;
    if (point < 0) {
        // An idle lane: iterates 0 forever and never reports.
        s.zr[lane] = s.zi[lane] = s.cr[lane] = s.ci[lane] = 0;
        s.n[lane] = INT32_MIN / 2;
    } else if (job.Julia) {
        s.zr[lane] = job.ColumnValues[point];
        s.zi[lane] = job.RowValue;
        s.cr[lane] = job.CRe;
        s.ci[lane] = job.CIm;
    } else {
        s.zr[lane] = s.zi[lane] = 0;
        s.cr[lane] = job.ColumnValues[point];
        s.ci[lane] = job.RowValue;
    }
}

template <int Kind>
void Run(const EscapeRowJob& job)
{
    Lanes4 s;
    std::int32_t next = 0;
    int live = 0;
    for (int lane = 0; lane < Lanes; ++lane) {
        Load(s, lane, job, next < job.Count ? next++ : -1);
        live += s.point[lane] >= 0;
    }
    const F infinity = F{} + __builtin_inff();
    const F escapeAt = F{} + job.EscapeAt;
    const I maxIterations = I{} + job.MaxIterations;
    while (live > 0) {
        s.n += 1;
        const D a = s.zr * s.zr, b = s.zi * s.zi;
        const D p = (s.zr + s.zr) * s.zi;
        const D t = a - b, reSum = t + s.cr, imSum = p + s.ci;
        const F re = Narrow(reSum), im = Narrow(imSum);
        const D reD = Widen(re), imD = Widen(im);
        const D re2 = Widen(Narrow(reD * reD)), im2 = Widen(Narrow(imD * imD));
        const D qD = Quantity<Kind>(re2, im2);
        const F q = Narrow(qD);
        // First the quick bound, which also flags results that are merely
        // near a halfway point; then, for the rare lanes it flags, the exact
        // rounding errors.
        const D reBound = (Abs(t) + Abs(reSum)) * Relative + Absolute;
        I uncertain = UncertainInterval(reSum, reBound) | UncertainInterval(imSum, Abs(imSum) * Relative + Absolute) |
                      UncertainInterval(qD, qD * Relative + Absolute);
        if (_mm_movemask_ps(reinterpret_cast<__m128>(uncertain)) != 0) [[unlikely]] {
            // re rounds at t = a - b (unless the difference fits a double)
            // and at t + cr; im and q round once.
            const L twice = SumError(a, -b, t) != 0;
            L exact = ~twice & UncertainSum(reSum, SumError(t, s.cr, reSum));
            exact |= UncertainSum(imSum, SumError(p, s.ci, imSum));
            exact |= UncertainSum(qD, QuantityError<Kind>(re2, im2, qD));
            uncertain &= __builtin_convertvector(exact, I) |
                         (UncertainInterval(reSum, reBound) & __builtin_convertvector(twice, I));
        }
        uncertain |= ~(q < infinity); // an overflow, or NaN from an overflowed start value
        const I escaped = q >= escapeAt;
        const I finished = uncertain | escaped | (s.n >= maxIterations);
        s.zr = reD;
        s.zi = imD;
        if (_mm_movemask_ps(reinterpret_cast<__m128>(finished)) == 0)
            continue;
        for (int lane = 0; lane < Lanes; ++lane) {
            if (!finished[lane] || s.point[lane] < 0)
                continue;
            const std::int32_t point = s.point[lane];
            job.Iterations[point] = uncertain[lane] ? -1 : escaped[lane] ? s.n[lane] : 0;
            job.Re[point] = re[lane];
            job.Im[point] = im[lane];
            Load(s, lane, job, next < job.Count ? next++ : -1);
            live -= s.point[lane] < 0;
        }
    }
}

} // namespace

void ESCAPE_KERNEL_NAME(const EscapeRowJob& job)
{
    switch (job.QuantityKind) {
    case 0:
        return Run<0>(job);
    case 1:
        return Run<1>(job);
    default:
        return Run<2>(job);
    }
}
