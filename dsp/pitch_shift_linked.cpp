// Linked stereo, a chunk at a time. Everything that carries state from one
// sample to the next (the filters, the period detector, the taps and the
// fade) runs first, sample by sample, with both channels' filters in the
// lanes of one vector; the mix, which depends only on each sample's own
// values, then runs four samples at once (pitch_shift_linked_mix.cpp).
// Each lane does the arithmetic the per-sample form does, in the same
// order, so the output keeps its bits.
#include "dsp/pitch_shift.h"
#include "dsp/pitch_shift_steps.h"

#include <algorithm>
#include <cmath>

#include "dsp/finite_or_silence_four.h"
#include "dsp/keep_as_branch.h"
#include "dsp/parameter_guards.h"

namespace {

constexpr float kAntiDenormal = 1.0e-10f;

#if defined(__SSE2__)

// Section::Run in each lane, the state of lane i in lane i of w1 and w2.
inline __m128 RunInLanes(__m128 x, __m128& w1, __m128& w2, __m128 b0, __m128 a1, __m128 a2, __m128 two) {
    const __m128 w = _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(b0, x), _mm_mul_ps(a1, w1)), _mm_mul_ps(a2, w2));
    const __m128 y = _mm_add_ps(_mm_add_ps(w, _mm_mul_ps(two, w1)), w2);
    w2 = w1;
    w1 = w;
    return y;
}

// The left and right filter states back from the first two lanes.
inline void StoreLanes(__m128 w1, __m128 w2, float& leftW1, float& leftW2, float& rightW1, float& rightW2) {
    alignas(16) float lanes1[4], lanes2[4];
    _mm_store_ps(lanes1, w1);
    _mm_store_ps(lanes2, w2);
    leftW1 = lanes1[0];
    leftW2 = lanes2[0];
    rightW1 = lanes1[1];
    rightW2 = lanes2[1];
}

#endif

}  // namespace

void CPitchShiftDSP::TakeInput(const float* in, long n, float* to) {
    if (!in) {
        std::fill(to, to + n, 0.0f + kAntiDenormal);
        return;
    }
    long j = 0;
#if defined(__SSE2__)
    const __m128 antiDenormal = _mm_set1_ps(kAntiDenormal);
    for (; j + 4 <= n; j += 4) _mm_storeu_ps(to + j, _mm_add_ps(FiniteOrSilenceFour(in + j), antiDenormal));
#endif
    for (; j < n; ++j) to[j] = FiniteOrSilence(in[j]) + kAntiDenormal;
}

#if !defined(__SSE2__)
// One sample of the serial pass without a vector unit: the taps and the
// fade, the input filter and the period detector, in the per-sample
// form's order.
[[gnu::always_inline]] inline void CPitchShiftDSP::AdvanceLinkedOne(const Snapshot& p, ChannelState& s, float& u1,
                                                                   float& u2, LaneChunk& c, long j) const {
    s.tapF += p.drift;
    s.tapG += p.drift;
    Swap(p, s, p.increment);
    c.tapF[j] = s.tapF;
    c.tapG[j] = s.tapG;
    c.fade[j] = s.fade;
    float l = c.l[j], r = c.r[j];
    if (p.pre) {
        l = c.l[j] = antiAlias_.Run(l, s.u1, s.u2);
        r = c.r[j] = antiAlias_.Run(r, u1, u2);
    }
    int32_t period = 0;
    if (DetectCrossing(s, l + r, &period)) SpliceAtLinkedCrossing(p, s, period);
    s.previousPolarity = s.polarity;
}
#endif

inline void CPitchShiftDSP::SpliceAtLinkedCrossing(const Snapshot& p, ChannelState& s, int32_t period) {
    // The fade step stays as set: linked, the period does not retime it.
    if (p.mode == 1)
        s.splice = pitch_shift_steps::PeriodSplice(period, p.drift, p.maxDelay, 1.0f / p.increment);
    else
        pitch_shift_steps::CountPeriods(period, p.window, s.periods, s.splice);
    s.lastCrossing = s.samples;
}

#if defined(__SSE2__)
// The serial pass, its state in locals that stay in registers: with the
// filter before the rings, both channels' filters run in two lanes of one
// vector; then the period detector, then the swap, and a crossing reaches
// the splice after its sample's swap, as in the per-sample form.
template <bool kPreFilter>
void CPitchShiftDSP::AdvanceLinkedInLanes(const Snapshot& p, ChannelState& state, float& rightU1, float& rightU2,
                                          LaneChunk& c, long n) const {
    ChannelState s = state;
    const Section aa = antiAlias_, detector = detector_;
    const float tc = detectorTc_, drift = p.drift, increment = p.increment;
    const __m128 b0 = _mm_set1_ps(aa.b0), a1 = _mm_set1_ps(aa.a1), a2 = _mm_set1_ps(aa.a2), two = _mm_set1_ps(2.0f);
    __m128 u1 = _mm_setr_ps(s.u1, rightU1, 0.0f, 0.0f), u2 = _mm_setr_ps(s.u2, rightU2, 0.0f, 0.0f);
    float w1 = s.w1, w2 = s.w2, mean = s.mean, envelope = s.envelope, polarity = s.polarity;
    int32_t samples = s.samples;
    float splice = SpliceInUse(p, s.splice, increment);
    float tapF = s.tapF, tapG = s.tapG, fade = s.fade, fadeStep = s.fadeStep;
    int32_t gAudible = s.gAudible;
    for (long j = 0; j < n; ++j) {
        float sum;
        if constexpr (!kPreFilter) {
            sum = c.l[j] + c.r[j];
        } else {
            const __m128 x = _mm_unpacklo_ps(_mm_load_ss(c.l + j), _mm_load_ss(c.r + j));
            const __m128 filtered = RunInLanes(x, u1, u2, b0, a1, a2, two);
            const __m128 right = _mm_shuffle_ps(filtered, filtered, _MM_SHUFFLE(1, 1, 1, 1));
            _mm_store_ss(c.l + j, filtered);
            _mm_store_ss(c.r + j, right);
            sum = _mm_cvtss_f32(_mm_add_ss(filtered, right));
        }

        // DetectCrossing on the sum.
        const bool crossing =
            pitch_shift_steps::FlipsToPositive(detector.Run(sum, w1, w2), tc, mean, envelope, polarity);
        ++samples;

        pitch_shift_steps::DriftAndSwap(drift, splice, increment, tapF, tapG, fade, fadeStep, gAudible);
        c.tapF[j] = tapF;
        c.tapG[j] = tapG;
        c.fade[j] = fade;
        // The crossing counts for the swaps of the samples after it.
        if (crossing) [[unlikely]] {
            KeepAsBranch();
            s.samples = samples;
            SpliceAtLinkedCrossing(p, s, samples - s.lastCrossing);
            splice = SpliceInUse(p, s.splice, increment);
        }
    }
    if constexpr (kPreFilter) StoreLanes(u1, u2, s.u1, s.u2, rightU1, rightU2);
    s.w1 = w1;
    s.w2 = w2;
    s.mean = mean;
    s.envelope = envelope;
    s.polarity = polarity;
    s.previousPolarity = polarity;
    s.samples = samples;
    s.tapF = tapF;
    s.tapG = tapG;
    s.fade = fade;
    s.fadeStep = fadeStep;
    s.gAudible = gAudible;
    state = s;
}

#endif

void CPitchShiftDSP::AdvanceLinked(const Snapshot& p, ChannelState& state, float& rightU1, float& rightU2,
                                   LaneChunk& c, long n) const {
#if defined(__SSE2__)
    if (p.pre)
        AdvanceLinkedInLanes<true>(p, state, rightU1, rightU2, c, n);
    else
        AdvanceLinkedInLanes<false>(p, state, rightU1, rightU2, c, n);
#else
    // Local copies, which the stores to the chunk cannot alias, stay in
    // registers instead of going through memory on every sample.
    ChannelState s = state;
    float u1 = rightU1, u2 = rightU2;
    for (long j = 0; j < n; ++j) AdvanceLinkedOne(p, s, u1, u2, c, j);
    state = s;
    rightU1 = u1;
    rightU2 = u2;
#endif
}

void CPitchShiftDSP::PostFilterLinked(ChannelState& s, float& rightU1, float& rightU2, LaneChunk& c, long n) const {
#if defined(__SSE2__)
    const Section& aa = antiAlias_;
    const __m128 b0 = _mm_set1_ps(aa.b0), a1 = _mm_set1_ps(aa.a1), a2 = _mm_set1_ps(aa.a2), two = _mm_set1_ps(2.0f);
    __m128 u1 = _mm_setr_ps(s.u1, rightU1, 0.0f, 0.0f), u2 = _mm_setr_ps(s.u2, rightU2, 0.0f, 0.0f);
    for (long j = 0; j < n; ++j) {
        const __m128 filtered = RunInLanes(_mm_unpacklo_ps(_mm_load_ss(c.yl + j), _mm_load_ss(c.yr + j)), u1, u2, b0,
                                           a1, a2, two);
        _mm_store_ss(c.yl + j, filtered);
        _mm_store_ss(c.yr + j, _mm_shuffle_ps(filtered, filtered, _MM_SHUFFLE(1, 1, 1, 1)));
    }
    StoreLanes(u1, u2, s.u1, s.u2, rightU1, rightU2);
#else
    for (long j = 0; j < n; ++j) {
        c.yl[j] = antiAlias_.Run(c.yl[j], s.u1, s.u2);
        c.yr[j] = antiAlias_.Run(c.yr[j], rightU1, rightU2);
    }
#endif
}

void CPitchShiftDSP::RunLinkedChunk(const Snapshot& p, ChannelState& s, float& u1, float& u2, LaneChunk& c,
                                    long n) {
    AdvanceLinked(p, s, u1, u2, c, n);
    MixInLanes<2>(p, s.counter, c, n);
    s.counter += static_cast<uint32_t>(n);
}

long CPitchShiftDSP::ProcessLinkedStereo(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (frames <= 0) return 0;
    const Snapshot p = TakeSnapshot(false);
    ChannelState s = states_[0];
    float u1 = rightU1_, u2 = rightU2_;
    LaneChunk c;
    c.ringL = rings_.data();
    c.ringR = rings_.data() + ringLength_;
    for (long at = 0; at < frames; at += kChunk) {
        const long n = std::min(kChunk, frames - at);
        // Every input sample of the chunk is taken before an output is
        // written, so in place is safe.
        TakeInput(inL ? inL + at : nullptr, n, c.l);
        TakeInput(inR ? inR + at : nullptr, n, c.r);
        // The mix goes straight out unless a filter comes after it.
        c.toL = !p.post && outL ? outL + at : c.yl;
        c.toR = !p.post && outR ? outR + at : c.yr;
        RunLinkedChunk(p, s, u1, u2, c, n);
        if (p.post) {
            PostFilterLinked(s, u1, u2, c, n);
            if (outL) std::copy_n(c.yl, n, outL + at);
            if (outR) std::copy_n(c.yr, n, outR + at);
        }
    }
    states_[0] = s;
    rightU1_ = u1;
    rightU2_ = u2;
    return frames;
}
