#include "dsp/section_cascade.h"

#include <atomic>
#include <cstring>

#include "dsp/filterbank_lanes8.h"
#include "dsp/float_vectors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dsp {

#if defined(__SSE2__)

namespace {

constexpr float kGuard = 1e-10f;

// Lane l of register r belongs to section (4 r + l) / C, channel (4 r + l) % C.
template <int C, int Count>
class Cascade {
public:
    static constexpr int kLanes = Count * C;
    static constexpr int kRegisters = (kLanes + 3) / 4;

    Cascade(const tSectionCoefficients* sections, const float* s1, const float* s2) {
        alignas(16) float lanes[7][kRegisters * 4];
        for (int lane = 0; lane < kRegisters * 4; ++lane) {
            // Lanes past the last section hold a neutral band; their results
            // are never read.
            tSectionCoefficients c{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
            float state1 = 0.0f, state2 = 0.0f;
            if (lane < kLanes) {
                c = sections[lane / C];
                state1 = s1[lane];
                state2 = s2[lane];
            }
            lanes[0][lane] = c.b0;
            lanes[1][lane] = c.b1;
            lanes[2][lane] = c.b2;
            lanes[3][lane] = c.a1;
            lanes[4][lane] = c.a2;
            lanes[5][lane] = c.direct;
            lanes[6][lane] = float(lane / C);
            state1_[lane] = state1;
            state2_[lane] = state2;
        }
        for (int r = 0; r < kRegisters; ++r) {
            b0_[r] = _mm_load_ps(lanes[0] + 4 * r);
            b1_[r] = _mm_load_ps(lanes[1] + 4 * r);
            b2_[r] = _mm_load_ps(lanes[2] + 4 * r);
            a1_[r] = _mm_load_ps(lanes[3] + 4 * r);
            a2_[r] = _mm_load_ps(lanes[4] + 4 * r);
            d_[r] = _mm_load_ps(lanes[5] + 4 * r);
            section_[r] = _mm_cvttps_epi32(_mm_load_ps(lanes[6] + 4 * r));
            s1_[r] = _mm_load_ps(state1_ + 4 * r);
            s2_[r] = _mm_load_ps(state2_ + 4 * r);
            out_[r] = _mm_setzero_ps();
        }
    }

    void Run(const float* const* src, float* const* dst, long frames) {
        const long steps = frames + Count - 1;
        long t = 0;
        for (; t < steps && t < Count - 1; ++t) Step<true>(src, dst, t, frames);
        for (; t < frames; ++t) Step<false>(src, dst, t, frames);
        for (; t < steps; ++t) Step<true>(src, dst, t, frames);
    }

    void StoreStates(float* s1, float* s2) {
        for (int r = 0; r < kRegisters; ++r) {
            _mm_store_ps(state1_ + 4 * r, s1_[r]);
            _mm_store_ps(state2_ + 4 * r, s2_[r]);
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            s1[lane] = state1_[lane];
            s2[lane] = state2_[lane];
        }
    }

private:
    // The input of every lane: the output of the lanes C below it one step
    // ago, or the new frame for the first section; plus the guard.
    __m128 Input(int r, __m128 frame) const {
        const __m128i up = _mm_slli_si128(_mm_castps_si128(out_[r]), 4 * C);
        const __m128i carried =
            r == 0 ? _mm_castps_si128(frame) : _mm_srli_si128(_mm_castps_si128(out_[r - 1]), 16 - 4 * C);
        return _mm_add_ps(_mm_castsi128_ps(_mm_or_si128(up, carried)), _mm_set1_ps(kGuard));
    }

    template <bool Edge>
    void Step(const float* const* src, float* const* dst, long t, long frames) {
        __m128 frame = _mm_setzero_ps();
        if (t < frames) frame = C == 1 ? _mm_set_ss(src[0][t]) : _mm_setr_ps(src[0][t], src[C - 1][t], 0.0f, 0.0f);
        __m128 x[kRegisters];
        // Unrolled whole so that coefficients and states stay in registers
        // rather than being indexed in memory at every frame.
#pragma GCC unroll 8
        for (int r = kRegisters - 1; r >= 0; --r) x[r] = Input(r, frame);
        // Lanes whose section has no frame at this step (the pipeline
        // filling or draining) keep their states.
        const __m128i now = _mm_set1_epi32(int(t));
        const __m128i lastDone = _mm_set1_epi32(int(t - frames));
#pragma GCC unroll 8
        for (int r = 0; r < kRegisters; ++r) {
            const __m128 y = _mm_add_ps(_mm_mul_ps(b0_[r], x[r]), s1_[r]);
            const __m128 s1 = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(b1_[r], x[r]), s2_[r]), _mm_mul_ps(a1_[r], y));
            const __m128 s2 = _mm_sub_ps(_mm_mul_ps(b2_[r], x[r]), _mm_mul_ps(a2_[r], y));
            out_[r] = _mm_add_ps(y, _mm_mul_ps(d_[r], x[r]));
            if (Edge) {
                const __m128i idle = _mm_or_si128(_mm_cmpgt_epi32(section_[r], now),
                                    _mm_cmpgt_epi32(_mm_add_epi32(lastDone, _mm_set1_epi32(1)), section_[r]));
                const __m128 keep = _mm_castsi128_ps(idle);
                s1_[r] = _mm_or_ps(_mm_and_ps(keep, s1_[r]), _mm_andnot_ps(keep, s1));
                s2_[r] = _mm_or_ps(_mm_and_ps(keep, s2_[r]), _mm_andnot_ps(keep, s2));
            } else {
                s1_[r] = s1;
                s2_[r] = s2;
            }
        }
        const long done = t - (Count - 1);
        if (done >= 0) {
            constexpr int kLast = (Count - 1) * C;
            const __m128 last = out_[kLast / 4];
            dst[0][done] = _mm_cvtss_f32(_mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 0, 0, kLast % 4)));
            if (C == 2) dst[1][done] = _mm_cvtss_f32(_mm_shuffle_ps(last, last, _MM_SHUFFLE(0, 0, 0, (kLast + 1) % 4)));
        }
    }

    __m128 b0_[kRegisters], b1_[kRegisters], b2_[kRegisters], a1_[kRegisters], a2_[kRegisters], d_[kRegisters];
    __m128i section_[kRegisters];
    __m128 s1_[kRegisters], s2_[kRegisters], out_[kRegisters];
    alignas(16) float state1_[kRegisters * 4];
    alignas(16) float state2_[kRegisters * 4];
};

template <int C, int Count>
void RunFixed(const tSectionCoefficients* sections, const float* const* src, float* const* dst, long frames,
              float* s1, float* s2) {
    Cascade<C, Count> cascade(sections, s1, s2);
    cascade.Run(src, dst, frames);
    cascade.StoreStates(s1, s2);
}

using Runner = void (*)(const tSectionCoefficients*, const float* const*, float* const*, long, float*, float*);

template <int C, int... Counts>
constexpr Runner kRunners[] = {RunFixed<C, Counts>...};


// Lane l of group g is cascade 4 g + l; lanes past the last cascade run a
// neutral section whose results are never stored.
template <int Groups, int Count>
class Filterbank {
public:
    Filterbank(const tSectionCoefficients* sections, int lanes, const float* s1, const float* s2) : lanes_(lanes) {
        alignas(16) float lanesOf[8][Count][Groups * 4];
        for (int lane = 0; lane < Groups * 4; ++lane) {
            for (int i = 0; i < Count; ++i) {
                const bool real = lane < lanes;
                const tSectionCoefficients c = real ? sections[lane * Count + i]
                                                    : tSectionCoefficients{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
                lanesOf[0][i][lane] = c.b0;
                lanesOf[1][i][lane] = c.b1;
                lanesOf[2][i][lane] = c.b2;
                lanesOf[3][i][lane] = c.a1;
                lanesOf[4][i][lane] = c.a2;
                lanesOf[5][i][lane] = c.direct;
                lanesOf[6][i][lane] = real ? s1[lane * Count + i] : 0.0f;
                lanesOf[7][i][lane] = real ? s2[lane * Count + i] : 0.0f;
            }
        }
        for (int i = 0; i < Count; ++i) {
            for (int g = 0; g < Groups; ++g) {
                b0_[i][g] = _mm_load_ps(lanesOf[0][i] + 4 * g);
                b1_[i][g] = _mm_load_ps(lanesOf[1][i] + 4 * g);
                b2_[i][g] = _mm_load_ps(lanesOf[2][i] + 4 * g);
                a1_[i][g] = _mm_load_ps(lanesOf[3][i] + 4 * g);
                a2_[i][g] = _mm_load_ps(lanesOf[4][i] + 4 * g);
                d_[i][g] = _mm_load_ps(lanesOf[5][i] + 4 * g);
                s1_[i][g] = _mm_load_ps(lanesOf[6][i] + 4 * g);
                s2_[i][g] = _mm_load_ps(lanesOf[7][i] + 4 * g);
            }
        }
    }

    void Run(const float* src, float* const* dst, long frames) {
        long n = 0;
        // Four frames at a time, turned from frames-by-lanes into
        // lanes-by-frames, so that every band's output is stored whole.
        for (; n + 4 <= frames; n += 4) {
            __m128 out[4][Groups];
            for (int j = 0; j < 4; ++j) Step(src[n + j], out[j]);
            for (int g = 0; g < Groups; ++g) {
                __m128 r0 = out[0][g], r1 = out[1][g], r2 = out[2][g], r3 = out[3][g];
                _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                const __m128 rows[4] = {r0, r1, r2, r3};
                for (int l = 0; l < 4 && 4 * g + l < lanes_; ++l) _mm_storeu_ps(dst[4 * g + l] + n, rows[l]);
            }
        }
        for (; n < frames; ++n) {
            __m128 out[Groups];
            Step(src[n], out);
            alignas(16) float values[Groups * 4];
            for (int g = 0; g < Groups; ++g) _mm_store_ps(values + 4 * g, out[g]);
            for (int lane = 0; lane < lanes_; ++lane) dst[lane][n] = values[lane];
        }
    }

    void StoreStates(float* s1, float* s2) const {
        alignas(16) float state1[Count][Groups * 4], state2[Count][Groups * 4];
        for (int i = 0; i < Count; ++i) {
            for (int g = 0; g < Groups; ++g) {
                _mm_store_ps(state1[i] + 4 * g, s1_[i][g]);
                _mm_store_ps(state2[i] + 4 * g, s2_[i][g]);
            }
        }
        for (int lane = 0; lane < lanes_; ++lane) {
            for (int i = 0; i < Count; ++i) {
                s1[lane * Count + i] = state1[i][lane];
                s2[lane * Count + i] = state2[i][lane];
            }
        }
    }

private:
    void Step(float frame, __m128* out) {
        __m128 x[Groups];
        for (int g = 0; g < Groups; ++g) x[g] = _mm_set1_ps(frame);
#pragma GCC unroll 8
        for (int i = 0; i < Count; ++i) {
#pragma GCC unroll 2
            for (int g = 0; g < Groups; ++g) {
                const __m128 in = _mm_add_ps(x[g], _mm_set1_ps(kGuard));
                const __m128 y = _mm_add_ps(_mm_mul_ps(b0_[i][g], in), s1_[i][g]);
                s1_[i][g] = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(b1_[i][g], in), s2_[i][g]), _mm_mul_ps(a1_[i][g], y));
                s2_[i][g] = _mm_sub_ps(_mm_mul_ps(b2_[i][g], in), _mm_mul_ps(a2_[i][g], y));
                x[g] = _mm_add_ps(y, _mm_mul_ps(d_[i][g], in));
            }
        }
        for (int g = 0; g < Groups; ++g) out[g] = x[g];
    }

    int lanes_;
    __m128 b0_[Count][Groups], b1_[Count][Groups], b2_[Count][Groups];
    __m128 a1_[Count][Groups], a2_[Count][Groups], d_[Count][Groups];
    __m128 s1_[Count][Groups], s2_[Count][Groups];
};

template <int Groups, int Count>
void RunBank(const tSectionCoefficients* sections, int lanes, const float* src, float* const* dst, long frames,
             float* s1, float* s2) {
    Filterbank<Groups, Count> bank(sections, lanes, s1, s2);
    bank.Run(src, dst, frames);
    bank.StoreStates(s1, s2);
}

using BankRunner = void (*)(const tSectionCoefficients*, int, const float*, float* const*, long, float*, float*);

template <int Groups, int... Counts>
constexpr BankRunner kBankRunners[] = {RunBank<Groups, Counts>...};

// Eight cascades in one register of eight lanes (see filterbank_lanes8.h),
// run only where the processor has AVX.
using lanes8::V8;
using V8Samples = float_vectors::TFloat8Samples;
using float_vectors::Transpose8;

const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
std::atomic<bool> gFourLanesOnly{false};


template <int Count>
__attribute__((target("avx"))) void RunBank8(const tSectionCoefficients* sections, int lanes, const float* src,
                                             float* const* dst, long frames, float* s1, float* s2) {
    lanes8::TBank<Count> b;
    lanes8::Load(b, sections, lanes, s1, s2);
    long n = 0;
    for (; n + 8 <= frames; n += 8) {
        V8 out[8];
        for (int j = 0; j < 8; ++j) lanes8::Step(b, src[n + j], out[j]);
        Transpose8(out);
        for (int l = 0; l < lanes; ++l) *reinterpret_cast<V8Samples*>(dst[l] + n) = out[l];
    }
    for (; n < frames; ++n) {
        V8 out;
        lanes8::Step(b, src[n], out);
        alignas(32) float values[8];
        std::memcpy(values, &out, sizeof(V8));
        for (int l = 0; l < lanes; ++l) dst[l][n] = values[l];
    }
    lanes8::StoreStates(b, lanes, s1, s2);
}

template <int... Counts>
constexpr BankRunner kBank8Runners[] = {RunBank8<Counts>...};

}  // namespace

bool FilterbankHasEightLanes() { return kHasAvx; }

void ForceFourFilterbankLanes(bool forced) { gFourLanesOnly.store(forced, std::memory_order_relaxed); }

bool SectionCascadeAvailable() { return true; }

void RunSectionCascade(const tSectionCoefficients* sections, int count, int channels, const float* const* src,
                       float* const* dst, long frames, float* s1, float* s2) {
    if (count < 1 || count > kMaxCascadeSections || frames <= 0) return;
    if (channels == 2) {
        kRunners<2, 1, 2, 3, 4, 5, 6, 7, 8>[count - 1](sections, src, dst, frames, s1, s2);
    } else if (channels == 1) {
        kRunners<1, 1, 2, 3, 4, 5, 6, 7, 8>[count - 1](sections, src, dst, frames, s1, s2);
    }
}

bool RunFilterbank(const tSectionCoefficients* sections, int count, int lanes, const float* src, float* const* dst,
                   long frames, float* s1, float* s2) {
    if (count < 1 || count > kMaxFilterbankSections || lanes < 1 || lanes > kMaxFilterbankLanes) return false;
    if (frames <= 0) return true;
    if (lanes <= 4) {
        kBankRunners<1, 1, 2, 3, 4>[count - 1](sections, lanes, src, dst, frames, s1, s2);
    } else if (kHasAvx && !gFourLanesOnly.load(std::memory_order_relaxed)) {
        kBank8Runners<1, 2, 3, 4>[count - 1](sections, lanes, src, dst, frames, s1, s2);
    } else {
        kBankRunners<2, 1, 2, 3, 4>[count - 1](sections, lanes, src, dst, frames, s1, s2);
    }
    return true;
}

#else

bool FilterbankHasEightLanes() { return false; }

void ForceFourFilterbankLanes(bool) {}

bool SectionCascadeAvailable() { return false; }

bool RunFilterbank(const tSectionCoefficients*, int, int, const float*, float* const*, long, float*, float*) {
    return false;
}

void RunSectionCascade(const tSectionCoefficients*, int, int, const float* const*, float* const*, long, float*,
                       float*) {}

#endif

}  // namespace dsp
