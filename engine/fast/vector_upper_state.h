#pragma once
// Clears the upper parts of the vector registers when a kernel returns. While
// they hold data, each SSE instruction that writes an xmm register merges
// with them, so the usual ways of breaking dependencies no longer work and
// the plain code after the kernel ran several times slower: colouring a row
// took 5.6 ms instead of 0.7 ms. The compiler emits vzeroupper on most
// return paths only (not after calls that pass vectors by value), and never
// clears zmm16 to zmm31. Included inside the anonymous namespace of each
// instruction set's file.
#if defined(__AVX512F__)
#define ONDULIX_CLEAR_UPPER_STATE                                                                                      \
    "vpxord %%xmm16, %%xmm16, %%xmm16\n\tvpxord %%xmm17, %%xmm17, %%xmm17\n\t"                                     \
    "vpxord %%xmm18, %%xmm18, %%xmm18\n\tvpxord %%xmm19, %%xmm19, %%xmm19\n\t"                                     \
    "vpxord %%xmm20, %%xmm20, %%xmm20\n\tvpxord %%xmm21, %%xmm21, %%xmm21\n\t"                                     \
    "vpxord %%xmm22, %%xmm22, %%xmm22\n\tvpxord %%xmm23, %%xmm23, %%xmm23\n\t"                                     \
    "vpxord %%xmm24, %%xmm24, %%xmm24\n\tvpxord %%xmm25, %%xmm25, %%xmm25\n\t"                                     \
    "vpxord %%xmm26, %%xmm26, %%xmm26\n\tvpxord %%xmm27, %%xmm27, %%xmm27\n\t"                                     \
    "vpxord %%xmm28, %%xmm28, %%xmm28\n\tvpxord %%xmm29, %%xmm29, %%xmm29\n\t"                                     \
    "vpxord %%xmm30, %%xmm30, %%xmm30\n\tvpxord %%xmm31, %%xmm31, %%xmm31\n\tvzeroupper"
#define ONDULIX_HIGH_REGISTERS                                                                                         \
    , "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22", "xmm23", "xmm24", "xmm25", "xmm26", "xmm27",     \
        "xmm28", "xmm29", "xmm30", "xmm31"
#elif defined(__AVX__)
#define ONDULIX_CLEAR_UPPER_STATE "vzeroupper"
#define ONDULIX_HIGH_REGISTERS
#endif

struct ClearUpperStateOnReturn {
    ClearUpperStateOnReturn() {} // user-provided: an unused guard is no warning
    ClearUpperStateOnReturn(const ClearUpperStateOnReturn&) = delete;
    ClearUpperStateOnReturn& operator=(const ClearUpperStateOnReturn&) = delete;
#if defined(ONDULIX_CLEAR_UPPER_STATE)
    ~ClearUpperStateOnReturn()
    {
        asm volatile(ONDULIX_CLEAR_UPPER_STATE
                     :
                     :
                     : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
                       "xmm12", "xmm13", "xmm14", "xmm15" ONDULIX_HIGH_REGISTERS);
    }
#endif
};

#undef ONDULIX_CLEAR_UPPER_STATE
#undef ONDULIX_HIGH_REGISTERS
