// The stereo delay's loop for blocks without a crossfade. It does what the
// per-sample loop does, operation for operation, but in three passes over a
// short run: the inputs and line reads, then the filters' recursion alone,
// then the outputs and line writes. Only the middle pass carries anything
// from sample to sample, so the other two can go several samples at a time;
// the run is kept short enough that none of its reads sees its own writes.

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "plugins/delay/dual_delay_dsp.h"

namespace {

// FiniteOrSilence in a form that several samples can take at once: a float
// comparison could trap on NaN, so the compiler keeps it a branch; the bits
// tell as well (an all-ones exponent is NaN or an infinity).
inline float FiniteOrZero(float x) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const uint32_t keep = (bits & 0x7f800000u) != 0x7f800000u ? ~0u : 0u;
    return std::bit_cast<float>(bits & keep);
}

}  // namespace

void CDualDelayDSP::RunInChunks(const LoopConstants& k, LoopState& state, Taps taps, const Buffers& io) {
    const long length = length_;
    // A delay d of 1 .. length - 1 reads what was written d samples before,
    // so a run of more than d samples would read its own writes. Delays of 0
    // and of the whole line read the slot about to be written, before it is.
    auto safeRun = [length](int32_t d) { return d > 0 && d < length ? static_cast<long>(d) : kChunk; };
    const long longest = std::min({kChunk, safeRun(taps.left), safeRun(taps.right)});
    auto readIndex = [length](long w, int32_t d) {
        const long at = w - d;
        return at < 0 ? at + length : at;
    };
    for (long from = 0; from < io.frames;) {
        const long w = state.w;
        const long readL = readIndex(w, taps.left), readR = readIndex(w, taps.right);
        // No run crosses the end of the line, where it writes or reads.
        const long n = std::min({longest, io.frames - from, length - w, length - readL, length - readR});
        RunChunk(k, state, readL, readR, io, from, n);
        from += n;
    }
}

void CDualDelayDSP::RunChunk(const LoopConstants& k, LoopState& state, long readL, long readR, const Buffers& io,
                             long from, long n) {
    // Left and right side by side, sample after sample, as the recursion
    // takes them.
    float x[2 * kChunk], taps[2 * kChunk];
    const float* const inL = io.inL + from;
    const float* const inR = io.inR + from;
    const float* const lineL = leftLine_.data() + readL;
    const float* const lineR = rightLine_.data() + readR;
    const float hc = k.highCut;
    for (long j = 0; j < n; ++j) {
        x[2 * j] = FiniteOrZero(inL[j]) + kAntiDenormal;
        x[2 * j + 1] = FiniteOrZero(inR[j]) + kAntiDenormal;
        // The per-sample loop's tap: 0 + 1 x, the one sounding set whole.
        taps[2 * j] = hc * ((0.0f + 1.0f * lineL[j]) + kAntiDenormal);
        taps[2 * j + 1] = hc * ((0.0f + 1.0f * lineR[j]) + kAntiDenormal);
    }
    float wet[2 * kChunk], mix[2 * kChunk];
    RunFilters(k, state, taps, wet, mix, n);
    WriteOutputs(io, x, wet, mix, from, n);
    FeedLines(k, state.w, x, wet, n);
    state.w = state.w + n < length_ ? state.w + n : 0;
}

void CDualDelayDSP::RunFilters(const LoopConstants& k, LoopState& state, const float* taps, float* wet, float* mix,
                               long n) {
#if defined(__SSE__)
    // One lane each for the left and right low-pass and mix followers, so
    // that a sample costs one multiply and one add of each kind. Every lane
    // does the scalar loop's arithmetic, so the values are the same.
    __m128 followers = _mm_setr_ps(state.lpL, state.lpR, state.mixL, state.mixR);
    __m128 highPass = _mm_setr_ps(state.hpL, state.hpR, 0.0f, 0.0f);
    const __m128 keep = _mm_setr_ps(k.keepHigh, k.keepHigh, k.keepMix, k.keepMix);
    const __m128 towards = _mm_setr_ps(0.0f, 0.0f, k.towardsL, k.towardsR);
    const __m128 keepLow = _mm_set1_ps(k.keepLow);
    // Zero in the mix lanes keeps the high-pass's upper lanes at zero.
    const __m128 lowCut = _mm_setr_ps(k.lowCut, k.lowCut, 0.0f, 0.0f);
    for (long j = 0; j < n; ++j) {
        _mm_storeh_pi(reinterpret_cast<__m64*>(mix + 2 * j), followers);
        const __m128 in = _mm_loadl_pi(towards, reinterpret_cast<const __m64*>(taps + 2 * j));
        followers = _mm_add_ps(_mm_mul_ps(keep, followers), in);
        _mm_storel_pi(reinterpret_cast<__m64*>(wet + 2 * j), _mm_sub_ps(followers, highPass));
        highPass = _mm_add_ps(_mm_mul_ps(keepLow, highPass), _mm_mul_ps(lowCut, followers));
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, followers);
    state.lpL = lanes[0];
    state.lpR = lanes[1];
    state.mixL = lanes[2];
    state.mixR = lanes[3];
    _mm_store_ps(lanes, highPass);
    state.hpL = lanes[0];
    state.hpR = lanes[1];
#else
    const float keepHigh = k.keepHigh, keepLow = k.keepLow, lc = k.lowCut;
    const float keepMix = k.keepMix, towardsL = k.towardsL, towardsR = k.towardsR;
    float lpL = state.lpL, lpR = state.lpR, hpL = state.hpL, hpR = state.hpR;
    float mixL = state.mixL, mixR = state.mixR;
    for (long j = 0; j < n; ++j) {
        mix[2 * j] = mixL;
        mix[2 * j + 1] = mixR;
        lpL = keepHigh * lpL + taps[2 * j];
        lpR = keepHigh * lpR + taps[2 * j + 1];
        wet[2 * j] = lpL - hpL;
        wet[2 * j + 1] = lpR - hpR;
        hpL = keepLow * hpL + lc * lpL;
        hpR = keepLow * hpR + lc * lpR;
        mixL = keepMix * mixL + towardsL;
        mixR = keepMix * mixR + towardsR;
    }
    state.lpL = lpL;
    state.lpR = lpR;
    state.hpL = hpL;
    state.hpR = hpR;
    state.mixL = mixL;
    state.mixR = mixR;
#endif
}

void CDualDelayDSP::WriteOutputs(const Buffers& io, const float* x, const float* wet, const float* mix, long from,
                                 long n) {
    float* const outL = io.outL + from;
    float* const outR = io.outR + from;
    if (io.mono) {
        for (long j = 0; j < n; ++j) {
            const float left = (1.0f - mix[2 * j]) * x[2 * j] + mix[2 * j] * wet[2 * j];
            outL[j] = left + mix[2 * j + 1] * wet[2 * j + 1];
        }
        return;
    }
    for (long j = 0; j < n; ++j) {
        outL[j] = (1.0f - mix[2 * j]) * x[2 * j] + mix[2 * j] * wet[2 * j];
        outR[j] = (1.0f - mix[2 * j + 1]) * x[2 * j + 1] + mix[2 * j + 1] * wet[2 * j + 1];
    }
}

void CDualDelayDSP::FeedLines(const LoopConstants& k, long w, const float* x, const float* wet, long n) {
    const float fbL = k.feedbackL, fbR = k.feedbackR, crossRL = k.crossRL, crossLR = k.crossLR;
    const float r00 = k.route[0], r01 = k.route[1], r10 = k.route[2], r11 = k.route[3];
    float* const lineL = leftLine_.data() + w;
    float* const lineR = rightLine_.data() + w;
    long j = 0;
#if defined(__SSE__)
    // Four samples as two vectors of left-right pairs. A lane's sum starts
    // with its own side's input; a + b is b + a to the bit, so the right
    // line's sum is the scalar one.
    const __m128 own = _mm_setr_ps(r00, r11, r00, r11), other = _mm_setr_ps(r01, r10, r01, r10);
    const __m128 cross = _mm_setr_ps(crossRL, crossLR, crossRL, crossLR), back = _mm_setr_ps(fbL, fbR, fbL, fbR);
    const __m128 floor = _mm_set1_ps(-kLineCeiling), ceiling = _mm_set1_ps(kLineCeiling);
    auto into = [&](const float* xs, const float* ys) {
        const __m128 xv = _mm_loadu_ps(xs), yv = _mm_loadu_ps(ys);
        const __m128 xSwapped = _mm_shuffle_ps(xv, xv, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 ySwapped = _mm_shuffle_ps(yv, yv, _MM_SHUFFLE(2, 3, 0, 1));
        __m128 sum = _mm_add_ps(_mm_mul_ps(own, xv), _mm_mul_ps(other, xSwapped));
        sum = _mm_add_ps(sum, _mm_mul_ps(cross, ySwapped));
        sum = _mm_add_ps(sum, _mm_mul_ps(back, yv));
        // As std::clamp: max(floor, v) is floor > v ? floor : v, and NaN
        // passes both.
        return _mm_min_ps(ceiling, _mm_max_ps(floor, sum));
    };
    for (; j + 4 <= n; j += 4) {
        const __m128 first = into(x + 2 * j, wet + 2 * j), second = into(x + 2 * j + 4, wet + 2 * j + 4);
        _mm_storeu_ps(lineL + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(lineR + j, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    }
#endif
    for (; j < n; ++j) {
        const float xl = x[2 * j], xr = x[2 * j + 1], yL = wet[2 * j], yR = wet[2 * j + 1];
        const float intoLeft = r00 * xl + r01 * xr + crossRL * yR + fbL * yL;
        const float intoRight = r10 * xl + r11 * xr + crossLR * yL + fbR * yR;
        lineL[j] = std::clamp(intoLeft, -kLineCeiling, kLineCeiling);
        lineR[j] = std::clamp(intoRight, -kLineCeiling, kLineCeiling);
    }
}
