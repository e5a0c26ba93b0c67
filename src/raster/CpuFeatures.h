#pragma once

// What the processor offers beyond the instruction set the engine is built
// for, asked once. Each wide path of the raster code checks here first and
// keeps a plain path for processors without it.

namespace vantro {

#if defined(__x86_64__) || defined(__i386__)

// 16-byte byte shuffles.
inline bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// 32-byte integer vectors.
inline bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// 64-byte vectors with per-byte masks, gathers and whole-register byte
// permutes.
inline bool HasAvx512Vbmi()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
}

#endif

} // namespace vantro
