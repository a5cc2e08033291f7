#include "engine/fast/lyapunov_orbit.h"

#include <cmath>
#include <algorithm>
#include <emmintrin.h>
#include <limits>

#include "engine/fast/lyapunov_orbit_vector.h"

namespace {

constexpr int K = 8; // orbits interleaved in extended precision
// Orbits this far outside [0, 1] are on their way to an overflow, which
// the reference arithmetic decides.
constexpr double Escaped = 1e6;

// One step of the logistic map on every lane, in extended precision, each
// narrowed to double as the reference does.
inline void Step(double (&x)[K], const double (&r)[K])
{
    for (int l = 0; l < K; ++l) {
        const long double xl = x[l];
        x[l] = static_cast<double>((r[l] * xl) * (1.0L - xl));
    }
}

// The rate of step k (1-based) follows rY rX rY rX rY, repeated: a block of
// five steps starting at k = 5m + 1 has exactly that pattern.
inline bool UsesColumnRate(std::int64_t k) { return k % 5 == 2 || k % 5 == 4; }

// The product of the slope magnitudes of each lane, its exponent kept
// apart, and the smallest and largest magnitude (which bound the sum of
// magnitudes of the logarithms: A <= N max(log2 max, -log2 min)). Two lanes
// to an SSE2 vector, without branches.
constexpr int Pairs = K / 2;
static_assert(K % 2 == 0);

struct Slopes {
    __m128d product[Pairs];
    __m128d smallest[Pairs];
    __m128d largest[Pairs];
    __m128i exponent[Pairs];

    Slopes()
    {
        for (int p = 0; p < Pairs; ++p) {
            product[p] = _mm_set1_pd(1);
            smallest[p] = _mm_set1_pd(1);
            largest[p] = _mm_set1_pd(1);
            exponent[p] = _mm_setzero_si128();
        }
    }

    // (1 - 2x) r in double: within 3 ulps of the reference's slope. A slope
    // of exactly 0 (which the reference skips) makes the product 0, and the
    // pixel then goes the reference way.
    void Add(const double (&x)[K], const double (&r)[K])
    {
        const __m128d one = _mm_set1_pd(1), sign = _mm_set1_pd(-0.0);
        for (int p = 0; p < Pairs; ++p) {
            const __m128d xv = _mm_loadu_pd(&x[2 * p]);
            const __m128d m = _mm_andnot_pd(sign, _mm_mul_pd(_mm_sub_pd(one, _mm_add_pd(xv, xv)), _mm_loadu_pd(&r[2 * p])));
            product[p] = _mm_mul_pd(product[p], m);
            smallest[p] = _mm_min_pd(smallest[p], m);
            largest[p] = _mm_max_pd(largest[p], m);
        }
    }

    // Takes the exponents out, leaving mantissas in [1, 2).
    void Normalise()
    {
        const __m128i bitsOfExponent = _mm_set1_epi64x(std::int64_t{0x7FF} << 52);
        const __m128i one = _mm_set1_epi64x(std::int64_t{1023} << 52);
        for (int p = 0; p < Pairs; ++p) {
            const __m128i bits = _mm_castpd_si128(product[p]);
            const __m128i e = _mm_and_si128(bits, bitsOfExponent);
            exponent[p] = _mm_add_epi64(exponent[p], _mm_sub_epi64(_mm_srli_epi64(e, 52), _mm_set1_epi64x(1023)));
            product[p] = _mm_castsi128_pd(_mm_or_si128(_mm_andnot_si128(bitsOfExponent, bits), one));
        }
    }

    // log2 of the product, and the largest |log2| of one slope; NaN when a
    // slope was 0 or the orbit overflowed.
    double Log2(int l) const
    {
        const double m = Lane(product[l / 2], l % 2);
        if (!(m >= 1 && m < 2))
            return std::numeric_limits<double>::quiet_NaN();
        return static_cast<double>(LaneInt(exponent[l / 2], l % 2)) + std::log2(m);
    }

    double LargestLog2(int l) const
    {
        return std::max(std::log2(Lane(largest[l / 2], l % 2)), -std::log2(Lane(smallest[l / 2], l % 2)));
    }

private:
    static double Lane(__m128d v, int i)
    {
        double d[2];
        _mm_storeu_pd(d, v);
        return d[i];
    }
    static std::int64_t LaneInt(__m128i v, int i)
    {
        std::int64_t d[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        return d[i];
    }
};

bool Diverged(const double (&x)[K], int count)
{
    for (int l = 0; l < count; ++l)
        if (!(std::fabs(x[l]) < Escaped))
            return true;
    return false;
}

OrbitResult Classify(double sum, double magnitudes, std::int32_t n)
{
    OrbitResult result;
    const double e = n * 0x1p-48 * (magnitudes + 1);
    if (!(std::fabs(sum) > e)) {
        result.NeedsReference = true;
        return result;
    }
    const double lambda = std::fabs(sum) / n;
    const double delta = e / n + 0x1p-49 * lambda;
    const double ln = std::log(lambda);
    // Relative error delta / lambda in lambda; 2^-45 covers the logarithm's own.
    const double margin = (delta / lambda) * (1 + 0x1p-20) + 0x1p-45;
    const double low = std::trunc(ln - margin), high = std::trunc(ln + margin);
    if (low != high || !(delta < lambda)) {
        result.NeedsReference = true;
        return result;
    }
    result.Truncated = static_cast<std::int32_t>(low);
    return result;
}

} // namespace

namespace {

struct Rates {
    double x[K]; // rX of each lane
    double y[K]; // rY, the same in every lane
};

void Warmup(double (&x)[K], const Rates& r, std::int64_t steps)
{
    std::int64_t k = 0;
    for (; k + 5 <= steps; k += 5) {
        Step(x, r.y);
        Step(x, r.x);
        Step(x, r.y);
        Step(x, r.x);
        Step(x, r.y);
    }
    for (++k; k <= steps; ++k)
        Step(x, UsesColumnRate(k) ? r.x : r.y);
}

inline void SlopeStep(double (&x)[K], const double (&r)[K], Slopes& slopes)
{
    Step(x, r);
    slopes.Add(x, r);
}

void Exponent(double (&x)[K], const Rates& r, std::int64_t steps, Slopes& slopes)
{
    std::int64_t k = 0;
    for (; k + 5 <= steps; k += 5) {
        SlopeStep(x, r.y, slopes);
        SlopeStep(x, r.x, slopes);
        SlopeStep(x, r.y, slopes);
        SlopeStep(x, r.x, slopes);
        SlopeStep(x, r.y, slopes);
        // Ten slopes lie between 2^-530 and 10^80 (orbits beyond 10^6 are
        // watched for), so two blocks fit a double.
        if (k % 10 == 5)
            slopes.Normalise();
    }
    for (++k; k <= steps; ++k)
        SlopeStep(x, UsesColumnRate(k) ? r.x : r.y, slopes);
    slopes.Normalise();
}

bool ExtendedOrbits(const OrbitJob& job, const double* columnRates, int count, OrbitResult* results)
{
    const auto stopped = [&] { return job.Stop != nullptr && job.Stop->load(std::memory_order_relaxed); };
    Rates rates;
    double x[K];
    for (int l = 0; l < K; ++l) {
        rates.x[l] = columnRates[l < count ? l : 0];
        rates.y[l] = job.RowRate;
        x[l] = job.InitialX;
    }

    // In blocks, watching for orbits on their way to an overflow.
    constexpr std::int64_t Block = 100;
    bool diverged = false;
    for (std::int64_t done = 0; done < job.Warmup && !diverged; done += Block) {
        if (stopped())
            return false;
        Warmup(x, rates, std::min<std::int64_t>(Block, job.Warmup - done));
        diverged = Diverged(x, count);
    }
    Slopes slopes;
    for (std::int64_t done = 0; done < job.Exponent && !diverged; done += Block) {
        if (stopped())
            return false;
        Exponent(x, rates, std::min<std::int64_t>(Block, job.Exponent - done), slopes);
        diverged = Diverged(x, count);
    }

    for (int l = 0; l < count; ++l) {
        if (diverged) {
            // All lanes go the reference way, which is exact; an orbit that
            // left [0, 1] this far makes the drawing end there anyway.
            results[l].NeedsReference = true;
            continue;
        }
        const double sum = slopes.Log2(l);
        results[l] = Classify(sum, job.Exponent * slopes.LargestLog2(l), job.Exponent);
    }
    return true;
}

using VectorOrbits = bool (*)(const OrbitJob&, const double*, int, OrbitSlopes*);

VectorOrbits ChooseVectorOrbits()
{
    static const VectorOrbits orbits = []() -> VectorOrbits {
        if (!__builtin_cpu_supports("fma") || !__builtin_cpu_supports("avx2"))
            return nullptr;
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
            return OrbitSlopesAvx512;
        return OrbitSlopesAvx2;
    }();
    return orbits;
}

// log2 of a product of slopes, NaN when a slope was 0 or the orbit overflowed.
double Log2(const OrbitSlopes& s)
{
    if (!(s.Mantissa >= 1 && s.Mantissa < 2))
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(s.Exponent) + std::log2(s.Mantissa);
}

} // namespace

bool ComputeOrbits(const OrbitJob& job, const double* columnRates, int count, OrbitResult* results)
{
    if (const VectorOrbits orbits = ChooseVectorOrbits()) {
        OrbitSlopes slopes[OrbitLanes];
        if (!orbits(job, columnRates, count, slopes))
            return false;
        for (int l = 0; l < count; ++l) {
            const OrbitSlopes& s = slopes[l];
            if (s.Diverged) {
                results[l].NeedsReference = true; // see ExtendedOrbits
                continue;
            }
            const double largest = std::max(std::log2(s.Largest), -std::log2(s.Smallest));
            results[l] = Classify(Log2(s), job.Exponent * largest, job.Exponent);
        }
        return true;
    }
    for (int first = 0; first < count; first += K)
        if (!ExtendedOrbits(job, columnRates + first, std::min(K, count - first), results + first))
            return false;
    return true;
}
