#pragma once
// While a step of the view is drawn, the window shows the previous picture
// moved and scaled to where the new view puts its points, as explorers do,
// rather than the old picture torn by the new rows: a zoom by 2 about the
// cursor shows the old picture twice as large about the cursor, and the new
// rows replace it as they come.
//
// Both kinds of views share one geometry: pixel p of a W x H picture shows
// centre + (p - h) / zoom, h = (W div 2, H div 2) (for a 32-bit view the
// centre is Offset / Zoom, the zoom signed). So pixel q of the new picture
// shows what the old picture showed at
//   h + (centre_new - centre_old) zoom_old + (q - h) zoom_old / zoom_new,
// an affine map worked out in MPFR at the depth of both views.
#include <optional>

#include "engine/session_view.h"
#include "engine/view_scaling.h"
#include "platform/bitmap.h"

// The old picture's position of new pixel q: Scale q + Offset.
struct PictureMap {
    double Scale = 1;
    double OffsetX = 0;
    double OffsetY = 0;
};

// Nothing when the two views do not show the same set (another fractal, or
// Julia with another C), for Lyapunov, or when the old picture would be
// scaled beyond a millionfold either way.
std::optional<PictureMap> MapBetween(const SessionView& from, const SessionView& to, PictureSize area);
// The same from a view drawn at `fromArea` to one drawn at `toArea`, as when
// the window's picture changes size (the centre pixels h differ).
std::optional<PictureMap> MapBetween(const SessionView& from, PictureSize fromArea, const SessionView& to,
                                     PictureSize toArea);

// The area's pixels of `preview` from `old` (the old picture, of its own
// area's size; another bitmap): each takes the old pixel in which its
// position falls, black beyond the old picture.
void ShowMapped(const TBitmap& old, const PictureMap& map, PictureSize area, TBitmap& preview);
