// The escape-time kernel for every x86-64 processor (SSE2).
#include "engine/fast/escape_kernel.h"

#define ESCAPE_KERNEL_NAME EscapeRowSse2
#include "engine/fast/escape_kernel_impl.h"
