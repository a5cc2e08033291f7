// The body of the escape-time vector kernel (see escape_kernel.h for why its
// results are the reference's), compiled once per instruction set:
// vector_kernels_impl.h includes it inside a namespace of its own, after the
// vector layer.

// Whether the kind's grid point is C (engine/fractal_kind.h), as a constant, so
// that no code of the function is made here.
template <FractalKind Kind>
constexpr bool PointIsC = GridPointIsC(Kind);

// Independent vectors iterated side by side, so that each one's chain of
// dependent operations overlaps the others'.
constexpr int Vectors = 2;
// The state of every lane is kept for the cycle test every this many
// iterations (and when the lane takes a point).
constexpr std::int64_t CheckpointEvery = 16;

// The exactness filter (escape_kernel.h): a sum is trusted when the double
// lies more than Margin of its own ulps from every halfway point between
// floats, and the difference zr^2 - zi^2 is less than 2^Slack times the sum.
constexpr int Slack = 12;
constexpr std::uint64_t Margin = (std::uint64_t{1} << Slack) + 1;
constexpr std::uint64_t LowBits = (std::uint64_t{1} << 29) - 1;    // below a float's last significand bit
constexpr std::uint64_t Halfway = std::uint64_t{1} << 28;           // those bits at a halfway point
constexpr std::uint64_t SmallestNormal = std::uint64_t{897} << 52; // the double 2^-126
constexpr std::uint64_t Sign = std::uint64_t{1} << 63;
constexpr std::uint64_t Magnitude = Sign - 1; // every bit but the sign

#include "engine/fast/escape_traps.h"

// Negative (sign bit set) when the double with magnitude bits `m` lies more
// than Margin ulps from every halfway point between two floats of its
// binade. Adding Margin - Halfway maps the Margin ulps either side of the
// halfway point to 0 .. 2 Margin in the low 29 bits.
inline L FarFromHalfway(L m) { return (2 * Margin) - ((m + (Margin - Halfway)) & LowBits); }

// Negative when the magnitude bits `m` are 0 or at least those of 2^-126:
// outside the range where floats are subnormal.
inline L ZeroOrNormalFloat(L m) { return (m - 1) | ((SmallestNormal - 1) - m); }

// The escape quantity from the squares of the new Z, in double (exact
// products, one rounding) or in float (up to three roundings).
template <EscapeQuantity Q, class V>
inline V Quantity(V re2, V im2)
{
    if constexpr (Q == EscapeQuantity::FourthPowers)
        return MulAdd(re2, re2, im2 * im2);
    else if constexpr (Q == EscapeQuantity::FourthAndSquare)
        return MulAdd(re2, re2, im2);
    else
        return re2 + im2;
}

// The lanes of one vector, kept in registers while they iterate. Every
// lane iterates at every step; a lane that stops (parks) has the state and
// loop count of its stop written aside, and its state goes on meaninglessly
// until its vector is looked at. So does the state of a lane without a
// point (idle), which is never looked at.
struct Vector {
    D zr, zi;
    D cr;         // the real part of each lane's C, where the grid point is C
    D savedRe;    // real part of the state kept for the cycle test
    D deadline;   // the loop count at which the lane has made MaxIterations iterations
    Mask running; // lanes not parked
};

// What is written or read only at a stop, a checkpoint or a look.
struct Bookkeeping {
    D stopRe, stopIm; // the state where the lane stopped
    D stopAt;         // the loop count of the stop; negative when its step was not surely exact
    D savedIm;
    D savedAt;         // the loop count when the state was kept
    L point;           // the column of each lane
    Mask active;       // lanes with a point
    unsigned inactive; // the lanes without, as bits
    Traps traps;       // about each lane's attracting cycle
};

struct Constants {
    D cr, ci;  // the engine's C; where the grid point is C, the row's imaginary part in ci
    F below;   // below it the float escape quantity surely does not exceed the bound
    D qLow;    // below it the double escape quantity surely does not exceed the bound
    D qHigh;   // above it (and at most FLT_MAX) it surely does
    D largest; // FLT_MAX
    D scale;   // 2^Slack
};

// One iteration of every lane of a vector, the `count`-th of the loop. A
// running lane stops unless its step was surely exact, its escape quantity
// surely stays within the bound, its new state differs from the kept one
// and it has iterations left.
template <EscapeQuantity Q, FractalKind Kind>
__attribute__((always_inline)) inline void Step(Vector& v, Bookkeeping& b, D count, const Constants& k)
{
    const D a = v.zr * v.zr;
    const D t = NegMulAdd(v.zi, v.zi, a); // a - zi^2: both squares are exact
    const D d = t + (PointIsC<Kind> ? v.cr : k.cr);
    const D e = MulAdd(v.zr + v.zr, v.zi, k.ci); // 2 zr zi is exact
    const F re = Narrow(d), im = Narrow(e);
    const F q = Quantity<Q>(re * re, im * im); // re re rounds once, as single(re re)

    // The tests, each negative where it passes: they combine on the sign
    // bits at the cost of integer operations, cheaper than comparisons.
    const L dm = Bits(d) & Magnitude, em = Bits(e) & Magnitude;
    // |t| - 2^Slack |d| rounds once, keeping its sign (a difference of 0
    // is +0, and fails).
    const L exact = FarFromHalfway(dm) & FarFromHalfway(em) & ZeroOrNormalFloat(dm) & ZeroOrNormalFloat(em) &
                    Bits(NegMulAdd(FromBits(dm), k.scale, Abs(t)));
    v.zr = Widen(re);
    v.zi = Widen(im);
    const L differs = Bits(v.zr) ^ Bits(v.savedRe);
    const L left = Bits(count - v.deadline);
    // A NaN state passes the integer tests but not the comparison of q.
    const Mask go = Less(Negative(exact & (differs | -differs) & left), q, k.below);
    // The running lanes enter last, so that they are not part of the
    // step's long chain of dependent operations.
    const Mask stopping = AndNot(v.running, go);
    StoreWhere(b.stopRe, stopping, v.zr);
    StoreWhere(b.stopIm, stopping, v.zi);
    StoreWhere(b.stopAt, stopping, FromBits(Bits(count) | (~exact & Sign)));
    v.running = And(v.running, go);
}

// The reference step in extended precision: the state after `steps`
// iterations from (zr, zi); false when a part overflows.
bool ReferenceSteps(float& zr, float& zi, float cr, float ci, std::int64_t steps)
{
    for (; steps > 0; --steps) {
        const long double x = zr, y = zi;
        const auto re = static_cast<float>((x * x - y * y) + cr);
        const auto im = static_cast<float>((2 * x) * y + ci);
        if (__builtin_isinf(re) || __builtin_isinf(im))
            return false;
        zr = re;
        zi = im;
    }
    return true;
}

// Keeps the state of the running lanes that have a point, for the cycle
// test. A lane whose state lies in a trap stops there as if caught in a
// cycle: its state is the one just kept.
inline void Checkpoint(Vector& v, Bookkeeping& b, D count)
{
    const Mask keep = And(v.running, b.active);
    v.savedRe = Select(keep, v.zr, v.savedRe);
    b.savedIm = Select(keep, v.zi, b.savedIm);
    b.savedAt = Select(keep, count, b.savedAt);
    const Mask trapped = InTrap(keep, b.traps, v.zr, v.zi);
    StoreWhere(b.stopRe, trapped, v.zr);
    StoreWhere(b.stopIm, trapped, v.zi);
    StoreWhere(b.stopAt, trapped, count);
    v.running = AndNot(v.running, trapped);
}

// The number of set bits (SSE2 has no instruction for it).
inline int Population(std::uint32_t bits)
{
#if defined(__POPCNT__)
    return __builtin_popcount(bits);
#else
    int n = 0;
    for (; bits != 0; bits &= bits - 1)
        ++n;
    return n;
#endif
}

template <FractalKind Kind>
struct Row {
    const EscapeRowJob& job;
    // Traps are used where the escape limit lies above every trapped
    // quantity; with the engine's C, every point has the same ones.
    bool trapping;
    Traps sharedTraps;
    std::int64_t next = 0; // the next column to take
    int live = 0;          // lanes with a point

    explicit Row(const EscapeRowJob& j)
        : job(j), trapping(j.Limits.Below > LargestTrappedQuantity),
          sharedTraps(trapping && !PointIsC<Kind>
                          ? TrapsOf(FromLaneBits(AllLanes), Broadcast(j.CRe), Broadcast(j.CIm))
                          : NoTraps())
    {
    }

    // The traps of the lanes of `fresh`, whose C is in place.
    void SetTraps(const Vector& v, Bookkeeping& b, Mask fresh) const
    {
        const Traps t = trapping && PointIsC<Kind> ? TrapsOf(fresh, v.cr, Broadcast(job.RowValue)) : sharedTraps;
        b.traps.re1 = Select(fresh, t.re1, b.traps.re1);
        b.traps.im1 = Select(fresh, t.im1, b.traps.im1);
        b.traps.re2 = Select(fresh, t.re2, b.traps.re2);
        b.traps.im2 = Select(fresh, t.im2, b.traps.im2);
        b.traps.radius2 = Select(fresh, t.radius2, b.traps.radius2);
    }

    // Gives the lanes of `free` the next points, in column order, running
    // from the loop count `count`; those left without one become idle.
    void Take(Vector& v, Bookkeeping& b, Mask free, D count)
    {
        const auto left = static_cast<unsigned>(job.Count - next);
        const auto wanted = static_cast<unsigned>(Population(LaneBits(free)));
        const Mask fresh = Lowest(free, wanted < left ? wanted : left);
        const float* values = job.ColumnValues + next;
        if constexpr (PointIsC<Kind>) {
            v.zr = Select(fresh, D{}, v.zr);
            v.zi = Select(fresh, D{}, v.zi);
            v.cr = ExpandFloats(fresh, values, v.cr);
        } else {
            v.zr = ExpandFloats(fresh, values, v.zr);
            v.zi = Select(fresh, Broadcast(job.RowValue), v.zi);
        }
        SetTraps(v, b, fresh);
        // The starting state is the first one kept.
        v.savedRe = Select(fresh, v.zr, v.savedRe);
        b.savedIm = Select(fresh, v.zi, b.savedIm);
        b.savedAt = Select(fresh, count, b.savedAt);
        v.deadline = Select(fresh, count + static_cast<double>(job.MaxIterations), v.deadline);
        v.running = Or(v.running, fresh);
        b.point = ExpandCount(fresh, next, b.point);
        live += Population(LaneBits(fresh)) - Population(LaneBits(And(free, b.active)));
        b.active = Or(AndNot(b.active, free), fresh);
        b.inactive = ~LaneBits(b.active) & AllLanes;
        next += Population(LaneBits(fresh));
    }

    // Redoes the steps of the lanes of `lanes` since their kept state by the
    // reference arithmetic, which gives their state at the stop; returns the
    // lanes where it overflows.
    unsigned Redo(const Vector& v, Bookkeeping& b, unsigned lanes)
    {
        unsigned failed = 0;
        for (; lanes != 0; lanes &= lanes - 1) {
            const int lane = __builtin_ctz(lanes);
            auto zr = static_cast<float>(v.savedRe[lane]), zi = static_cast<float>(b.savedIm[lane]);
            const float cr = PointIsC<Kind> ? static_cast<float>(v.cr[lane]) : job.CRe;
            const float ci = PointIsC<Kind> ? job.RowValue : job.CIm;
            const auto steps = static_cast<std::int64_t>(b.stopAt[lane] - b.savedAt[lane]);
            if (ReferenceSteps(zr, zi, cr, ci, steps)) {
                b.stopRe[lane] = zr;
                b.stopIm[lane] = zi;
            } else {
                failed |= 1u << lane;
            }
        }
        return failed;
    }

    // The parked lanes of `v`, at loop count `count`. A step that was not
    // surely exact is redone by the reference arithmetic. Finished points
    // are written out and their lanes take new ones; the others (their real
    // part only met the kept one's, or their redone step goes on) run again
    // from their stop, their deadline moved by the time they waited.
    template <EscapeQuantity Q>
    void Look(Vector& v, Bookkeeping& b, D count, const Constants& k)
    {
        const Mask parked = AndNot(b.active, v.running);
        const Mask redo = Less(parked, b.stopAt, D{});
        b.stopAt = Abs(b.stopAt);
        const Mask overflowed = FromLaneBits(LaneBits(redo) != 0 ? Redo(v, b, LaneBits(redo)) : 0);
        const F re = Narrow(b.stopRe), im = Narrow(b.stopIm); // exact: states hold floats
        const D q = Quantity<Q>(Widen(re * re), Widen(im * im));
        const Mask sure = AndNot(parked, overflowed);
        const Mask escaped = LessEqual(Less(sure, k.qHigh, q), q, k.largest);
        const Mask within = Less(sure, q, k.qLow);
        const Mask limit = LessEqual(within, v.deadline, b.stopAt);
        const Mask cycle = SameBits(SameBits(within, b.stopRe, v.savedRe), b.stopIm, b.savedIm);
        // Everything else that stopped is left to the reference arithmetic:
        // an overflow, or an escape quantity too near the bound to decide.
        const Mask reference = AndNot(parked, Or(escaped, within));
        const Mask done = Or(Or(escaped, limit), Or(cycle, reference));
        const Mask resumed = AndNot(parked, done);
        const D waited = count - b.stopAt;
        v.zr = Select(resumed, b.stopRe, v.zr);
        v.zi = Select(resumed, b.stopIm, v.zi);
        v.deadline = Select(resumed, v.deadline + waited, v.deadline);
        b.savedAt = Select(resumed, b.savedAt + waited, b.savedAt);
        v.running = Or(v.running, resumed);
        if (LaneBits(done) == 0)
            return;
        const D n = b.stopAt - (v.deadline - static_cast<double>(job.MaxIterations));
        const D status = Select(reference, Broadcast(-1), Select(escaped, n, D{}));
        Report(LaneBits(done), status, re, im, b.point, n, LaneBits(cycle));
        Take(v, b, done, count);
    }

    void Report(unsigned done, D status, F re, F im, L point, D n, unsigned cycles)
    {
        for (; done != 0; done &= done - 1) {
            const int lane = __builtin_ctz(done);
            const auto p = static_cast<std::size_t>(point[lane]);
            job.Iterations[p] = static_cast<std::int32_t>(status[lane]);
            job.Re[p] = re[lane];
            job.Im[p] = im[lane];
            if (job.Stats != nullptr) {
                const auto spent = static_cast<std::int64_t>(n[lane]);
                job.Stats->Iterations += spent;
                if ((cycles >> lane & 1) != 0) {
                    ++job.Stats->CyclePoints;
                    job.Stats->CycleSavedIterations += job.MaxIterations - spent;
                }
                job.Stats->ReferencePoints += status[lane] < 0;
            }
        }
    }
};

// Parked lanes that make the vectors worth looking at: the lanes that wait
// are wasted, and each look costs about as much as a few steps.
constexpr int Enough = Lanes;

template <EscapeQuantity Q, FractalKind Kind>
void Run(const EscapeRowJob& job)
{
    const Constants k{Broadcast(job.CRe),
                      Broadcast(PointIsC<Kind> ? job.RowValue : job.CIm),
                      F{} + job.Limits.BelowFloat,
                      Broadcast(job.Limits.Below),
                      Broadcast(job.Limits.Above),
                      Broadcast(0x1.fffffep127),
                      Broadcast(static_cast<double>(std::int64_t{1} << Slack))};
    Row<Kind> row(job);
    Vector v[Vectors];
    Bookkeeping b[Vectors];
    D count{};
    for (int i = 0; i < Vectors; ++i) {
        v[i] = Vector{D{}, D{}, D{}, D{}, D{}, FromLaneBits(0)};
        b[i] = Bookkeeping{D{}, D{}, D{}, D{}, D{}, L{}, FromLaneBits(0), AllLanes, {}};
        row.Take(v[i], b[i], FromLaneBits(AllLanes), count);
    }
    std::int64_t loop = 0;
    while (row.live > 0) {
        const int wanted = row.live < Enough ? row.live : Enough;
        // Until enough lanes are parked, on copies that stay in registers.
        Vector w[Vectors];
        std::uint32_t idle = 0; // lanes without a point, which never count as parked
#pragma GCC unroll 8
        for (int i = 0; i < Vectors; ++i) {
            w[i] = v[i];
            idle |= b[i].inactive << (i * Lanes);
        }
        for (;;) {
            if (loop % CheckpointEvery == 0)
#pragma GCC unroll 8
                for (int i = 0; i < Vectors; ++i)
                    Checkpoint(w[i], b[i], count);
            // Two steps between counts of the parked lanes: a lane that
            // stops at the first waits one step more.
            loop += 2;
            count += 1;
#pragma GCC unroll 8
            for (int i = 0; i < Vectors; ++i)
                Step<Q, Kind>(w[i], b[i], count, k);
            count += 1;
            std::uint32_t going = idle;
#pragma GCC unroll 8
            for (int i = 0; i < Vectors; ++i) {
                Step<Q, Kind>(w[i], b[i], count, k);
                going |= LaneBits(w[i].running) << (i * Lanes);
            }
            if (Vectors * Lanes - Population(going) >= wanted) [[unlikely]]
                break;
        }
#pragma GCC unroll 8
        for (int i = 0; i < Vectors; ++i)
            v[i] = w[i];
        for (int i = 0; i < Vectors; ++i)
            if (LaneBits(AndNot(b[i].active, v[i].running)) != 0)
                row.template Look<Q>(v[i], b[i], count, k);
    }
}

// The row's kind, looked for from the table's row `Row` on: each escape-time
// kind has its own kernel.
template <EscapeQuantity Q, std::size_t Row = 0>
void RunKind(const EscapeRowJob& job)
{
    if constexpr (Row < std::size(FractalKinds)) {
        constexpr FractalKind kind = FractalKinds[Row].Kind;
        if constexpr (IsEscapeTime(kind))
            if (job.Kind == kind)
                return Run<Q, kind>(job);
        return RunKind<Q, Row + 1>(job);
    } else {
        // Not an escape-time kind: every point is left to the reference.
        for (std::int32_t c = 0; c < job.Count; ++c)
            job.Iterations[c] = -1;
    }
}

// One row (the kernel's entry).
void Kernel(const EscapeRowJob& job)
{
    const ClearUpperStateOnReturn clear;
    switch (job.Quantity) {
    case EscapeQuantity::FourthPowers:
        return RunKind<EscapeQuantity::FourthPowers>(job);
    case EscapeQuantity::FourthAndSquare:
        return RunKind<EscapeQuantity::FourthAndSquare>(job);
    case EscapeQuantity::Modulus:
        return RunKind<EscapeQuantity::Modulus>(job);
    }
}
