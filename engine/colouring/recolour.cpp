#include "engine/colouring/recolour.h"

#include "engine/fast/row_pool.h"

void RecolourRow(const ColourSamples& samples, const ColourMapping& mapping, std::int32_t y, TPixel* out)
{
    if (samples.Kind() == SampleKind::EscapeTime) {
        for (const EscapeSample sample : samples.EscapeRow(y))
            *out++ = mapping.Escape(sample);
    } else {
        for (const float exponent : samples.ExponentRow(y))
            *out++ = mapping.Lyapunov(exponent);
    }
}

void Recolour(const ColourSamples& samples, const ColourMapping& mapping, TBitmap& bitmap, int threads)
{
    if (bitmap.Width() != samples.Width() || bitmap.Height() != samples.Height())
        bitmap.SetSize(samples.Width(), samples.Height());
    if (threads == 1) {
        for (std::int32_t y = 0; y < samples.Height(); ++y)
            RecolourRow(samples, mapping, y, bitmap.ScanLine(y));
        return;
    }
    RowPool pool;
    pool.Run(samples.Height(), threads, DrawControl{},
             [&](std::int32_t y) { RecolourRow(samples, mapping, y, bitmap.ScanLine(y)); });
}

void Recolour(const ColourSamples& samples, const Colouring& colouring, TBitmap& bitmap, int threads)
{
    CheckColouring(colouring);
    const PaletteTable table = SamplePalette(colouring.Colours);
    Recolour(samples, ColourMapping(colouring, table), bitmap, threads);
}
