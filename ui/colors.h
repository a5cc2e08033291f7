#pragma once
// Colour values (red in the low byte, negative for an element of the desktop)
// to and from the toolkit's colours.
#include <QColor>
#include <QPalette>

#include "platform/color.h"

// The colour a value shows, as a pixel of that value would.
inline QColor ToQColor(TColor value) { return QColor::fromRgb(PixelFromColor(value)); }

// The non-negative colour value of an opaque colour.
inline TColor ToColorValue(const QColor& color) { return ColorFromPixel(color.rgb() & 0x00FFFFFFu); }

// Makes the colour values of the desktop's elements follow the palette, so
// that a negative colour value draws in the colours the user sees.
void FollowDesktopColors(const QPalette& palette);
