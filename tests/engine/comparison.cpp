#include "comparison.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <type_traits>
#include <utility>

#include "engine/draw.h"
#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/errors.h"
#include "platform/float_env.h"

using oracle::Error;
using oracle::Kind;

namespace {

// The oracle's kind of each of the engine's.
constexpr std::pair<Kind, FractalKind> Kinds[] = {{Kind::Julia, FractalKind::Julia},
                                                  {Kind::Mandelbrot, FractalKind::Mandelbrot},
                                                  {Kind::Lyapunov, FractalKind::Lyapunov}};

} // namespace

FractalKind EngineKind(Kind kind)
{
    for (const auto& [oracleKind, engineKind] : Kinds)
        if (oracleKind == kind)
            return engineKind;
    return FractalKind::Julia;
}

std::vector<Kind> EscapeKinds()
{
    std::vector<Kind> kinds;
    for (const FractalKind kind : AllFractalKinds)
        for (const auto& [oracleKind, engineKind] : Kinds)
            if (engineKind == kind && IsEscapeTime(kind))
                kinds.push_back(oracleKind);
    return kinds;
}

namespace {

std::string Hex(std::uint32_t v)
{
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

template <typename T>
std::string Show(T v)
{
    std::ostringstream s;
    s.precision(std::numeric_limits<T>::max_digits10);
    s << v;
    return s.str();
}

// Floats and doubles compare by their bits: -0 differs from +0, and a NaN
// matches the same NaN.
template <typename T>
bool Same(T a, T b)
{
    if constexpr (std::is_same_v<T, float>)
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    else if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    else
        return a == b;
}

} // namespace

testing::AssertionResult Agree(const oracle::Params& p, const oracle::Result& want, const oracle::Result& got)
{
    std::ostringstream diff;
    if (want.error != got.error)
        diff << "error: reference " << oracle::ToString(want.error) << ", engine " << oracle::ToString(got.error)
             << "\n";
    if (want.trapArmed != got.trapArmed)
        diff << "invalid trap armed: reference " << want.trapArmed << ", engine " << got.trapArmed << "\n";
    if (want.penColor != got.penColor)
        diff << "pen colour: reference " << want.penColor << ", engine " << got.penColor << "\n";

#define ONDULIX_FIELD(name)                                                                                   \
    if (!Same(want.fields.name, got.fields.name))                                                              \
        diff << #name ": reference " << Show(+want.fields.name) << ", engine " << Show(+got.fields.name) << "\n";
    ONDULIX_FIELD(FormulaIndex)
    ONDULIX_FIELD(BaseColor)
    ONDULIX_FIELD(OffsetX)
    ONDULIX_FIELD(OffsetY)
    ONDULIX_FIELD(EscapeBound)
    ONDULIX_FIELD(ZRe)
    ONDULIX_FIELD(ZIm)
    ONDULIX_FIELD(CRe)
    ONDULIX_FIELD(CIm)
    ONDULIX_FIELD(Zoom)
    ONDULIX_FIELD(WarmupIterations)
    ONDULIX_FIELD(ExponentIterations)
    ONDULIX_FIELD(InitialX)
    ONDULIX_FIELD(BaseX)
    ONDULIX_FIELD(BaseY)
    ONDULIX_FIELD(StretchX)
    ONDULIX_FIELD(StretchY)
#undef ONDULIX_FIELD

    if (want.pixels.size() != got.pixels.size()) {
        diff << "pixel count: reference " << want.pixels.size() << ", engine " << got.pixels.size() << "\n";
    } else {
        std::size_t differing = 0;
        for (std::size_t i = 0; i < want.pixels.size(); ++i) {
            if (want.pixels[i] == got.pixels[i])
                continue;
            if (differing < 8) {
                const std::size_t w = static_cast<std::size_t>(p.bitmapWidth);
                diff << "pixel (" << i % w << ", " << i / w << "): reference " << Hex(want.pixels[i]) << ", engine "
                     << Hex(got.pixels[i]) << "\n";
            }
            ++differing;
        }
        if (differing != 0)
            diff << differing << " of " << want.pixels.size() << " pixels differ\n";
    }

    const std::string text = diff.str();
    if (text.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << text;
}


oracle::Result RunEngine(const oracle::Params& p, const DrawControl& control)
{
    TBitmap bitmap;
    PixelBuffer start(p.initialPixels.begin(), p.initialPixels.end());
    if (start.empty())
        start.assign(static_cast<std::size_t>(p.bitmapWidth) * static_cast<std::size_t>(p.bitmapHeight), 0x00FFFFFFu);
    bitmap.Assign(p.bitmapWidth, p.bitmapHeight, start);

    TFractal engine;
    engine.Canvas = &bitmap.Canvas;
    engine.Width = p.areaWidth;
    engine.Height = p.areaHeight;
    const oracle::Fields& in = p.fields;
    engine.FormulaIndex = in.FormulaIndex;
    engine.BaseColor = in.BaseColor;
    engine.OffsetX = in.OffsetX;
    engine.OffsetY = in.OffsetY;
    engine.EscapeBound = in.EscapeBound;
    engine.ZRe = in.ZRe;
    engine.ZIm = in.ZIm;
    engine.CRe = in.CRe;
    engine.CIm = in.CIm;
    engine.Zoom = in.Zoom;
    engine.WarmupIterations = in.WarmupIterations;
    engine.ExponentIterations = in.ExponentIterations;
    engine.InitialX = in.InitialX;
    engine.BaseX = in.BaseX;
    engine.BaseY = in.BaseY;
    engine.StretchX = in.StretchX;
    engine.StretchY = in.StretchY;
    bitmap.Canvas.Pen.Color = p.penColor;
    if (p.trapArmed)
        fp::ArmInvalidTrap();
    else
        fp::DisarmInvalidTrap();

    oracle::Result out;
    try {
        Draw(engine, EngineKind(p.kind), control);
    } catch (const FloatOverflowError&) {
        out.error = Error::Overflow;
    } catch (const FloatZeroDivideError&) {
        out.error = Error::ZeroDivide;
    } catch (const FloatInvalidOperationError&) {
        out.error = Error::Invalid;
    } catch (const RangeError&) {
        out.error = Error::Range;
    }
    out.trapArmed = fp::InvalidTrapArmed();
    fp::ArmInvalidTrap(); // as after start-up, for whatever runs next

    out.pixels.assign(bitmap.Pixels().begin(), bitmap.Pixels().end());
    out.penColor = bitmap.Canvas.Pen.Color;
    oracle::Fields& f = out.fields;
    f.FormulaIndex = engine.FormulaIndex;
    f.BaseColor = engine.BaseColor;
    f.OffsetX = engine.OffsetX;
    f.OffsetY = engine.OffsetY;
    f.EscapeBound = engine.EscapeBound;
    f.ZRe = engine.ZRe;
    f.ZIm = engine.ZIm;
    f.CRe = engine.CRe;
    f.CIm = engine.CIm;
    f.Zoom = engine.Zoom;
    f.WarmupIterations = engine.WarmupIterations;
    f.ExponentIterations = engine.ExponentIterations;
    f.InitialX = engine.InitialX;
    f.BaseX = engine.BaseX;
    f.BaseY = engine.BaseY;
    f.StretchX = engine.StretchX;
    f.StretchY = engine.StretchY;
    return out;
}

std::string Describe(const oracle::Params& p)
{
    std::ostringstream os;
    const oracle::Fields& f = p.fields;
    os << "[" << oracle::ToString(p.kind) << " bitmap " << p.bitmapWidth << "x" << p.bitmapHeight
       << " area " << p.areaWidth << "x" << p.areaHeight << " formula " << int{f.FormulaIndex} << " base "
       << f.BaseColor << " offset (" << f.OffsetX << ", " << f.OffsetY << ") bound " << f.EscapeBound << " Z ("
       << Show(f.ZRe) << ", " << Show(f.ZIm) << ") C (" << Show(f.CRe) << ", " << Show(f.CIm) << ") zoom "
       << Show(f.Zoom) << " W " << f.WarmupIterations << " N " << f.ExponentIterations << " x0 " << Show(f.InitialX)
       << " baseX " << Show(f.BaseX) << " baseY " << Show(f.BaseY) << " stretchX " << Show(f.StretchX)
       << " stretchY " << Show(f.StretchY) << " pen " << p.penColor << " trap " << (p.trapArmed ? "armed" : "off")
       << "]";
    return os.str();
}

oracle::Params Area(Kind kind, std::int32_t width, std::int32_t height)
{
    oracle::Params p;
    p.kind = kind;
    p.bitmapWidth = p.areaWidth = width;
    p.bitmapHeight = p.areaHeight = height;
    p.systemColor = [](int index) { return GetSystemColor(index); };
    return p;
}

// The dialog's Julia defaults, with the zoom scaled to the area's width.
oracle::Params Julia(std::int32_t width, std::int32_t height)
{
    oracle::Params p = Area(Kind::Julia, width, height);
    p.fields.Zoom = width >= 809 ? 200.0f : 20.0f;
    p.fields.EscapeBound = 40000;
    p.fields.ZRe = p.fields.CRe = static_cast<float>(0.5L);
    p.fields.ZIm = p.fields.CIm = static_cast<float>(-0.5L);
    return p;
}

oracle::Params Mandelbrot(std::int32_t width, std::int32_t height)
{
    oracle::Params p = Julia(width, height);
    p.kind = Kind::Mandelbrot;
    p.fields.ZRe = p.fields.CRe = static_cast<float>(0.31L);
    p.fields.ZIm = p.fields.CIm = static_cast<float>(-0.002L);
    return p;
}

oracle::Params EscapeTime(Kind kind, std::int32_t width, std::int32_t height)
{
    oracle::Params p = GridPointIsC(EngineKind(kind)) ? Mandelbrot(width, height) : Julia(width, height);
    p.kind = kind;
    return p;
}

// The Lyapunov command's counts on an engine whose rates were never set.
oracle::Params Lyapunov(std::int32_t width, std::int32_t height)
{
    oracle::Params p = Area(Kind::Lyapunov, width, height);
    p.fields.WarmupIterations = 400;
    p.fields.ExponentIterations = 800;
    return p;
}

oracle::Params WithRates(oracle::Params p, double x0, double baseX, double baseY, double stretchX, double stretchY)
{
    p.fields.InitialX = x0;
    p.fields.BaseX = baseX;
    p.fields.BaseY = baseY;
    p.fields.StretchX = stretchX;
    p.fields.StretchY = stretchY;
    return p;
}

// A bitmap of another size than the area, filled with a fixed pattern, as
// after loading a picture.
oracle::Params OnPicture(oracle::Params p, std::int32_t width, std::int32_t height)
{
    p.bitmapWidth = width;
    p.bitmapHeight = height;
    p.initialPixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t s = 0x2545F491u;
    for (std::uint32_t& px : p.initialPixels) {
        s = s * 1664525u + 1013904223u;
        px = s >> 8;
    }
    return p;
}


std::vector<DrawPath> AllPaths()
{
    std::vector<DrawPath> paths;
    DrawControl reference;
    reference.Reference = true;
    paths.push_back({"reference path", reference});
    for (int threads : {1, 2, 3}) {
        DrawControl fast;
        fast.Threads = threads;
        paths.push_back({"fast path on " + std::to_string(threads) + " threads", fast});
    }
    return paths;
}

SampledRun RunEngineWithSamples(const oracle::Params& p, DrawControl control)
{
    SampledRun run;
    control.Samples = &run.Samples;
    run.Result = RunEngine(p, control);
    return run;
}

testing::AssertionResult SameSamples(const SampledRun& want, const SampledRun& got)
{
    if (want.Samples.Kind() != got.Samples.Kind() || want.Samples.Width() != got.Samples.Width() ||
        want.Samples.Height() != got.Samples.Height())
        return testing::AssertionFailure() << "samples of another kind or size: " << want.Samples.Width() << "x"
                                           << want.Samples.Height() << " against " << got.Samples.Width() << "x"
                                           << got.Samples.Height();
    std::ostringstream diff;
    std::size_t differing = 0;
    for (std::int32_t y = 0; y < want.Samples.Height(); ++y) {
        for (std::int32_t x = 0; x < want.Samples.Width(); ++x) {
            const auto i = static_cast<std::size_t>(x);
            bool same = true;
            std::ostringstream shown;
            if (want.Samples.Kind() == SampleKind::EscapeTime) {
                const EscapeSample a = want.Samples.EscapeRow(y)[i], b = got.Samples.EscapeRow(y)[i];
                same = a.Iteration == b.Iteration && Same(a.Fraction, b.Fraction);
                shown << a.Iteration << " " << Show(a.Fraction) << " against " << b.Iteration << " "
                      << Show(b.Fraction);
            } else {
                const float a = want.Samples.ExponentRow(y)[i], b = got.Samples.ExponentRow(y)[i];
                same = Same(a, b);
                shown << Show(a) << " against " << Show(b);
            }
            if (!same && differing++ < 8)
                diff << "sample (" << x << ", " << y << "): " << shown.str() << "\n";
        }
    }
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << diff.str() << differing << " samples differ";
}

testing::AssertionResult AgreeOnEveryPath(const oracle::Params& p)
{
    const oracle::Result want = oracle::Render(p);
    for (const DrawPath& path : AllPaths())
        if (auto agree = Agree(p, want, RunEngine(p, path.Control)); !agree)
            return agree << path.Name << "\n" << Describe(p);
    return testing::AssertionSuccess();
}
