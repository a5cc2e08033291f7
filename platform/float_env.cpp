#include "platform/float_env.h"

#include <limits>

namespace fp {

namespace {
thread_local bool invalidTrapArmed = true;

constexpr Extended TwoTo63 = 9223372036854775808.0L;
} // namespace

bool InvalidTrapArmed() { return invalidTrapArmed; }
void ArmInvalidTrap() { invalidTrapArmed = true; }
void DisarmInvalidTrap() { invalidTrapArmed = false; }

Extended InvalidOperation()
{
    if (invalidTrapArmed)
        throw FloatInvalidOperationError();
    return std::numeric_limits<Extended>::quiet_NaN();
}

void RaiseOverflow() { throw FloatOverflowError(); }

std::int64_t Trunc(Extended x)
{
    invalidTrapArmed = false;
    if (std::isnan(x) || x >= TwoTo63 || x < -TwoTo63)
        return 0;
    return static_cast<std::int64_t>(x);
}

Extended Divide(Extended a, Extended b)
{
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            return InvalidOperation();
        throw FloatZeroDivideError();
    }
    return a / b;
}

Extended Mod(Extended a, Extended d)
{
    if (d == 0 || std::isinf(a))
        return InvalidOperation();
    return std::fmod(a, d);
}

Extended Ln(Extended x)
{
    if (x < 0)
        return InvalidOperation();
    if (x == 0)
        throw FloatZeroDivideError();
    return std::log(x);
}

} // namespace fp
