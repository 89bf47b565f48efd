#include "heap.h"

#include <cstdlib> // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepHeapBetweenJobs()
{
#if defined(__GLIBC__)
    // Fixed thresholds instead of the ones glibc adjusts as it goes: buffers of a few hundred
    // kilobytes (a listing, a program) stay on the heap, and a freed heap top of up to 16 MB
    // stays with the process.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    mallopt(M_TOP_PAD, 1 << 20);
#endif
}
