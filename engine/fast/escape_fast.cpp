// The fast Julia and Mandelbrot drawings.
//
// The first point of the scan is drawn by the reference arithmetic on the
// calling thread, so that whatever it does to the invalid-operation trap, or
// the error it raises, is exactly the reference's. The other points are
// computed row by row on every core with the vector kernel and plotted at
// once, each point the kernel cannot vouch for being computed by the
// reference arithmetic on its own. A band computes only its scan rows, the
// first point of the whole scan still coming first. Rows after the first point that raised an
// error (or after the first row not done when a stop was asked) are then put
// back as the prologue left them, so a row is told as done only once every
// row before it in the scan is done without an error. Finally the last point
// plotted and the failing point are drawn again by the reference arithmetic
// on the engine itself, which leaves the engine's fields and pen, and raises
// the error, exactly as the reference drawing would.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "engine/fast/escape_kernel.h"
#include "engine/fast/fast_draw.h"
#include "engine/fast/mirror_rows.h"
#include "engine/fast/row_pool.h"
#include "engine/fast/vector_kernels.h"
#include "engine/formulas.h"
#include "engine/int32_math.h"
#include "engine/scan_grid.h"
#include "platform/float_env.h"

namespace {

// single(v / Zoom) as the reference forms it, or NaN where it overflows (the
// kernel then hands the point to the reference arithmetic, which raises).
float Quotient(std::int32_t v, float zoom)
{
    return GridCoordinate(v, zoom).value_or(std::numeric_limits<float>::quiet_NaN());
}

class EscapeDrawing {
public:
    EscapeDrawing(TFractal& f, const DrawControl& control, FractalKind kind, const EscapeTimeGrid& grid)
        : f_(f), control_(control), formula_(FormulaFor(f.FormulaIndex)), kind_(kind), point_(EscapePointOf(kind)),
          grid_(grid),
          scan_(ScanRowsOf(grid, f.Height, control.Band)), columns_(grid.Columns()), rows_(scan_.Count()),
          limits_(EscapeLimitsFor(f.EscapeBound)), samples_(control, SampleKind::EscapeTime, f.Width, f.Height),
          fractions_(FractionsOf(f)), mirrors_(grid, scan_, kind, columns_),
          failure_(INT64_MAX),
          finished_(static_cast<std::size_t>(rows_), 0)
    {
        columnValues_.resize(static_cast<std::size_t>(columns_) + EscapeRowPadding);
        for (std::int32_t c = 0; c < columns_; ++c)
            columnValues_[static_cast<std::size_t>(c)] = Quotient(grid.X(c), f.Zoom);
        KeepPixelsBeyondTheArea();
    }

    void Draw()
    {
        if (control_.StopRequested())
            throw DrawingStopped();
        DrawPoint(0, 0); // raises what the reference raises at the first point

        RowPool pool;
        pool.Run(rows_, control_.Threads, control_, [this, &pool](std::int32_t k) { Row(pool, k); });

        std::int32_t doneRows = 0;
        while (doneRows < rows_ && pool.Done(doneRows))
            ++doneRows;
        const std::int64_t failure = failure_.load();
        const std::int64_t stop = std::int64_t{doneRows} * columns_;
        const std::int64_t limit = std::min(failure, stop);
        // The first point of the whole scan stays as the reference drew it.
        Unplot(pool, std::max<std::int64_t>(limit, scan_.Begin == 0 ? 1 : 0));
        if (failure <= stop) {
            FinishAfterFailure(failure);
        } else if (doneRows < rows_) {
            FinishRowsByReference(doneRows);
            throw DrawingStopped();
        } else {
            if (limit > 0)
                Redraw(limit - 1);
            if (control_.Progress)
                control_.Progress(rows_, rows_);
        }
    }

private:
    // What a thread keeps of the row it computes: the kernel's results and
    // the colour values.
    struct RowBuffers {
        std::vector<std::int32_t> Iterations;
        std::vector<float> Re, Im;
        std::vector<TColor> Colours;
        std::vector<std::uint8_t> Unsettled;

        void Resize(std::int32_t columns)
        {
            const auto n = static_cast<std::size_t>(columns);
            Iterations.resize(n);
            Re.resize(n);
            Im.resize(n);
            Colours.resize(n);
            Unsettled.resize(n);
        }
    };

    // Each row is plotted as soon as it is computed, each thread on its own
    // rows; a row that should not have been drawn (after an error or a stop)
    // is put back afterwards. Row r is scan row scan_.Begin + r; points are
    // numbered from the first one of scan_.Begin.
    void Row(RowPool& pool, std::int32_t r)
    {
        const std::int32_t k = scan_.Begin + r;
        thread_local RowBuffers row;
        row.Resize(columns_);
        const float rowValue = Quotient(grid_.Y(grid_.PixelRow(k)), f_.Zoom);
        const EscapeRowJob job{.Kind = kind_,
                               .Quantity = formula_.Quantity,
                               .ColumnValues = columnValues_.data(),
                               .RowValue = rowValue,
                               .CRe = f_.CRe,
                               .CIm = f_.CIm,
                               .Count = columns_,
                               .Limits = limits_,
                               .MaxIterations = TFractal::MaxIterations,
                               .Iterations = row.Iterations.data(),
                               .Re = row.Re.data(),
                               .Im = row.Im.data()};
        // A row whose mirror is computed already takes its results
        // (mirror_rows.h); the others are computed, and kept for their
        // mirror.
        if (!mirrors_.Take(r, row.Iterations.data(), row.Re.data(), row.Im.data())) {
            FastestKernels().EscapeRow(job);
            mirrors_.Keep(r, row.Iterations.data(), row.Re.data(), row.Im.data());
        }

        const std::int32_t py = grid_.PixelRow(k);
        const std::int32_t coloured = Colour(k, row);
        f_.Canvas->SetPixelRow(py, row.Colours.data(), coloured);
        if (samples_.Wanted())
            PutSamples(py, rowValue, coloured, row);
        if (coloured < columns_) {
            RecordFailure(std::int64_t{r} * columns_ + coloured);
            pool.LowerSkipFrom(r + 1);
            return;
        }
        Finished(r);
    }

    // The colour values of scan row k's points, up to the first one that
    // raises an error by the reference arithmetic: returns how many. A point
    // left to the reference arithmetic takes its iteration and last iterate.
    std::int32_t Colour(std::int32_t k, RowBuffers& row) const
    {
        QuickColours(formula_.Row, f_.BaseColor, {row.Iterations.data(), row.Re.data(), row.Im.data(), columns_},
                     row.Colours.data(), row.Unsettled.data());
        for (std::int32_t c = 0; c < columns_; ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            const std::int32_t n = row.Iterations[i];
            if (n == 0)
                row.Colours[i] = clBlack;
            else if (n > 0 && row.Unsettled[i] != 0)
                row.Colours[i] = EscapedColour(n, row.Re[i], row.Im[i]);
            else if (n < 0 && !ReferenceColour(k, c, row, i))
                return c;
        }
        return columns_;
    }

    // Tells the rows finished from the first one of the scan, in scan order:
    // only they are sure to stay as drawn.
    void Finished(std::int32_t r)
    {
        if (!control_.RowDone)
            return;
        const std::lock_guard lock(reportLock_);
        finished_[static_cast<std::size_t>(r)] = 1;
        while (reported_ < rows_ && finished_[static_cast<std::size_t>(reported_)]) {
            control_.RowDone(grid_.PixelRow(scan_.Begin + reported_));
            ++reported_;
        }
    }

    // The grid reaches one column and one row beyond an even-sized area,
    // where the bitmap may hold a loaded picture that the prologue did not
    // whiten; those pixels are kept so that an undrawn point can be put back
    // (-1: outside the bitmap, or inside the area). The column is kept by
    // row of the drawing.
    void KeepPixelsBeyondTheArea()
    {
        const std::int32_t lastColumn = columns_ - 1, lastRow = grid_.PixelRow(0);
        keptColumn_.assign(static_cast<std::size_t>(rows_), -1);
        keptRow_.assign(static_cast<std::size_t>(columns_), -1);
        if (lastColumn >= f_.Width)
            for (std::int32_t r = 0; r < rows_; ++r)
                keptColumn_[static_cast<std::size_t>(r)] = f_.Canvas->GetPixel(lastColumn, grid_.PixelRow(scan_.Begin + r));
        if (lastRow >= f_.Height)
            for (std::int32_t c = 0; c < columns_; ++c)
                keptRow_[static_cast<std::size_t>(c)] = f_.Canvas->GetPixel(c, lastRow);
    }

    TColor Unplotted(std::int32_t c, std::int32_t r) const
    {
        const std::int32_t py = grid_.PixelRow(scan_.Begin + r);
        if (c < f_.Width && py < f_.Height)
            return clWhite;
        return py >= f_.Height ? keptRow_[static_cast<std::size_t>(c)] : keptColumn_[static_cast<std::size_t>(r)];
    }

    // Puts back the pixels of the points from `from` on, in rows already
    // plotted: white inside the area, as the prologue left them, the kept
    // pixel beyond it; their samples inside.
    void Unplot(const RowPool& pool, std::int64_t from)
    {
        const std::int64_t end = std::int64_t{rows_} * columns_;
        for (std::int64_t p = from; p < end; ++p) {
            const auto r = static_cast<std::int32_t>(p / columns_);
            if (!pool.Done(r)) {
                p = std::int64_t{r + 1} * columns_ - 1;
                continue;
            }
            const auto c = static_cast<std::int32_t>(p % columns_);
            const std::int32_t py = grid_.PixelRow(scan_.Begin + r);
            if (const TColor colour = Unplotted(c, r); colour >= 0)
                f_.Canvas->SetPixel(c, py, colour);
            samples_.Put(c, py, EscapeSample{});
        }
    }

    TColor EscapedColour(std::int32_t n, float re, float im) const
    {
        const float re2 = static_cast<float>(static_cast<double>(re) * re);
        const float im2 = static_cast<float>(static_cast<double>(im) * im);
        const double s = static_cast<double>(static_cast<Extended>(re) + im);
        return ComputeFormula(formula_, n, re2, im2, s, f_.BaseColor).v;
    }

    // The samples of the first `count` points of pixel row py, from the
    // same floats as the reference's: the kernel's last iterates are its
    // bits, and each C is the reference's grid coordinate or the engine's.
    void PutSamples(std::int32_t py, float rowValue, std::int32_t count, const RowBuffers& row) const
    {
        const std::span<EscapeSample> samples = samples_.EscapeRow(py);
        const bool gridIsC = GridPointIsC(kind_);
        const std::int32_t columns = std::min(count, static_cast<std::int32_t>(samples.size()));
        for (std::int32_t c = 0; c < columns; ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            const float cRe = gridIsC ? columnValues_[i] : f_.CRe, cIm = gridIsC ? rowValue : f_.CIm;
            samples[i] = EscapeSampleOf(fractions_, row.Iterations[i], row.Re[i], row.Im[i], cRe, cIm);
        }
    }

    // Point i (column c) of scan row k by the reference arithmetic on a
    // private engine, its colour, iteration and last iterate into `row`;
    // false when it raises an error.
    bool ReferenceColour(std::int32_t k, std::int32_t c, RowBuffers& row, std::size_t i) const
    {
        TBitmap scratch(1, 1);
        TFractal engine = f_;
        engine.Canvas = &scratch.Canvas;
        engine.Width = engine.Height = 1;
        try {
            const EscapeTimeGrid grid = grid_;
            row.Iterations[i] = point_(engine, grid, k, c);
        } catch (const FloatError&) {
            return false;
        }
        row.Colours[i] = scratch.Canvas.Pen.Color;
        row.Re[i] = engine.ZRe;
        row.Im[i] = engine.ZIm;
        return true;
    }

    void RecordFailure(std::int64_t point)
    {
        std::int64_t current = failure_.load();
        while (point < current && !failure_.compare_exchange_weak(current, point)) {
        }
    }

    void Redraw(std::int64_t p)
    {
        DrawPoint(scan_.Begin + static_cast<std::int32_t>(p / columns_), static_cast<std::int32_t>(p % columns_));
    }

    // A point by the reference arithmetic on the engine itself, with its
    // sample.
    void DrawPoint(std::int32_t k, std::int32_t c)
    {
        const std::int32_t n = point_(f_, grid_, k, c);
        if (samples_.Wanted())
            samples_.Put(c, grid_.PixelRow(k), PointSample(fractions_, f_, n));
    }

    // The failing point raises on the engine itself, after the point before
    // it (in a band, when the band has one) has set the fields it leaves
    // behind.
    void FinishAfterFailure(std::int64_t failure)
    {
        if (failure > 0)
            Redraw(failure - 1);
        Redraw(failure);
        // The reference arithmetic did not raise after all: go on with it.
        for (std::int64_t p = failure + 1; p < std::int64_t{rows_} * columns_; ++p)
            Redraw(p);
    }

    // After a stop: the scan's first row is whole once its first point is
    // drawn, as the reference looks for a stop only between rows.
    void FinishRowsByReference(std::int32_t doneRows)
    {
        if (doneRows > 0) {
            Redraw(std::int64_t{doneRows} * columns_ - 1);
        } else if (scan_.Begin == 0) {
            for (std::int32_t c = 1; c < columns_; ++c)
                DrawPoint(0, c);
        }
    }

    TFractal& f_;
    const DrawControl& control_;
    const Formula& formula_;
    FractalKind kind_;
    EscapePoint point_; // the reference arithmetic's point
    EscapeTimeGrid grid_;
    ScanRows scan_; // the scan rows drawn
    std::int32_t columns_;
    std::int32_t rows_;
    EscapeLimits limits_;
    SampleSink samples_;
    EscapeFractions fractions_;
    MirrorRows mirrors_;
    std::vector<float> columnValues_; // and EscapeRowPadding more, unused
    std::vector<TColor> keptColumn_; // by row drawn
    std::vector<TColor> keptRow_;    // by column
    std::atomic<std::int64_t> failure_;

    std::mutex reportLock_;
    std::vector<std::uint8_t> finished_; // scan rows plotted whole without an error
    std::int32_t reported_ = 0;          // the first scan row not told as done
};

bool NeedsReference(const TFractal& f, FractalKind kind)
{
    // Small drawings gain nothing; NaN parameters (which the dialog cannot
    // give) take comparisons the kernel does not model.
    const std::int64_t columns = f.Width / 2 < 0 ? 0 : 2 * (f.Width / 2) + 1;
    const std::int64_t rows = f.Height / 2 < 0 ? 0 : 2 * (f.Height / 2) + 1;
    const bool enginesC = !GridPointIsC(kind);
    return columns * rows < 64 || std::isnan(f.Zoom) || (enginesC && (std::isnan(f.CRe) || std::isnan(f.CIm)));
}

} // namespace

void FastDrawEscapeTime(TFractal& f, FractalKind kind, const DrawControl& control)
{
    if (NeedsReference(f, kind))
        return DrawEscapeTimeReference(f, kind, control);
    const EscapeTimeGrid grid = BeginScan(f);
    EscapeDrawing(f, control, kind, grid).Draw();
}
