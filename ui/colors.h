#pragma once
// Colour values (red in the low byte, negative for an element of the classic
// desktop's fixed table) to and from the toolkit's colours.
#include <QColor>

#include "platform/color.h"

// The colour a value shows, as a pixel of that value would.
inline QColor ToQColor(TColor value) { return QColor::fromRgb(PixelFromColor(value)); }

// The non-negative colour value of an opaque colour.
inline TColor ToColorValue(const QColor& color) { return ColorFromPixel(color.rgb() & 0x00FFFFFFu); }
