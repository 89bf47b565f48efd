#include "vectorstate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#if __has_include(<sys/platform/x86.h>)
// The C library's header is written for C; its one C word, _Bool, is bool to clang's C++ (GCC
// takes it as it is).
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#else
#include <cpuid.h>
#endif

namespace {
// What the processor and the system offer, as the C library found it at the start: asking the
// processor again (CPUID) costs a trap to the host on a virtual machine.
#if __has_include(<sys/platform/x86.h>)
bool HasAvx()
{
    return CPU_FEATURE_ACTIVE(AVX);
}
bool CanReadStateInUse()
{
    return HasAvx() && CPU_FEATURE_ACTIVE(XGETBV_ECX_1);
}
#else
bool HasAvx()
{
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_AVX) || !(c & bit_OSXSAVE)) return false;
        unsigned low = 0, high = 0;
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return (low & 6) == 6; // the system saves the vector registers' upper halves
    }();
    return has;
}
bool CanReadStateInUse()
{
    static const bool can = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return HasAvx() && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & (1u << 2));
    }();
    return can;
}
#endif

// vzeroupper faults where the processor or the system lacks AVX: called only where it has it
__attribute__((target("avx"))) void ZeroUpper()
{
    _mm256_zeroupper();
}
} // namespace

void ClearUpperVectorState()
{
    if (HasAvx()) ZeroUpper();
}

UpperVectorState CurrentUpperVectorState()
{
    if (!CanReadStateInUse()) return UpperVectorState::Unknown;
    // XINUSE: the state components in use, bit 2 the upper halves of the AVX registers
    unsigned low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return low & (1u << 2) ? UpperVectorState::InUse : UpperVectorState::Clear;
}
#else
void ClearUpperVectorState() {}

UpperVectorState CurrentUpperVectorState()
{
    return UpperVectorState::Unknown;
}
#endif
