// The reference drawings. Each algorithm is written out as a list of steps,
// in the order the values are computed and stored, on a small model of the
// floating-point unit (class Fpu) and of the canvas (class Surface).
#include "tests/oracle/oracle.h"

#include <cfloat>
#include <cmath>
#include <math.h>
#include <cstdint>
#include <limits>

static_assert(LDBL_MANT_DIG == 64, "the reference needs the 80-bit extended type");

namespace oracle {

std::string ToString(Kind kind)
{
    switch (kind) {
    case Kind::Julia: return "julia";
    case Kind::Mandelbrot: return "mandelbrot";
    case Kind::Lyapunov: return "lyapunov";
    }
    return "?";
}

std::string ToString(Error error)
{
    switch (error) {
    case Error::None: return "none";
    case Error::Overflow: return "overflow";
    case Error::ZeroDivide: return "zero-divide";
    case Error::Invalid: return "invalid";
    case Error::Range: return "range";
    }
    return "?";
}

namespace {

using X = long double; // the extended type every expression is evaluated in

// Thrown to leave a drawing at the step that fails.
struct Stop {
    Error error;
};

// 32-bit two's-complement integer arithmetic, done on unsigned words.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
// Signed overflow would be undefined; through unsigned words 2147483647 + 1 gives -2147483648.
std::int32_t Add32(std::int32_t a, std::int32_t b)
{
    return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t Mul32(std::int32_t a, std::int32_t b)
{
    return Wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The floating-point unit as the drawings see it.
class Fpu {
public:
    explicit Fpu(bool armed) : invalidArmed(armed) {}

    // Nothing sets this again after construction, so the first truncation changes how later
    // invalid operations end: in a NaN instead of a stop. Render reports the final state as
    // trapArmed.
    bool invalidArmed;

    [[noreturn]] static void Fail(Error e) { throw Stop{e}; }

    // An invalid operation: an error while armed, otherwise a NaN result.
    X Invalid()
    {
        if (invalidArmed)
            Fail(Error::Invalid);
        return std::numeric_limits<X>::quiet_NaN();
    }

    // A magnitude beyond the float range, such as 1e39, turns into infinity and stops with
    // Overflow, as does an operand that is already infinite. NaN passes through.
    float Single(X value)
    {
        const float narrowed = static_cast<float>(value);
        if (std::isinf(narrowed))
            Fail(Error::Overflow);
        return narrowed;
    }

    double Double(X value)
    {
        const double narrowed = static_cast<double>(value);
        if (std::isinf(narrowed))
            Fail(Error::Overflow);
        return narrowed;
    }

    // Toward zero; NaN and anything outside the 64-bit range give 0. Every
    // truncation, whatever its operand, leaves the invalid trap disarmed.
    std::int64_t Truncate(X value)
    {
        invalidArmed = false;
        if (std::isnan(value))
            return 0;
        const X whole = ::truncl(value);
        const X lowest = -0x1p63L; // -2^63 is in range, +2^63 is not
        if (!(whole >= lowest && whole < -lowest))
            return 0;
        return static_cast<std::int64_t>(whole);
    }

    // A truncation whose low 32 bits are kept.
    std::int32_t Truncate32(X value)
    {
        return Wrap(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Truncate(value))));
    }

    // A zero divisor with a zero or NaN dividend is an invalid operation, which gives NaN once
    // disarmed; with another dividend it stops as ZeroDivide whatever the trap state.
    X Quotient(X dividend, X divisor)
    {
        if (divisor == 0) {
            if (dividend == 0 || std::isnan(dividend))
                return Invalid();
            Fail(Error::ZeroDivide);
        }
        return dividend / divisor;
    }

    // The exact remainder, sign of the dividend.
    X Remainder(X dividend, X divisor)
    {
        if (divisor == 0 || std::isinf(dividend))
            return Invalid();
        return ::fmodl(dividend, divisor);
    }

    X Ln(X value)
    {
        if (std::isnan(value))
            return value;
        if (value < 0)
            return Invalid();
        if (value == 0)
            Fail(Error::ZeroDivide);
        return ::logl(value);
    }

    // A NaN operand makes the comparison an invalid operation: it stops while armed and is false
    // otherwise, so a false result does not prove a <= b.
    bool Above(X a, X b) // a > b
    {
        if (std::isnan(a) || std::isnan(b)) {
            Invalid();
            return false;
        }
        return a > b;
    }

    bool AtLeast(X a, X b) // a >= b
    {
        if (std::isnan(a) || std::isnan(b)) {
            Invalid();
            return false;
        }
        return a >= b;
    }
};

// The bitmap and its canvas: a pen colour and pixel writes by the colour rule.
class Surface {
public:
    // Negative sizes count as 0. The starting pixels are used only when their number equals the
    // clamped width * height; otherwise the bitmap starts white.
    Surface(const Params& p)
        : width(p.bitmapWidth > 0 ? p.bitmapWidth : 0),
          height(p.bitmapHeight > 0 ? p.bitmapHeight : 0),
          pen(p.penColor),
          systemColor(p.systemColor)
    {
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (p.initialPixels.size() == count)
            pixels = p.initialPixels;
        else
            pixels.assign(count, 0x00FFFFFFu);
    }

    std::int32_t width;
    std::int32_t height;
    std::int32_t pen;
    std::function<std::int32_t(int)> systemColor;
    std::vector<std::uint32_t> pixels;

    // 0x00RRGGBB from a colour reference whose red sits in the low byte.
    static std::uint32_t FromReference(std::uint32_t ref)
    {
        const std::uint32_t red = ref & 0xFFu;
        const std::uint32_t green = (ref >> 8) & 0xFFu;
        const std::uint32_t blue = (ref >> 16) & 0xFFu;
        return (red << 16) | (green << 8) | blue;
    }

    // A non-negative value is a colour reference; a negative one names a system element by its low
    // byte, so -2147483643 (0x80000005) asks for element 5. Without a callback, or when the lookup
    // is negative, the pixel is black.
    std::uint32_t PixelOf(std::int32_t value) const
    {
        if (value >= 0)
            return FromReference(static_cast<std::uint32_t>(value));
        const int element = static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFu);
        const std::int32_t looked = systemColor ? systemColor(element) : -1;
        if (looked < 0)
            return 0;
        return FromReference(static_cast<std::uint32_t>(looked));
    }

    void Write(std::int64_t x, std::int64_t y, std::int32_t value)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
            PixelOf(value);
    }

    // Left and top included, right and bottom excluded, painted white.
    void FillWhite(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        for (std::int64_t y = top < 0 ? 0 : top; y < bottom && y < height; ++y)
            for (std::int64_t x = left < 0 ? 0 : left; x < right && x < width; ++x)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    0x00FFFFFFu;
    }
};

// Holds the state of one drawing. Its methods change fpu, canvas and f in place, so after a Stop
// these still show what was done up to the failing step.
class Renderer {
public:
    Renderer(const Params& p) : fpu(p.trapArmed), canvas(p), f(p.fields), areaW(p.areaWidth), areaH(p.areaHeight) {}

    Fpu fpu;
    Surface canvas;
    Fields f;
    std::int32_t areaW;
    std::int32_t areaH;

    // ---- one point of the escape-time drawings --------------------------

    // Computes the escape quantity q and colour value v of iteration n,
    // from the new iterate (re, im) and its narrowed squares.
    void Formula(std::int32_t n, float re, float im, float re2, float im2, float& q, std::int32_t& v)
    {
        const double s = fpu.Double(X{re} + X{im});
        const std::int32_t b = f.BaseColor;
        // This can be 0: with BaseColor -5 it is at n = 5, and the remainder by bn is then an
        // invalid operation.
        const std::int32_t bn = Add32(b, n);
        const X re4 = X{re2} * X{re2};
        switch (f.FormulaIndex) {
        case 0:
            // q comes before v in each formula, so an overflowing q stops the drawing before the
            // remainder can raise Invalid or the truncation can disarm the trap.
            q = fpu.Single(re4 + X{im2} * X{im2});
            v = Add32(fpu.Truncate32(fpu.Remainder(s, n)), b);
            break;
        case 1:
            q = fpu.Single(re4 + X{im2} * X{im2});
            v = Add32(fpu.Truncate32(fpu.Remainder(s, bn)), b);
            break;
        case 2: {
            q = fpu.Single(re4 + X{im2} * X{im2});
            const double squares = fpu.Double(X{re2} + X{im2});
            // b joins before the truncation here, unlike in formulas 0 and 1, and that matters
            // when signs differ: 2.5 + -4 truncates to -1, while truncating first gives 2 - 4 =
            // -2.
            v = fpu.Truncate32(fpu.Remainder(squares, Mul32(n, n)) + X(b));
            break;
        }
        case 3: {
            q = fpu.Single(re4 + X{im2} * X{im2});
            const X root = ::sqrtl(X{static_cast<double>(n)});
            v = fpu.Truncate32(root * X(n) + X(b));
            break;
        }
        case 4:
            q = fpu.Single(re4 + X{im2} * X{im2});
            // Formulas 4 to 6 get v by integer arithmetic and leave the trap alone. Even 500
            // cubed, 125000000, fits 32 bits, so a wrap can only come from adding b.
            v = Add32(n, b);
            break;
        case 5:
            q = fpu.Single(re4 + X{im2} * X{im2});
            v = Add32(Mul32(n, n), b);
            break;
        case 6:
            q = fpu.Single(re4 + X{im2} * X{im2});
            v = Add32(Mul32(Mul32(n, n), n), b);
            break;
        case 7:
            q = fpu.Single(re4 + X{im2});
            v = fpu.Truncate32(fpu.Remainder(s, bn));
            break;
        case 8:
            q = fpu.Single(re4 + X{im2});
            v = Add32(fpu.Truncate32(fpu.Remainder(s, bn)), b);
            break;
        default:
            // Taken for an index outside 0 to 8, negatives included. q is the squared modulus
            // here, so an EscapeBound of 4 means a modulus above 2.
            q = fpu.Single(X{re2} + X{im2});
            v = Add32(fpu.Truncate32(fpu.Remainder(s, n)), b);
            break;
        }
    }

    // Repeats z = z * z + c on the values in f and leaves the colour in canvas.pen: v of the first
    // iteration whose q exceeds EscapeBound, or 0 after 500 without one. v is computed on each
    // pass because its truncation and errors count even when the colour is dropped.
    void IteratePoint()
    {
        for (std::int32_t n = 1; n <= 500; ++n) {
            const X zr = f.ZRe;
            const X zi = f.ZIm;
            const float re = fpu.Single((zr * zr - zi * zi) + X{f.CRe});
            const float im = fpu.Single((2 * zr) * zi + X{f.CIm});
            const float re2 = fpu.Single(X{re} * X{re});
            const float im2 = fpu.Single(X{im} * X{im});
            // Stored after all four narrowings, so an overflow in one of them leaves ZRe and ZIm
            // at the previous iterate.
            f.ZRe = re;
            f.ZIm = im;
            float q = 0;
            std::int32_t v = 0;
            Formula(n, re, im, re2, im2, q, v);
            if (X{q} > X(f.EscapeBound)) {
                canvas.pen = v;
                return;
            }
        }
        canvas.pen = 0;
    }

    // ---- the escape-time scans -------------------------------------------

    void Scan(bool julia)
    {
        // Halves round toward zero and the loops include both ends: widths 4 and 5 both give hw =
        // 2 and columns 0 to 4. On a 4-wide bitmap Write drops column 4.
        const std::int64_t hw = areaW / 2;
        const std::int64_t hh = areaH / 2;
        const std::int64_t lo32 = std::numeric_limits<std::int32_t>::min();
        const std::int64_t hi32 = std::numeric_limits<std::int32_t>::max();
        // Checked in 64 bits before the canvas is touched: OffsetX 2147483647 with width 2 would
        // reach 2147483648. A negative hw makes the loop empty, so its limits do not matter.
        if (hw >= 0 && (f.OffsetX - hw < lo32 || f.OffsetX + hw > hi32))
            Fpu::Fail(Error::Range);
        if (hh >= 0 && (f.OffsetY - hh < lo32 || f.OffsetY + hh > hi32))
            Fpu::Fail(Error::Range);

        canvas.pen = 0;
        canvas.FillWhite(0, 0, areaW, areaH);
        // Keeps the divisions below from meeting a zero divisor; the replacement stays in f and
        // reaches the caller.
        if (f.Zoom == 0.0f)
            f.Zoom = 500.0f;

        // The highest y maps to row 2 * hh, so drawing runs from the bottom row up, which decides
        // what is already painted when a step fails.
        for (std::int64_t y = f.OffsetY + hh; y >= f.OffsetY - hh; --y) {
            for (std::int64_t x = f.OffsetX - hw; x <= f.OffsetX + hw; ++x) {
                std::int64_t px = 0;
                std::int64_t py = 0;
                if (julia) {
                    f.ZRe = fpu.Single(fpu.Quotient(X(x), X{f.Zoom}));
                    f.ZIm = fpu.Single(fpu.Quotient(X(y), X{f.Zoom}));
                    IteratePoint();
                    // X holds these whole numbers exactly, so truncating changes no coordinate,
                    // but it does disarm the trap from the first point on.
                    py = fpu.Truncate((X(hh) + X(y)) - X(f.OffsetY));
                    px = fpu.Truncate((X(hw) + X(x)) - X(f.OffsetX));
                } else {
                    // Here the pixel sets c, not the starting z, and z must restart at 0 because
                    // IteratePoint left its last iterate there.
                    f.ZRe = 0.0f;
                    f.ZIm = 0.0f;
                    f.CRe = fpu.Single(fpu.Quotient(X(x), X{f.Zoom}));
                    f.CIm = fpu.Single(fpu.Quotient(X(y), X{f.Zoom}));
                    IteratePoint();
                    py = hh + y - f.OffsetY;
                    px = hw + x - f.OffsetX;
                }
                canvas.Write(px, py, canvas.pen);
            }
        }
    }

    // ---- the Lyapunov drawing --------------------------------------------

    static double Rate(std::int64_t k, double rX, double rY)
    {
        // From k = 1 the rates run rY, rX, rY, rX, rY and repeat. Both loops start at 1, so the
        // summing loop begins the cycle afresh after the warm-up.
        switch (k % 5) {
        case 0:
        case 1:
        case 3: return rY;
        default: return rX;
        }
    }

    // a < v < b style checks, each comparison exact, left to right.
    bool Inside(double value, double low, bool lowIncluded, double high)
    {
        const bool aboveLow = lowIncluded ? fpu.AtLeast(value, low) : fpu.Above(value, low);
        if (!aboveLow)
            return false;
        // The upper end is included: a stretch of 1.2 is kept.
        return fpu.AtLeast(high, value);
    }

    // Colours each cell by an exponent: the average of log2 |r * (1 - 2x)| along the map x = r * x
    // * (1 - x), with r switching between a column rate and a row rate. Replaced fields stay
    // replaced even when the area is empty.
    void Lyapunov()
    {
        // Range check, in this order; a value outside is replaced for good.
        if (!(fpu.Above(f.InitialX, 0.0) && fpu.Above(1.0, f.InitialX)))
            f.InitialX = 0.5;
        if (!Inside(f.StretchX, 1.0, false, 1.2))
            f.StretchX = 1.02;
        if (!Inside(f.StretchY, 1.0, false, 1.2))
            f.StretchY = 1.02;
        if (!Inside(f.BaseX, 1.0, true, 4.0))
            f.BaseX = 3.54;
        if (!Inside(f.BaseY, 1.0, false, 42.0))
            f.BaseY = 3.45;

        // StretchX 1.02 and BaseX 3.54 give a span of 0.0708, so rX runs from 3.54 to just below
        // 3.6108; col never reaches areaW.
        const double spanX = fpu.Double((X{f.StretchX} - 1) * X{f.BaseX});
        const double spanY = fpu.Double((X{f.StretchY} - 1) * X{f.BaseY});
        const std::int64_t warmup = f.WarmupIterations;
        const std::int64_t steps = f.ExponentIterations;
        const X ln2 = ::logl(2.0L);
        // Lives across cells: an exponent of exactly 0 sets no colour, so that cell repeats the
        // previous one's, or takes BaseColor if it is the first.
        std::int32_t colour = f.BaseColor;

        for (std::int64_t row = 0; row < areaH; ++row) {
            const double rY = fpu.Double(X{f.BaseY} + fpu.Quotient(X(row), X(areaH)) * X{spanY});
            for (std::int64_t col = 0; col < areaW; ++col) {
                const double rX = fpu.Double(X{f.BaseX} + fpu.Quotient(X(col), X(areaW)) * X{spanX});
                double x = f.InitialX;
                for (std::int64_t k = 1; k <= warmup; ++k) {
                    const double r = Rate(k, rX, rY);
                    x = fpu.Double((X{r} * X{x}) * (1 - X{x}));
                }
                double sum = 0;
                for (std::int64_t k = 1; k <= steps; ++k) {
                    const double r = Rate(k, rX, rY);
                    x = fpu.Double((X{r} * X{x}) * (1 - X{x}));
                    const double d = fpu.Double((1 - 2 * X{x}) * X{r});
                    // A d of 0, as at x = 0.5, adds nothing; its logarithm would stop the drawing
                    // with ZeroDivide.
                    if (fpu.Above(d, 0))
                        sum = fpu.Double(X{sum} + fpu.Quotient(fpu.Ln(d), ln2));
                    else if (fpu.Above(0, d))
                        sum = fpu.Double(X{sum} + fpu.Quotient(fpu.Ln(-X{d}), ln2));
                }
                // With steps = 0 this is 0 / 0: a stop while armed, otherwise a NaN lambda.
                const double lambda = fpu.Double(fpu.Quotient(X{sum}, X(steps)));
                if (fpu.Above(lambda, 0)) {
                    // For lambda 0.05 the logarithm is about -2.996 and t is -2, so BaseColor 255
                    // gives 235. The truncation also disarms the trap for the cells that follow.
                    const std::int32_t t = fpu.Truncate32(fpu.Ln(lambda));
                    colour = Add32(Mul32(t, 10), f.BaseColor);
                } else if (!fpu.AtLeast(lambda, 0)) {
                    // NaN gets here as well, since AtLeast is false for it: Ln passes it on, t is
                    // 0 and the colour is BaseColor.
                    const std::int32_t t = fpu.Truncate32(fpu.Ln(-X{lambda}));
                    colour = Add32(Mul32(t, 10), f.BaseColor);
                }
                canvas.pen = colour;
                canvas.Write(col, row, canvas.pen);
            }
        }
    }
};

} // namespace

// Runs one drawing on a fresh Renderer and returns its state whether or not it finished. r is
// declared outside the try block so that this state survives a Stop.
Result Render(const Params& params)
{
    Renderer r(params);
    Error error = Error::None;
    try {
        switch (params.kind) {
        case Kind::Julia: r.Scan(true); break;
        case Kind::Mandelbrot: r.Scan(false); break;
        case Kind::Lyapunov: r.Lyapunov(); break;
        }
    } catch (const Stop& stop) {
        error = stop.error;
    }
    Result result;
    result.pixels = std::move(r.canvas.pixels);
    result.fields = r.f;
    result.penColor = r.canvas.pen;
    result.trapArmed = r.fpu.invalidArmed;
    result.error = error;
    return result;
}

} // namespace oracle
