#include "engine/view_preview.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/deep/mpfr_number.h"
#include "engine/deep_navigation.h"
#include "engine/view_geometry.h"

namespace {

struct Geometry {
    Mpfr Re, Im, Zoom;
};

// The bits that tell the centres apart to well within a pixel: those of the
// zoom and 64 more.
mpfr_prec_t PrecisionFor(const SessionView& view)
{
    if (const DeepView* deep = std::get_if<DeepView>(&view))
        return static_cast<mpfr_prec_t>(std::ceil(static_cast<double>(CentreDigits(deep->Zoom)) * 3.33)) + 128;
    return 256;
}

Geometry GeometryOf(const SessionView& view, PictureSize area, mpfr_prec_t p)
{
    Geometry g{Mpfr(p), Mpfr(p), Mpfr(p)};
    if (const DeepView* deep = std::get_if<DeepView>(&view)) {
        g.Re = MpfrFromDecimal(deep->CentreRe, p);
        g.Im = MpfrFromDecimal(deep->CentreIm, p);
        g.Zoom = MpfrFromDecimal(deep->Zoom, p);
        return g;
    }
    const EscapeTimeGrid grid = GridOf(std::get<View>(view), area.Width, area.Height);
    mpfr_set_flt(g.Zoom.get(), grid.Zoom, MPFR_RNDN);
    mpfr_set_si(g.Re.get(), grid.OffsetX, MPFR_RNDN);
    mpfr_set_si(g.Im.get(), grid.OffsetY, MPFR_RNDN);
    mpfr_div(g.Re.get(), g.Re.get(), g.Zoom.get(), MPFR_RNDN);
    mpfr_div(g.Im.get(), g.Im.get(), g.Zoom.get(), MPFR_RNDN);
    return g;
}

// The engine's constant C of a Julia view, exactly (a 32-bit view's float, a deep view's decimal).
Geometry ConstantOf(const SessionView& view, mpfr_prec_t p)
{
    Geometry c{Mpfr(p), Mpfr(p), Mpfr(p)};
    if (const DeepView* deep = std::get_if<DeepView>(&view)) {
        c.Re = MpfrFromDecimal(deep->CRe, p);
        c.Im = MpfrFromDecimal(deep->CIm, p);
    } else {
        mpfr_set_flt(c.Re.get(), std::get<View>(view).EscapeTime.CRe, MPFR_RNDN);
        mpfr_set_flt(c.Im.get(), std::get<View>(view).EscapeTime.CIm, MPFR_RNDN);
    }
    return c;
}

bool SameSet(const SessionView& from, const SessionView& to, mpfr_prec_t p)
{
    const FractalKind kind = KindOf(from);
    if (kind != KindOf(to) || !IsEscapeTime(kind))
        return false;
    if (GridPointIsC(kind))
        return true; // every pixel has its own C
    const Geometry a = ConstantOf(from, p), b = ConstantOf(to, p);
    return mpfr_equal_p(a.Re.get(), b.Re.get()) && mpfr_equal_p(a.Im.get(), b.Im.get());
}

// (centre_new - centre_old) zoom_old for one part, in old pixels.
double Shift(const Mpfr& newCentre, const Mpfr& oldCentre, const Mpfr& oldZoom)
{
    Mpfr d(mpfr_get_prec(newCentre.get()));
    mpfr_sub(d.get(), newCentre.get(), oldCentre.get(), MPFR_RNDN);
    mpfr_mul(d.get(), d.get(), oldZoom.get(), MPFR_RNDN);
    return mpfr_get_d(d.get(), MPFR_RNDN);
}

} // namespace

std::optional<PictureMap> MapBetween(const SessionView& from, const SessionView& to, PictureSize area)
{
    return MapBetween(from, area, to, area);
}

std::optional<PictureMap> MapBetween(const SessionView& from, PictureSize fromArea, const SessionView& to,
                                     PictureSize toArea)
{
    const mpfr_prec_t p = std::max(PrecisionFor(from), PrecisionFor(to));
    if (fromArea.Width <= 0 || fromArea.Height <= 0 || toArea.Width <= 0 || toArea.Height <= 0 ||
        !SameSet(from, to, p))
        return std::nullopt;
    const Geometry a = GeometryOf(from, fromArea, p), b = GeometryOf(to, toArea, p);
    Mpfr ratio(p);
    mpfr_div(ratio.get(), a.Zoom.get(), b.Zoom.get(), MPFR_RNDN);
    const double scale = mpfr_get_d(ratio.get(), MPFR_RNDN);
    if (!(std::fabs(scale) >= 1e-6 && std::fabs(scale) <= 1e6))
        return std::nullopt;
    const double hw = fromArea.Width / 2, hh = fromArea.Height / 2;
    const double nw = toArea.Width / 2, nh = toArea.Height / 2;
    PictureMap map{scale, hw + Shift(b.Re, a.Re, a.Zoom) - nw * scale, hh + Shift(b.Im, a.Im, a.Zoom) - nh * scale};
    if (!(std::fabs(map.OffsetX) < 1e12 && std::fabs(map.OffsetY) < 1e12))
        return std::nullopt;
    return map;
}

void ShowMapped(const TBitmap& old, const PictureMap& map, PictureSize area, TBitmap& preview)
{
    const std::int32_t width = std::min(area.Width, preview.Width());
    const std::int32_t height = std::min(area.Height, preview.Height());
    const std::int32_t oldWidth = old.Width(), oldHeight = old.Height();
    std::vector<std::int32_t> columns(static_cast<std::size_t>(std::max(width, 0)));
    for (std::int32_t x = 0; x < width; ++x) {
        const double at = std::floor(map.Scale * x + map.OffsetX + 0.5);
        columns[static_cast<std::size_t>(x)] = at >= 0 && at < oldWidth ? static_cast<std::int32_t>(at) : -1;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        const double at = std::floor(map.Scale * y + map.OffsetY + 0.5);
        TPixel* row = preview.ScanLine(y);
        if (!(at >= 0 && at < oldHeight)) {
            std::fill(row, row + width, TPixel{0});
            continue;
        }
        const TPixel* source = old.ScanLine(static_cast<std::int32_t>(at));
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t c = columns[static_cast<std::size_t>(x)];
            row[x] = c >= 0 ? source[c] : TPixel{0};
        }
    }
}
