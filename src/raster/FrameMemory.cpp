#include "raster/FrameMemory.h"

#include <cstdlib> // defines __GLIBC__ on the C library that has mallopt

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vantro {

void KeepFrameMemory()
{
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (a 4K frame is 25 MB) come from the heap, and the
    // heap's top is given back only beyond 256 MiB of free space.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

void ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace vantro
