// The body of the vector Lyapunov orbits (see lyapunov_orbit_vector.h for
// why they are the reference's), compiled once per instruction set by one
// source file each, inside an anonymous namespace and with no inline
// function of other headers, so that no code built for a newer instruction
// set is shared with the rest of the program.
#ifndef ORBIT_SLOPES_NAME
#error "define ORBIT_SLOPES_NAME before including this file"
#endif

#include <immintrin.h>

#include <cstdint>

namespace {

#include "engine/fast/vector_upper_state.h"

constexpr int Lanes = 8;
constexpr int Vectors = OrbitLanes / Lanes;
static_assert(OrbitLanes % Lanes == 0);

typedef double V __attribute__((vector_size(8 * Lanes)));
typedef std::uint64_t U __attribute__((vector_size(8 * Lanes)));

inline U Bits(V x) { return reinterpret_cast<U>(x); }
inline V FromBits(U x) { return reinterpret_cast<V>(x); }
inline V Abs(V x) { return FromBits(Bits(x) & (~std::uint64_t{0} >> 1)); }

// x y + z rounded once.
inline V Fma(V x, V y, V z)
{
#if defined(__AVX512F__)
    return reinterpret_cast<V>(_mm512_fmadd_pd(reinterpret_cast<__m512d>(x), reinterpret_cast<__m512d>(y),
                                               reinterpret_cast<__m512d>(z)));
#else
    typedef double H __attribute__((vector_size(32)));
    const H* a = reinterpret_cast<const H*>(&x);
    const H* b = reinterpret_cast<const H*>(&y);
    const H* c = reinterpret_cast<const H*>(&z);
    V out;
    H* o = reinterpret_cast<H*>(&out);
    for (int half = 0; half < 2; ++half)
        o[half] = reinterpret_cast<H>(_mm256_fmadd_pd(reinterpret_cast<__m256d>(a[half]),
                                                      reinterpret_cast<__m256d>(b[half]),
                                                      reinterpret_cast<__m256d>(c[half])));
    return out;
#endif
}

// The lanes whose sign bit is set, as bits.
inline unsigned Negative(U x)
{
    unsigned bits = 0;
#if defined(__AVX512F__)
    bits = _mm512_movepi64_mask(reinterpret_cast<__m512i>(x));
#else
    typedef double H __attribute__((vector_size(32)));
    const H* h = reinterpret_cast<const H*>(&x);
    bits = static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(h[0]))) |
           static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(h[1]))) << 4;
#endif
    return bits;
}

inline V Broadcast(double x) { return V{} + x; }

constexpr std::uint64_t Exponent = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t Fraction = (std::uint64_t{1} << 52) - 1;
// Orbits this far outside [0, 1] are on their way to an overflow, which the
// reference arithmetic decides.
constexpr double Escaped = 1e6;

// The extended-precision step of one lane.
inline double ExtendedStep(double r, double x)
{
    const long double xl = x;
    return static_cast<double>((r * xl) * (1.0L - xl));
}

// One step of every lane, the candidates; returns the lanes whose candidate
// is not surely the reference's.
inline unsigned Step(V& x, V r)
{
    const V one = Broadcast(1);
    const V ph = r * x, pl = Fma(r, x, -ph);
    const V wh = one - x, wl = (one - wh) - x;
    const V zh = ph * wh;
    const V zl = Fma(ph, wh, -zh) + Fma(ph, wl, pl * wh);
    const V c = zh + zl;
    const V res = zl - (c - zh);
    // 2^(E - 53) (1 - 2^-9 - 2^-40), exactly: E is the exponent of c, which
    // is at least r 2^-11 2^-53 >= 2^-64 (rates are at least 1).
    const V near = FromBits((Bits(c) & Exponent) - (std::uint64_t{53} << 52)) * (1 - 0x1p-9 - 0x1p-40);
    // Negative where the test passes: |res| below (a NaN, made positive,
    // fails), c not a power of two, and x within (2^-11, 1) (infinities
    // fail too).
    const U pass = Bits(Abs(res) - near) & (std::uint64_t{0} - (Bits(c) & Fraction)) & Bits(x - one) &
                   Bits(Broadcast(0x1p-11) - x);
    x = c;
    return ~Negative(pass) & 0xFFu;
}

// The product of the slope magnitudes of each lane, its exponent kept
// apart, and the smallest and largest magnitude.
struct Slopes {
    V product = Broadcast(1);
    V smallest = Broadcast(1);
    V largest = Broadcast(1);
    U exponent{};

    // (1 - 2x) r in double: within 3 ulps of the reference's slope. A slope
    // of exactly 0 (which the reference skips) makes the product 0, and the
    // pixel then goes the reference way.
    void Add(V x, V r)
    {
        const V m = Abs((Broadcast(1) - (x + x)) * r);
        product *= m;
        smallest = m < smallest ? m : smallest;
        largest = m > largest ? m : largest;
    }

    // Takes the exponents out, leaving mantissas in [1, 2).
    void Normalise()
    {
        const U bits = Bits(product);
        exponent += ((bits & Exponent) >> 52) - 1023;
        product = FromBits((bits & ~Exponent) | (std::uint64_t{1023} << 52));
    }
};

struct Orbit {
    V x[Vectors];
    V rx[Vectors];
    V ry;
    Slopes slopes[Vectors];

    // The rate of step k (1-based) follows rY rX rY rX rY, repeated.
    static bool UsesColumnRate(std::int64_t k) { return k % 5 == 2 || k % 5 == 4; }

    template <bool WithSlopes>
    void StepAll(bool column)
    {
        V old[Vectors];
        std::uint32_t redo = 0;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            old[v] = x[v];
            redo |= Step(x[v], column ? rx[v] : ry) << (v * Lanes);
        }
        // About one lane in 500: the step in extended precision.
        if (redo != 0) [[unlikely]]
            for (; redo != 0; redo &= redo - 1) {
                const int lane = __builtin_ctz(redo), v = lane / Lanes, l = lane % Lanes;
                x[v][l] = ExtendedStep(column ? rx[v][l] : ry[l], old[v][l]);
            }
        if constexpr (WithSlopes)
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                slopes[v].Add(x[v], column ? rx[v] : ry);
    }

    // `steps` steps from step 1 of the pattern.
    template <bool WithSlopes>
    void Run(std::int64_t steps)
    {
        std::int64_t k = 0;
        for (; k + 5 <= steps; k += 5) {
            StepAll<WithSlopes>(false);
            StepAll<WithSlopes>(true);
            StepAll<WithSlopes>(false);
            StepAll<WithSlopes>(true);
            StepAll<WithSlopes>(false);
            // Ten slopes lie between 2^-530 and 10^80 (orbits beyond 10^6
            // are watched for), so two blocks fit a double.
            if constexpr (WithSlopes)
                if (k % 10 == 5)
                    for (Slopes& s : slopes)
                        s.Normalise();
        }
        for (++k; k <= steps; ++k)
            StepAll<WithSlopes>(UsesColumnRate(k));
        if constexpr (WithSlopes)
            for (Slopes& s : slopes)
                s.Normalise();
    }

    // Whether a lane of vector v has left [-10^6, 10^6] (or is not a
    // number: its magnitude minus 10^6 is then a positive NaN).
    bool Diverged(int v) const { return Negative(Bits(Abs(x[v]) - Broadcast(Escaped))) != 0xFFu; }
};

} // namespace

bool ORBIT_SLOPES_NAME(const OrbitJob& job, const double* columnRates, int count, OrbitSlopes* out)
{
    const ClearUpperStateOnReturn clear;
    const auto stopped = [&job] { return job.Stop != nullptr && job.Stop->load(std::memory_order_relaxed); };
    Orbit o;
    o.ry = Broadcast(job.RowRate);
    for (int v = 0; v < Vectors; ++v)
        for (int l = 0; l < Lanes; ++l) {
            const int lane = v * Lanes + l;
            o.rx[v][l] = columnRates[lane < count ? lane : 0];
            o.x[v][l] = job.InitialX;
        }
    // In blocks, watching for orbits on their way to an overflow.
    constexpr std::int64_t Block = 100;
    const auto anyDiverged = [&o] {
        bool any = false;
        for (int v = 0; v < Vectors; ++v)
            any |= o.Diverged(v);
        return any;
    };
    bool stop = false;
    for (std::int64_t done = 0; done < job.Warmup && !stop; done += Block) {
        if (stopped())
            return false;
        o.Run<false>(job.Warmup - done < Block ? job.Warmup - done : Block);
        stop = anyDiverged();
    }
    for (std::int64_t done = 0; done < job.Exponent && !stop; done += Block) {
        if (stopped())
            return false;
        o.Run<true>(job.Exponent - done < Block ? job.Exponent - done : Block);
        stop = anyDiverged();
    }
    for (int lane = 0; lane < count; ++lane) {
        const int v = lane / Lanes, l = lane % Lanes;
        const Slopes& s = o.slopes[v];
        out[lane] = {s.product[l], static_cast<std::int64_t>(s.exponent[l]), s.smallest[l], s.largest[l],
                     stop};
    }
    return true;
}
