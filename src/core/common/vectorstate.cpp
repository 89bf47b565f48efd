#include "vectorstate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace {
// Known once: vzeroupper faults where the processor or the system lacks AVX.
bool HasAvx()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return bool(__builtin_cpu_supports("avx"));
    }();
    return has;
}

__attribute__((target("avx"))) void ZeroUpper()
{
    _mm256_zeroupper();
}

// XINUSE: the state components in use, bit 2 the upper halves of the AVX registers.
bool CanReadStateInUse()
{
    static const bool can = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return HasAvx() && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & (1u << 2));
    }();
    return can;
}
} // namespace

void ClearUpperVectorState()
{
    if (HasAvx()) ZeroUpper();
}

UpperVectorState CurrentUpperVectorState()
{
    if (!CanReadStateInUse()) return UpperVectorState::Unknown;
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
