// The escape-time kernel for processors with AVX2 and FMA, chosen at run time.
#include "engine/fast/escape_kernel.h"

#define ESCAPE_KERNEL_NAME EscapeRowAvx2
#include "engine/fast/escape_kernel_impl.h"
