// The engine against the reference drawings of tests/oracle: for each view of
// the tables, both draw from the same start and everything must agree, pixel
// by pixel, field by field, with the pen colour, the error and the trap
// state, on the reference path and on the fast path with 1 to 3 threads.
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

#include "comparison.h"
#include "platform/color.h"
#include "platform/float_env.h"

namespace {

using oracle::Error;
using oracle::Kind;

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// A view of the tables: its name, which is also the test's, and its start.
struct ComparisonView {
    std::string name;
    oracle::Params params;
};

void PrintTo(const ComparisonView& view, std::ostream* out) { *out << view.name; }

std::string KindName(Kind k) { return oracle::ToString(k); }

std::string Num(std::int64_t v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); }

const std::vector<std::int8_t> AllRows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 127, -1, -128};

// ---- the table ------------------------------------------------------------

std::vector<ComparisonView> FormulaViews()
{
    std::vector<ComparisonView> v;
    for (Kind k : EscapeKinds())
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

std::vector<ComparisonView> ScanViews()
{
    std::vector<ComparisonView> v;
    for (Kind k : EscapeKinds()) {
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

std::vector<ComparisonView> ColourViews()
{
    std::vector<ComparisonView> v;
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
    for (Kind k : EscapeKinds())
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

std::vector<ComparisonView> OverflowViews()
{
    std::vector<ComparisonView> v;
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
    for (Kind k : EscapeKinds()) {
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
            const bool pointIsC = GridPointIsC(EngineKind(k));
            p.fields.OffsetY = pointIsC ? -4295 : -65520;
            if (pointIsC)
                p.fields.Zoom = 1e-6f;
            v.push_back({n + "_far_rows_row_" + Num(row), p});
            v.back().params.fields.FormulaIndex = row;
        }
        for (std::int8_t row : {0, 7, 9}) {
            oracle::Params p = EscapeTime(k, 31, 11);
            p.fields.Zoom = 1;
            p.fields.OffsetX = 65530;
            if (GridPointIsC(EngineKind(k))) {
                p.fields.Zoom = 1e-6f;
                p.fields.OffsetX = 4290;
            }
            p.fields.FormulaIndex = row;
            v.push_back({n + "_far_columns_row_" + Num(row), p});
        }
    }
    return v;
}

std::vector<ComparisonView> RangeViews()
{
    std::vector<ComparisonView> v;
    struct Offsets {
        const char* name;
        std::int32_t w, h, ox, oy;
        float zoom;
    };
    for (Kind k : EscapeKinds())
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

std::vector<ComparisonView> LyapunovViews()
{
    std::vector<ComparisonView> v;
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

std::vector<ComparisonView> RandomViews()
{
    std::vector<ComparisonView> v;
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

// Views chosen for the fast path: rows of very different costs, drawings cut
// short part of the way through, remainders by zero, and random views at
// sizes where every thread gets several rows.
oracle::Params Escape(Kind kind, std::int32_t width, std::int32_t height, float zoom, std::int32_t offsetX,
                      std::int32_t offsetY, float re, float im, std::int8_t formula, std::int32_t bound,
                      std::int32_t base = 255)
{
    oracle::Params p = Area(kind, width, height);
    oracle::Fields& f = p.fields;
    f.Zoom = zoom;
    f.OffsetX = offsetX;
    f.OffsetY = offsetY;
    f.ZRe = f.CRe = re;
    f.ZIm = f.CIm = im;
    f.FormulaIndex = formula;
    f.EscapeBound = bound;
    f.BaseColor = base;
    return p;
}

std::vector<ComparisonView> FastPathViews()
{
    const Kind J = Kind::Julia, M = Kind::Mandelbrot;
    std::vector<ComparisonView> v = {
        {"julia_default_161x121", Escape(J, 161, 121, 200, 0, 0, 0.5f, -0.5f, 0, 40000)},
        {"mandelbrot_default_161x121", Escape(M, 161, 121, 200, 0, 0, 0.31f, -0.002f, 0, 40000)},
        {"mandelbrot_deep_cubic", Escape(M, 120, 90, 4000, -3000, 0, 0, 0, 6, 40000, 0x00FFFFF0)},
        {"julia_fallback_small_bound", Escape(J, 100, 80, 150, 40, -30, -0.8f, 0.156f, 9, 4, 7)},
        {"julia_odd_row_huge_bound", Escape(J, 90, 70, 300, 0, 0, 0.285f, 0.01f, 7, 2147395600, -3)},
        {"mandelbrot_negative_zoom", Escape(M, 64, 48, -350, 100, 50, 0, 0, 8, -1, 65535)},
        {"mandelbrot_full_cut_at_start", Escape(M, 809, 638, 1e-7f, 0, 0, 0, 0, 0, 40000)},
        {"mandelbrot_cut_part_way", Escape(M, 300, 200, 3e-7f, 0, -2000, 0, 0, 4, 40000)},
        {"julia_cut_part_way", Escape(J, 300, 200, 2e-3f, 0, 0, 0.5f, -0.5f, 2, 40000)},
        {"julia_far_offset", Escape(J, 80, 60, 1, 65000, 0, 0.5f, -0.5f, 5, 40000)},
        // B + n = 0 makes a remainder by zero, quiet once the trap is disarmed.
        {"mandelbrot_remainder_by_zero", Escape(M, 64, 64, 100, 0, 0, 0, 0, 1, 40000, -3)},
        {"julia_remainder_by_zero", Escape(J, 64, 64, 100, 0, 0, 0.3f, 0.5f, 7, 40000, -1)},
        // Points inside the set, which the fast path stops once their state
        // repeats: cycles found late near the edge of the disc of period 2
        // and at the cusp, early in a bulb of period 3 (fallback row), and
        // views where every point is inside, so that the last point drawn
        // leaves the iterate of a cycle in the fields.
        {"mandelbrot_cycles_late_disc_edge", Escape(M, 120, 90, 2000, -1490, 0, 0, 0, 0, 40000)},
        {"mandelbrot_cycles_late_cusp", Escape(M, 120, 90, 20000, 5000, 0, 0, 0, 4, 40000)},
        {"mandelbrot_cycles_bulb_fallback_row", Escape(M, 100, 80, 5000, -610, 3725, 0, 0, 9, 4)},
        {"mandelbrot_cycles_all_inside", Escape(M, 64, 48, 1000, -200, 0, 0, 0, 7, 40000)},
        {"julia_cycles_rabbit", Escape(J, 120, 90, 300, 0, 30, -0.123f, 0.745f, 0, 40000)},
        {"julia_cycles_all_inside", Escape(J, 64, 48, 400, 0, 0, 0.2f, 0.1f, 1, 40000)},
        // Points stopped once inside a trap about the attracting fixed point
        // or 2-cycle: the whole cardioid and period-2 bulb, their edges where
        // traps become too thin to use, escape bounds either side of the
        // largest trapped quantity, and Julia drawings whose C lies in the
        // cardioid and in the bulb.
        {"mandelbrot_traps_whole", Escape(M, 120, 90, 40, -20, 0, 0, 0, 0, 40000)},
        {"mandelbrot_traps_cardioid_edge", Escape(M, 100, 80, 20000, -900, 12880, 0, 0, 0, 40000)},
        {"mandelbrot_traps_bulb_edge", Escape(M, 100, 80, 20000, -18188, 4660, 0, 0, 3, 40000)},
        {"mandelbrot_traps_bound_33", Escape(M, 90, 70, 40, -20, 0, 0, 0, 0, 33)},
        {"mandelbrot_traps_bound_34", Escape(M, 90, 70, 40, -20, 0, 0, 0, 8, 34)},
        {"julia_traps_cardioid", Escape(J, 120, 90, 200, 0, 0, -0.2f, 0.3f, 0, 40000)},
        {"julia_traps_bulb", Escape(J, 120, 90, 200, 0, 0, -1.0f, 0.12f, 1, 40000)},
        // C with a multiplier of 0.99: the points near the Julia set escape
        // slowly, many of them passing near the fixed point.
        {"julia_traps_slow_escapes", Escape(J, 160, 120, 80, 0, 0, -0.0459f, 0.6355f, 0, 40000)},
        // A negative zoom: the row through 0 has negative zeros.
        {"mandelbrot_cycles_negative_zeros", Escape(M, 80, 60, -2000, 1490, 0, 0, 0, 0, 40000)},
        // C = 0, a cycle from the start, in the first row; the 23rd row
        // overflows.
        {"mandelbrot_cycle_then_overflow", Escape(M, 21, 45, 5e-9f, 0, -22, 0, 0, 0, 40000)},
    };
    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 40; ++i) {
        const float zoom = std::ldexp(1.0f, static_cast<int>(random() % 40) - 10) * (1 + unit(random) / 2);
        const auto offsetX = static_cast<std::int32_t>(random() % 2001) - 1000;
        const auto offsetY = static_cast<std::int32_t>(random() % 2001) - 1000;
        const float re = unit(random), im = unit(random);
        const auto formula = static_cast<std::int8_t>(static_cast<std::int32_t>(random() % 12) - 1);
        const auto bound = static_cast<std::int32_t>(random() % 100000) - 10;
        const auto base = static_cast<std::int32_t>(random());
        v.push_back({"fast_random_" + std::to_string(i),
                     Escape(i % 2 ? J : M, 48 + i, 40, zoom, offsetX, offsetY, re, im, formula, bound, base)});
    }
    struct Set {
        const char* name;
        double initialX, baseX, baseY, stretchX, stretchY;
        std::int32_t warmup, iterations;
    };
    for (const Set& s : {Set{"defaults", 0.5, 3.54, 3.45, 1.02, 1.02, 400, 800},
                         Set{"low_rates", 0.25, 1, 1.5, 1.2, 1.2, 50, 100},
                         Set{"rates_4", 0.9, 4, 4, 1.01, 1.01, 0, 30},
                         Set{"rates_2", 0.5, 2, 2, 1.2, 1.2, 10, 10},
                         Set{"few_exponent_steps", 0.1, 3.9, 3.6, 1.05, 1.1, 200, 7},
                         Set{"overflows", 0.5, 3.54, 10, 1.02, 1.02, 400, 800},
                         Set{"rows_above_4", 0.5, 3.8, 4.1, 1.02, 1.02, 100, 300},
                         Set{"negative_count", 0.5, 3.54, 3.45, 1.02, 1.02, 400, -4}}) {
        oracle::Params p = WithRates(Lyapunov(37, 23), s.initialX, s.baseX, s.baseY, s.stretchX, s.stretchY);
        p.fields.WarmupIterations = s.warmup;
        p.fields.ExponentIterations = s.iterations;
        v.push_back({std::string("fast_lyapunov_") + s.name, p});
    }
    return v;
}

// Points inside the set, whose iteration the fast path stops when their state
// repeats: cycles found early and late, cut short by the iteration limit, with
// negative zeros, under every escape quantity, and views whose last point is
// inside, so that the fields keep the iterate of a cycle.
std::vector<ComparisonView> CycleViews()
{
    std::vector<ComparisonView> v;
    struct Place {
        const char* name;
        Kind kind;
        float zoom;
        std::int32_t offsetX, offsetY;
        float re, im; // Julia's C
        std::int32_t width, height;
    };
    for (const Place& c : {Place{"disc_edge_late", Kind::Mandelbrot, 2000, -1490, 0, 0, 0, 60, 45},
                           Place{"cusp_late", Kind::Mandelbrot, 20000, 5000, 0, 0, 0, 60, 45},
                           Place{"bulb_of_period_3", Kind::Mandelbrot, 5000, -610, 3725, 0, 0, 50, 40},
                           Place{"all_inside", Kind::Mandelbrot, 1000, -200, 0, 0, 0, 41, 31},
                           Place{"all_inside_turned", Kind::Mandelbrot, -1000, 200, 0, 0, 0, 40, 30},
                           Place{"seahorse_valley", Kind::Mandelbrot, 20000, -15000, 2000, 0, 0, 50, 40},
                           Place{"rabbit", Kind::Julia, 300, 0, 30, -0.123f, 0.745f, 60, 45},
                           Place{"julia_all_inside", Kind::Julia, 400, 0, 0, 0.2f, 0.1f, 41, 31},
                           Place{"julia_real_axis", Kind::Julia, 300, 10, 0, -1.0f, 0.0f, 60, 45}})
        for (std::int8_t row : {0, 7, 9}) {
            oracle::Params p = EscapeTime(c.kind, c.width, c.height);
            p.fields.Zoom = c.zoom;
            p.fields.OffsetX = c.offsetX;
            p.fields.OffsetY = c.offsetY;
            if (!GridPointIsC(EngineKind(c.kind))) {
                p.fields.CRe = c.re;
                p.fields.CIm = c.im;
            }
            p.fields.FormulaIndex = row;
            p.penColor = 0x00123456;
            v.push_back({std::string("cycles_") + c.name + "_row_" + Num(row), p});
        }
    // C = 0, a cycle from the start, in the first row drawn; the 23rd row
    // overflows, and the drawing ends there.
    {
        oracle::Params p = Mandelbrot(21, 45);
        p.fields.Zoom = 5e-9f;
        p.fields.OffsetY = -22;
        v.push_back({"cycles_then_overflow", p});
        p.trapArmed = false;
        p.fields.FormulaIndex = 4;
        v.push_back({"cycles_then_overflow_row_4_disarmed", p});
    }
    return v;
}

std::vector<ComparisonView> FullSizeViews()
{
    return {{"julia_default_809x638", Julia(809, 638)}, {"mandelbrot_default_809x638", Mandelbrot(809, 638)}};
}

// ---- the tests ------------------------------------------------------------

class EngineMatchesReference : public testing::TestWithParam<ComparisonView> {
protected:
    void TearDown() override { fp::ArmInvalidTrap(); }
};

// On the reference path, and on the fast path with 1, 2 and 3 threads.
TEST_P(EngineMatchesReference, EverythingAgrees) { EXPECT_TRUE(AgreeOnEveryPath(GetParam().params)); }

// With samples kept: the same pixels, fields, pen, error and trap, and the
// same samples on both paths.
TEST_P(EngineMatchesReference, SamplesAgreeAndChangeNoPixel)
{
    const oracle::Params& p = GetParam().params;
    const oracle::Result want = oracle::Render(p);
    DrawControl reference, fast;
    reference.Reference = true;
    fast.Threads = 2;
    const SampledRun referenceRun = RunEngineWithSamples(p, reference);
    const SampledRun fastRun = RunEngineWithSamples(p, fast);
    EXPECT_TRUE(Agree(p, want, referenceRun.Result)) << "reference path with samples\n" << Describe(p);
    EXPECT_TRUE(Agree(p, want, fastRun.Result)) << "fast path with samples\n" << Describe(p);
    EXPECT_TRUE(SameSamples(referenceRun, fastRun)) << Describe(p);
}

std::string ViewName(const testing::TestParamInfo<ComparisonView>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Formulas, EngineMatchesReference, testing::ValuesIn(FormulaViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Scans, EngineMatchesReference, testing::ValuesIn(ScanViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Colours, EngineMatchesReference, testing::ValuesIn(ColourViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Overflows, EngineMatchesReference, testing::ValuesIn(OverflowViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Offsets, EngineMatchesReference, testing::ValuesIn(RangeViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Lyapunov, EngineMatchesReference, testing::ValuesIn(LyapunovViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Random, EngineMatchesReference, testing::ValuesIn(RandomViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(FastPath, EngineMatchesReference, testing::ValuesIn(FastPathViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(Cycles, EngineMatchesReference, testing::ValuesIn(CycleViews()), ViewName);
INSTANTIATE_TEST_SUITE_P(FullSize, EngineMatchesReference, testing::ValuesIn(FullSizeViews()), ViewName);

} // namespace
