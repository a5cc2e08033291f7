#pragma once
// The floating-point environment of the engine.
//
// Every expression is evaluated in extended precision (the 80-bit x87 format,
// 64-bit significand, round to nearest) and narrowed only when it is stored in
// a float or a double. Overflow, including a narrowing whose result would be
// infinite, and division by zero always raise an error. Invalid operations
// (0/0, a remainder by zero, a comparison with a NaN, the logarithm of a
// negative number) raise an error only while the invalid-operation trap is
// armed: it is armed at start-up and after every error that ends a command, and
// the first truncation of a floating-point value to an integer disarms it.
// While it is disarmed such an operation gives NaN, and comparisons with NaN are
// false.
//
// The trap state belongs to the thread, like the control word of the hardware
// it models; the drawing commands all run on the interface thread.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/errors.h"

static_assert(LDBL_MANT_DIG == 64, "extended precision needs the 80-bit long double");

using Extended = long double;

namespace fp {

bool InvalidTrapArmed();
void ArmInvalidTrap();
void DisarmInvalidTrap();

// An invalid operation happened: raises while the trap is armed, otherwise
// returns NaN for the caller to use as the result.
Extended InvalidOperation();

[[noreturn]] void RaiseOverflow();

// Narrowing to a 32-bit float, round to nearest; an infinite result overflows.
inline float ToSingle(Extended x)
{
    const float f = static_cast<float>(x);
    if (std::isinf(f)) [[unlikely]]
        RaiseOverflow();
    return f;
}

// Narrowing to a double, round to nearest; an infinite result overflows.
inline double ToDouble(Extended x)
{
    const double d = static_cast<double>(x);
    if (std::isinf(d)) [[unlikely]]
        RaiseOverflow();
    return d;
}

// Truncation toward zero. NaN and values beyond the 64-bit range give 0.
// Every truncation disarms the invalid-operation trap.
std::int64_t Trunc(Extended x);

// The low 32 bits of a truncation, as a colour value or counter takes it.
inline std::int32_t Trunc32(Extended x)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Trunc(x))));
}

// a / b: a zero divisor raises the division-by-zero error, or is invalid when
// a is 0 or NaN.
Extended Divide(Extended a, Extended b);

// The exact remainder a - k*d, k the quotient truncated toward zero; the sign
// is that of a. A zero divisor or an infinite a is invalid.
Extended Mod(Extended a, Extended d);

// Natural logarithm (the x87 logarithm, through the C library): negative
// arguments are invalid, 0 divides by zero, NaN gives NaN.
Extended Ln(Extended x);

// Comparisons; a NaN operand is an invalid operation (and the comparison is
// false when the trap is disarmed).
inline void CheckOrdered(Extended a, Extended b)
{
    if (std::isnan(a) || std::isnan(b)) [[unlikely]]
        InvalidOperation();
}
inline bool Greater(Extended a, Extended b) { return CheckOrdered(a, b), a > b; }
inline bool GreaterEqual(Extended a, Extended b) { return CheckOrdered(a, b), a >= b; }
inline bool Less(Extended a, Extended b) { return CheckOrdered(a, b), a < b; }
inline bool LessEqual(Extended a, Extended b) { return CheckOrdered(a, b), a <= b; }
inline bool Equal(Extended a, Extended b) { return CheckOrdered(a, b), a == b; }

} // namespace fp
