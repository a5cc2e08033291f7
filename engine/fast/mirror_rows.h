#pragma once
// The rows of a fast escape-time drawing that the kernel need not compute:
// a row whose grid value is -v takes the results of the row of value v,
// computed earlier in the scan. For Mandelbrot each point takes its own
// column's, the imaginary part negated; for Julia, centred on the imaginary
// axis (OffsetX = 0), the point takes the opposite column's as they are.
//
// Why they are the kernel's. Row values are single(v / Zoom), a quotient
// rounded to nearest, so the rows v and -v have C = cr + i ci and
// conj(C) = cr - i ci (the same columns, ci negated). From Z = 0 the
// reference step keeps the two orbits conjugate in value: re =
// single((zr^2 - zi^2) + cr) sees zi only through its square, so it is the
// same bit for bit, and im = single(2 zr zi + ci) is an exact product plus
// a sum rounded to nearest, twice, which negates with zi and ci (only a
// zero may come out with either sign). re2 and im2, hence every escape
// quantity and overflow, are the same, and so is every error that the
// colour values raise on the way (a remainder by zero depends on n and the
// base colour only; the sum s = re + im is finite), with the trap state
// that goes with it. The iteration of escape n is then the same, n = 0 (no
// escape) too, and the last iterate is (re, -im) but for the sign of a zero
// im. The kernel's n >= 0 are the reference's (escape_kernel.h), so the
// mirror's n and last iterate are this row's reference results, which the
// kernel gives where it gives n >= 0; where it would leave a point to the
// reference, the reference gives them too, and a colour is a function of
// them alone. A point with a zero im, and every point the mirror left to
// the reference (n < 0), gets n = -1 and is drawn by the reference, which
// is exact by itself. Colours and samples are computed from these values as
// in any row: they depend on the sign of im.
//
// Julia: the grid points Z0 and -Z0 (columns u and -u, rows v and -v,
// each a quotient rounded to nearest, so exact negations) with the same C.
// The first step's re sees them through their squares, and its im through
// the product (2 zr) zi, whose value and sign are the same for -zr and -zi:
// both orbits hold the same floats, bit for bit, from the first iterate on,
// so n, every error and the last iterate are the same, and the mirror's
// kernel results, n < 0 included, are this point's (those left to the
// reference are drawn by it again).
//
// A row is kept only by the thread that computed it, and its flag is set
// once its values are written (release); a later row reads them only after
// seeing the flag (acquire), and otherwise computes its own. The kept rows
// are bounded by MaxKeptBytes. Their block is kept for the next drawing
// (one block at most): fresh pages cost a fault and a clearing each, about
// as much as computing a tenth of the rows again.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/fractal_kind.h"
#include "engine/scan_grid.h"
#include "engine/view_geometry.h"

class MirrorRows {
public:
    // The memory kept for the rows of one drawing, at most.
    static constexpr std::size_t MaxKeptBytes = std::size_t{64} << 20;

    // The scan rows `scan` of `grid`, `columns` points each; rows are
    // numbered from scan.Begin. A Mandelbrot drawing has mirrors, and a
    // Julia drawing with OffsetX = 0.
    MirrorRows(const EscapeTimeGrid& grid, const ScanRows& scan, FractalKind kind, std::int32_t columns);

    // Keeps row r's kernel results when a later row of the scan is its
    // mirror.
    void Keep(std::int32_t r, const std::int32_t* iterations, const float* re, const float* im);

    // Row r's results from its mirror's, when the mirror was kept: false
    // (nothing written) otherwise. Points for the reference get n = -1.
    bool Take(std::int32_t r, std::int32_t* iterations, float* re, float* im) const;

private:
    // A block of memory, taken from the spare one when that is large enough
    // and given back to it when it is the larger.
    class Block {
    public:
        explicit Block(std::size_t bytes);
        ~Block();
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        void* Get() const { return block_; }

    private:
        void* block_ = nullptr;
        std::size_t bytes_ = 0;
    };
    enum class Symmetry : std::uint8_t { None, Conjugate, Opposite };

    // The slot shared by a row and its mirror: the earlier keeps, the later
    // takes.
    struct Pair {
        std::int32_t Slot = -1;
        bool Keeps = false;
    };

    std::int32_t columns_;
    Symmetry symmetry_ = Symmetry::None;
    std::vector<Pair> pairs_; // by row of the scan
    std::unique_ptr<std::atomic<bool>[]> kept_;
    std::optional<Block> block_; // Re, then Im, then the iterations, each by slot
    std::int16_t* iterations_ = nullptr;
    float* re_ = nullptr;
    float* im_ = nullptr;
};
