// The engine against the reference drawings of tests/oracle: for each view of
// the table, both draw from the same start and everything must agree, pixel by
// pixel, field by field, with the pen colour, the error and the trap state.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/draw.h"
#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/errors.h"
#include "platform/float_env.h"
#include "tests/oracle/oracle.h"

namespace {

using oracle::Error;
using oracle::Kind;

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// ---- running the engine ---------------------------------------------------

oracle::Result RunEngine(const oracle::Params& p, bool referencePath)
{
    TBitmap bitmap;
    std::vector<TPixel> start = p.initialPixels;
    if (start.empty())
        start.assign(static_cast<std::size_t>(p.bitmapWidth) * static_cast<std::size_t>(p.bitmapHeight), 0x00FFFFFFu);
    bitmap.Assign(p.bitmapWidth, p.bitmapHeight, start);

    TFractal engine;
    DrawControl control;
    control.Reference = referencePath;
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
        switch (p.kind) {
        case Kind::Julia: Draw(engine, FractalKind::Julia, control); break;
        case Kind::Mandelbrot: Draw(engine, FractalKind::Mandelbrot, control); break;
        case Kind::Lyapunov: Draw(engine, FractalKind::Lyapunov, control); break;
        }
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

    out.pixels = bitmap.Pixels();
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

// ---- comparing ------------------------------------------------------------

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

// ---- building views -------------------------------------------------------

struct View {
    std::string name;
    oracle::Params params;
};

std::ostream& operator<<(std::ostream& os, const View& v)
{
    const oracle::Params& p = v.params;
    const oracle::Fields& f = p.fields;
    os << v.name << " [" << oracle::ToString(p.kind) << " bitmap " << p.bitmapWidth << "x" << p.bitmapHeight
       << " area " << p.areaWidth << "x" << p.areaHeight << " formula " << int{f.FormulaIndex} << " base "
       << f.BaseColor << " offset (" << f.OffsetX << ", " << f.OffsetY << ") bound " << f.EscapeBound << " Z ("
       << Show(f.ZRe) << ", " << Show(f.ZIm) << ") C (" << Show(f.CRe) << ", " << Show(f.CIm) << ") zoom "
       << Show(f.Zoom) << " W " << f.WarmupIterations << " N " << f.ExponentIterations << " x0 " << Show(f.InitialX)
       << " baseX " << Show(f.BaseX) << " baseY " << Show(f.BaseY) << " stretchX " << Show(f.StretchX)
       << " stretchY " << Show(f.StretchY) << " pen " << p.penColor << " trap " << (p.trapArmed ? "armed" : "off")
       << "]";
    return os;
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
oracle::Params Julia(std::int32_t width = 81, std::int32_t height = 64)
{
    oracle::Params p = Area(Kind::Julia, width, height);
    p.fields.Zoom = width >= 809 ? 200.0f : 20.0f;
    p.fields.EscapeBound = 40000;
    p.fields.ZRe = p.fields.CRe = static_cast<float>(0.5L);
    p.fields.ZIm = p.fields.CIm = static_cast<float>(-0.5L);
    return p;
}

oracle::Params Mandelbrot(std::int32_t width = 81, std::int32_t height = 64)
{
    oracle::Params p = Julia(width, height);
    p.kind = Kind::Mandelbrot;
    p.fields.ZRe = p.fields.CRe = static_cast<float>(0.31L);
    p.fields.ZIm = p.fields.CIm = static_cast<float>(-0.002L);
    return p;
}

oracle::Params EscapeTime(Kind kind, std::int32_t width = 81, std::int32_t height = 64)
{
    return kind == Kind::Julia ? Julia(width, height) : Mandelbrot(width, height);
}

// The Lyapunov command's counts on an engine whose rates were never set.
oracle::Params Lyapunov(std::int32_t width = 40, std::int32_t height = 30)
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

std::string KindName(Kind k) { return oracle::ToString(k); }

std::string Num(std::int64_t v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); }

const std::vector<std::int8_t> AllRows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 127, -1, -128};

// ---- the table ------------------------------------------------------------

std::vector<View> FormulaViews()
{
    std::vector<View> v;
    for (Kind k : {Kind::Julia, Kind::Mandelbrot})
        for (std::int8_t row : AllRows) {
            oracle::Params p = EscapeTime(k);
            p.fields.FormulaIndex = row;
            v.push_back({KindName(k) + "_row_" + Num(row), p});
        }
    // Single points: Z = 0 with a chosen C, through the one-pixel Julia grid.
    struct Point {
        const char* name;
        float cre, cim;
        std::int32_t bound;
    };
    for (const Point& pt : {Point{"c3", 3, 0, 40000}, Point{"c3i", 0, 3, 50}, Point{"c2_bound16", 2, 0, 16},
                            Point{"c2_bound15", 2, 0, 15}, Point{"cm20", -20, 0, 40000}, Point{"c0", 0, 0, 40000},
                            Point{"cm2", -2, 0, 40000}, Point{"cquarter", 0.25f, 0, 40000}})
        for (std::int8_t row : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
            oracle::Params p = OnPicture(Julia(1, 1), 2, 2);
            p.fields.Zoom = 1;
            p.fields.CRe = pt.cre;
            p.fields.CIm = pt.cim;
            p.fields.EscapeBound = pt.bound;
            p.fields.FormulaIndex = row;
            v.push_back({std::string("point_") + pt.name + "_row_" + Num(row), p});
        }
    return v;
}

std::vector<View> ScanViews()
{
    std::vector<View> v;
    for (Kind k : {Kind::Julia, Kind::Mandelbrot}) {
        const std::string n = KindName(k);
        {
            oracle::Params p = EscapeTime(k, 5, 3);
            p.fields.Zoom = 1;
            v.push_back({n + "_5x3_zoom1", p});
        }
        for (auto [w, h] : {std::pair{4, 2}, {5, 3}, {1, 1}, {2, 2}, {6, 7}, {7, 6}, {0, 0}, {0, 5}, {5, 0},
                            {-3, 4}, {-1, -1}, {4, -3}, {-2, -2}, {3, 1}}) {
            oracle::Params p = OnPicture(EscapeTime(k, w, h), 10, 9);
            p.fields.Zoom = 1;
            p.fields.OffsetX = 1;
            p.penColor = 0x00123456;
            v.push_back({n + "_size_" + Num(w) + "x" + Num(h), p});
        }
        for (auto [w, h] : {std::pair{41, 31}, {40, 30}, {41, 30}, {40, 31}}) {
            oracle::Params p = EscapeTime(k, w, h);
            v.push_back({n + "_size_" + Num(w) + "x" + Num(h), p});
        }
        {
            oracle::Params p = EscapeTime(k, 41, 31);
            p.fields.OffsetX = 100;
            p.fields.Zoom = 200;
            v.push_back({n + "_offset100_zoom200", p});
        }
        {
            oracle::Params p = EscapeTime(k, 40, 31);
            p.fields.OffsetX = -37;
            p.fields.OffsetY = 55;
            v.push_back({n + "_offsets_m37_55", p});
        }
        for (float z : {0.0f, -0.0f, -20.0f, -200.0f, 1e6f, 3.5f, 1e-2f}) {
            oracle::Params p = EscapeTime(k, 41, 31);
            p.fields.Zoom = z;
            std::ostringstream s;
            s << n << "_zoom_" << (std::signbit(z) ? "m" : "") << std::fabs(z);
            std::string name = s.str();
            for (char& c : name)
                if (c == '.' || c == '-' || c == '+')
                    c = '_';
            v.push_back({name, p});
        }
        for (std::int8_t row : {4, 7, 9, 0, 6}) {
            oracle::Params p = EscapeTime(k, 21, 17);
            p.fields.EscapeBound = -1;
            p.fields.FormulaIndex = row;
            v.push_back({n + "_negative_bound_row_" + Num(row), p});
        }
        {
            oracle::Params p = EscapeTime(k, 21, 17);
            p.fields.EscapeBound = Int32Min;
            p.fields.FormulaIndex = 5;
            v.push_back({n + "_lowest_bound", p});
        }
        {
            oracle::Params p = EscapeTime(k, 21, 17);
            p.fields.EscapeBound = Int32Max;
            v.push_back({n + "_highest_bound", p});
        }
        // Stale Z and C before a drawing.
        {
            oracle::Params p = EscapeTime(k, 21, 17);
            p.fields.ZRe = 1e30f;
            p.fields.ZIm = -7;
            v.push_back({n + "_stale_z", p});
        }
        // The area inside a larger and a smaller picture.
        for (auto [w, h] : {std::pair{60, 50}, {25, 20}, {41, 31}, {40, 30}}) {
            oracle::Params p = OnPicture(EscapeTime(k, 40, 30), w, h);
            v.push_back({n + "_on_picture_" + Num(w) + "x" + Num(h), p});
        }
    }
    return v;
}

std::vector<View> ColourViews()
{
    std::vector<View> v;
    const std::int32_t bases[] = {-5, -2147483643 /* 0x80000005 */, Int32Min, Int32Max, 0x00FFFFFF, 0x7F123456, 0,
                                  -1000};
    for (std::int32_t b : bases)
        for (std::int8_t row : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
            oracle::Params p = Julia(21, 17);
            p.fields.BaseColor = b;
            p.fields.FormulaIndex = row;
            v.push_back({"julia_base_" + Num(b) + "_row_" + Num(row), p});
        }
    // B + n = 0: a remainder by zero, an error only while the trap is armed.
    for (Kind k : {Kind::Julia, Kind::Mandelbrot})
        for (bool armed : {true, false})
            for (auto [row, b, bound] : {std::tuple<std::int8_t, std::int32_t, std::int32_t>{1, -1, 40000},
                                         {7, -1, 40000},
                                         {8, -1, -1},
                                         {1, -3, 40000},
                                         {8, -2, 4},
                                         {7, -4, 40000},
                                         {0, -1, 40000},
                                         {4, -1, 40000}}) {
                oracle::Params p = EscapeTime(k, 21, 17);
                p.fields.BaseColor = b;
                p.fields.FormulaIndex = row;
                p.fields.EscapeBound = bound;
                p.trapArmed = armed;
                v.push_back({KindName(k) + "_remainder_base_" + Num(b) + "_row_" + Num(row) + "_bound_" +
                                 Num(bound) + (armed ? "_armed" : "_disarmed"),
                             p});
            }
    return v;
}

std::vector<View> OverflowViews()
{
    std::vector<View> v;
    for (std::int8_t row : {0, 4, 7, 8, 9}) {
        oracle::Params p = Julia(809, 638);
        p.fields.Zoom = 1e-3f;
        p.fields.FormulaIndex = row;
        v.push_back({"julia_full_zoom_1em3_row_" + Num(row), p});
    }
    {
        oracle::Params p = Mandelbrot(809, 638);
        p.fields.Zoom = 1e-7f;
        v.push_back({"mandelbrot_full_zoom_1em7", p});
    }
    // Full-size pictures whose lower rows are drawn and whose upper rows are
    // not: every point escapes at once until the overflow.
    for (std::int8_t row : {0, 7}) {
        oracle::Params p = Julia(809, 638);
        p.fields.Zoom = 1;
        p.fields.OffsetY = -65300;
        p.fields.FormulaIndex = row;
        v.push_back({"julia_full_stops_part_way_row_" + Num(row), p});
    }
    for (std::int8_t row : {0, 4}) {
        oracle::Params p = Mandelbrot(809, 638);
        p.fields.Zoom = 1e-6f;
        p.fields.OffsetY = -4100;
        p.fields.FormulaIndex = row;
        v.push_back({"mandelbrot_full_stops_part_way_row_" + Num(row), p});
    }
    for (Kind k : {Kind::Julia, Kind::Mandelbrot}) {
        const std::string n = KindName(k);
        for (auto [z, name] : {std::pair{1e-45f, "1em45"}, {1e-38f, "1em38"}, {-1e-40f, "m1em40"}}) {
            oracle::Params p = EscapeTime(k, 21, 17);
            p.fields.Zoom = z;
            v.push_back({n + "_tiny_zoom_" + name, p});
        }
        {
            oracle::Params p = EscapeTime(k, 21, 17);
            p.fields.OffsetX = 2000000000;
            p.fields.Zoom = 0.4f;
            v.push_back({n + "_large_offset", p});
        }
        // Rows further from the origin than the first: the drawing stops part way.
        for (std::int8_t row : {0, 4, 7, 9}) {
            oracle::Params p = EscapeTime(k, 31, 41);
            p.fields.Zoom = 1;
            p.fields.OffsetY = k == Kind::Julia ? -65520 : -4295;
            if (k == Kind::Mandelbrot)
                p.fields.Zoom = 1e-6f;
            v.push_back({n + "_far_rows_row_" + Num(row), p});
            v.back().params.fields.FormulaIndex = row;
        }
        for (std::int8_t row : {0, 7, 9}) {
            oracle::Params p = EscapeTime(k, 31, 11);
            p.fields.Zoom = 1;
            p.fields.OffsetX = 65530;
            if (k == Kind::Mandelbrot) {
                p.fields.Zoom = 1e-6f;
                p.fields.OffsetX = 4290;
            }
            p.fields.FormulaIndex = row;
            v.push_back({n + "_far_columns_row_" + Num(row), p});
        }
    }
    return v;
}

std::vector<View> RangeViews()
{
    std::vector<View> v;
    struct Offsets {
        const char* name;
        std::int32_t w, h, ox, oy;
        float zoom;
    };
    for (Kind k : {Kind::Julia, Kind::Mandelbrot})
        for (const Offsets& o : {Offsets{"x_refused_high", 41, 31, Int32Max - 10, 0, 20},
                                 Offsets{"x_refused_low", 41, 31, Int32Min + 19, 0, 20},
                                 Offsets{"y_refused_high", 41, 31, 0, Int32Max - 14, 20},
                                 Offsets{"y_refused_low", 41, 31, 0, Int32Min + 14, 20},
                                 Offsets{"x_edge_high", 41, 31, Int32Max - 20, 0, 1e9f},
                                 Offsets{"x_edge_low", 41, 31, Int32Min + 20, 0, 1e9f},
                                 Offsets{"y_edge_high", 41, 31, 0, Int32Max - 15, 1e9f},
                                 Offsets{"y_edge_low", 41, 31, 7, Int32Min + 15, 1e9f},
                                 Offsets{"beyond_2p24", 41, 31, 30000000, -20000000, 1e7f},
                                 Offsets{"negative_width_x_max", -2, 5, Int32Max, 0, 20},
                                 Offsets{"negative_both_max", -2, -2, Int32Max, Int32Min, 20},
                                 Offsets{"negative_width_y_max", -2, 5, 0, Int32Max, 20},
                                 Offsets{"zero_width_x_max", 0, 5, Int32Max, 0, 1e9f},
                                 Offsets{"one_width_x_max", 1, 1, Int32Max, Int32Min, 1e9f}}) {
            oracle::Params p = OnPicture(EscapeTime(k, o.w, o.h), 45, 35);
            p.fields.OffsetX = o.ox;
            p.fields.OffsetY = o.oy;
            p.fields.Zoom = o.zoom;
            p.penColor = 0x00ABCDEF;
            v.push_back({KindName(k) + "_offsets_" + o.name, p});
        }
    return v;
}

std::vector<View> LyapunovViews()
{
    std::vector<View> v;
    v.push_back({"lyapunov_unset_rates", Lyapunov()});
    for (std::int32_t w : {0, 50, 400})
        for (std::int32_t n : {1, 2, 5, 800}) {
            oracle::Params p = WithRates(Lyapunov(24, 18), 0.5, 3.54, 3.45, 1.02, 1.02);
            p.fields.WarmupIterations = w;
            p.fields.ExponentIterations = n;
            v.push_back({"lyapunov_w" + Num(w) + "_n" + Num(n), p});
        }
    for (bool armed : {true, false})
        for (std::int32_t w : {0, 400}) {
            oracle::Params p = Lyapunov();
            p.fields.WarmupIterations = w;
            p.fields.ExponentIterations = 0;
            p.trapArmed = armed;
            v.push_back({"lyapunov_n0_w" + Num(w) + (armed ? "_armed" : "_disarmed"), p});
        }
    for (std::int32_t n : {-1, -5, Int32Min}) {
        oracle::Params p = Lyapunov();
        p.fields.ExponentIterations = n;
        p.fields.WarmupIterations = 7;
        p.penColor = 0x00345678;
        v.push_back({"lyapunov_negative_n_" + Num(n), p});
    }
    {
        oracle::Params p = Lyapunov();
        p.fields.WarmupIterations = -40;
        v.push_back({"lyapunov_negative_w", p});
    }
    struct Rates {
        const char* name;
        double x0, bx, by, sx, sy;
    };
    for (const Rates& r : {Rates{"defaults", 0.5, 3.54, 3.45, 1.02, 1.02},
                           Rates{"base_x_1", 0.5, 1, 3.45, 1.02, 1.02},
                           Rates{"base_x_4", 0.5, 4, 3.45, 1.02, 1.02},
                           Rates{"base_x_4_1", 0.5, 4.1, 3.45, 1.02, 1.02},
                           Rates{"base_x_0_99", 0.5, 0.99, 3.45, 1.02, 1.02},
                           Rates{"base_y_1", 0.5, 3.54, 1, 1.02, 1.02},
                           Rates{"base_y_1_01", 0.5, 3.54, 1.01, 1.02, 1.02},
                           Rates{"stretch_x_1", 0.5, 3.54, 3.45, 1, 1.02},
                           Rates{"x0_1", 1, 3.54, 3.45, 1.02, 1.02},
                           Rates{"x0_0", 0, 3.54, 3.45, 1.02, 1.02},
                           Rates{"x0_small", 1e-300, 3.54, 3.45, 1.02, 1.02},
                           Rates{"x0_negative", -0.25, 3.54, 3.45, 1.02, 1.02},
                           Rates{"stretch_y_1_2", 0.5, 3.54, 3.45, 1.02, 1.2},
                           Rates{"stretch_y_1_21", 0.5, 3.54, 3.45, 1.02, 1.21},
                           Rates{"stretch_x_1_2", 0.3, 3.2, 3.1, 1.2, 1.2},
                           Rates{"stretch_x_1_21", 0.5, 3.54, 3.45, 1.21, 1.02},
                           Rates{"base_y_42", 0.5, 3.54, 42, 1.02, 1.02},
                           Rates{"base_y_42_5", 0.5, 3.54, 42.5, 1.02, 1.02},
                           Rates{"base_2_2", 0.5, 2, 2, 1.02, 1.02},
                           Rates{"base_2_2_x0_third", 1.0 / 3, 2, 2, 1.1, 1.1},
                           Rates{"low_rates", 0.7, 1, 1.5, 1.2, 1.2},
                           Rates{"chaotic", 0.2, 3.9, 3.7, 1.02, 1.05},
                           Rates{"base_y_10", 0.5, 3.54, 10, 1.02, 1.02},
                           Rates{"rows_leave_range", 0.5, 3.5, 3.9, 1.02, 1.2},
                           Rates{"columns_leave_range", 0.5, 3.9, 3.5, 1.2, 1.02},
                           Rates{"both_leave_range", 0.5, 3.95, 3.95, 1.2, 1.2},
                           Rates{"infinite_x0", INFINITY, 3.54, 3.45, 1.02, 1.02},
                           Rates{"infinite_base_y", 0.5, 3.54, -INFINITY, 1.02, 1.02}})
        v.push_back(
            {std::string("lyapunov_rates_") + r.name, WithRates(Lyapunov(30, 22), r.x0, r.bx, r.by, r.sx, r.sy)});
    for (bool armed : {true, false}) {
        oracle::Params p = WithRates(Lyapunov(), NAN, 3.54, 3.45, 1.02, 1.02);
        p.trapArmed = armed;
        v.push_back({std::string("lyapunov_nan_x0_") + (armed ? "armed" : "disarmed"), p});
        p = WithRates(Lyapunov(), 0.5, 3.54, 3.45, 1.02, NAN);
        p.trapArmed = armed;
        v.push_back({std::string("lyapunov_nan_stretch_y_") + (armed ? "armed" : "disarmed"), p});
    }
    // Counts at the top of their range: only a quick overflow lets them end.
    {
        oracle::Params p = WithRates(Lyapunov(), 0.5, 3.54, 10, 1.02, 1.02);
        p.fields.WarmupIterations = Int32Max;
        v.push_back({"lyapunov_largest_w_overflow", p});
        p.fields.WarmupIterations = 0;
        p.fields.ExponentIterations = Int32Max;
        v.push_back({"lyapunov_largest_n_overflow", p});
    }
    for (std::int32_t b : {-20, Int32Min, Int32Max, 0, 0x00FFFFFF, -2147483643}) {
        oracle::Params p = Lyapunov(20, 15);
        p.fields.BaseColor = b;
        v.push_back({"lyapunov_base_" + Num(b), p});
    }
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {0, 5}, {5, 0}, {-3, 4}, {4, -3}, {2, 1}}) {
        oracle::Params p = OnPicture(Lyapunov(w, h), 9, 6);
        p.penColor = 0x00ABCDEF;
        v.push_back({"lyapunov_size_" + Num(w) + "x" + Num(h), p});
    }
    {
        oracle::Params p = WithRates(Lyapunov(200, 150), 0.5, 3.5, 3.9, 1.02, 1.2);
        p.fields.WarmupIterations = 20;
        p.fields.ExponentIterations = 20;
        v.push_back({"lyapunov_200x150_stops_part_way", p});
        p = WithRates(Lyapunov(120, 90), 0.35, 2.6, 3.1, 1.2, 1.18);
        p.fields.WarmupIterations = 50;
        p.fields.ExponentIterations = 100;
        v.push_back({"lyapunov_120x90", p});
        v.push_back({"lyapunov_64x48_defaults", Lyapunov(64, 48)});
    }
    for (auto [w, h] : {std::pair{60, 50}, {25, 20}}) {
        oracle::Params p = OnPicture(Lyapunov(40, 30), w, h);
        p.fields.WarmupIterations = 100;
        p.fields.ExponentIterations = 200;
        v.push_back({"lyapunov_on_picture_" + Num(w) + "x" + Num(h), p});
    }
    return v;
}

std::vector<View> RandomViews()
{
    std::vector<View> v;
    std::mt19937 gen(20240611u);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    auto integer = [&](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(gen);
    };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    auto any32 = [&] { return static_cast<std::int32_t>(static_cast<std::uint32_t>(gen())); };

    for (int i = 0; i < 160; ++i) {
        const Kind k = i % 2 == 0 ? Kind::Julia : Kind::Mandelbrot;
        const auto w = static_cast<std::int32_t>(integer(1, 44));
        const auto h = static_cast<std::int32_t>(integer(1, 36));
        oracle::Params p = EscapeTime(k, w, h);
        if (chance(0.25))
            p = OnPicture(p, static_cast<std::int32_t>(integer(1, 50)), static_cast<std::int32_t>(integer(1, 40)));
        oracle::Fields& f = p.fields;
        const double scale = std::pow(10.0, uniform(-1, 5));
        f.Zoom = static_cast<float>(chance(0.15) ? -scale : scale);
        if (chance(0.05))
            f.Zoom = 0;
        const double reach = std::fabs(f.Zoom == 0 ? 500.0 : f.Zoom) * 2;
        if (chance(0.7)) {
            f.OffsetX = static_cast<std::int32_t>(integer(-1, 1) * static_cast<std::int64_t>(reach * uniform(0, 1)));
            f.OffsetY = static_cast<std::int32_t>(integer(-1, 1) * static_cast<std::int64_t>(reach * uniform(0, 1)));
        } else if (chance(0.7)) {
            f.OffsetX = static_cast<std::int32_t>(integer(-1000000, 1000000));
            f.OffsetY = static_cast<std::int32_t>(integer(-1000000, 1000000));
        } else {
            f.OffsetX = any32();
            f.OffsetY = any32();
        }
        f.CRe = static_cast<float>(uniform(-2, 2));
        f.CIm = static_cast<float>(uniform(-2, 2));
        f.ZRe = static_cast<float>(uniform(-2, 2));
        f.ZIm = static_cast<float>(uniform(-2, 2));
        f.FormulaIndex = static_cast<std::int8_t>(chance(0.9) ? integer(-2, 11) : integer(-128, 127));
        const auto b = static_cast<std::int32_t>(integer(-300, 300));
        f.EscapeBound = chance(0.85) ? static_cast<std::int32_t>(static_cast<std::uint32_t>(b) *
                                                                  static_cast<std::uint32_t>(b))
                                     : any32();
        if (f.EscapeBound == 0)
            f.EscapeBound = 1000;
        if (chance(0.5))
            f.BaseColor = static_cast<std::int32_t>(integer(0, 0x00FFFFFF));
        else if (chance(0.5))
            f.BaseColor = any32();
        else
            f.BaseColor = static_cast<std::int32_t>(integer(-600, 0));
        p.penColor = any32();
        p.trapArmed = chance(0.7);
        v.push_back({"random_" + KindName(k) + "_" + std::to_string(i), p});
    }

    for (int i = 0; i < 48; ++i) {
        oracle::Params p = Lyapunov(static_cast<std::int32_t>(integer(1, 36)), static_cast<std::int32_t>(integer(1, 28)));
        if (chance(0.2))
            p = OnPicture(p, static_cast<std::int32_t>(integer(1, 40)), static_cast<std::int32_t>(integer(1, 30)));
        oracle::Fields& f = p.fields;
        f.WarmupIterations = static_cast<std::int32_t>(integer(-5, 200));
        f.ExponentIterations = static_cast<std::int32_t>(chance(0.1) ? integer(-5, 0) : integer(1, 300));
        // Mostly inside the accepted ranges, now and then outside them.
        f.InitialX = chance(0.9) ? uniform(0, 1) : uniform(-1, 2);
        f.BaseX = chance(0.9) ? uniform(1, 4) : uniform(-1, 6);
        f.BaseY = chance(0.5) ? uniform(1, 4) : chance(0.8) ? uniform(1, 42) : uniform(-1, 50);
        f.StretchX = chance(0.9) ? uniform(1, 1.2) : uniform(0.8, 1.4);
        f.StretchY = chance(0.9) ? uniform(1, 1.2) : uniform(0.8, 1.4);
        f.BaseColor = chance(0.6) ? static_cast<std::int32_t>(integer(0, 0x00FFFFFF)) : any32();
        p.penColor = any32();
        p.trapArmed = chance(0.6);
        v.push_back({"random_lyapunov_" + std::to_string(i), p});
    }
    return v;
}

std::vector<View> FullSizeViews()
{
    return {{"julia_default_809x638", Julia(809, 638)}, {"mandelbrot_default_809x638", Mandelbrot(809, 638)}};
}

// ---- the tests ------------------------------------------------------------

class EngineMatchesReference : public testing::TestWithParam<View> {
protected:
    void TearDown() override { fp::ArmInvalidTrap(); }
};

TEST_P(EngineMatchesReference, EverythingAgrees)
{
    const oracle::Params& p = GetParam().params;
    const oracle::Result want = oracle::Render(p);
    const oracle::Result got = RunEngine(p, false);
    const oracle::Result gotRef = RunEngine(p, true);
    EXPECT_TRUE(Agree(p, want, got)) << "fast path: " << GetParam();
    EXPECT_TRUE(Agree(p, want, gotRef)) << "reference path: " << GetParam();
}

std::string ViewName(const testing::TestParamInfo<View>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Formulas, EngineMatchesReference, testing::ValuesIn(FormulaViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Scans, EngineMatchesReference, testing::ValuesIn(ScanViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Colours, EngineMatchesReference, testing::ValuesIn(ColourViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Overflows, EngineMatchesReference, testing::ValuesIn(OverflowViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Offsets, EngineMatchesReference, testing::ValuesIn(RangeViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Lyapunov, EngineMatchesReference, testing::ValuesIn(LyapunovViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Random, EngineMatchesReference, testing::ValuesIn(RandomViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(FullSize, EngineMatchesReference, testing::ValuesIn(FullSizeViews()), ViewName);

// ---- the reference on its own, against values worked out by hand ----------

oracle::Result ReferencePoint(float cre, float cim, std::int32_t bound, std::int8_t row)
{
    oracle::Params p = Julia(1, 1);
    p.fields.Zoom = 1;
    p.fields.CRe = cre;
    p.fields.CIm = cim;
    p.fields.EscapeBound = bound;
    p.fields.FormulaIndex = row;
    return oracle::Render(p);
}

TEST(Reference, KnownColourValues)
{
    const std::int32_t forC3[] = {255, 402, 255, 260, 258, 264, 282, 147, 402, 255};
    for (std::int8_t row = 0; row <= 9; ++row) {
        const oracle::Result r = ReferencePoint(3, 0, 40000, row);
        EXPECT_EQ(r.penColor, forC3[row]) << "row " << int{row};
        EXPECT_EQ(r.fields.ZRe, row == 9 ? 21612.0f : 147.0f) << "row " << int{row};
        EXPECT_EQ(r.fields.ZIm, 0.0f);
    }
    EXPECT_EQ(ReferencePoint(0, 3, 50, 7).penColor, -6);
    EXPECT_EQ(ReferencePoint(0, 3, 50, 8).penColor, 249);
    EXPECT_EQ(ReferencePoint(0, 3, 50, 9).penColor, 255);
    EXPECT_EQ(ReferencePoint(2, 0, 16, 4).penColor, 257);
    EXPECT_EQ(ReferencePoint(2, 0, 15, 4).penColor, 256);
    EXPECT_EQ(ReferencePoint(-20, 0, 40000, 1).penColor, 235);
    EXPECT_EQ(ReferencePoint(-20, 0, 40000, 7).penColor, -20);
    const oracle::Result still = ReferencePoint(0, 0, 40000, 0);
    EXPECT_EQ(still.penColor, 0);
    EXPECT_EQ(still.fields.ZRe, 0.0f);
}

TEST(Reference, SmallMandelbrotGrid)
{
    oracle::Params p = Mandelbrot(5, 3);
    p.fields.Zoom = 1;
    p.fields.FormulaIndex = 4;
    p.fields.EscapeBound = -1;
    const oracle::Result r = oracle::Render(p);
    EXPECT_EQ(r.fields.CRe, 2.0f);
    EXPECT_EQ(r.fields.CIm, -1.0f);
    for (std::uint32_t px : r.pixels)
        EXPECT_EQ(px, 0x00000100u); // colour value 256: red 0, green 1
    EXPECT_TRUE(r.trapArmed);
}

TEST(Reference, NegativeZoomTurnsThePicture)
{
    for (Kind k : {Kind::Julia, Kind::Mandelbrot}) {
        oracle::Params p = EscapeTime(k, 41, 31);
        p.fields.Zoom = 20;
        const oracle::Result upright = oracle::Render(p);
        p.fields.Zoom = -20;
        const oracle::Result turned = oracle::Render(p);
        for (std::size_t y = 0; y < 31; ++y)
            for (std::size_t x = 0; x < 41; ++x)
                ASSERT_EQ(turned.pixels[y * 41 + x], upright.pixels[(30 - y) * 41 + (40 - x)])
                    << oracle::ToString(k) << " (" << x << ", " << y << ")";
    }
}

TEST(Reference, FarJuliaStopsAtFirstPoint)
{
    oracle::Params p = Julia(809, 638);
    p.fields.Zoom = 1e-3f;
    const oracle::Result r = oracle::Render(p);
    EXPECT_EQ(r.error, Error::Overflow);
    for (std::uint32_t px : r.pixels)
        ASSERT_EQ(px, 0x00FFFFFFu);
}

TEST(Reference, LyapunovTopLeftAndRanges)
{
    oracle::Params p = Lyapunov(1, 1);
    p.fields.BaseColor = 1000;
    const oracle::Result r = oracle::Render(p);
    EXPECT_EQ(r.penColor, 990);
    EXPECT_EQ(r.fields.InitialX, 0.5);
    EXPECT_EQ(r.fields.StretchX, 1.02);
    EXPECT_EQ(r.fields.StretchY, 1.02);
    EXPECT_EQ(r.fields.BaseX, 3.54);
    EXPECT_EQ(r.fields.BaseY, 3.45);
    EXPECT_FALSE(r.trapArmed);

    const oracle::Result still = oracle::Render(WithRates(Lyapunov(1, 1), 0.5, 2, 2, 1.02, 1.02));
    EXPECT_EQ(still.penColor, 255); // lambda 0 keeps the starting colour value
    EXPECT_TRUE(still.trapArmed);

    const oracle::Result far = oracle::Render(WithRates(Lyapunov(), 0.5, 3.54, 10, 1.02, 1.02));
    EXPECT_EQ(far.error, Error::Overflow);
    for (std::uint32_t px : far.pixels)
        ASSERT_EQ(px, 0x00FFFFFFu);
}

} // namespace
