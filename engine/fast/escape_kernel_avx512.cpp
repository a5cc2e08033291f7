// The escape-time kernel for processors with AVX-512, chosen at run time.
#include "engine/fast/escape_kernel.h"

#define ESCAPE_KERNEL_NAME EscapeRowAvx512
#include "engine/fast/escape_kernel_impl.h"
