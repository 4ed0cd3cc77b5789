#pragma once
// What the lane loops with an SSE and an AVX entry share: whether the
// processor has AVX (and fused multiply-add with AVX2), settled before main
// runs so that no render thread asks the processor; a per-module switch that
// holds a module to its SSE entry (so that tests compare both encodings on
// one machine); and the choice of whole lanes by a mask.
#if defined(__SSE2__)

#include <immintrin.h>

#include <atomic>
#include <cstdint>

namespace sse_lanes {

inline const bool kProcessorHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

// Whether the processor fuses multiply-adds and has AVX2, which the fused
// forms of the lane loops are built for; settled likewise.
inline const bool kProcessorFusesWithAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0 && __builtin_cpu_supports("avx2") != 0;
}();

// Which entry a module's lane loop takes.
class CEncodingChoice {
public:
    bool UseAvx() const { return kProcessorHasAvx && !sseOnly_.load(std::memory_order_relaxed); }
    void ForceSse(bool forced) { sseOnly_.store(forced, std::memory_order_relaxed); }

private:
    std::atomic<bool> sseOnly_{false};
};

// A mask of whole lanes picks yes or no. Written as the vector extension's
// choice, so that each encoding takes its own form: one blend where the
// processor has it, and, or and and-not where it has not. Forced inline so
// that each entry gets its own copy, encoded for that entry's instruction set.
[[gnu::always_inline]] inline __m128 SelectLanes(__m128 mask, __m128 yes, __m128 no) {
    using TMask = int32_t __attribute__((vector_size(16)));
    return reinterpret_cast<TMask>(mask) ? yes : no;
}

}  // namespace sse_lanes

#endif
