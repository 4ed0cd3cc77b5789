#pragma once
// Wider vector loops for processors that have them. A loop marked
// SENVOLA_AVX2 runs only where kCpuHasAvx2 says so; the narrower loop beside
// it serves every other processor with the same operations per sample.

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SENVOLA_X86_AVX2 1
#define SENVOLA_AVX2 __attribute__((target("avx2")))

// Settled once, before main runs, so that no render thread asks the processor.
inline const bool kCpuHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#else
#define SENVOLA_X86_AVX2 0
#endif
