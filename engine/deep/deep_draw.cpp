#include "engine/deep/deep_draw.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/deep/deep_fraction.h"
#include "engine/deep/direct_iteration.h"
#include "engine/deep/mpfr_number.h"
#include "engine/deep/perturbation.h"
#include "engine/deep/pixel_lanes.h"
#include "engine/fast/row_pool.h"
#include "engine/sample_sink.h"

namespace {

using deep::DoubleDoubleMode;
using deep::WideDoubleDoubleMode;
using deep::DoubleMode;
using deep::WideMode;

// Below a zoom of 10^304 the pixels' differences (at least 1 / zoom, but for
// the centre's own offset) stay in the normal range of double, down to
// 2^-1022 (about 2.2e-308); the little that falls below it loses at most
// 2^-1074 per operation, which every bound allows for (Tiny, deep_numbers.h).
// Deeper views take the wide exponent.
constexpr std::int64_t MaxDoubleZoomExponent = 304;

RealExp Up(RealExp x) { return x * RealExp{1 + 0x1p-48, 0}; }

// The precision of the reference: the bits of the zoom, of the picture's
// size and 64 more; the reference must tell apart points one pixel apart
// with room to spare (its error bound then shows how much it kept).
mpfr_prec_t PrecisionFor(const DeepView& view, DeepPictureSize picture)
{
    const double zoomBits = static_cast<double>(view.Zoom.Magnitude() + 1) * 3.3219280948873623;
    const double sizeBits = std::log2(std::max(1.0, static_cast<double>(std::max(picture.Width, picture.Height))));
    return std::max<mpfr_prec_t>(128, static_cast<mpfr_prec_t>(zoomBits + sizeBits) + 64);
}

// The reference's own rounding errors grow along its orbit as the pixels'
// differences do: these bits more keep it exact to the pixel for longer
// where the orbit passes near a Misiurewicz point, and leave fewer pixels
// to direct iteration, whose precision stays the picture's (FinePrecision).
constexpr mpfr_prec_t ReferenceMargin = 64;

// The largest |column offset| and |row offset| of the picture's pixels.
double MaxOffset(std::int32_t size) { return std::max(size / 2, size - 1 - size / 2); }

template <class Mode>
struct Tables {
    using Real = typename Mode::Real;
    OrbitTable<Mode> First;
    std::optional<OrbitTable<Mode>> Restart; // Julia's orbit of 0
    std::unique_ptr<BlaTable<Mode>> FirstRuns, RestartRuns;
    RealExp MaxDc;

    ComplexD C;        // the references' C rounded to double
    double CError = 0; // and the bound of that rounding

    Tables(const ReferenceOrbit& first, const ReferenceOrbit* restart, const DrawControl& control) : First(first, control)
    {
        C = {mpfr_get_d(first.CRe.get(), MPFR_RNDN), mpfr_get_d(first.CIm.get(), MPFR_RNDN)};
        CError = 0x1p-53 * (std::fabs(C.re) + std::fabs(C.im)) * (1 + 0x1p-50) + 0x1p-1073;
        if (restart != nullptr)
            Restart.emplace(*restart, control);
    }

    void BuildRuns(RealExp maxDc, double safeRadius, const DrawControl& control,
                   double radius = BlaTable<Mode>::FineRadius)
    {
        MaxDc = maxDc;
        // As the pixels bound their |dc|, with the allowance below the
        // normal range (Julia's dc can lie there).
        const Real d = Mode::Bound(maxDc) * Mode::R(1 + deep::Margin) + Mode::R(4) * Mode::Tiny;
        FirstRuns.reset();
        RestartRuns.reset();
        FirstRuns = std::make_unique<BlaTable<Mode>>(First, d, safeRadius, control, radius);
        if (Restart)
            RestartRuns = std::make_unique<BlaTable<Mode>>(*Restart, d, safeRadius, control, radius);
        if constexpr (std::is_same_v<Mode, DoubleMode> || std::is_same_v<Mode, DoubleDoubleMode>) {
            MarkRuns(First, FirstRuns.get(), deep::RunLookLevel<Mode>);
            if (Restart)
                MarkRuns(*Restart, RestartRuns.get(), deep::RunLookLevel<Mode>);
        }
    }

    PixelReferences<Mode> References() const
    {
        PixelReferences<Mode> refs{&First, &First, FirstRuns.get(), FirstRuns.get(), C, CError};
        if (Restart) {
            refs.Restart = &*Restart;
            refs.RestartRuns = RestartRuns.get();
        }
        return refs;
    }

    std::int64_t Bytes() const
    {
        auto orbitBytes = [](const OrbitTable<Mode>& t) {
            return t.Length() * static_cast<std::int64_t>(sizeof(OrbitPoint<Mode>));
        };
        std::int64_t bytes = orbitBytes(First) + (Restart ? orbitBytes(*Restart) : 0);
        bytes += FirstRuns ? FirstRuns->Bytes() : 0;
        bytes += RestartRuns ? RestartRuns->Bytes() : 0;
        return bytes;
    }
};

} // namespace

struct DeepReferenceCache::Entry {
    FractalKind Kind;
    DecimalNumber CRe, CIm;
    std::int64_t MaxLength = 0;
    double StopRadius = 0;
    ReferenceOrbit First;
    std::optional<ReferenceOrbit> Restart;
    std::unique_ptr<Tables<DoubleMode>> Doubles;
    std::unique_ptr<Tables<WideMode>> Wides;
    std::unique_ptr<Tables<DoubleMode>> FineDoubles;   // built for the first hard pixel
    std::unique_ptr<Tables<DoubleDoubleMode>> Precise; // and those
    std::unique_ptr<Tables<WideDoubleDoubleMode>> WidePrecise;
    std::mutex PreciseLock;
    double SafeRadius = 0;
    std::int64_t FirstLength = 0; // points of First, kept when they go
    // Whether the orbits' points went, once the double-double tables were
    // built from them: a drawing then reuses the entry only for the tables
    // it already has.
    bool Released = false;

    // Frees the points of the orbits: a view of 10^6 iterations that needs
    // double-double keeps its tables well within 200 MB so.
    void Release()
    {
        for (ReferenceOrbit* orbit : {&First, Restart ? &*Restart : nullptr})
            if (orbit != nullptr) {
                std::vector<ComplexExp>().swap(orbit->Points);
                std::vector<ComplexD>().swap(orbit->Low);
                std::vector<RealExp>().swap(orbit->Errors);
            }
        Released = true;
    }

    std::int64_t Bytes() const
    {
        const auto orbit = [](const ReferenceOrbit& o) {
            return o.Length() * static_cast<std::int64_t>(sizeof(ComplexExp) + sizeof(ComplexD) + sizeof(RealExp));
        };
        return orbit(First) + (Restart ? orbit(*Restart) : 0) + (Doubles ? Doubles->Bytes() : 0) +
               (Wides ? Wides->Bytes() : 0) + (FineDoubles ? FineDoubles->Bytes() : 0) +
               (Precise ? Precise->Bytes() : 0) + (WidePrecise ? WidePrecise->Bytes() : 0);
    }
};

DeepReferenceCache::DeepReferenceCache() = default;
DeepReferenceCache::~DeepReferenceCache() = default;
void DeepReferenceCache::Clear() { Last.reset(); }

namespace {

// Everything a drawing derives from its view and picture size.
struct Setup {
    const DeepView& View;
    DeepPictureSize Picture;
    mpfr_prec_t Precision;       // of the reference
    mpfr_prec_t FinePrecision;   // of the centre's difference from it
    bool Wide;
    EscapeTest Escape;
    std::int64_t MaxLength;      // reference points to store at most
    // The pixel (px, py) has dc (Mandelbrot) or d(0) (Julia) equal to
    // Offset + (px - W div 2 + i (py - H div 2)) Scale.
    // Each with the rest (LowParts, mpfr_number.h), for double-double pixels, and
    // the bound of MPFR's error (the rounding to a pixel's type is the
    // pixel's to add).
    ComplexExp Offset;
    ComplexD OffsetLow;
    RealExp OffsetError;
    RealExp Scale;               // 1 / zoom, within 2^-(FinePrecision - 2) relatively
    double ScaleLow = 0;
    // Julia: C minus the reference's C.
    ComplexExp JuliaDc;
    ComplexD JuliaDcLow;
    RealExp JuliaDcError;
    RealExp MaxDc;               // the largest |dc| + its error of the pixels

    Setup(const DeepView& view, DeepPictureSize picture)
        : View(view), Picture(picture), Precision(PrecisionFor(view, picture) + ReferenceMargin),
          FinePrecision(PrecisionFor(view, picture) + 64),
          Wide(view.Zoom.Magnitude() >= MaxDoubleZoomExponent), Escape(FormulaFor(view.FormulaIndex), view.EscapeBound),
          MaxLength(std::min<std::int64_t>(std::int64_t{view.MaxIterations} + 1, MaxStoredOrbit))
    {
        Mpfr zoom = MpfrFromDecimal(view.Zoom, FinePrecision);
        mpfr_ui_div(zoom.get(), 1, zoom.get(), MPFR_RNDN);
        Scale = ToRealExp(zoom.get());
        ScaleLow = LowPart(zoom.get(), Scale);
    }
};

// The reference's start and C for a new view: the centre and Julia's C
// rounded to the reference's precision.
std::shared_ptr<DeepReferenceCache::Entry> NewReferences(const Setup& setup, const DrawControl& control,
                                                         const DeepDrawOptions& options)
{
    const DeepView& view = setup.View;
    const mpfr_prec_t p = setup.Precision;
    const bool julia = view.Kind == FractalKind::Julia;
    const Mpfr centreRe = MpfrFromDecimal(view.CentreRe, p), centreIm = MpfrFromDecimal(view.CentreIm, p);
    const Mpfr cRe = julia ? MpfrFromDecimal(view.CRe, p) : centreRe;
    const Mpfr cIm = julia ? MpfrFromDecimal(view.CIm, p) : centreIm;
    const Mpfr zero(p);
    auto entry = std::make_shared<DeepReferenceCache::Entry>();
    entry->Kind = view.Kind;
    entry->CRe = view.CRe;
    entry->CIm = view.CIm;
    entry->MaxLength = setup.MaxLength;
    entry->StopRadius = 2 * setup.Escape.EscapeRadius() + 16;
    entry->SafeRadius = setup.Escape.SafeRadius();
    const ReferenceRequest first{julia ? &centreRe : &zero, julia ? &centreIm : &zero, &cRe, &cIm, setup.MaxLength,
                                 entry->StopRadius};
    entry->First = ComputeReferenceOrbit(first, control, options.ReferenceProgress);
    entry->FirstLength = entry->First.Length();
    if (julia) {
        const ReferenceRequest restart{&zero, &zero, &cRe, &cIm, setup.MaxLength, entry->StopRadius};
        entry->Restart = ComputeReferenceOrbit(restart, control, options.ReferenceProgress);
    }
    return entry;
}

// The reference point the pixels are measured from: C for Mandelbrot,
// Z(0) for Julia.
const ReferenceOrbit& Anchor(const DeepReferenceCache::Entry& entry) { return entry.First; }

void MeasureFromReference(Setup& setup, const DeepReferenceCache::Entry& entry)
{
    const DeepView& view = setup.View;
    const bool julia = view.Kind == FractalKind::Julia;
    const ReferenceOrbit& orbit = Anchor(entry);
    const mpfr_prec_t fine = std::max<mpfr_prec_t>(setup.FinePrecision, orbit.Precision() + 64);
    const Mpfr& anchorRe = julia ? orbit.StartRe : orbit.CRe;
    const Mpfr& anchorIm = julia ? orbit.StartIm : orbit.CIm;
    // offset = centre - anchor: the centre read at the fine precision, the
    // difference of two binary numbers rounded once.
    Mpfr re = MpfrFromDecimal(view.CentreRe, fine), im = MpfrFromDecimal(view.CentreIm, fine);
    const RealExp centreAbs = Abs(ToRealExp(re.get())) + Abs(ToRealExp(im.get()));
    mpfr_sub(re.get(), re.get(), anchorRe.get(), MPFR_RNDN);
    mpfr_sub(im.get(), im.get(), anchorIm.get(), MPFR_RNDN);
    setup.Offset = ToComplexExp(re.get(), im.get());
    setup.OffsetLow = LowParts(re.get(), im.get(), setup.Offset);
    const RealExp offsetAbs = Abs(ToRealExp(re.get())) + Abs(ToRealExp(im.get()));
    setup.OffsetError = Up(RealExp::Make(2, -fine) * (centreAbs + offsetAbs));
    const double reach = std::hypot(MaxOffset(setup.Picture.Width), MaxOffset(setup.Picture.Height));
    const RealExp pixelReach = Up(setup.Scale * RealExp::From(reach));
    if (julia) {
        Mpfr cr = MpfrFromDecimal(view.CRe, fine), ci = MpfrFromDecimal(view.CIm, fine);
        const RealExp cAbs = Abs(ToRealExp(cr.get())) + Abs(ToRealExp(ci.get()));
        mpfr_sub(cr.get(), cr.get(), orbit.CRe.get(), MPFR_RNDN);
        mpfr_sub(ci.get(), ci.get(), orbit.CIm.get(), MPFR_RNDN);
        setup.JuliaDc = ToComplexExp(cr.get(), ci.get());
        setup.JuliaDcLow = LowParts(cr.get(), ci.get(), setup.JuliaDc);
        const RealExp dcAbs = Abs(ToRealExp(cr.get())) + Abs(ToRealExp(ci.get()));
        setup.JuliaDcError = Up(RealExp::Make(2, -fine) * (cAbs + dcAbs));
        setup.MaxDc = Up(dcAbs + setup.JuliaDcError + RealExp::Make(1, -50) * dcAbs);
    } else {
        setup.MaxDc = Up(offsetAbs + pixelReach + RealExp::Make(1, -50) * (offsetAbs + pixelReach) + setup.OffsetError);
    }
}

bool Reusable(const DeepReferenceCache::Entry& entry, const Setup& setup)
{
    const DeepView& view = setup.View;
    if (entry.Kind != view.Kind || entry.MaxLength != setup.MaxLength ||
        entry.StopRadius != 2 * setup.Escape.EscapeRadius() + 16 || entry.SafeRadius != setup.Escape.SafeRadius() ||
        entry.First.Precision() < setup.Precision)
        return false;
    if (view.Kind == FractalKind::Julia && (entry.CRe != view.CRe || entry.CIm != view.CIm))
        return false;
    // Without its points, only with the tables of the view's type.
    if (entry.Released && !(setup.Wide ? entry.Wides && entry.WidePrecise : entry.Doubles && entry.FineDoubles &&
                                                                             entry.Precise))
        return false;
    // The centre within the picture's reach of the reference point.
    Setup probe = setup;
    MeasureFromReference(probe, entry);
    const double reach = std::hypot(MaxOffset(setup.Picture.Width), MaxOffset(setup.Picture.Height));
    const RealExp offsetAbs = Abs(RealExp::Make(probe.Offset.re, probe.Offset.e)) +
                              Abs(RealExp::Make(probe.Offset.im, probe.Offset.e));
    return offsetAbs <= setup.Scale * RealExp::From(2 * reach + 2);
}

template <class Mode>
Tables<Mode>& TablesOf(DeepReferenceCache::Entry& entry, const DrawControl& control);
template <>
Tables<DoubleMode>& TablesOf(DeepReferenceCache::Entry& entry, const DrawControl& control)
{
    if (!entry.Doubles)
        entry.Doubles =
            std::make_unique<Tables<DoubleMode>>(entry.First, entry.Restart ? &*entry.Restart : nullptr, control);
    return *entry.Doubles;
}
template <>
Tables<WideMode>& TablesOf(DeepReferenceCache::Entry& entry, const DrawControl& control)
{
    if (!entry.Wides)
        entry.Wides = std::make_unique<Tables<WideMode>>(entry.First, entry.Restart ? &*entry.Restart : nullptr, control);
    return *entry.Wides;
}

// The pixels of a drawing in one type of numbers.
template <class Mode>
class PixelDrawer {
public:
    using Real = typename Mode::Real;
    using Complex = typename Mode::Complex;

    PixelDrawer(const Setup& setup, const PixelReferences<Mode>& refs, const PixelRules& rules)
        : setup_(setup), refs_(refs), rules_(rules), offset_(Mode::Point(setup.Offset, setup.OffsetLow)),
          offsetError_(Mode::Bound(setup.OffsetError)),
          scale_(Mode::Point(ComplexExp::Make(setup.Scale.m, 0, setup.Scale.e), {setup.ScaleLow, 0})),
          scaleAbs_(Mode::Bound(setup.Scale)), juliaDc_(Mode::Point(setup.JuliaDc, setup.JuliaDcLow)),
          juliaDcAbs_(Mode::Abs(juliaDc_)), juliaDcError_(Mode::Bound(setup.JuliaDcError))
    {
    }

    PixelOutcome Draw(std::int64_t kx, std::int64_t ky, PixelCounters& counters) const
    {
        return IteratePixel(refs_, rules_, StartOf(kx, ky), counters);
    }

    // The pixels (columns[i], rows[i]), i < count; in double and
    // double-double several at once (pixel_lanes.h).
    void DrawPixels(const std::int64_t* columns, const std::int64_t* rows, std::int64_t count, PixelOutcome* outcomes,
                    PixelCounters& counters) const
    {
        if constexpr (std::is_same_v<Mode, DoubleMode> || std::is_same_v<Mode, DoubleDoubleMode>) {
            const auto startOf = [&](std::int64_t i) { return StartOf(columns[i], rows[i]); };
            deep::IteratePixels(refs_, rules_, count, startOf, outcomes, counters);
        } else {
            for (std::int64_t i = 0; i < count; ++i)
                outcomes[i] = Draw(columns[i], rows[i], counters);
        }
    }

private:
    // The pixel's offset from the reference point, and its error: MPFR's,
    // and the roundings of the centre's offset and of 1 / zoom to the type,
    // of their product by k and of the sum.
    PixelStart<Mode> StartOf(std::int64_t kx, std::int64_t ky) const
    {
        const Complex k = Mode::Value(ComplexExp::From(static_cast<double>(kx), static_cast<double>(ky)));
        const Complex delta = offset_ + scale_ * k;
        // |k| from the rounded squares: within 2^-52 of it relatively (the
        // sum's and products' roundings halved by the root, and the root's),
        // which the factor 1 + 2^-50 covers with its own rounding; cheaper
        // than hypot, a call a pixel.
        const double x = static_cast<double>(kx), y = static_cast<double>(ky);
        const Real kAbs = Mode::R(std::sqrt(x * x + y * y) * (1 + 0x1p-50));
        const Real unit = Mode::R(Mode::Unit);
        const Real up = Mode::R(1 + deep::Margin);
        const Real error =
            (offsetError_ + Mode::R(4) * unit * (scaleAbs_ * kAbs + Mode::Abs(offset_)) + Mode::R(2) * unit * Mode::Abs(delta)) *
                up +
            Mode::Tiny;
        if (setup_.View.Kind == FractalKind::Julia)
            return {delta, error, juliaDc_, (juliaDcError_ + Mode::R(2) * unit * juliaDcAbs_) * up + Mode::Tiny};
        return {Complex{}, Mode::R(0), delta, error};
    }

    const Setup& setup_;
    PixelReferences<Mode> refs_;
    const PixelRules& rules_;
    Complex offset_;
    Real offsetError_;
    Complex scale_;
    Real scaleAbs_;
    Complex juliaDc_;
    Real juliaDcAbs_;
    Real juliaDcError_;
};

// The double-double orbits (40 bytes a point, 56 with a wide exponent) and
// their runs, built when a first pixel needs them, from whichever thread;
// kept with the reference.
template <class Precise>
std::unique_ptr<Tables<Precise>>& PreciseSlot(DeepReferenceCache::Entry& entry);
template <>
std::unique_ptr<Tables<DoubleDoubleMode>>& PreciseSlot(DeepReferenceCache::Entry& entry)
{
    return entry.Precise;
}
template <>
std::unique_ptr<Tables<WideDoubleDoubleMode>>& PreciseSlot(DeepReferenceCache::Entry& entry)
{
    return entry.WidePrecise;
}

// Builds the tables of `slot` if need be; `last`: no more tables will be
// built from the orbits' points, which go once these tables have theirs.
template <class Precise>
const Tables<Precise>& SlotTables(DeepReferenceCache::Entry& entry, std::unique_ptr<Tables<Precise>>& slot,
                                  RealExp maxDc, const DrawControl& control, bool last = false)
{
    const std::lock_guard lock(entry.PreciseLock);
    if (!slot) { // never after Release: a released entry has its tables
        slot = std::make_unique<Tables<Precise>>(entry.First, entry.Restart ? &*entry.Restart : nullptr, control);
        if (last)
            entry.Release();
    }
    if (!slot->FirstRuns || slot->MaxDc < maxDc)
        slot->BuildRuns(maxDc, entry.SafeRadius, control);
    return *slot;
}

// The double-double tables are the last a drawing builds from the orbits.
template <class Precise>
const Tables<Precise>& PreciseTablesOf(DeepReferenceCache::Entry& entry, RealExp maxDc, const DrawControl& control)
{
    return SlotTables(entry, PreciseSlot<Precise>(entry), maxDc, control, true);
}

// The radius of the runs a drawing's pixels take first (BlaTable): in double,
// runs that keep only 2^-36 of the pixel's precision go a quarter further
// into the slow middle of the orbits near Misiurewicz points than the
// finest ones (2^-50), and leave most pixels decided; the few they leave
// undecided take the finest runs next, before double-double (FineDoubles).
// The other types take the finest runs.
template <class Mode>
constexpr double FirstRadius = BlaTable<Mode>::FineRadius;
template <>
constexpr double FirstRadius<DoubleMode> = 0x1p-36;

// The double-double type that backs each type.
template <class Mode>
using PreciseOf = std::conditional_t<Mode::Wide, WideDoubleDoubleMode, DoubleDoubleMode>;

// Pixels of a drawing that its type of numbers could not decide, with its
// outcome there and, once decided, their point.
struct HardPixels {
    std::vector<std::int64_t> Columns, Rows; // kx, ky
    std::vector<PixelOutcome> Outcomes;
    std::vector<DeepPoint> Points;

    void Add(std::int64_t kx, std::int64_t ky, const PixelOutcome& outcome)
    {
        Columns.push_back(kx);
        Rows.push_back(ky);
        Outcomes.push_back(outcome);
        Points.emplace_back();
    }
    void Clear()
    {
        Columns.clear();
        Rows.clear();
        Outcomes.clear();
        Points.clear();
    }
};

// What the hard pixels took.
struct HardCounts {
    std::int64_t Retried = 0;   // decided in double with the finest runs
    std::int64_t Precise = 0;   // in double-double
    std::int64_t Fallbacks = 0; // iterated directly
    std::int64_t Unsettled = 0; // of those, decided on nearest values
};

// The rows of a drawing, on the row pool, each pixel by perturbation; where
// that cannot decide, by perturbation with finer runs (in double), in
// double-double, then by direct iteration.
template <class Mode>
class RowDrawing {
public:
    // `fine` gives the tables with the finest runs and `precise` the
    // double-double ones, each built on first use (null: none for this
    // type).
    RowDrawing(const Setup& setup, const Tables<Mode>& tables, std::function<const Tables<Mode>&()> fine,
               std::function<const Tables<PreciseOf<Mode>>&()> precise, const DrawControl& control)
        : setup_(setup), control_(control), formula_(FormulaFor(setup.View.FormulaIndex)),
          rules_{&setup.Escape, &formula_, setup.View.BaseColor, setup.View.MaxIterations, &control},
          pixels_(setup, tables.References(), rules_), fineTables_(std::move(fine)),
          preciseTables_(std::move(precise)), fractions_(setup.View)
    {
    }

    // Computes row `py` of the picture into `points` but for the pixels
    // the type cannot decide, which it adds to `hard` (Settle decides them).
    void Row(std::int32_t py, DeepPoint* points, PixelCounters& counters, HardPixels& hard) const
    {
        const std::int64_t ky = std::int64_t{py} - setup_.Picture.Height / 2;
        const auto width = static_cast<std::size_t>(setup_.Picture.Width);
        thread_local std::vector<std::int64_t> columns, rows;
        thread_local std::vector<PixelOutcome> outcomes;
        columns.resize(width);
        rows.assign(width, ky);
        outcomes.resize(width);
        for (std::size_t px = 0; px < width; ++px)
            columns[px] = static_cast<std::int64_t>(px) - setup_.Picture.Width / 2;
        pixels_.DrawPixels(columns.data(), rows.data(), setup_.Picture.Width, outcomes.data(), counters);
        for (std::size_t px = 0; px < width; ++px) {
            const PixelOutcome& outcome = outcomes[px];
            if (outcome.Settled)
                points[px] = {outcome.Iterations, outcome.Colour,
                              fractions_.Of(outcome.Iterations, outcome.Re, outcome.Im, columns[px], ky)};
            else
                hard.Add(columns[px], ky, outcome);
        }
    }

    // Decides the pixels of `hard`: with the finest runs, in double-double,
    // then by direct iteration.
    void Settle(HardPixels& hard, PixelCounters& counters, HardCounts& counts) const
    {
        std::vector<PixelOutcome> outcomes = hard.Outcomes;
        double precision = 53;
        if (fineTables_)
            counts.Retried += Retry(Fine(), hard, outcomes, counters);
        if (preciseTables_) {
            counts.Precise += Retry(Precise(), hard, outcomes, counters);
            precision = 104;
        }
        for (std::size_t i = 0; i < hard.Columns.size(); ++i) {
            const PixelOutcome& outcome = outcomes[i];
            if (outcome.Settled) {
                hard.Points[i] = {outcome.Iterations, outcome.Colour,
                                  fractions_.Of(outcome.Iterations, outcome.Re, outcome.Im, hard.Columns[i], hard.Rows[i])};
                continue;
            }
            ++counts.Fallbacks;
            const DirectOutcome direct = IterateDirect(setup_.View, hard.Columns[i], hard.Rows[i],
                                                       DirectPrecision(outcome, precision), setup_.Escape, control_);
            counts.Unsettled += direct.Settled ? 0 : 1;
            hard.Points[i] = {direct.Iterations, direct.Colour,
                              fractions_.Of(direct.Iterations, direct.Re, direct.Im, hard.Columns[i], hard.Rows[i])};
        }
    }

private:
    // Draws again with `drawer` the pixels of `hard` whose outcome is
    // unsettled; returns how many it decided.
    template <class Drawer>
    static std::int64_t Retry(const Drawer& drawer, const HardPixels& hard, std::vector<PixelOutcome>& outcomes,
                              PixelCounters& counters)
    {
        std::vector<std::int64_t> columns, rows;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < outcomes.size(); ++i)
            if (!outcomes[i].Settled) {
                columns.push_back(hard.Columns[i]);
                rows.push_back(hard.Rows[i]);
                which.push_back(i);
            }
        std::vector<PixelOutcome> again(which.size());
        drawer.DrawPixels(columns.data(), rows.data(), static_cast<std::int64_t>(which.size()), again.data(), counters);
        std::int64_t decided = 0;
        for (std::size_t j = 0; j < which.size(); ++j) {
            outcomes[which[j]] = again[j];
            decided += again[j].Settled ? 1 : 0;
        }
        return decided;
    }

    const PixelDrawer<Mode>& Fine() const
    {
        std::call_once(fineOnce_, [this] { fine_.emplace(setup_, fineTables_().References(), rules_); });
        return *fine_;
    }

    const PixelDrawer<PreciseOf<Mode>>& Precise() const
    {
        std::call_once(preciseOnce_, [this] { precise_.emplace(setup_, preciseTables_().References(), rules_); });
        return *precise_;
    }

    // The precision to start direct iteration at: the picture's and 64 bits
    // (FinePrecision), plus the bits the perturbation lacked when it gave up
    // (its error bound grew from the rounding of its numbers, 2^-precision,
    // to 2^ErrorLog2) rounded up to whole limbs; the 64 bits are for the
    // amplification after that point. A pixel that needs more starts again
    // at twice the precision (direct_iteration.h): at the depths of the
    // benchmark none does, and each limb less makes every step cheaper.
    mpfr_prec_t DirectPrecision(const PixelOutcome& outcome, double precision) const
    {
        const double lacking = std::clamp(outcome.ErrorLog2 + precision, 0.0, 1e6);
        return setup_.FinePrecision + 64 * static_cast<mpfr_prec_t>(std::ceil(lacking / 64));
    }

    const Setup& setup_;
    const DrawControl& control_;
    const Formula& formula_;
    PixelRules rules_;
    PixelDrawer<Mode> pixels_;
    std::function<const Tables<Mode>&()> fineTables_;
    std::function<const Tables<PreciseOf<Mode>>&()> preciseTables_;
    mutable std::once_flag fineOnce_, preciseOnce_;
    mutable std::optional<PixelDrawer<Mode>> fine_;
    mutable std::optional<PixelDrawer<PreciseOf<Mode>>> precise_;
    DeepFractions fractions_;
};

struct Totals {
    std::atomic<std::int64_t> Steps{0}, Runs{0}, Skipped{0}, Rebases{0}, Retried{0}, Precise{0}, Fallbacks{0},
        Unsettled{0};

    void Add(const PixelCounters& counters, const HardCounts& hard = {})
    {
        Steps += counters.Steps;
        Runs += counters.Runs;
        Skipped += counters.Skipped;
        Rebases += counters.Rebases;
        Retried += hard.Retried;
        Precise += hard.Precise;
        Fallbacks += hard.Fallbacks;
        Unsettled += hard.Unsettled;
    }
};

// The hard pixels that make a batch for the lanes (a quarter of them or so
// going on to double-double).
constexpr std::size_t HardBatch = 64;

template <class Mode>
void RunRows(const Setup& setup, DeepReferenceCache::Entry& entry, RowBand rows, const DrawControl& control,
             const std::function<void(std::int32_t, const DeepPoint*)>& take, DeepDrawStats* stats)
{
    Tables<Mode>& tables = TablesOf<Mode>(entry, control);
    if (!tables.FirstRuns || tables.MaxDc < setup.MaxDc)
        tables.BuildRuns(setup.MaxDc, entry.SafeRadius, control, FirstRadius<Mode>);
    std::function<const Tables<Mode>&()> fine;
    if constexpr (std::is_same_v<Mode, DoubleMode>)
        fine = [&entry, &control, &setup]() -> const Tables<Mode>& {
            return SlotTables(entry, entry.FineDoubles, setup.MaxDc, control);
        };
    const std::function<const Tables<PreciseOf<Mode>>&()> precise =
        [&entry, &control, &setup]() -> const Tables<PreciseOf<Mode>>& {
        return PreciseTablesOf<PreciseOf<Mode>>(entry, setup.MaxDc, control);
    };
    const RowDrawing<Mode> drawing(setup, tables, std::move(fine), precise, control);
    Totals totals;
    // Rows with hard pixels wait until enough of those have come for the
    // lanes of double-double, whichever thread made them: a row seldom has
    // more than a few.
    struct WaitingRow {
        std::int32_t Row;
        std::vector<DeepPoint> Points;
        std::size_t First, Count; // its hard pixels
    };
    std::mutex waitingLock;
    std::vector<WaitingRow> waiting;
    HardPixels waitingPixels;
    const auto settle = [&](std::vector<WaitingRow>& rowsDone, HardPixels& hard) {
        PixelCounters counters;
        HardCounts counts;
        drawing.Settle(hard, counters, counts);
        for (WaitingRow& row : rowsDone) {
            for (std::size_t i = 0; i < row.Count; ++i) {
                const std::int64_t kx = hard.Columns[row.First + i];
                row.Points[static_cast<std::size_t>(kx + setup.Picture.Width / 2)] = hard.Points[row.First + i];
            }
            take(row.Row, row.Points.data());
        }
        totals.Add(counters, counts);
    };
    RowPool pool;
    pool.Run(rows.Count, control.Threads, control, [&](std::int32_t r) {
        thread_local std::vector<DeepPoint> points;
        thread_local HardPixels hard;
        points.resize(static_cast<std::size_t>(setup.Picture.Width));
        hard.Clear();
        PixelCounters counters;
        drawing.Row(rows.First + r, points.data(), counters, hard);
        totals.Add(counters);
        if (hard.Columns.empty()) {
            take(rows.First + r, points.data());
            return;
        }
        std::vector<WaitingRow> rowsDone;
        HardPixels batch;
        {
            const std::lock_guard lock(waitingLock);
            waiting.push_back({rows.First + r, points, waitingPixels.Columns.size(), hard.Columns.size()});
            for (std::size_t i = 0; i < hard.Columns.size(); ++i)
                waitingPixels.Add(hard.Columns[i], hard.Rows[i], hard.Outcomes[i]);
            if (waitingPixels.Columns.size() >= HardBatch) {
                rowsDone.swap(waiting);
                std::swap(batch, waitingPixels);
            }
        }
        if (!rowsDone.empty())
            settle(rowsDone, batch);
    });
    // The pool has ended: the hard pixels left are the calling thread's.
    if (!waiting.empty())
        settle(waiting, waitingPixels);
    for (std::int32_t r = 0; r < rows.Count; ++r)
        if (!pool.Done(r))
            throw DrawingStopped(); // the pool stopped before this row
    // The pool reports only the rows its calling thread finished.
    if (control.Progress)
        control.Progress(rows.Count, rows.Count);
    if (stats != nullptr) {
        stats->Wide = Mode::Wide;
        stats->TableBytes = entry.Bytes();
        stats->Pixels = std::int64_t{rows.Count} * setup.Picture.Width;
        stats->Steps = totals.Steps;
        stats->Runs = totals.Runs;
        stats->Skipped = totals.Skipped;
        stats->Rebases = totals.Rebases;
        stats->Retried = totals.Retried;
        stats->Precise = totals.Precise;
        stats->Fallbacks = totals.Fallbacks;
        stats->Unsettled = totals.Unsettled;
    }
}

// Draws rows `rows` of the picture, handing each to `take` (from any
// thread, one row at a time per thread).
void DrawRows(const DeepView& view, DeepPictureSize picture, RowBand rows, const DrawControl& control,
              const DeepDrawOptions& options, const std::function<void(std::int32_t, const DeepPoint*)>& take)
{
    CheckDeepView(view);
    if (picture.Width <= 0 || picture.Height <= 0 || rows.Count <= 0)
        return;
    if (control.StopRequested())
        throw DrawingStopped();
    Setup setup(view, picture);
    std::shared_ptr<DeepReferenceCache::Entry> entry;
    bool reused = false;
    if (options.Cache != nullptr && options.Cache->Last && Reusable(*options.Cache->Last, setup)) {
        entry = options.Cache->Last;
        reused = true;
    } else {
        if (options.Cache != nullptr)
            options.Cache->Clear(); // its memory goes before the new orbit's comes
        entry = NewReferences(setup, control, options);
        if (options.Cache != nullptr)
            options.Cache->Last = entry;
    }
    MeasureFromReference(setup, *entry);
    if (options.Stats != nullptr) {
        *options.Stats = {};
        options.Stats->Precision = entry->First.Precision();
        options.Stats->ReferenceLength = entry->FirstLength;
        options.Stats->ReferenceReused = reused;
    }
    if (setup.Wide)
        RunRows<WideMode>(setup, *entry, rows, control, take, options.Stats);
    else
        RunRows<DoubleMode>(setup, *entry, rows, control, take, options.Stats);
}

RowBand RowsOf(const DeepPictureSize& picture, const DrawControl& control)
{
    if (!control.Band)
        return {0, picture.Height};
    const std::int32_t first = std::clamp(control.Band->First, 0, picture.Height);
    const std::int32_t end = std::clamp(control.Band->First + control.Band->Count, first, picture.Height);
    return {first, end - first};
}

} // namespace

void DrawDeep(const DeepView& view, DeepPictureSize picture, TBitmap& target, const DrawControl& control,
              const DeepDrawOptions& options)
{
    std::mutex reportLock;
    const SampleSink samples(control, SampleKind::EscapeTime, picture.Width, picture.Height);
    DrawRows(view, picture, RowsOf(picture, control), control, options,
             [&](std::int32_t py, const DeepPoint* points) {
                 thread_local std::vector<TColor> row;
                 row.resize(static_cast<std::size_t>(picture.Width));
                 for (std::int32_t px = 0; px < picture.Width; ++px)
                     row[static_cast<std::size_t>(px)] = points[px].Colour;
                 target.Canvas.SetPixelRow(py, row.data(), picture.Width);
                 const std::span<EscapeSample> kept = samples.EscapeRow(py);
                 for (std::size_t px = 0; px < kept.size(); ++px)
                     kept[px] = {points[px].Iterations, points[px].Fraction};
                 if (control.RowDone) {
                     const std::lock_guard lock(reportLock);
                     control.RowDone(py);
                 }
             });
}

std::vector<DeepPoint> ComputeDeepPoints(const DeepView& view, DeepPictureSize picture, RowBand rows,
                                         const DrawControl& control, const DeepDrawOptions& options)
{
    DrawControl banded = control;
    banded.Band = rows;
    const RowBand drawn = RowsOf(picture, banded);
    std::vector<DeepPoint> points(static_cast<std::size_t>(std::max(drawn.Count, 0)) *
                                  static_cast<std::size_t>(std::max(picture.Width, 0)));
    DrawRows(view, picture, drawn, control, options, [&](std::int32_t py, const DeepPoint* row) {
        std::copy(row, row + picture.Width,
                  points.begin() + static_cast<std::ptrdiff_t>(py - drawn.First) * picture.Width);
    });
    return points;
}
