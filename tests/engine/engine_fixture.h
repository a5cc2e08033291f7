#pragma once
// An engine bound to a small white bitmap, as the main window binds it.
#include <cstdint>
#include <memory>

#include "engine/fractal.h"
#include "platform/bitmap.h"
#include "platform/float_env.h"

struct BoundEngine {
    explicit BoundEngine(std::int32_t width, std::int32_t height, TColor base = 255)
        : BoundEngine(width, height, width, height, base)
    {
    }

    // An engine area of areaWidth x areaHeight on a bitmap of another size, as
    // after a picture load.
    BoundEngine(std::int32_t bitmapWidth, std::int32_t bitmapHeight, std::int32_t areaWidth, std::int32_t areaHeight,
                TColor base = 255)
        : bitmap(std::make_unique<TBitmap>(bitmapWidth, bitmapHeight))
    {
        fp::ArmInvalidTrap();
        fractal.Initialize(bitmap->Canvas, base, areaWidth, areaHeight);
        fractal.SetFormula(0);
    }

    TColor Pixel(std::int32_t x, std::int32_t y) const { return bitmap->Canvas.GetPixel(x, y); }
    TColor Pen() const { return bitmap->Canvas.Pen.Color; }

    bool AllWhite() const
    {
        for (TPixel p : bitmap->Pixels())
            if (p != 0x00FFFFFFu)
                return false;
        return true;
    }

    std::unique_ptr<TBitmap> bitmap;
    TFractal fractal;
};

// The colour a pixel gets for a colour value, as the canvas stores it.
inline TColor Shown(TColor value) { return ColorFromPixel(PixelFromColor(value)); }
