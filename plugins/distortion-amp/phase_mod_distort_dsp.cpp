#include "plugins/distortion-amp/phase_mod_distort_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp/denormal_guard.h"
#include "dsp/dsp_module.h"
#include "dsp/finite_or_silence_four.h"
#include "dsp/parameter_guards.h"
#include "dsp/sse_lane_select.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kDenormalOffset = 1e-10f;
constexpr float kGlideStep = 0.001f;
// Frames of a chunk of the ring stage: its depths and ring writes are made
// before its outputs are read.
constexpr long kChunk = 64;
// Entries after each ring's end that repeat its first ones, so that a read
// of neighbours beginning at any index (a pair, or up to eight dry taps)
// lies side by side without testing for the wrap.
constexpr long kRingPad = 8;

long EffectiveMaxBlock(long maxBlock) {
    return maxBlock <= 0 || maxBlock > CDSPModule::kMaxBlock ? CDSPModule::kMaxBlock : maxBlock;
}

// About a tenth of a second of ring, a power of two so indexes wrap by mask.
// A rate no long holds (NaN, an infinity), which the constructor refuses
// after this has run, gets the shortest ring rather than an undefined
// conversion.
long RingLengthFor(float sampleRate) {
    const double tenth = 0.1 * double(sampleRate);
    if (!(std::fabs(tenth) < 9.2e18)) return PowerOfTwoAtLeast(0);
    return PowerOfTwoAtLeast(static_cast<long>(tenth));
}

// The filter's input: the finite samples turned by `sign`, four at a time
// where the vector unit allows.
void SignedInput(const float* in, float sign, float* work, long frames) {
    long n = 0;
#if defined(__SSE2__)
    for (; n + 4 <= frames; n += 4) _mm_storeu_ps(work + n, _mm_mul_ps(FiniteOrSilenceFour(in + n), _mm_set1_ps(sign)));
#endif
    for (; n < frames; ++n) work[n] = FiniteOrSilence(in[n]) * sign;
}

// The fused entries use the three-operand encoding as well.
const bool kHasFma = sse_lanes::kProcessorFusesWithAvx2;

// a x b + c, rounded once in the fused form.
template <bool fused>
[[gnu::always_inline]] inline float MulAdd(float a, float b, float c) {
    if constexpr (fused) return std::fma(a, b, c);
    return a * b + c;
}

#if defined(__SSE2__)
template <bool fused>
[[gnu::always_inline]] inline __m128 MulAddFour(__m128 a, __m128 b, __m128 c) {
    if constexpr (fused) return FusedMultiplyAdd(TFloat4(a), TFloat4(b), TFloat4(c));
    return _mm_add_ps(_mm_mul_ps(a, b), c);
}
#endif

// The fused low pass over one buffer, in place.
[[gnu::always_inline]] inline void LowPassInPlace(const TFusedLowPass<float>& c, TLowPassState& state, float* work,
                                                  long frames) {
    float band = state.band, low = state.low;
    for (long n = 0; n < frames; ++n) work[n] = c.Step(work[n], band, low);
    state = {band, low};
}

[[gnu::target("avx2,fma")]] void LowPassInPlaceFma(const TFusedLowPass<float>& c, TLowPassState& state, float* work,
                                                   long frames) {
    LowPassInPlace(c, state, work, frames);
}

// Work for the ring stage's loop to carry beside its own, frame by frame:
// the ring stage asks for the frames up to `end` (Reach), takes a few steps
// between its reads (four at once with StepFour, which leaves fewer than
// four for Rest) and, before it reads them, all that are left (Rest).
struct TNothingBeside {
    void Reach(long) {}
    void Steps(long) {}
    void StepFour() {}
    void Rest() {}
};

#if defined(__SSE2__)
// Both channels' fused low passes in the lanes of one vector, so that their
// chains overlap; each lane gives what the float step gives. The buffers
// hold the signed input and take the modulator in its place.
struct TLowPassLanes {
    TFusedLowPass<TFloat4> c;
    TFloat4 band, low;
    float* left;
    float* right;
    long at = 0, end = 0;

    TLowPassLanes(const TFusedLowPass<float>& coefficients, const TLowPassState& l, const TLowPassState& r,
                  float* leftWork, float* rightWork)
        : c(coefficients.As<TFloat4>()),
          band{l.band, r.band, 0.0f, 0.0f},
          low{l.low, r.low, 0.0f, 0.0f},
          left(leftWork),
          right(rightWork) {}

    [[gnu::always_inline]] inline void Reach(long frames) { end = frames; }
    [[gnu::always_inline]] inline void Steps(long count) {
        const long stop = std::min(at + count, end);
        for (; at + 4 <= stop; at += 4) FourFrames();
        for (; at < stop; ++at) {
            const TFloat4 y = c.Step(TFloat4{left[at], right[at], 0.0f, 0.0f}, band, low);
            left[at] = y[0];
            right[at] = y[1];
        }
    }

    // Four frames with their inputs loaded, their input terms worked out and
    // their outputs scaled and stored two frames per vector: only the
    // states' advance goes frame by frame, each frame's pair in lanes 0 and
    // 1 (lanes 2 and 3 run a copy on the next frame's, unused).
    [[gnu::always_inline]] inline void FourFrames() {
        using TLanes = TFusedLowPass<TFloat4>;
        const __m128 l = _mm_loadu_ps(left + at), r = _mm_loadu_ps(right + at);
        const TFloat4 x01 = TLanes::Offset(TFloat4(_mm_unpacklo_ps(l, r)));
        const TFloat4 x23 = TLanes::Offset(TFloat4(_mm_unpackhi_ps(l, r)));
        const TFloat4 band01 = c.bandFromInput * x01, low01 = c.lowFromInput * x01;
        const TFloat4 band23 = c.bandFromInput * x23, low23 = c.lowFromInput * x23;
        c.Advance(band01, low01, band, low);
        const TFloat4 low0 = low;
        c.Advance(TFloat4(_mm_movehl_ps(band01, band01)), TFloat4(_mm_movehl_ps(low01, low01)), band, low);
        const TFloat4 y01 = c.gain * TFloat4(_mm_movelh_ps(low0, low));
        c.Advance(band23, low23, band, low);
        const TFloat4 low2 = low;
        c.Advance(TFloat4(_mm_movehl_ps(band23, band23)), TFloat4(_mm_movehl_ps(low23, low23)), band, low);
        const TFloat4 y23 = c.gain * TFloat4(_mm_movelh_ps(low2, low));
        _mm_storeu_ps(left + at, _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(right + at, _mm_shuffle_ps(y01, y23, _MM_SHUFFLE(3, 1, 3, 1)));
    }
    // Without Steps' loop and its tail, which cost as much again as
    // the four frames.
    [[gnu::always_inline]] inline void StepFour() {
        if (at + 4 > end) return;
        FourFrames();
        at += 4;
    }
    [[gnu::always_inline]] inline void Rest() { Steps(end - at); }
    void Keep(TLowPassState& l, TLowPassState& r) const {
        l = {band[0], low[0]};
        r = {band[1], low[1]};
    }
};

[[gnu::target("avx2,fma")]] void LowPassPairInLanesFma(const TFusedLowPass<float>& coefficients, TLowPassState& left,
                                                       TLowPassState& right, float* l, float* r, long frames) {
    TLowPassLanes lanes(coefficients, left, right, l, r);
    lanes.Reach(frames);
    lanes.Rest();
    lanes.Keep(left, right);
}

// The filter's input and the ring's writes of a block in one pass: each
// sample is loaded and made finite once, then stored turned by `sign` into
// `work` and, with the denormal offset, into the ring from index `start`
// on, wrapping at its end (its first entries then repeated after it). Each
// store gives the bits of SignedInput and of the ring stage's Write.
[[gnu::target("avx2,fma")]] void SignedInputAndRingWrites(const float* in, float sign, float* work, float* ring,
                                                          long start, long mask, long frames) {
    const __m256 signs = _mm256_set1_ps(sign), offsets = _mm256_set1_ps(kDenormalOffset);
    const __m256 sizes = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 largest = _mm256_set1_ps(std::numeric_limits<float>::max());
    long n = 0;
    while (n < frames) {
        // Up to the ring's end, sample n going to ring[n + shift].
        const long at = (start + n) & mask;
        const long shift = at - n;
        const long stop = std::min(frames, n + (mask + 1 - at));
        for (; n + 8 <= stop; n += 8) {
            const __m256 x = _mm256_loadu_ps(in + n);
            // Not a number and the infinities fail the comparison and become +0.
            const __m256 finite = _mm256_and_ps(_mm256_cmp_ps(_mm256_and_ps(x, sizes), largest, _CMP_LE_OQ), x);
            _mm256_storeu_ps(work + n, _mm256_mul_ps(finite, signs));
            _mm256_storeu_ps(ring + n + shift, _mm256_add_ps(finite, offsets));
        }
        for (; n < stop; ++n) {
            const float finite = FiniteOrSilence(in[n]);
            work[n] = finite * sign;
            ring[n + shift] = finite + kDenormalOffset;
        }
    }
    std::memcpy(ring + mask + 1, ring, sizeof(float) * kRingPad);
}
#endif

}  // namespace

bool CPhaseModDistortDSP::ProcessorFusesMultiplyAdd() { return kHasFma; }

CPhaseModDistortDSP::CPhaseModDistortDSP(float sampleRate, long channels, long maxBlock)
    : CProcData(EffectiveMaxBlock(maxBlock)),
      CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, EffectiveMaxBlock(maxBlock)),
      channels_(channels),
      ringLength_(RingLengthFor(sampleRate)) {
    // Without a rate there is no ring length and no filter frequency.
    if (channels_ < 1 || channels_ > kMaxChannels || !(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        GCheckAlloc(nullptr);
    SetSampleRate(sampleRate);
    const size_t block = static_cast<size_t>(CProcData::GetMaxBlock());
    // A modulator buffer per channel, so that both channels can run in one pass.
    work_.reset(GCheckAlloc(new (std::nothrow) float[block * static_cast<size_t>(channels_)]()));
    depths_.reset(GCheckAlloc(new (std::nothrow) float[block * static_cast<size_t>(channels_)]()));
    records_.reset(GCheckAlloc(new (std::nothrow) ChannelRecord[static_cast<size_t>(channels_)]()));
    rings_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>((ringLength_ + kRingPad) * channels_)]()));
    for (long c = 0; c < channels_; ++c) {
        filters_[c] = std::make_unique<CStateVariableFilter>(this);
        filters_[c]->SetInput(0, Work(c));
        filters_[c]->SetOutput(0, Work(c));
    }
}

CPhaseModDistortDSP::~CPhaseModDistortDSP() = default;

const CStateVariableFilter* CPhaseModDistortDSP::GetFilter(long channel) const {
    return channel >= 0 && channel < channels_ ? filters_[channel].get() : nullptr;
}

long CPhaseModDistortDSP::SetParameter(float value, long number) {
    bool clamped = false;
    switch (number) {
        case kMix:
            wetGain_ = ClampInto(value, 0.0f, 100.0f, clamped) / 100.0f;
            dryGain_ = 1.0f - wetGain_;
            break;
        case kMaxModulation:
            maxModulationPct_ = ClampInto(value, 0.0f, 100.0f, clamped);
            UpdateCentre();
            break;
        case kIntensity:
            intensityPct_ = ClampInto(value, 0.0f, 100.0f, clamped);
            UpdateCentre();
            break;
        case kCutoff:
            cutoffHz_ = ClampInto(value, 20.0f, 20000.0f, clamped);
            UpdateFilters();
            break;
        case kResonance:
            resonancePct_ = ClampInto(value, 0.0f, 100.0f, clamped);
            UpdateFilters();
            break;
        case kMonitor:
            monitor_ = ClampInto(value, 0.0f, 1.0f, clamped) == 1.0f;
            break;
        case kPhaseReverse:
            sign_[1] = value == 1.0f ? -1.0f : 1.0f;
            return 0;
        default:
            return 0;
    }
    return clamped ? kClamped : 0;
}

void CPhaseModDistortDSP::UpdateCentre() {
    centreDelay_ = CentreDelayFor(ringLength_, maxModulationPct_);
    depthTarget_ = centreDelay_ * 0.01f * intensityPct_;
}

void CPhaseModDistortDSP::UpdateFilters() {
    // Resonance 0 % damps the low pass to 1.4, 100 % to 0.01; the output
    // gain sqrt(q) keeps the resonant peak from growing as fast.
    const float q = resonancePct_ * 1.39f * -0.01f + 1.4f;
    for (long c = 0; c < channels_; ++c)
        filters_[c]->SetParameters(cutoffHz_, std::sqrt(q), 1.0f / q, CStateVariableFilter::kLowPass);
    lowPass_ = TFusedLowPass<float>::For(filters_[0]->GetCoefficient(), filters_[0]->GetDamping(), std::sqrt(q));
}

void CPhaseModDistortDSP::RunLowPass(long channel, long frames) {
    if (stepForm_ == StepForm::kSeparate) {
        filters_[channel]->Process();
        return;
    }
    if (kHasFma) LowPassInPlaceFma(lowPass_, lowPassStates_[channel], Work(channel), frames);
    else LowPassInPlace(lowPass_, lowPassStates_[channel], Work(channel), frames);
}

void CPhaseModDistortDSP::RunLowPassPair(long frames) {
    if (stepForm_ == StepForm::kSeparate) {
        CStateVariableFilter::ProcessPair(*filters_[0], *filters_[1]);
        return;
    }
#if defined(__SSE2__)
    if (kHasFma) {
        LowPassPairInLanesFma(lowPass_, lowPassStates_[0], lowPassStates_[1], Work(0), Work(1), frames);
        return;
    }
#endif
    for (long c = 0; c < 2; ++c) RunLowPass(c, frames);
}

long CPhaseModDistortDSP::Reset() {
    // The modulator's filter forgets its input too, and the depth starts at
    // its target: a reset plug-in renders from its settings alone.
    for (long c = 0; c < channels_; ++c) records_[c] = ChannelRecord{depthTarget_, 0};
    for (TLowPassState& state : lowPassStates_) state = TLowPassState{};
    std::memset(rings_.get(), 0, sizeof(float) * static_cast<size_t>((ringLength_ + kRingPad) * channels_));
    return 0;
}

float* CPhaseModDistortDSP::Work(long channel) const { return work_.get() + channel * CProcData::GetMaxBlock(); }

float* CPhaseModDistortDSP::Depths(long channel) const {
    return depths_.get() + channel * CProcData::GetMaxBlock();
}

long CPhaseModDistortDSP::ClampFrames(long frames) const {
    return frames < 0 ? 0 : (frames > CProcData::GetMaxBlock() ? CProcData::GetMaxBlock() : frames);
}

// The ring stage's helpers are forced inline so that each entry of the
// stereo pass below gets its own copy, encoded for that entry's
// instruction set.
#define SENVOLA_TAP_INLINE __attribute__((always_inline)) inline

#if defined(__SSE2__)
namespace {

sse_lanes::CEncodingChoice gEncoding;
using sse_lanes::SelectLanes;

}  // namespace
#endif

// The ring, the gains and the channel's record in locals for a block.
//
// Per sample the stage glides the depth, writes the input into the ring and
// reads the ring behind the write position. The stage runs in chunks: the
// depths of a chunk first (their chain is the only one from sample to
// sample, and once the glide has settled on a value that it maps to itself
// it is skipped), then, when every read of the chunk lies between the
// chunk's ring writes and the oldest entry that they would overwrite, all of
// the chunk's writes at once and its reads four at a time. The arithmetic
// of every sample is the same in each path, so each gives the same bits.
struct CPhaseModDistortDSP::TRingTap {
    float* ring;
    long mask;
    float length, centre, wet, dry;
    long dryTap;
    // The glide e += (target - e + 1e-10) x 0.001 written as one multiply
    // and one add, which halves the chain each sample waits on.
    float glideTarget, glideKeep;
    ChannelRecord r;

    // A modulator that has run away (or is not a number) still gives a read
    // position inside the ring: it is held to +-1.
    SENVOLA_TAP_INLINE static float Clamp(float w) { return w > 1.0f ? 1.0f : (w >= -1.0f ? w : -1.0f); }

    // The next `count` depths into `depths`; answers the largest size of
    // the depths before and during the chunk.
    SENVOLA_TAP_INLINE float GlideDepths(float* depths, long count) {
        float e = r.depth;
        const float start = std::fabs(e);
        if (e * glideKeep + glideTarget == e) {
            std::fill(depths, depths + count, e);
            return start;
        }
        float largest = start;
        for (long n = 0; n < count; ++n) {
            e = e * glideKeep + glideTarget;
            depths[n] = e;
            largest = std::max(largest, std::fabs(e));
        }
        r.depth = e;
        return largest;
    }

    // The sample written after index `write`, read with depth e.
    template <bool fused>
    SENVOLA_TAP_INLINE float Read(float modulator, float e, long write) const {
        const float u = Clamp(modulator);
        // The write index as a float: it counts and wraps like the index.
        float v = float(write) - MulAdd<fused>(u, e, centre);
        if (v < 0.0f) v += length;
        if (v >= length) v -= length;
        const long whole = static_cast<long>(v);
        const long k = whole & mask;
        const float delayed = MulAdd<fused>(v - float(whole), ring[(k + 1) & mask] - ring[k], ring[k]);
        return MulAdd<fused>(dry, ring[(write - dryTap) & mask], wet * delayed);
    }

    SENVOLA_TAP_INLINE void Write(long at, float input) {
        ring[at] = FiniteOrSilence(input) + kDenormalOffset;
        if (at < kRingPad) ring[at + mask + 1] = ring[at];
    }

    // The ring's first entries repeated after its end (after writes that
    // did not repeat them).
    SENVOLA_TAP_INLINE void RepeatStart() { std::memcpy(ring + mask + 1, ring, sizeof(float) * kRingPad); }

    // The chunk's `count` writes after index r.write, four at a time where
    // they do not wrap round the ring's end.
    SENVOLA_TAP_INLINE void WriteAhead(const float* in, long count) {
        long n = 0;
#if defined(__SSE2__)
        for (; n + 4 <= count; n += 4) {
            const long at = (r.write + 1 + n) & mask;
            if (at + 3 <= mask)
                _mm_storeu_ps(ring + at, _mm_add_ps(FiniteOrSilenceFour(in + n), _mm_set1_ps(kDenormalOffset)));
            else
                for (long j = 0; j < 4; ++j) Write((at + j) & mask, in[n + j]);
        }
#endif
        for (; n < count; ++n) Write((r.write + 1 + n) & mask, in[n]);
        RepeatStart();
    }

    // The fused form's stage one sample after the other, where the processor
    // has no fused multiply-add: each product-sum goes through std::fma.
    void PlainSteps(const float* modulator, const float* in, float* out, long frames) {
        for (long n = 0; n < frames; ++n) {
            r.depth = r.depth * glideKeep + glideTarget;
            const long next = (r.write + 1) & mask;
            Write(next, in[n]);
            out[n] = Read<true>(modulator[n], r.depth, r.write);
            r.write = next;
        }
    }

    // Whether a chunk of `count` frames may write ahead: every read then
    // lies at most at the newest write of its own sample and later than the
    // oldest entry the chunk overwrites. The delay is g + u x e with |u| <= 1.
    SENVOLA_TAP_INLINE bool MayWriteAhead(float largestDepth, long count) const {
        return centre >= largestDepth && centre + largestDepth + float(count + 4) < length;
    }

    template <bool fused, typename Beside = TNothingBeside>
    SENVOLA_TAP_INLINE void Chunk(const float* depths, float largestDepth, const float* modulator, const float* in,
                                  float* out, long count, Beside&& beside = {}) {
        if (!MayWriteAhead(largestDepth, count)) {
            for (long n = 0; n < count; ++n) {
                const long next = (r.write + 1) & mask;
                Write(next, in[n]);
                out[n] = Read<fused>(modulator[n], depths[n], r.write);
                r.write = next;
            }
            return;
        }
        WriteAhead(in, count);
        Reads<fused>(depths, modulator, out, count, beside);
    }

    // The reads of `count` samples whose ring writes are already made, the
    // first after index r.write, which then moves on by `count`. Their
    // depths pass MayWriteAhead, so g + u e >= g - |e| >= 0 and no read
    // position write - (g + u e) reaches the ring's length: the four- and
    // eight-sample reads leave out Read's test for it. (A position just
    // below 0 may round up to the length once the length is added; the
    // index mask then gives entry 0 with fraction 0, as Read does.)
    template <bool fused, typename Beside = TNothingBeside>
    SENVOLA_TAP_INLINE void Reads(const float* depths, const float* modulator, float* out, long count,
                                  Beside&& beside = {}) {
        long n = 0;
#if defined(__SSE2__)
        if constexpr (fused) {
            for (; n + 8 <= count; n += 8) {
                ReadEight(modulator + n, depths + n, (r.write + n) & mask, out + n);
                beside.StepFour();
            }
        }
        for (; n + 4 <= count; n += 4) {
            ReadFour<fused>(modulator + n, depths + n, (r.write + n) & mask, out + n);
            beside.Steps(2);
        }
#endif
        for (; n < count; ++n) out[n] = Read<fused>(modulator[n], depths[n], (r.write + n) & mask);
        r.write = (r.write + count) & mask;
    }

#if defined(__SSE2__)
    // Read for four consecutive samples, the first after index `write`.
    template <bool fused>
    SENVOLA_TAP_INLINE void ReadFour(const float* modulator, const float* depths, long write, float* out) const {
        const __m128 one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
        const __m128 lengths = _mm_set1_ps(length);
        const __m128i masks = _mm_set1_epi32(static_cast<int32_t>(mask));
        const __m128i writes =
            _mm_and_si128(_mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(write)), _mm_setr_epi32(0, 1, 2, 3)), masks);
        const __m128 w = _mm_loadu_ps(modulator);
        // Clamp: the maximum answers its second operand, -1, for a NaN too.
        const __m128 u = _mm_min_ps(_mm_max_ps(w, minusOne), one);
        __m128 v = _mm_sub_ps(_mm_cvtepi32_ps(writes), MulAddFour<fused>(u, _mm_loadu_ps(depths), _mm_set1_ps(centre)));
        const __m128 negative = _mm_cmplt_ps(v, _mm_setzero_ps());
        v = SelectLanes(negative, _mm_add_ps(v, lengths), v);
        // No position reaches the length here (see Reads).
        const __m128i whole = _mm_cvttps_epi32(v);
        const __m128 fraction = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
        const __m128i wrapped = _mm_and_si128(whole, masks);
        alignas(16) uint32_t k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), wrapped);
        // Each pair lies side by side (the last entry's neighbour repeats
        // the first) and is loaded at once.
        const __m128 pairs01 = _mm_movelh_ps(Pair(k[0]), Pair(k[1]));
        const __m128 pairs23 = _mm_movelh_ps(Pair(k[2]), Pair(k[3]));
        const __m128 here = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 after = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 delayed = MulAddFour<fused>(fraction, _mm_sub_ps(after, here), here);
        _mm_storeu_ps(out, MulAddFour<fused>(_mm_set1_ps(dry), DryFour(write), _mm_mul_ps(_mm_set1_ps(wet), delayed)));
    }

    // The fused form's Read for eight consecutive samples, the first after
    // index `write`, in the 256-bit encoding: each lane does the float Read's
    // operations. Called only from the fused entries, which target the same
    // instructions and inline it.
    [[gnu::target("avx2,fma")]] void ReadEight(const float* modulator, const float* depths, long write,
                                                float* out) const {
        const TRingTap& tap = *this;
        const __m256 one = _mm256_set1_ps(1.0f), minusOne = _mm256_set1_ps(-1.0f);
        const __m256 lengths = _mm256_set1_ps(tap.length);
        const __m256i masks = _mm256_set1_epi32(static_cast<int32_t>(tap.mask));
        const __m256i writes = _mm256_and_si256(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(write)),
                                                                 _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
                                                masks);
        const __m256 w = _mm256_loadu_ps(modulator);
        // Clamp: the maximum answers its second operand, -1, for a NaN too.
        const __m256 u = _mm256_min_ps(_mm256_max_ps(w, minusOne), one);
        __m256 v = _mm256_sub_ps(_mm256_cvtepi32_ps(writes),
                                 _mm256_fmadd_ps(u, _mm256_loadu_ps(depths), _mm256_set1_ps(tap.centre)));
        v = _mm256_blendv_ps(v, _mm256_add_ps(v, lengths), _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_LT_OQ));
        // No position reaches the length here (see Reads).
        const __m256i whole = _mm256_cvttps_epi32(v);
        const __m256 fraction = _mm256_sub_ps(v, _mm256_cvtepi32_ps(whole));
        const __m256i k = _mm256_and_si256(whole, masks);
        // Each pair lies side by side (the last entry's neighbour repeats the
        // first) and is loaded at once. The pairs go in the order {0, 1, 4, 5}
        // and {2, 3, 6, 7}, so that one shuffle per 128-bit half separates
        // them. (A gather instruction is no faster here, and slow on some
        // processors.)
        alignas(32) uint32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), k);
        const __m256 pairs0 =
            _mm256_set_m128(_mm_movelh_ps(Pair(at[4]), Pair(at[5])), _mm_movelh_ps(Pair(at[0]), Pair(at[1])));
        const __m256 pairs1 =
            _mm256_set_m128(_mm_movelh_ps(Pair(at[6]), Pair(at[7])), _mm_movelh_ps(Pair(at[2]), Pair(at[3])));
        const __m256 here = _mm256_shuffle_ps(pairs0, pairs1, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 after = _mm256_shuffle_ps(pairs0, pairs1, _MM_SHUFFLE(3, 1, 3, 1));
        const __m256 delayed = _mm256_fmadd_ps(fraction, _mm256_sub_ps(after, here), here);
        // The dry taps lie side by side, past the ring's end in its repeat.
        const __m256 dryTaps = _mm256_loadu_ps(tap.ring + ((write - tap.dryTap) & tap.mask));
        _mm256_storeu_ps(out, _mm256_fmadd_ps(_mm256_set1_ps(tap.dry), dryTaps,
                                              _mm256_mul_ps(_mm256_set1_ps(tap.wet), delayed)));
    }

    // ring[k] and ring[k + 1] in lanes 0 and 1. The index is unsigned, so
    // that it widens to an address for free.
    SENVOLA_TAP_INLINE __m128 Pair(uint32_t k) const {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ring + k)));
    }

    // The dry taps of four consecutive samples, the first after index
    // `write`: side by side, past the ring's end in its repeat.
    SENVOLA_TAP_INLINE __m128 DryFour(long write) const { return _mm_loadu_ps(ring + ((write - dryTap) & mask)); }
#endif
};

CPhaseModDistortDSP::TRingTap CPhaseModDistortDSP::BeginTap(long channel) const {
    const float target = depthTarget_;
    return TRingTap{rings_.get() + channel * (ringLength_ + kRingPad),
                    ringLength_ - 1,
                    float(ringLength_),
                    centreDelay_,
                    wetGain_,
                    dryGain_,
                    static_cast<long>(centreDelay_),
                    (target + kDenormalOffset) * kGlideStep,
                    1.0f - kGlideStep,
                    records_[channel]};
}

long CPhaseModDistortDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (channels_ == 2) ProcessStereo(list);
    else ProcessChannels(list);
    return list.frameCount;
}

long CPhaseModDistortDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out || channel < 0 || channel >= channels_) return frames;
    if (!in) in = out;
    frames = ClampFrames(frames);
    BeginBlock(frames, 0);

    float* work = Work(channel);
    const float sign = sign_[channel];
    SignedInput(in, sign, work, frames);
    RunLowPass(channel, frames);
    if (monitor_) {
        std::memcpy(out, work, sizeof(float) * static_cast<size_t>(frames));
        return frames;
    }
    TRingTap tap = BeginTap(channel);
    RunRing(tap, work, in, out, frames);
    records_[channel] = tap.r;
    return frames;
}

namespace {

// One channel's ring stage over a block, chunk by chunk.
template <bool fused, typename Tap>
SENVOLA_TAP_INLINE void RingInChunks(Tap& tap, const float* modulator, const float* in, float* out, long frames) {
    float depths[kChunk];
    for (long at = 0; at < frames; at += kChunk) {
        const long count = std::min(kChunk, frames - at);
        const float largest = tap.GlideDepths(depths, count);
        tap.template Chunk<fused>(depths, largest, modulator + at, in + at, out + at, count);
    }
}

// Both channels' ring stages, chunk by chunk (see RunRingPair). Work
// carried beside makes the modulator a chunk ahead: that of the first chunk
// before the loop, that of each next one among the reads of this one.
template <bool fused, typename Tap, typename Beside = TNothingBeside>
SENVOLA_TAP_INLINE void RingPairInChunks(Tap& left, Tap& right, const float* const modulator[2],
                                         const float* const in[2], float* const out[2], long frames,
                                         Beside&& beside = {}) {
    float leftDepths[kChunk], rightDepths[kChunk];
    beside.Reach(std::min(kChunk, frames));
    beside.Rest();
    for (long at = 0; at < frames; at += kChunk) {
        const long count = std::min(kChunk, frames - at);
        beside.Reach(std::min(at + 2 * kChunk, frames));
        // Both glides usually run alike from the start: then the right one
        // takes the left one's depths, which it would compute the same.
        const bool alike = left.r.depth == right.r.depth;
        const float leftLargest = left.GlideDepths(leftDepths, count);
        float rightLargest = leftLargest;
        const float* rightDepthsUsed = leftDepths;
        if (alike) {
            right.r.depth = left.r.depth;
        } else {
            rightLargest = right.GlideDepths(rightDepths, count);
            rightDepthsUsed = rightDepths;
        }
        left.template Chunk<fused>(leftDepths, leftLargest, modulator[0] + at, in[0] + at, out[0] + at, count, beside);
        right.template Chunk<fused>(rightDepthsUsed, rightLargest, modulator[1] + at, in[1] + at, out[1] + at, count,
                                    beside);
        beside.Rest();
    }
}

#if defined(__SSE2__)
// The same operations in the three-operand encoding, which needs no copies
// to keep an operand, and with one blend per choice. No fused multiply-add
// is enabled, so every sample still rounds as the separate form.
template <typename Tap>
__attribute__((target("avx"))) void RingPairInChunksAvx(Tap& left, Tap& right, const float* const modulator[2],
                                                        const float* const in[2], float* const out[2], long frames) {
    RingPairInChunks<false>(left, right, modulator, in, out, frames);
}

// The fused form's entries.
template <typename Tap>
[[gnu::target("avx2,fma")]] void RingInChunksFma(Tap& tap, const float* modulator, const float* in, float* out,
                                                 long frames) {
    RingInChunks<true>(tap, modulator, in, out, frames);
}

// The low pass and the ring stage of both channels in one loop, the low pass
// a chunk ahead: its chain from sample to sample, which bounds its speed,
// then overlaps the ring stage's independent work.
template <typename Tap>
[[gnu::always_inline]] inline void LowPassAndRingPair(const TFusedLowPass<float>& coefficients,
                                                      TLowPassState states[2], Tap& left, Tap& right,
                                                      float* const work[2], const float* const in[2],
                                                      float* const out[2], long frames) {
    TLowPassLanes lanes(coefficients, states[0], states[1], work[0], work[1]);
    const float* const modulator[2] = {work[0], work[1]};
    RingPairInChunks<true>(left, right, modulator, in, out, frames, lanes);
    lanes.Keep(states[0], states[1]);
}

template <typename Tap>
[[gnu::target("avx2,fma")]] void LowPassAndRingPairFma(const TFusedLowPass<float>& coefficients,
                                                       TLowPassState states[2], Tap& left, Tap& right,
                                                       float* const work[2], const float* const in[2],
                                                       float* const out[2], long frames) {
    LowPassAndRingPair(coefficients, states, left, right, work, in, out, frames);
}

// The low pass a chunk ahead of the ring stage's reads, as in
// LowPassAndRingPair, for a block whose ring writes are all made.
template <typename Tap>
[[gnu::target("avx2,fma")]] void LowPassAndReadsPairFma(const TFusedLowPass<float>& coefficients,
                                                        TLowPassState states[2], Tap& left, Tap& right,
                                                        float* const work[2], const float* const depths[2],
                                                        float* const out[2], long frames) {
    TLowPassLanes lanes(coefficients, states[0], states[1], work[0], work[1]);
    lanes.Reach(std::min(kChunk, frames));
    lanes.Rest();
    for (long at = 0; at < frames; at += kChunk) {
        const long count = std::min(kChunk, frames - at);
        lanes.Reach(std::min(at + 2 * kChunk, frames));
        left.template Reads<true>(depths[0] + at, work[0] + at, out[0] + at, count, lanes);
        right.template Reads<true>(depths[1] + at, work[1] + at, out[1] + at, count, lanes);
        lanes.Rest();
    }
    lanes.Keep(states[0], states[1]);
}

#endif

}  // namespace

void CPhaseModDistortDSP::RunRing(TRingTap& tap, const float* modulator, const float* in, float* out,
                                  long frames) const {
    if (stepForm_ == StepForm::kSeparate) {
        RingInChunks<false>(tap, modulator, in, out, frames);
        return;
    }
#if defined(__SSE2__)
    if (kHasFma) {
        RingInChunksFma(tap, modulator, in, out, frames);
        return;
    }
#endif
    tap.PlainSteps(modulator, in, out, frames);
}

void CPhaseModDistortDSP::RunRingPair(TRingTap& left, TRingTap& right, const float* const modulator[2],
                                      const float* const in[2], float* const out[2], long frames) const {
    if (stepForm_ == StepForm::kFused) {
        // With the instruction the stereo pass runs the fused ring beside the
        // low pass (LowPassAndRingPairFma); this is the stage without it.
        left.PlainSteps(modulator[0], in[0], out[0], frames);
        right.PlainSteps(modulator[1], in[1], out[1], frames);
        return;
    }
#if defined(__SSE2__)
    if (gEncoding.UseAvx()) {
        RingPairInChunksAvx(left, right, modulator, in, out, frames);
        return;
    }
#endif
    RingPairInChunks<false>(left, right, modulator, in, out, frames);
}

bool CPhaseModDistortDSP::RunBlockAheadPair(const float* const in[2], float* const out[2], long frames) {
#if defined(__SSE2__)
    TRingTap left = BeginTap(0), right = BeginTap(1);
    // Both glides usually run alike from the start: then the right one
    // takes the left one's depths, which it would compute the same.
    const bool alike = left.r.depth == right.r.depth;
    const float* const depths[2] = {Depths(0), alike ? Depths(0) : Depths(1)};
    const float leftLargest = left.GlideDepths(Depths(0), frames);
    const float rightLargest = alike ? leftLargest : right.GlideDepths(Depths(1), frames);
    if (alike) right.r.depth = left.r.depth;
    // The taps are copies: declining leaves the records as they were.
    if (!left.MayWriteAhead(leftLargest, frames) || !right.MayWriteAhead(rightLargest, frames)) return false;
    float* const work[2] = {Work(0), Work(1)};
    const TRingTap* const taps[2] = {&left, &right};
    for (long c = 0; c < 2; ++c) {
        const TRingTap& tap = *taps[c];
        SignedInputAndRingWrites(in[c], sign_[c], work[c], tap.ring, (tap.r.write + 1) & tap.mask, tap.mask, frames);
    }
    LowPassAndReadsPairFma(lowPass_, lowPassStates_, left, right, work, depths, out, frames);
    records_[0] = left.r;
    records_[1] = right.r;
    return true;
#else
    (void)in, (void)out, (void)frames;
    return false;
#endif
}

void CPhaseModDistortDSP::ForceSseEncoding(bool forced) {
#if defined(__SSE2__)
    gEncoding.ForceSse(forced);
#else
    (void)forced;
#endif
}

long CPhaseModDistortDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR,
                                            long frames) {
    // A missing output, or a right input that is the left output (which
    // one channel after the other would read processed), takes the
    // channels one at a time.
    const float* rightIn = inR ? inR : outR;
    if (channels_ != 2 || !outL || !outR || rightIn == outL) {
        ProcessChannel(inL, outL, frames, 0);
        return ProcessChannel(inR, outR, frames, 1);
    }
    const float* in[2] = {inL ? inL : outL, rightIn};
    float* out[2] = {outL, outR};
    frames = ClampFrames(frames);
    BeginBlock(frames, 0);
    if (!monitor_ && stepForm_ == StepForm::kFused && kHasFma && RunBlockAheadPair(in, out, frames)) return frames;
    for (long c = 0; c < 2; ++c) SignedInput(in[c], sign_[c], Work(c), frames);
    if (monitor_) {
        RunLowPassPair(frames);
        for (long c = 0; c < 2; ++c) std::memcpy(out[c], Work(c), sizeof(float) * static_cast<size_t>(frames));
        return frames;
    }
    TRingTap left = BeginTap(0), right = BeginTap(1);
#if defined(__SSE2__)
    if (stepForm_ == StepForm::kFused && kHasFma) {
        float* const work[2] = {Work(0), Work(1)};
        LowPassAndRingPairFma(lowPass_, lowPassStates_, left, right, work, in, out, frames);
    } else
#endif
    {
        RunLowPassPair(frames);
        const float* modulator[2] = {Work(0), Work(1)};
        RunRingPair(left, right, modulator, in, out, frames);
    }
    records_[0] = left.r;
    records_[1] = right.r;
    return frames;
}
