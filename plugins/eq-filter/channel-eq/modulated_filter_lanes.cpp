// Two channels of the modulated filter stepped together: each value of the
// per-sample step lives in one vector as {left, right, left, right}, every
// lane doing exactly the arithmetic of the scalar step in the same form
// (fused where the plain step calls std::fma, nothing else fused or
// reordered; the separate ladder's feedback alone has shorter forms that
// round alike where they are taken), so that each channel's samples are those
// of the plain per-sample step bit for bit. What is taken per channel by a branch
// there is a mask here; the events (a trigger, the ADSR's top, the LFO's
// wrap) are tested for both lanes at once and only then worked out.
// The input guard and drive, and the output drive and dry mix, which need no
// state, run four samples of a channel at a time around the step.

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "plugins/eq-filter/channel-eq/modulated_filter_dsp.h"

namespace {

using V = __m128;

V Set(float x) { return _mm_set1_ps(x); }
V Pair(float left, float right) { return _mm_setr_ps(left, right, left, right); }
V Select(V mask, V yes, V no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }
// std::clamp's comparisons in its order: a NaN passes through unchanged.
V Clamp(V x, V low, V high) { return _mm_min_ps(high, _mm_max_ps(low, x)); }
V FiniteMask(V x) { return _mm_cmpeq_ps(_mm_sub_ps(x, x), _mm_setzero_ps()); }
V Magnitude(V x) { return _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }
bool AnyChannel(V mask) { return (_mm_movemask_ps(mask) & 3) != 0; }
bool BothChannels(V mask) { return (_mm_movemask_ps(mask) & 3) == 3; }

float LaneOf(V v, int lane) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[lane];
}

V SoftClip(V x) {
    x = Clamp(x, Set(-1.0f), Set(1.0f));
    return x * (Set(1.5f) - Set(0.5f) * x * x);
}

// Up to four samples, zeros past the end or without a source.
V LoadUpTo4(const float* p, long count) {
    if (!p) return _mm_setzero_ps();
    if (count >= 4) return _mm_loadu_ps(p);
    alignas(16) float f[4] = {};
    std::copy(p, p + count, f);
    return _mm_load_ps(f);
}

void StoreUpTo4(float* p, V v, long count) {
    if (count >= 4) {
        _mm_storeu_ps(p, v);
        return;
    }
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    std::copy(f, f + count, p);
}

// Four samples of each channel, {l0..l3} and {r0..r3}, as four per-sample pairs.
void Interleave(V left, V right, V* pairs) {
    const V low = _mm_unpacklo_ps(left, right), high = _mm_unpackhi_ps(left, right);
    pairs[0] = _mm_movelh_ps(low, low);
    pairs[1] = _mm_movehl_ps(low, low);
    pairs[2] = _mm_movelh_ps(high, high);
    pairs[3] = _mm_movehl_ps(high, high);
}

// The reverse of Interleave.
void Deinterleave(const V* pairs, V& left, V& right) {
    const V first = _mm_shuffle_ps(pairs[0], pairs[1], _MM_SHUFFLE(1, 0, 1, 0));
    const V second = _mm_shuffle_ps(pairs[2], pairs[3], _MM_SHUFFLE(1, 0, 1, 0));
    left = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    right = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
}

// Not always inlined: the callers that may take it are those inlined into a
// function that targets the instruction, where it then inlines.
[[gnu::target("avx,fma")]] inline V Fma(V a, V b, V c) { return _mm_fmadd_ps(a, b, c); }

// One step of a one-pole follower from x towards the target, in the plain
// step's form.
template <bool fused>
[[gnu::always_inline]] inline V Toward(V x, V target, V coefficient) {
    if constexpr (fused) return Fma(target - x, coefficient, x);
    return x + (target - x) * coefficient;
}

constexpr long kChunk = 64;

// Settled before main runs, so that no render thread asks the processor.
const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

}  // namespace

namespace {

// What the filter's step takes from the parameters, as vectors.
struct TFilterSettings {
    V fatness, resonance, halfResonance, damping, frequencyLimit, fatnessResonance;
    // The fused shaping's factors, 0.5 res and -1.5 res.
    V shapingSquare, shapingLinear;
    V minusStageKeep = Set(-0.3f);
    V minusOne = Set(-1.0f), one = Set(1.0f), half = Set(0.5f), oneAndAHalf = Set(1.5f), three = Set(3.0f);
    V stageKeep = Set(0.3f);
    V stateLimit = Set(CModulatedFilterDSP::kStateLimit), minusStateLimit = Set(-CModulatedFilterDSP::kStateLimit);
    // The least feedback level whose shaping keeps clear of subnormal
    // intermediates, where halving is exact (see FoldedFeedback).
    V leastFoldedLevel = Set(0x1p-100f);
    // The feedback may take its folded form (see FoldedFeedback) for every
    // finite x: without fatness, x * fatness is a zero of either sign, which
    // leaves the nonzero shaped level unchanged; and the resonance halves
    // exactly.
    bool folds;

    explicit TFilterSettings(const CModulatedFilterDSP::TParameters& p)
        : fatness(Set(p.fatness)),
          resonance(Set(p.resonance)),
          halfResonance(Set(0.5f * p.resonance)),
          damping(Set(1.201f - 0.3f * p.resonance)),
          frequencyLimit(Set(2.0f - (1.201f - 0.3f * p.resonance))),
          fatnessResonance(Set(p.fatness * p.resonance)),
          shapingSquare(Set(0.5f * p.resonance)),
          shapingLinear(Set(-1.5f * p.resonance)),
          folds(p.fatness == 0.0f && 2.0f * (0.5f * p.resonance) == p.resonance) {}
};

// How the ladder's saturated feedback is worked out for a sample; every way
// gives the same bits where it is taken. The level h is the feedback chain's
// head, so whatever stands between h and the first stage lengthens every
// sample: a predicted branch on h's range lets the common cases skip the
// clamp, and, without fatness, the halving (see FoldedFeedback).
enum class Feedback { kClamped, kWithinRange, kFolded };

}  // namespace

struct CModulatedFilterDSP::TLanes {
    V envelope, threshold, stage, coefficient, target, slowEnvelope, adsr, fade, phase, held, wave, cutoff;
    __m128i random;  // {left, -, right, -}
    V undrawnValue = _mm_setzero_ps();  // lanes whose last draw `held` does not show yet

    TLanes(const TVoice& l, const TVoice& r)
        : envelope(Pair(l.ch.envelope, r.ch.envelope)),
          threshold(Pair(l.threshold, r.threshold)),
          stage(Pair(float(l.ch.stage), float(r.ch.stage))),
          coefficient(Pair(l.ch.coefficient, r.ch.coefficient)),
          target(Pair(l.ch.target, r.ch.target)),
          slowEnvelope(Pair(l.ch.slowEnvelope, r.ch.slowEnvelope)),
          adsr(Pair(l.ch.adsr, r.ch.adsr)),
          fade(Pair(l.ch.fade, r.ch.fade)),
          phase(Pair(l.phase, r.phase)),
          held(Pair(l.ch.held, r.ch.held)),
          wave(Pair(l.ch.wave, r.ch.wave)),
          cutoff(Pair(l.ch.smoothedCutoff, r.ch.smoothedCutoff)),
          random(_mm_setr_epi32(static_cast<int32_t>(l.ch.random), 0, static_cast<int32_t>(r.ch.random), 0)) {}

    // Lane `lane` back into the voice it came from.
    void Into(TVoice& v, int lane) const {
        v.ch.envelope = LaneOf(envelope, lane);
        v.threshold = LaneOf(threshold, lane);
        v.ch.stage = static_cast<int32_t>(LaneOf(stage, lane));
        v.ch.coefficient = LaneOf(coefficient, lane);
        v.ch.target = LaneOf(target, lane);
        v.ch.slowEnvelope = LaneOf(slowEnvelope, lane);
        v.ch.adsr = LaneOf(adsr, lane);
        v.ch.fade = LaneOf(fade, lane);
        v.phase = LaneOf(phase, lane);
        v.ch.held = LaneOf(held, lane);
        v.ch.wave = LaneOf(wave, lane);
        v.ch.smoothedCutoff = LaneOf(cutoff, lane);
        alignas(16) uint32_t generators[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(generators), random);
        v.ch.random = generators[2 * lane];
    }

    // The value a generator's state stands for, as {left, right, left, right}.
    static V Value(__m128i state, float depth) {
        const V drawn = _mm_cvtepi32_ps(state);
        return _mm_shuffle_ps(drawn, drawn, _MM_SHUFFLE(2, 0, 2, 0)) * Set(depth) * Set(1.0f / 2147483648.0f);
    }

    // A new random value in each lane of `mask`. The generators sit in lanes
    // 0 and 2 of `random`, where the unsigned multiply works. Only the random
    // waveform reads the value at once (`holdNow`); for the others the last
    // draw's value is worked out when the block ends, the depth being the
    // block's: at a depth of zero the LFO wraps, and so draws, every sample.
    void Draw(V mask, float depth, bool holdNow) {
        const __m128i next = _mm_add_epi32(_mm_mul_epu32(random, _mm_set1_epi32(1664525)),
                                           _mm_setr_epi32(1013904223, 0, 1013904223, 0));
        if (BothChannels(mask)) {
            random = next;
        } else {
            const V spread = _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(mask), _MM_SHUFFLE(1, 1, 0, 0)));
            random = _mm_castps_si128(Select(spread, _mm_castsi128_ps(next), _mm_castsi128_ps(random)));
        }
        if (holdNow) {
            held = Select(mask, Value(next, depth), held);
        } else {
            undrawnValue = _mm_or_ps(undrawnValue, mask);
        }
    }

    // The value of each lane's last draw, where it was left for later.
    void SettleHeld(float depth) {
        if (AnyChannel(undrawnValue)) held = Select(undrawnValue, Value(random, depth), held);
        undrawnValue = _mm_setzero_ps();
    }

    // The level crossed the threshold upwards (`up`) or fell to it (`down`).
    [[gnu::noinline]] void Trigger(V up, V down, const TParameters& p) {
        coefficient = Select(up, Set(p.attack), Select(down, Set(p.release), coefficient));
        fade = Select(up, Set(p.fadeStart), fade);
        threshold = threshold * Select(up, Set(0.5f), Select(down, Set(2.0f), Set(1.0f)));
        if (p.retrigger && AnyChannel(up)) {
            Draw(up, p.depth, p.waveform == kRandom);
            phase = Select(up, Set(-p.depth), phase);
        }
        target = Select(up, Set(1.0f), Select(down, Set(kTiny), target));
        stage = Select(up, Set(1.0f), Select(down, _mm_setzero_ps(), stage));
    }

    [[gnu::noinline]] void Decay(V top, const TParameters& p) {
        target = Select(top, Set(p.sustain), target);
        coefficient = Select(top, Set(p.decay), coefficient);
        stage = Select(top, Set(2.0f), stage);
        adsr = Select(top, Set(0.9f), adsr);
    }

    void Wrap(V wrapped, float depth, bool holdNow) {
        const V moved = phase - Set(2.0f * depth);
        phase = BothChannels(wrapped) ? moved : Select(wrapped, moved, phase);
        Draw(wrapped, depth, holdNow);
    }
};

// The filter's states, apart from the rest: the rare events above are calls
// that take the address of their lanes, which would keep every member in
// memory, and these states' round trip through memory every sample would
// lengthen the feedback chain that bounds the step.
struct CModulatedFilterDSP::TFilterLanes {
    V s0, s1, s2, s3, h;

    TFilterLanes(const TVoice& l, const TVoice& r)
        : s0(Pair(l.s0, r.s0)), s1(Pair(l.s1, r.s1)), s2(Pair(l.s2, r.s2)), s3(Pair(l.s3, r.s3)),
          h(Pair(l.ch.h, r.ch.h)) {}

    void Into(TVoice& v, int lane) const {
        v.s0 = LaneOf(s0, lane);
        v.s1 = LaneOf(s1, lane);
        v.s2 = LaneOf(s2, lane);
        v.s3 = LaneOf(s3, lane);
        v.ch.h = LaneOf(h, lane);
    }

    // Whether h lies, in both channels, where the clamp leaves it alone and
    // the folded shaping is exact: 2^-100 <= |h| <= 1. NaN lies outside.
    bool FeedbackWithinRange(const TFilterSettings& c) const {
        const V level = Magnitude(h);
        return BothChannels(_mm_and_ps(_mm_cmple_ps(level, c.one), _mm_cmpge_ps(level, c.leastFoldedLevel)));
    }

    // The feedback term (shaped - x * fatness) * resonance with h clamped.
    static V ClampedFeedback(V h, V x, const TFilterSettings& c) {
        const V held = Clamp(h, c.minusOne, c.one);
        const V shaped = held * (c.oneAndAHalf - c.half * held * held);
        return (shaped - x * c.fatness) * c.resonance;
    }

    // The same for h within [-1, 1], which the clamp returns unchanged.
    static V UnclampedFeedback(V h, V x, const TFilterSettings& c) {
        const V shaped = h * (c.oneAndAHalf - c.half * h * h);
        return (shaped - x * c.fatness) * c.resonance;
    }

    // The same without fatness and for 2^-100 <= |h| <= 1, one multiply
    // shorter: h (1.5 - 0.5 h h) res as (h (3 - h h)) (res / 2), rounding for
    // rounding, since halving commutes with rounding among normal numbers.
    // While h h is normal, 0.5 h h rounds to half of h h rounded; below, both
    // are too small to move 1.5 and 3. So 1.5 - 0.5 h h rounds to half of
    // 3 - h h rounded, h times it to half of h (3 - h h) rounded (normal, as
    // |h| >= 2^-100), and that times the resonance to the same real product
    // as h (3 - h h) times the resonance's exact half.
    static V FoldedFeedback(V h, const TFilterSettings& c) {
        return (h * (c.three - h * h)) * c.halfResonance;
    }

    // The ladder's coefficients {A, A, G, G} at the cutoff position; `left`
    // and `right` point at each channel's table entry {A, dA, G, dG}, `q` is
    // {qL, qR, qL, qR}.
    template <bool fused>
    [[gnu::always_inline]] static V LadderCoefficients(const float* left, const float* right, V q) {
        const V low = _mm_unpacklo_ps(_mm_loadu_ps(left), _mm_loadu_ps(right));
        const V high = _mm_unpackhi_ps(_mm_loadu_ps(left), _mm_loadu_ps(right));
        // {A, A, G, G} + q {dA, dA, dG, dG}
        if constexpr (fused) return Fma(_mm_movelh_ps(q, q), _mm_movehl_ps(high, low), _mm_movelh_ps(low, high));
        return _mm_movelh_ps(low, high) + _mm_movelh_ps(q, q) * _mm_movehl_ps(high, low);
    }

    // The step of the state variable filter at the cutoff position; `left`
    // and `right` point at each channel's table entry {F, dF}.
    template <bool fused>
    [[gnu::always_inline]] static V StateVariableStep(const float* left, const float* right, V q,
                                                      const TFilterSettings& c) {
        const V steps = _mm_unpacklo_ps(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(left))),
                                        _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(right))));
        V interpolated;
        if constexpr (fused) interpolated = Fma(q, _mm_movehl_ps(steps, steps), _mm_movelh_ps(steps, steps));
        else interpolated = _mm_movelh_ps(steps, steps) + q * _mm_movehl_ps(steps, steps);
        return _mm_min_ps(c.frequencyLimit, interpolated);
    }

    // One to four ladder stages with the coefficients {A, A, G, G}.
    template <int32_t mode, Feedback feedback>
    [[gnu::always_inline]] V Ladder(V x, V both, const TFilterSettings& c) {
        const V ca = _mm_movelh_ps(both, both), g = _mm_movehl_ps(both, both);
        V fed;
        if constexpr (feedback == Feedback::kFolded) fed = FoldedFeedback(h, c);
        else if constexpr (feedback == Feedback::kWithinRange) fed = UnclampedFeedback(h, x, c);
        else fed = ClampedFeedback(h, x, c);
        const V u1 = (x - fed) * g - ca * s0;
        const V y1 = c.stageKeep * s0 + u1;
        const V u2 = g * y1 - ca * s1;
        const V y2 = c.stageKeep * s1 + u2;
        const V u3 = g * y2 - ca * s2;
        const V y3 = c.stageKeep * s2 + u3;
        const V u4 = g * y3 - ca * s3;
        const V y4 = c.stageKeep * s3 + u4;
        s0 = u1, s1 = u2, s2 = u3, s3 = u4;
        h = y4;
        return mode == k6dB ? y1 : mode == k12dB ? y2 : mode == k18dB ? y3 : y4;
    }

    // The ladder's step with the feedback worked out the shortest way this
    // sample allows; `folds` says the folded form holds for this x.
    template <int32_t mode>
    [[gnu::always_inline]] V Ladder(V x, V both, const TFilterSettings& c, bool folds) {
        if (__builtin_expect(FeedbackWithinRange(c), 1)) {
            if (folds) return Ladder<mode, Feedback::kFolded>(x, both, c);
            return Ladder<mode, Feedback::kWithinRange>(x, both, c);
        }
        return Ladder<mode, Feedback::kClamped>(x, both, c);
    }

    // The ladder's step in its fused form, the plain step's fused
    // operations in its order. From h to the output it takes a multiply and
    // five fused steps, so a predicted branch on h's range skips the clamp.
    template <int32_t mode>
    [[gnu::always_inline]] V LadderFused(V x, V both, const TFilterSettings& c) {
        const V ca = _mm_movelh_ps(both, both), g = _mm_movehl_ps(both, both);
        const V within = _mm_cmple_ps(Magnitude(h), c.one);
        const V held = __builtin_expect(BothChannels(within), 1) ? h : Clamp(h, c.minusOne, c.one);
        const V d = c.stageKeep - ca;
        const V shaping = Fma(c.shapingSquare, held * held, c.shapingLinear);
        const V xg = g * Fma(x, c.fatnessResonance, x);
        const V y1 = Fma(held * g, shaping, Fma(d, s0, xg));
        const V y2 = Fma(g, y1, d * s1);
        const V y3 = Fma(g, y2, d * s2);
        const V y4 = Fma(g, y3, d * s3);
        s0 = Fma(c.minusStageKeep, s0, y1);
        s1 = Fma(c.minusStageKeep, s1, y2);
        s2 = Fma(c.minusStageKeep, s2, y3);
        s3 = Fma(c.minusStageKeep, s3, y4);
        h = y4;
        return mode == k6dB ? y1 : mode == k12dB ? y2 : mode == k18dB ? y3 : y4;
    }

    // The state variable filter with the step f = {F, F}.
    template <int32_t mode>
    [[gnu::always_inline]] V StateVariable(V x, V f, const TFilterSettings& c) {
        const V high = x - c.damping * s0 - s1;
        const V band = f * high + s0;
        const V low = f * band + s1;
        // fmin/fmax's order: a NaN becomes the bound.
        s0 = _mm_max_ps(_mm_min_ps(band, c.stateLimit), c.minusStateLimit);
        s1 = _mm_max_ps(_mm_min_ps(low, c.stateLimit), c.minusStateLimit);
        if constexpr (mode == kHighPass) return high;
        else if constexpr (mode == kBandPass) return band;
        else if constexpr (mode == kLowPass) return low;
        else if constexpr (mode == kPeak) return low - high;
        else return x - c.damping * band;
    }
};

template <int32_t mode, bool fused>
[[gnu::always_inline]] inline void CModulatedFilterDSP::ProcessStereoLanes(const float* const in[2],
                                                                          float* const out[2],
                                                                          const float* const side[2], long frames,
                                                                          long syncOffset, float syncIncrement) {
    const TParameters p = running_;
    TVoice left = BeginVoice(in[0], out[0], side[0], 0, syncOffset);
    TVoice right = BeginVoice(in[1], out[1], side[1], 1, -1);
    TLanes s(left, right);
    TFilterLanes f(left, right);

    const float R = p.depth;
    const V depth = Set(R), zero = _mm_setzero_ps();
    const V increment = Set(p.synced ? syncIncrement : p.increment);
    const V leftLanes = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, 0));
    const V drive = Set(p.drive), tiny = Set(kTiny);
    const V fadeTarget = Set(p.fadeTarget), fadeCoefficient = Set(p.fadeCoefficient);
    const V rateModulation = Set(p.rateModulation), pulseThreshold = Set(p.pulseThreshold);
    const V smoothing = Set(p.smoothing), cutoffTarget = Set(p.cutoff);
    const V envelopeAmount = Set(p.envelopeAmount), envelopeRange = Set(p.envelopeRange);
    const V envelopeRest = Set(p.envelopeRest);
    const TFilterSettings filter(p);
    const V envelopeFall = Set(0.002f), slowRate = Set(0.001f), adsrTop = Set(0.9f), lastEntry = Set(1023.0f);
    const V minusDepth = Set(-R);

    // The modulation does not depend on the filter's output, so it runs one
    // chunk ahead of the filter's recursion, in the same loop: the
    // recursion's chain of dependent steps then has the next chunk's
    // independent work to overlap with. Each chunk has a slot of its own.
    alignas(16) V x[2][kChunk], level[2][kChunk], coefficients[2][kChunk], y[kChunk];
    alignas(16) float dry[2][2][kChunk];
    bool folds[2] = {};

    // The guarded, driven input and the detector's level, per channel.
    auto prepareInputs = [&](long base, long count, int slot) __attribute__((always_inline)) {
        V allFinite = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (long j = 0; j < count; j += 4) {
            const long here = std::min(4L, count - j);
            V driven[2], levels[2];
            for (int c = 0; c < 2; ++c) {
                const V input = LoadUpTo4(in[c] ? in[c] + base + j : nullptr, here);
                const V sideInput = LoadUpTo4(side[c] ? side[c] + base + j : nullptr, here);
                const V clean = tiny + drive * _mm_and_ps(input, FiniteMask(input));
                _mm_store_ps(dry[slot][c] + j, clean);
                driven[c] = p.inputSaturation ? SoftClip(clean) : clean;
                allFinite = _mm_and_ps(allFinite, FiniteMask(driven[c]));
                levels[c] = Magnitude(_mm_and_ps(sideInput, FiniteMask(sideInput)) + tiny);
            }
            Interleave(driven[0], driven[1], x[slot] + j);
            Interleave(levels[0], levels[1], level[slot] + j);
        }
        // An infinite x times no fatness is NaN, which the folded form would not give.
        folds[slot] = filter.folds && _mm_movemask_ps(allFinite) == 15;
    };

    // Envelope, ADSR, LFO and cutoff of sample n (the slot's j-th), down to
    // the filter's coefficients: {A, A, G, G} for the ladder, F for the
    // state variable filter.
    auto modulate = [&](long n, int slot, long j) __attribute__((always_inline)) {
        // Input envelope, then the trigger with hysteresis.
        s.envelope = Select(_mm_cmpgt_ps(level[slot][j], s.envelope), level[slot][j],
                            Toward<fused>(s.envelope, level[slot][j], envelopeFall));
        const V idle = _mm_cmpeq_ps(s.stage, zero);
        const V up = _mm_and_ps(_mm_cmpgt_ps(s.envelope, s.threshold), idle);
        const V down = _mm_andnot_ps(idle, _mm_cmple_ps(s.envelope, s.threshold));
        if (AnyChannel(_mm_or_ps(up, down))) s.Trigger(up, down, p);
        // Slow envelope, ADSR and LFO fade.
        s.slowEnvelope = Toward<fused>(s.slowEnvelope, s.envelope, slowRate);
        s.adsr = Toward<fused>(s.adsr, s.target, s.coefficient);
        const V top = _mm_cmpgt_ps(s.adsr, adsrTop);
        if (AnyChannel(top)) s.Decay(top, p);
        s.fade = Toward<fused>(s.fade, fadeTarget, fadeCoefficient);
        // LFO phase over -R..R; only the left channel follows the beat.
        if (p.synced) {
            s.phase = s.phase + increment;
            if (n == syncOffset) s.phase = Select(leftLanes, Set(p.syncStartPhase), s.phase);
        } else {
            if constexpr (fused) s.phase = s.phase + Fma(s.adsr, rateModulation, increment);
            else s.phase = s.phase + (increment + s.adsr * rateModulation);
        }
        const V wrapped = _mm_cmpge_ps(s.phase, depth);
        if (AnyChannel(wrapped)) s.Wrap(wrapped, R, p.waveform == kRandom);
        // Waveform, smoothed.
        V wave;
        switch (p.waveform) {
            case kUp: wave = s.phase; break;
            case kDown: wave = _mm_xor_ps(s.phase, Set(-0.0f)); break;
            case kTriangle: wave = Set(2.0f) * Magnitude(s.phase) - depth; break;
            case kPulse: wave = Select(_mm_cmple_ps(s.phase, pulseThreshold), depth, minusDepth); break;
            default: wave = s.held; break;
        }
        s.wave = Toward<fused>(s.wave, wave, smoothing);
        // Cutoff position with every modulation, kept in the tables.
        s.cutoff = Toward<fused>(s.cutoff, cutoffTarget, slowRate);
        V k;
        if constexpr (fused) {
            k = Fma(s.fade, s.wave,
                    Fma(s.adsr * envelopeAmount, Fma(envelopeRange, s.slowEnvelope, envelopeRest), s.cutoff));
        } else {
            k = s.fade * s.wave + s.adsr * envelopeAmount * (envelopeRange * s.slowEnvelope + envelopeRest) +
                s.cutoff;
        }
        const V position = _mm_and_ps(Clamp(k, zero, lastEntry), FiniteMask(k));
        const __m128i entry = _mm_cvttps_epi32(position);
        const V q = position - _mm_cvtepi32_ps(entry);
        const long entryLeft = _mm_cvtsi128_si32(entry);
        const long entryRight = _mm_cvtsi128_si32(_mm_shuffle_epi32(entry, _MM_SHUFFLE(1, 1, 1, 1)));
        if constexpr (mode <= k24dB) {
            coefficients[slot][j] =
                TFilterLanes::LadderCoefficients<fused>(ladderSteps_ + 4 * entryLeft, ladderSteps_ + 4 * entryRight, q);
        } else {
            coefficients[slot][j] = TFilterLanes::StateVariableStep<fused>(svfSteps_ + 2 * entryLeft,
                                                                           svfSteps_ + 2 * entryRight, q, filter);
        }
    };

    // The filter of the slot's j-th sample.
    auto step = [&](int slot, long j) __attribute__((always_inline)) {
        if constexpr (mode <= k24dB && fused) {
            y[j] = f.LadderFused<mode>(x[slot][j], coefficients[slot][j], filter);
        } else if constexpr (mode <= k24dB) {
            y[j] = f.Ladder<mode>(x[slot][j], coefficients[slot][j], filter, folds[slot]);
        } else {
            y[j] = f.StateVariable<mode>(x[slot][j], coefficients[slot][j], filter);
        }
    };

    const long firstCount = std::min(kChunk, frames);
    if (firstCount > 0) {
        prepareInputs(0, firstCount, 0);
        for (long j = 0; j < firstCount; ++j) modulate(j, 0, j);
    }
    for (long base = 0; base < frames; base += kChunk) {
        const int slot = int(base / kChunk) & 1, next = slot ^ 1;
        const long count = std::min(kChunk, frames - base);
        // Only the last chunk may be short, so the next one is never longer.
        const long nextCount = std::max(0L, std::min(kChunk, frames - base - kChunk));
        if (nextCount > 0) prepareInputs(base + kChunk, nextCount, next);
        long j = 0;
        for (; j < nextCount; ++j) {
            modulate(base + kChunk + j, next, j);
            step(slot, j);
        }
        for (; j < count; ++j) step(slot, j);

        // Output drive, saturation and the dry mix, per channel.
        for (long i = count; i < (count + 3) / 4 * 4; ++i) y[i] = zero;
        for (long i = 0; i < count; i += 4) {
            const long here = std::min(4L, count - i);
            V wet[2];
            Deinterleave(y + i, wet[0], wet[1]);
            for (int c = 0; c < 2; ++c) {
                V driven = wet[c] * Set(p.outputDrive);
                if (p.outputSaturation) driven = SoftClip(driven);
                const V mixed = driven * Set(p.outputGain) + _mm_load_ps(dry[slot][c] + i) * Set(p.dryGain);
                StoreUpTo4(out[c] + base + i, mixed, here);
            }
        }
    }

    s.SettleHeld(R);
    s.Into(left, 0);
    s.Into(right, 1);
    f.Into(left, 0);
    f.Into(right, 1);
    EndVoice(left, 0);
    EndVoice(right, 1);
}

#define MODULATED_FILTER_LANES_BY_MODE(fused)                                                                      \
    switch (running_.mode) {                                                                              \
        case k6dB: ProcessStereoLanes<k6dB, fused>(in, out, side, frames, syncOffset, syncIncrement); break;         \
        case k12dB: ProcessStereoLanes<k12dB, fused>(in, out, side, frames, syncOffset, syncIncrement); break;       \
        case k18dB: ProcessStereoLanes<k18dB, fused>(in, out, side, frames, syncOffset, syncIncrement); break;       \
        case k24dB: ProcessStereoLanes<k24dB, fused>(in, out, side, frames, syncOffset, syncIncrement); break;       \
        case kHighPass: ProcessStereoLanes<kHighPass, fused>(in, out, side, frames, syncOffset, syncIncrement); break; \
        case kBandPass: ProcessStereoLanes<kBandPass, fused>(in, out, side, frames, syncOffset, syncIncrement); break; \
        case kLowPass: ProcessStereoLanes<kLowPass, fused>(in, out, side, frames, syncOffset, syncIncrement); break;   \
        case kPeak: ProcessStereoLanes<kPeak, fused>(in, out, side, frames, syncOffset, syncIncrement); break;         \
        default: ProcessStereoLanes<kNotch, fused>(in, out, side, frames, syncOffset, syncIncrement); break;          \
    }

// The same operations in the three-operand encoding, which spares the
// register copies of the two-operand one; no fused multiply-add is used.
[[gnu::target("avx")]] void CModulatedFilterDSP::ProcessStereoLanesAvx(const float* const in[2], float* const out[2],
                                                                       const float* const side[2], long frames,
                                                                       long syncOffset, float syncIncrement) {
    MODULATED_FILTER_LANES_BY_MODE(false)
}

// The ladder's fused form; fused only where the plain step calls std::fma.
[[gnu::target("avx,fma")]] void CModulatedFilterDSP::ProcessStereoLanesFma(const float* const in[2],
                                                                           float* const out[2],
                                                                           const float* const side[2], long frames,
                                                                           long syncOffset, float syncIncrement) {
    MODULATED_FILTER_LANES_BY_MODE(true)
}

void CModulatedFilterDSP::ProcessStereoLanesSse2(const float* const in[2], float* const out[2],
                                                 const float* const side[2], long frames, long syncOffset,
                                                 float syncIncrement) {
    MODULATED_FILTER_LANES_BY_MODE(false)
}

#undef MODULATED_FILTER_LANES_BY_MODE

void CModulatedFilterDSP::ProcessStereoBlock(const float* const in[2], float* const out[2], const float* const side[2],
                                             long frames, long syncOffset, float syncIncrement) {
    if (stepForm_ == StepForm::kFused) {
        // Only the lanes in the widest encoding have the fused instruction.
        if (ProcessorFusesMultiplyAdd() && stereoStep_ == StereoStep::kLanes) {
            ProcessStereoLanesFma(in, out, side, frames, syncOffset, syncIncrement);
        } else {
            ProcessStereoPlain(in, out, side, frames, syncOffset, syncIncrement);
        }
    } else if (stereoStep_ == StereoStep::kPlain) {
        ProcessStereoPlain(in, out, side, frames, syncOffset, syncIncrement);
    } else if (kHasAvx && stereoStep_ == StereoStep::kLanes) {
        ProcessStereoLanesAvx(in, out, side, frames, syncOffset, syncIncrement);
    } else {
        ProcessStereoLanesSse2(in, out, side, frames, syncOffset, syncIncrement);
    }
}
