#include "dsp/sub_octave_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "dsp/denormal_guard.h"
#include "dsp/finite_or_silence_four.h"
#include "dsp/parameter_guards.h"
#include "dsp/sse_lane_select.h"
#include "dsp/time_constant.h"
#include "platform/quarrix/dot_api.h"
#include "toolkit/foundation/exceptions.h"

using platform::quarrix::CDotAPI;

namespace {
constexpr float kOffset = 1e-10f;
constexpr double kTwoPi = 6.28318530718;
constexpr double kPi = 3.14159265359;
constexpr float kSquareTerm = 0.4142f;
constexpr float kLinearTerm = 1.2872f;
constexpr float kEnvelopeReleaseMs = 160.0f;
constexpr float kGainGlideMs = 50.0f;

// The detectors' input is held within +-kDetectorHold: far above full scale
// (120 dB), and far enough below the largest float that no filter state
// overflows. Two channels near the largest float add up to infinity, which
// would leave every state infinite or not a number, and the tone with them,
// until the next reset.
constexpr float kDetectorHold = 1e6f;

bool ChannelsFit(long in, long out) { return (in == 1 || in == 2) && in == out; }

float HoldDetectorInput(float x) { return std::min(std::max(x, -kDetectorHold), kDetectorHold); }
}  // namespace

CSubOctaveDSP::CSubOctaveDSP(float sampleRate, long inputChannels, long outputChannels)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputChannels, outputChannels, nullptr, 0) {
    if (!ChannelsFit(inputChannels, outputChannels)) GCheckAlloc(nullptr);
    SetParameters(100.0f, 50.0f, 2.0f, 2.0f, 83.0f, 0.22f, 59.0f, 0.4f, 100.0f, sampleRate);
    ClearState();
}

CSubOctaveDSP::TResonator CSubOctaveDSP::DesignResonator(float centerHz, float bandwidthHz, float rate) {
    TResonator r;
    const float radius = 1.0f - 0.5f * static_cast<float>(bandwidthHz * kTwoPi / rate);
    r.r2 = radius * radius;
    r.a0 = (1.0f - r.r2) / 2.0f;
    r.a1 = -(r.r2 + 1.0f) * std::cos(static_cast<float>(centerHz * kTwoPi / rate));
    return r;
}

CSubOctaveDSP::TLowPass CSubOctaveDSP::DesignLowPass(float cutoffHz, float rate) {
    const float w = static_cast<float>(kPi * cutoffHz / rate);
    const float k = std::cos(w) / std::sin(w);
    const float r = kSquareTerm * k * k;
    TLowPass lp;
    lp.k = 1.0f / (1.0f + kLinearTerm * k + r);
    lp.first = 2.0f * (1.0f - r) * lp.k;
    lp.second = (r + 1.0f - kLinearTerm * k) * lp.k;
    return lp;
}

int16_t CSubOctaveDSP::SetParameters(float dry, float freqMix, float ratioHigh, float ratioLow, float centerHigh,
                                     float bandwidthHigh, float centerLow, float bandwidthLow, float wet,
                                     float sampleRate) {
    TClampReport clamp;
    dry = clamp(dry, 0.0f, 100.0f);
    freqMix = clamp(freqMix, 0.0f, 100.0f);
    ratioHigh = clamp(ratioHigh, 1.0f, 8.0f);
    ratioLow = clamp(ratioLow, 1.0f, 8.0f);
    centerHigh = clamp(centerHigh, 20.0f, 2000.0f);
    bandwidthHigh = clamp(bandwidthHigh, 0.1f, 2.0f);
    centerLow = clamp(centerLow, 20.0f, 2000.0f);
    bandwidthLow = clamp(bandwidthLow, 0.1f, 2.0f);
    wet = clamp(wet, 0.0f, 1000.0f);
    const float fs = clamp(sampleRate, 11000.0f, 200000.0f);

    gainDry_ = dry / 100.0f;
    const float mix = freqMix / 100.0f;
    const float w = wet / 100.0f;
    gainHigh_ = w * mix;
    gainLow_ = w * (1.0f - mix);

    high_.divideCount = ratioCountHigh_ = static_cast<long>(ratioHigh);
    low_.divideCount = ratioCountLow_ = static_cast<long>(ratioLow);
    high_.detector = DesignResonator(centerHigh, centerHigh * bandwidthHigh, fs);
    low_.detector = DesignResonator(centerLow, centerLow * bandwidthLow, fs);
    const float generatedHigh = centerHigh / ratioHigh;
    const float generatedLow = centerLow / ratioLow;
    high_.generator = DesignResonator(generatedHigh, bandwidthHigh * generatedHigh, fs);
    low_.generator = DesignResonator(generatedLow, bandwidthLow * generatedLow, fs);
    high_.lowPass = DesignLowPass(2.0f * generatedHigh, fs);
    low_.lowPass = DesignLowPass(2.0f * generatedLow, fs);

    envelopeRelease_ = TimeConstant(kEnvelopeReleaseMs, fs);
    gainGlide_ = TimeConstant(kGainGlideMs, fs);
    return clamp.Any() ? kClamped : 0;
}

void CSubOctaveDSP::ClearState() {
    highState_ = TBandState{};
    lowState_ = TBandState{};
}

long CSubOctaveDSP::Reset() {
    ClearState();
    currentDry_ = gainDry_;
    currentHigh_ = gainHigh_;
    currentLow_ = gainLow_;
    return 0;
}

namespace {

// a0 in - a1 s1 - r2 s2, the recursion of every filter here. Fused, the
// older state's term is added to the input's product by one multiply-add
// and the newest state's term last by another, so that from one frame's
// output to the next the chain is a single multiply-add and to the frame
// after it two; the input's product is made off those chains.
template <bool fused>
inline float Recursion(float a0, float in, float a1, float s1, float r2, float s2) {
    if constexpr (fused) return std::fma(-a1, s1, std::fma(-r2, s2, a0 * in));
    return a0 * in - a1 * s1 - r2 * s2;
}

// The envelope follows a rise at once and falls with the release. Fused,
// the fall is the mix env (1 - release) + level release, which stays at or
// below a higher level, so the maximum of the two takes the rise: one
// multiply-add and a comparison from one envelope to the next. The choice
// is written as the vector unit's maximum works, which answers its second
// operand where the comparison fails.
template <bool fused>
inline float FollowEnvelope(float envelope, float level, float release) {
    if constexpr (fused) {
        const float fallen = std::fma(envelope, 1.0f - release, level * release);
        return level > fallen ? level : fallen;
    }
    if (level > envelope) return level;
    return envelope + (level - envelope) * release;
}

// Half the envelope of hysteresis keeps noise from flipping the sign: it
// turns where d times the sign falls below minus half the envelope. Fused,
// the sum is one multiply-add and its sign bit is read, so that a sum
// flushed to zero keeps the sign it had; d times the sign is d with its
// sign bit flipped where the sign is negative, as the lanes make it.
template <bool fused>
inline bool Turns(float d, float sign, float envelope) {
    if constexpr (fused) return std::signbit(std::fma(0.5f, envelope, std::signbit(sign) ? -d : d));
    return d * sign + 0.5f * envelope < 0.0f;
}

// The fused lanes use the three-operand encoding as well.
const bool kHasFma = sse_lanes::kProcessorFusesWithAvx2;

// Whether the fused lanes may take the encoding with 32 vector registers.
const bool kHasThirtyTwoRegisters = [] {
    __builtin_cpu_init();
    return kHasFma && __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
}();

}  // namespace

bool CSubOctaveDSP::ProcessorFusesMultiplyAdd() { return kHasFma; }

template <bool fused>
inline float CSubOctaveDSP::RunBand(const TBand& band, TBandState& s, float x, float envelopeRelease) {
    const TResonator& det = band.detector;
    float d;
    if constexpr (fused) {
        // The band's numerator 1 - z^-2 first: the input's difference over
        // two frames drives the poles, whose output is then the band output
        // itself, one subtraction fewer on the envelope's path a frame. The
        // same band as the separate form's, rounded apart.
        const float drive = det.a0 * (x - s.input2);
        s.input2 = s.input1;
        s.input1 = x;
        d = std::fma(-det.a1, s.detector1, std::fma(-det.r2, s.detector2, drive));
        s.detector2 = s.detector1;
        s.detector1 = d;
    } else {
        const float y = Recursion<false>(det.a0, x, det.a1, s.detector1, det.r2, s.detector2);
        d = y - s.detector2;
        s.detector2 = s.detector1;
        s.detector1 = y;
    }

    s.envelope = FollowEnvelope<fused>(s.envelope, std::fabs(d), envelopeRelease);

    if (Turns<fused>(d, s.sign, s.envelope)) s.sign = -s.sign;
    if (s.sign * s.previousSign < 0.0f && ++s.count >= band.divideCount) {
        s.square = -s.square;
        s.count = 0;
    }
    s.previousSign = s.sign;

    const TResonator& gen = band.generator;
    const float z = Recursion<fused>(gen.a0, s.envelope * s.square, gen.a1, s.generator1, gen.r2, s.generator2);
    const float g = z - s.generator2;
    s.generator2 = s.generator1;
    s.generator1 = z;

    const TLowPass& lp = band.lowPass;
    const float w = Recursion<fused>(lp.k, g, lp.first, s.lowPass1, lp.second, s.lowPass2);
    // 2 s1 is exact, so fused or not this rounds alike unless 2 s1 overflows.
    const float out = (fused ? std::fma(2.0f, s.lowPass1, w) : w + 2.0f * s.lowPass1) + s.lowPass2;
    s.lowPass2 = s.lowPass1;
    s.lowPass1 = w;
    return out;
}

template <bool fused>
inline float CSubOctaveDSP::TBlock::Generate(float x) {
    const float h = RunBand<fused>(high, highState, x, envelopeRelease);
    const float l = RunBand<fused>(low, lowState, x, envelopeRelease);
    currentHigh += (gainHigh - currentHigh + kOffset) * gainGlide;
    currentLow += (gainLow - currentLow + kOffset) * gainGlide;
    currentDry += (gainDry - currentDry + kOffset) * gainGlide;
    return h * currentHigh + l * currentLow;
}

template <bool fused>
struct CSubOctaveDSP::TPlainStep {
    TBlock& block;
    float Generate(float x) { return block.Generate<fused>(x); }
    float Dry() const { return block.Dry(); }
};

CSubOctaveDSP::TBlock CSubOctaveDSP::BeginBlock() const {
    return TBlock{high_,       low_,         highState_,  lowState_,  gainDry_,         gainHigh_, gainLow_,
                  currentDry_, currentHigh_, currentLow_, envelopeRelease_, gainGlide_};
}

void CSubOctaveDSP::EndBlock(const TBlock& block) {
    highState_ = block.highState;
    lowState_ = block.lowState;
    currentDry_ = block.currentDry;
    currentHigh_ = block.currentHigh;
    currentLow_ = block.currentLow;
}


#if defined(__SSE2__)

// Helpers of the chunked stereo form are forced inline so that each entry
// below gets its own copy, encoded for that entry's instruction set.
#define SENVOLA_LANE_INLINE __attribute__((always_inline)) inline

namespace {

sse_lanes::CEncodingChoice gEncoding;
using sse_lanes::SelectLanes;

// How many frames the stereo lanes' generators run behind their detectors,
// and their low-passes behind the generators; a chunk's outputs end the sum
// of the two before its inputs.
constexpr long kGeneratorLag = 8;
constexpr long kLowPassLag = 8;
constexpr long kOutputLag = kGeneratorLag + kLowPassLag;

SENVOLA_LANE_INLINE __m128 Lanes(float high, float low, float third = 0.0f) { return _mm_setr_ps(high, low, third, 0.0f); }

SENVOLA_LANE_INLINE float Lane(__m128 v, int lane) {
    alignas(16) float values[4];
    _mm_store_ps(values, v);
    return values[lane];
}

// The coefficients of the subtracted terms as a form's recursion takes
// them: the separate form subtracts their products, the fused form adds
// the products of their negations (exact) by multiply-adds.
template <bool fused>
SENVOLA_LANE_INLINE __m128 SubtractedLanes(float high, float low) {
    return fused ? Lanes(-high, -low) : Lanes(high, low);
}

// a b + c rounded once. The compiler's builtin rather than the intrinsic,
// whose wrapper carries a target of its own and so could not be inlined
// into the helpers every entry shares; only the fused entry, which is built
// for the instruction, reaches it.
#if defined(__clang__)
// Clang checks a builtin's instruction set in the function it is written
// in, before inlining: there the multiply-add is a function of its own,
// built for the instruction, which the fused entries then inline.
[[gnu::target("avx,fma")]] inline __m128 FusedMultiplyAdd(__m128 a, __m128 b, __m128 c) {
    return _mm_fmadd_ps(a, b, c);
}
#else
SENVOLA_LANE_INLINE __m128 FusedMultiplyAdd(__m128 a, __m128 b, __m128 c) {
    return (__m128)__builtin_ia32_vfmaddps((__v4sf)a, (__v4sf)b, (__v4sf)c);
}
#endif

// Recursion() in lanes for the input's product a0 in, `a1` and `r2` as
// SubtractedLanes gives them.
template <bool fused>
SENVOLA_LANE_INLINE __m128 RecursionOfProduct(__m128 product, __m128 a1, __m128 s1, __m128 r2, __m128 s2) {
    if constexpr (fused) return FusedMultiplyAdd(a1, s1, FusedMultiplyAdd(r2, s2, product));
    return _mm_sub_ps(_mm_sub_ps(product, _mm_mul_ps(a1, s1)), _mm_mul_ps(r2, s2));
}

// Recursion() in lanes.
template <bool fused>
SENVOLA_LANE_INLINE __m128 RecursionLanes(__m128 a0, __m128 in, __m128 a1, __m128 s1, __m128 r2, __m128 s2) {
    return RecursionOfProduct<fused>(_mm_mul_ps(a0, in), a1, s1, r2, s2);
}

}  // namespace

// Lane 0 is the high band, lane 1 the low band; the gains glide in lanes
// high, low, dry. Each lane performs RunBand's float operations of the same
// form in the same order, or ones that give the same bits, so the samples
// equal the one-band-after-the-other form bit for bit.
template <bool fused>
struct CSubOctaveDSP::TBandLanes {
    SENVOLA_LANE_INLINE explicit TBandLanes(const TBlock& b)
        : detectorA0(Lanes(b.high.detector.a0, b.low.detector.a0)),
          detectorA1(SubtractedLanes<fused>(b.high.detector.a1, b.low.detector.a1)),
          detectorR2(SubtractedLanes<fused>(b.high.detector.r2, b.low.detector.r2)),
          generatorA0(Lanes(b.high.generator.a0 * b.highState.square, b.low.generator.a0 * b.lowState.square)),
          generatorA1(SubtractedLanes<fused>(b.high.generator.a1, b.low.generator.a1)),
          generatorR2(SubtractedLanes<fused>(b.high.generator.r2, b.low.generator.r2)),
          lowPassK(Lanes(b.high.lowPass.k, b.low.lowPass.k)),
          lowPassFirst(SubtractedLanes<fused>(b.high.lowPass.first, b.low.lowPass.first)),
          lowPassSecond(SubtractedLanes<fused>(b.high.lowPass.second, b.low.lowPass.second)),
          divide(_mm_setr_epi32(int32_t(b.high.divideCount), int32_t(b.low.divideCount), 0, 0)),
          detector1(Lanes(b.highState.detector1, b.lowState.detector1)),
          detector2(Lanes(b.highState.detector2, b.lowState.detector2)),
          generator1(Lanes(b.highState.generator1, b.lowState.generator1)),
          generator2(Lanes(b.highState.generator2, b.lowState.generator2)),
          lowPass1(Lanes(b.highState.lowPass1, b.lowState.lowPass1)),
          lowPass2(Lanes(b.highState.lowPass2, b.lowState.lowPass2)),
          envelope(Lanes(b.highState.envelope, b.lowState.envelope)),
          negative(NegativeMask(Lanes(b.highState.sign, b.lowState.sign))),
          squareSign(_mm_and_ps(Lanes(b.highState.square, b.lowState.square), _mm_set1_ps(-0.0f))),
          count(_mm_setr_epi32(int32_t(b.highState.count), int32_t(b.lowState.count), 0, 0)),
          gains(Lanes(b.gainHigh, b.gainLow, b.gainDry)),
          current(Lanes(b.currentHigh, b.currentLow, b.currentDry)),
          release(_mm_set1_ps(b.envelopeRelease)),
          keep(_mm_set1_ps(1.0f - b.envelopeRelease)),
          glide(_mm_set1_ps(b.gainGlide)) {}

    // Lanes whose sign is negative: all bits set in the separate form,
    // which selects with the mask, the sign bit alone in the fused form,
    // which adds it to d's.
    SENVOLA_LANE_INLINE static __m128 NegativeMask(__m128 signs) {
        const __m128 mask = _mm_cmplt_ps(signs, _mm_setzero_ps());
        return fused ? _mm_and_ps(mask, _mm_set1_ps(-0.0f)) : mask;
    }

    SENVOLA_LANE_INLINE float Generate(float input) {
        const __m128 scaled = _mm_mul_ps(Bands(_mm_set1_ps(input)), Glide());
        dry = _mm_cvtss_f32(_mm_shuffle_ps(current, current, _MM_SHUFFLE(2, 2, 2, 2)));
        return _mm_cvtss_f32(scaled) + _mm_cvtss_f32(_mm_shuffle_ps(scaled, scaled, _MM_SHUFFLE(1, 1, 1, 1)));
    }

    // Whether lane 0 or 1 has its sign bit set. Lanes 2 and 3 carry no
    // band and are left out: the separate form's detectors rest at zero
    // there, the fused form's take the next frame's drives there with zero
    // coefficients (see `detect` in StereoChunks). Read through a
    // general register: a move of the two lanes there takes any of the 32
    // vector registers, where the mask of signs takes only the first 16 and
    // would need a copy into one of them first.
    SENVOLA_LANE_INLINE static bool AnyBandSignBit(__m128 v) {
        return (uint64_t(_mm_cvtsi128_si64(_mm_castps_si128(v))) & 0x8000000080000000ull) != 0;
    }

    // One sample of both bands for the detector input x in every lane: the
    // band outputs in lanes 0 and 1.
    SENVOLA_LANE_INLINE __m128 Bands(__m128 x) { return Filters(Detect(x)); }

    // The detectors, envelopes and dividers for the detector input x in
    // every lane: the envelopes in lanes 0 and 1, which the generators take
    // times the square. The separate form's only: the fused form's detectors
    // are driven by the input's difference over two frames, which the
    // stereo chunks make with their inputs.
    SENVOLA_LANE_INLINE __m128 Detect(__m128 x) {
        static_assert(!fused, "the fused detectors take their drives from the chunks' inputs");
        return DetectProduct(_mm_mul_ps(detectorA0, x));
    }

    // Detect() for the detectors' input products a0 x.
    SENVOLA_LANE_INLINE __m128 DetectProduct(__m128 product) {
        const __m128 y = RecursionOfProduct<fused>(product, detectorA1, detector1, detectorR2, detector2);
        // Fused, the detectors run their numerators first (RunBand): the
        // products are a0 times the input's difference over two frames,
        // and the output is the band's.
        const __m128 d = fused ? y : _mm_sub_ps(y, detector2);
        detector2 = detector1;
        detector1 = y;

        const __m128 level = _mm_and_ps(d, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
        if constexpr (fused) {
            // FollowEnvelope's maximum: the vector maximum answers its
            // second operand where the comparison fails, as the plain one.
            // Taken in every frame: a branch around it for the frames where
            // a lane rises, which keeps it off the envelope's chain, costs
            // more in the test and the mispredicted rises than the maximum's
            // cycle on the chain (about 5 % of the time on noise).
            envelope = _mm_max_ps(level, FusedMultiplyAdd(envelope, keep, _mm_mul_ps(level, release)));
        } else {
            envelope = SelectLanes(_mm_cmpgt_ps(level, envelope), level,
                                   _mm_add_ps(envelope, _mm_mul_ps(_mm_sub_ps(level, envelope), release)));
        }

        // Turns(): the test is made off the sign's own chain, which is left
        // with one choice per frame. A lane's sign is held as a mask, set
        // where it is negative (NegativeMask).
        // The previous sign always equals the sign a step begins with (both
        // start at 1 and each step ends by copying), so the signs differ
        // exactly where the sign has just turned: `crossed` is set there.
        __m128i crossed;
        if constexpr (fused) {
            // d times the sign is d with the mask's sign bit added, and the
            // sum's sign bit marks a turn: three operations a frame.
            const __m128 sum = FusedMultiplyAdd(_mm_set1_ps(0.5f), envelope, _mm_xor_ps(d, negative));
            if (__builtin_expect(!AnyBandSignBit(sum), 1)) return envelope;
            // Only the bands' lanes turn: lanes 2 and 3 carry no band.
            crossed = _mm_and_si128(_mm_srai_epi32(_mm_castps_si128(sum), 31), _mm_setr_epi32(-1, -1, 0, 0));
            negative = _mm_xor_ps(negative, _mm_and_ps(_mm_castsi128_ps(crossed), _mm_set1_ps(-0.0f)));
        } else {
            const __m128 half = _mm_mul_ps(_mm_set1_ps(0.5f), envelope);
            // d times the sign is d or -d exactly, and -d + half the
            // envelope is half - d: the sum is tested for either sign.
            const __m128 turnsNegative = _mm_cmplt_ps(_mm_add_ps(d, half), _mm_setzero_ps());
            const __m128 staysNegative = _mm_cmpnlt_ps(_mm_sub_ps(half, d), _mm_setzero_ps());
            const __m128 nowNegative = SelectLanes(negative, staysNegative, turnsNegative);
            crossed = _mm_castps_si128(_mm_xor_ps(nowNegative, negative));
            negative = nowNegative;
            if (__builtin_expect(_mm_movemask_ps(_mm_castsi128_ps(crossed)) == 0, 1)) return envelope;
        }
        // A sign turns twice a period of its band, far more rarely than
        // frames pass: the divider's steps are left out where no lane
        // turned, which leaves its chain out of most frames. The branch is
        // well predicted for tones, and costs little even for noise
        // through the highest, widest bands.
        const __m128i counted = _mm_sub_epi32(count, crossed);
        const __m128i wrap = _mm_andnot_si128(_mm_cmpgt_epi32(divide, counted), crossed);
        const __m128 turn = _mm_and_ps(_mm_castsi128_ps(wrap), _mm_set1_ps(-0.0f));
        squareSign = _mm_xor_ps(squareSign, turn);
        generatorA0 = _mm_xor_ps(generatorA0, turn);
        // In the stereo form the generators' coefficient carries the
        // square's sign and the held envelopes none of their own: those made
        // before this turn and not yet taken turn with it, so that each
        // keeps the sign of the square it was made under (see
        // StaggeredFilter).
        staggeredA0 = _mm_xor_ps(staggeredA0, turn);
        if (held != nullptr)
            for (long i = 0; i < kGeneratorLag; ++i)
                _mm_store_ps(held + 4 * i, _mm_xor_ps(_mm_load_ps(held + 4 * i), turn));
        count = _mm_andnot_si128(wrap, counted);
        return envelope;
    }

    // The generators and low-passes of both bands for the envelopes.
    SENVOLA_LANE_INLINE __m128 Filters(__m128 drive) {
        const __m128 z = RecursionLanes<fused>(generatorA0, drive, generatorA1, generator1, generatorR2, generator2);
        const __m128 g = _mm_sub_ps(z, generator2);
        generator2 = generator1;
        generator1 = z;

        const __m128 w = RecursionLanes<fused>(lowPassK, g, lowPassFirst, lowPass1, lowPassSecond, lowPass2);
        const __m128 out = _mm_add_ps(LowPassSum(w, lowPass1), lowPass2);
        lowPass2 = lowPass1;
        lowPass1 = w;
        return out;
    }

    // w + 2 s1, as the plain step of the form works it out.
    SENVOLA_LANE_INLINE static __m128 LowPassSum(__m128 w, __m128 s1) {
        if constexpr (fused) return FusedMultiplyAdd(_mm_set1_ps(2.0f), s1, w);
        return _mm_add_ps(w, _mm_mul_ps(_mm_set1_ps(2.0f), s1));
    }

    // The generators (lanes 0 and 1) and the low-passes (lanes 2 and 3) in
    // one register, one set of operations for both, as the stereo form runs
    // them: a generator takes its detector's envelope kGeneratorLag frames
    // after it is made, and a low-pass its generator's output kLowPassLag
    // frames after that. The paths from the detectors' states through an
    // envelope into a generator, and from the register's states through a
    // generator's output into a low-pass, then span that many frames: the
    // operations on them wait no longer than the states' own chains, and so
    // leave room in the processor's window for the frames ahead. The
    // generators' input coefficient carries the square's sign, as in the
    // frame-by-frame form, so that the envelopes are held unsigned; where a
    // square turns, the envelopes held for its generator turn with it, and
    // the coefficient times a held envelope keeps the bits of a0 times the
    // envelope signed by the square it was made under: a step signs
    // nothing, and only the rare turns do. The detectors start on frame 0, the
    // generators kGeneratorLag steps later and the low-passes kOutputLag;
    // after the last frame as many steps finish each. A step answers the
    // new states, whose lanes 2 and 3 the chunk keeps: the low-passes'
    // outputs, which no later state needs, are worked out from them with
    // the outputs (LowPassOutputs), several frames at a time.
    SENVOLA_LANE_INLINE void BeginStaggered() {
        staggeredA0 = _mm_movelh_ps(generatorA0, lowPassK);
        staggeredA1 = _mm_movelh_ps(generatorA1, lowPassFirst);
        staggeredR2 = _mm_movelh_ps(generatorR2, lowPassSecond);
        staggered1 = _mm_movelh_ps(generator1, lowPass1);
        staggered2 = _mm_movelh_ps(generator2, lowPass2);
        std::fill_n(held, 4 * kGeneratorLag, 0.0f);
        heldAt = 0;
    }

    // Which lanes of the register rest in a step at either end.
    SENVOLA_LANE_INLINE static __m128 Resting(bool generators, bool lowPasses) {
        return _mm_castsi128_ps(_mm_setr_epi32(-int32_t(generators), -int32_t(generators), -int32_t(lowPasses),
                                               -int32_t(lowPasses)));
    }

    // One step, both kinds of filter taking a frame, for the detectors'
    // newest envelopes: the low-passes' new state (for the frame kOutputLag
    // before the detectors') in lanes 2 and 3.
    SENVOLA_LANE_INLINE __m128 StaggeredStep(__m128 envelopes) {
        const __m128 y = StaggeredFilter(envelopes);
        staggered2 = staggered1;
        staggered1 = y;
        return y;
    }

    // A step at either end, the filters in the lanes of `resting` left as
    // they are.
    SENVOLA_LANE_INLINE __m128 StaggeredEdge(__m128 envelopes, __m128 resting) {
        const __m128 y = StaggeredFilter(envelopes);
        staggered2 = SelectLanes(resting, staggered2, staggered1);
        staggered1 = SelectLanes(resting, staggered1, y);
        return staggered1;
    }

    // The same edges of a block of at least kOutputLag frames, whose
    // resting lanes are known where they are written. While both kinds
    // rest, the step only holds the envelopes: what it would hold for the
    // low-passes (the envelopes' lanes 2 and 3, which carry no band)
    // reaches them while they still rest, and so is never used.
    SENVOLA_LANE_INLINE void HoldEnvelopes(__m128 envelopes) {
        _mm_store_ps(held + 4 * heldAt, envelopes);
        NextHeld();
    }
    // Lanes 0 and 1 of a, 2 and 3 of b.
    SENVOLA_LANE_INLINE static __m128 GeneratorsOfFirst(__m128 a, __m128 b) {
        return _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 1, 0));
    }
    SENVOLA_LANE_INLINE void StaggeredLowPassesResting(__m128 envelopes) {
        const __m128 y = StaggeredFilter(envelopes);
        staggered2 = GeneratorsOfFirst(staggered1, staggered2);
        staggered1 = GeneratorsOfFirst(y, staggered1);
    }
    SENVOLA_LANE_INLINE __m128 StaggeredGeneratorsResting(__m128 envelopes) {
        const __m128 y = StaggeredFilter(envelopes);
        staggered2 = GeneratorsOfFirst(staggered2, staggered1);
        staggered1 = GeneratorsOfFirst(staggered1, y);
        return staggered1;
    }

    SENVOLA_LANE_INLINE void EndStaggered() {
        generator1 = staggered1;
        generator2 = staggered2;
        lowPass1 = _mm_movehl_ps(staggered1, staggered1);
        lowPass2 = _mm_movehl_ps(staggered2, staggered2);
    }

    // The new filter states; the envelopes are held for the generators and
    // the generators' outputs for the low-passes. Both wait the same number
    // of steps, so each step's pair goes into one slot of the ring `held`
    // as it is made, the inputs of the step that many steps later, which
    // takes them from the same slot first.
    SENVOLA_LANE_INLINE __m128 StaggeredFilter(__m128 envelopes) {
        const __m128 y = StaggeredFilterAt(envelopes, held + 4 * heldAt);
        NextHeld();
        return y;
    }
    SENVOLA_LANE_INLINE __m128 StaggeredFilterAt(__m128 envelopes, float* slot) {
        static_assert(kGeneratorLag == kLowPassLag, "one ring holds the inputs of both");
        const __m128 y =
            RecursionLanes<fused>(staggeredA0, _mm_load_ps(slot), staggeredA1, staggered1, staggeredR2, staggered2);
        _mm_store_ps(slot, _mm_movelh_ps(envelopes, _mm_sub_ps(y, staggered2)));
        return y;
    }
    SENVOLA_LANE_INLINE void NextHeld() {
        static_assert((kGeneratorLag & (kGeneratorLag - 1)) == 0, "the ring's slots wrap by a mask");
        heldAt = (heldAt + 1) & (kGeneratorLag - 1);
    }

    // StaggeredStep for slot `slot` of a ring at `ring`, the ring's slots
    // taken in turn from heldAt. A whole turn of the ring leaves heldAt as
    // it was, so a pass of kGeneratorLag steps at a time names each slot by
    // a constant, rather than working out heldAt at every step.
    SENVOLA_LANE_INLINE __m128 StaggeredStepAt(__m128 envelopes, float* ring, long slot) {
        const __m128 y = StaggeredFilterAt(envelopes, ring + 4 * slot);
        staggered2 = staggered1;
        staggered1 = y;
        return y;
    }

    // One step of the gain glides; answers the gains (high, low, dry).
    SENVOLA_LANE_INLINE __m128 Glide() {
        current = _mm_add_ps(current, _mm_mul_ps(_mm_add_ps(_mm_sub_ps(gains, current), _mm_set1_ps(kOffset)), glide));
        return current;
    }

    // Whether the glides have come to rest: a further step would give the
    // same bits in lanes high, low and dry (lane 3 is unused), so steps may
    // be left out.
    SENVOLA_LANE_INLINE bool GlideSettled() const {
        const __m128 next =
            _mm_add_ps(current, _mm_mul_ps(_mm_add_ps(_mm_sub_ps(gains, current), _mm_set1_ps(kOffset)), glide));
        const __m128i same = _mm_cmpeq_epi32(_mm_castps_si128(next), _mm_castps_si128(current));
        return (_mm_movemask_epi8(same) & 0x0fff) == 0x0fff;
    }

    float Dry() const { return dry; }

    // Writes the lanes back into the block's state.
    void Finish(TBlock& b) const {
        TBandState* states[2] = {&b.highState, &b.lowState};
        alignas(16) int32_t counts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(counts), count);
        for (int lane = 0; lane < 2; ++lane) {
            TBandState& s = *states[lane];
            s.detector1 = Lane(detector1, lane);
            s.detector2 = Lane(detector2, lane);
            s.generator1 = Lane(generator1, lane);
            s.generator2 = Lane(generator2, lane);
            s.lowPass1 = Lane(lowPass1, lane);
            s.lowPass2 = Lane(lowPass2, lane);
            s.envelope = Lane(envelope, lane);
            s.sign = Lane(_mm_or_ps(_mm_and_ps(negative, _mm_set1_ps(-0.0f)), _mm_set1_ps(1.0f)), lane);
            s.previousSign = s.sign;
            s.square = Lane(_mm_or_ps(squareSign, _mm_set1_ps(1.0f)), lane);
            s.count = counts[lane];
        }
        b.currentHigh = Lane(current, 0);
        b.currentLow = Lane(current, 1);
        b.currentDry = Lane(current, 2);
    }

    const __m128 detectorA0, detectorA1, detectorR2;
    // The generators' input coefficient carries the square's sign: a0 times
    // the envelope times the square, the square being 1 or -1, is exactly
    // a0 times the square times the envelope, and the square turns rarely.
    __m128 generatorA0;
    const __m128 generatorA1, generatorR2;
    const __m128 lowPassK, lowPassFirst, lowPassSecond;
    const __m128i divide;
    __m128 detector1, detector2, generator1, generator2, lowPass1, lowPass2;
    __m128 envelope, negative;
    // The squares (1 or -1) as their sign bits, for the block's state.
    __m128 squareSign;
    __m128i count;
    const __m128 gains;
    __m128 current;
    const __m128 release, keep, glide;
    float dry = Lane(current, 2);
    // The generators' input coefficients carry the square's sign, as
    // generatorA0; the low-passes' do not.
    __m128 staggeredA0 = _mm_setzero_ps(), staggeredA1 = _mm_setzero_ps(), staggeredR2 = _mm_setzero_ps(),
           staggered1 = _mm_setzero_ps(), staggered2 = _mm_setzero_ps();
    // The inputs of the generators (the envelopes, lanes 0 and 1, each
    // signed by its square's turns since it was made) and of the low-passes
    // (the generators' outputs, lanes 2 and 3) made by the last
    // kGeneratorLag steps: a ring of as many slots of four floats, in memory
    // the stereo chunks own, the oldest at slot heldAt. Held in memory on
    // purpose: in registers they crowd out the chains' states, and the
    // compiler's spills of them come back a few frames after they are
    // stored, which holds up the generators' chain.
    float* held = nullptr;
    long heldAt = 0;
};

namespace {

// Frames the stereo form takes per pass: inputs, then both bands, then
// outputs. Between passes the recursive chains run dry and each pass has
// its own bookkeeping, so that longer passes cost less a frame. 512, the
// engine's slice, is one pass a slice; what a pass at resting gains touches
// (about 10 kB) stays within the first-level cache.
constexpr long kChunk = 512;

// FiniteOrSilence(x) + kOffset for four samples.
SENVOLA_LANE_INLINE __m128 TakeFour(const float* at) { return _mm_add_ps(FiniteOrSilenceFour(at), _mm_set1_ps(kOffset)); }

// The chunk's inputs as the per-sample form takes them, and their sum,
// held as HoldDetectorInput holds it, which drives the detectors.
SENVOLA_LANE_INLINE void TakeInputs(const float* inL, const float* inR, float* left, float* right, float* sum, long count) {
    long n = 0;
    for (; n + 4 <= count; n += 4) {
        const __m128 l = TakeFour(inL + n), r = TakeFour(inR + n);
        _mm_storeu_ps(left + n, l);
        _mm_storeu_ps(right + n, r);
        const __m128 held = _mm_max_ps(_mm_add_ps(l, r), _mm_set1_ps(-kDetectorHold));
        _mm_store_ps(sum + n, _mm_min_ps(held, _mm_set1_ps(kDetectorHold)));
    }
    for (; n < count; ++n) {
        left[n] = FiniteOrSilence(inL[n]) + kOffset;
        right[n] = FiniteOrSilence(inR[n]) + kOffset;
        sum[n] = HoldDetectorInput(left[n] + right[n]);
    }
}

// Lane 2 of four frames' vectors side by side.
SENVOLA_LANE_INLINE __m128 ThirdLanes(const float* frames) {
    return _mm_movelh_ps(_mm_unpackhi_ps(_mm_load_ps(frames), _mm_load_ps(frames + 4)),
                         _mm_unpackhi_ps(_mm_load_ps(frames + 8), _mm_load_ps(frames + 12)));
}

// The low-passes' outputs w + 2 w1 + w2 of two frames (high, low of each
// side by side), from `states`, the low-passes' states of the two frames
// before and on, pairs in frame order. As the plain step of the form works
// them out: in the separate form 2 w1 is w1 + w1, the same bits.
template <bool fused>
SENVOLA_LANE_INLINE __m128 LowPassOutputs(const float* states) {
    const __m128 w2 = _mm_loadu_ps(states), w1 = _mm_loadu_ps(states + 2), w = _mm_loadu_ps(states + 4);
    if constexpr (fused) return _mm_add_ps(FusedMultiplyAdd(_mm_set1_ps(2.0f), w1, w), w2);
    return _mm_add_ps(_mm_add_ps(w, _mm_add_ps(w1, w1)), w2);
}

// Four frames' pairs (high, low) from two vectors of two pairs: the highs,
// then the lows, in frame order.
SENVOLA_LANE_INLINE __m128 Highs(__m128 first, __m128 second) {
    return _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
}
SENVOLA_LANE_INLINE __m128 Lows(__m128 first, __m128 second) {
    return _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
}

// The outputs of a chunk: each frame's scaled band outputs (pairs high,
// low) summed into the generated tone, plus the dry input times the
// frame's dry gain (lane 2 of the frame's `gains`).
SENVOLA_LANE_INLINE void MixOutputs(const float* scaled, const float* gains, const float* left, const float* right,
                                    float* outL, float* outR, long count) {
    long n = 0;
    for (; n + 4 <= count; n += 4) {
        const __m128 first = _mm_load_ps(scaled + 2 * n), second = _mm_load_ps(scaled + 2 * n + 4);
        const __m128 generated = _mm_add_ps(Highs(first, second), Lows(first, second));
        const __m128 dry = ThirdLanes(gains + 4 * n);
        _mm_storeu_ps(outL + n, _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(left + n), dry), generated));
        _mm_storeu_ps(outR + n, _mm_add_ps(generated, _mm_mul_ps(_mm_loadu_ps(right + n), dry)));
    }
    for (; n < count; ++n) {
        const float generated = scaled[2 * n] + scaled[2 * n + 1];
        const float dry = gains[4 * n + 2];
        outL[n] = left[n] * dry + generated;
        outR[n] = generated + right[n] * dry;
    }
}

// MixOutputs for gains at rest (high, low, dry), straight from the
// low-passes' states (as LowPassOutputs takes them): each frame's products
// and sum are those of the scaled form.
template <bool fused>
SENVOLA_LANE_INLINE void MixSettledOutputs(const float* states, float high, float low, float dry, const float* left,
                                           const float* right, float* outL, float* outR, long count) {
    const __m128 highGain = _mm_set1_ps(high), lowGain = _mm_set1_ps(low), dryGain = _mm_set1_ps(dry);
    long n = 0;
    for (; n + 4 <= count; n += 4) {
        const __m128 first = LowPassOutputs<fused>(states + 2 * n);
        const __m128 second = LowPassOutputs<fused>(states + 2 * n + 4);
        const __m128 generated =
            _mm_add_ps(_mm_mul_ps(Highs(first, second), highGain), _mm_mul_ps(Lows(first, second), lowGain));
        _mm_storeu_ps(outL + n, _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(left + n), dryGain), generated));
        _mm_storeu_ps(outR + n, _mm_add_ps(generated, _mm_mul_ps(_mm_loadu_ps(right + n), dryGain)));
    }
    for (; n < count; ++n) {
        const __m128 bands = LowPassOutputs<fused>(states + 2 * n);
        const float generated = _mm_cvtss_f32(bands) * high + Lane(bands, 1) * low;
        outL[n] = left[n] * dry + generated;
        outR[n] = generated + right[n] * dry;
    }
}

// The passes over whole chunks eight frames at a time, for the fused
// entries, which are built for the wide encoding. Written in the compiler's
// vector extension, whose operations are encoded where the helpers are
// inlined (as FusedMultiplyAdd's builtin); no function takes or gives such
// a vector. Each frame's operations are those of the four-frame forms, so
// the samples are the same; the frames past the last eight are left to
// those forms.
using TEight = float __attribute__((vector_size(32)));
using TEightBits = int32_t __attribute__((vector_size(32)));
// Eight frames wherever they lie, read and written through the member of a
// packed struct: both compilers then load and store them unaligned. (A
// vector type with a lowered alignment is not enough: clang drops that
// alignment from a reference and loads and stores as if 32-byte aligned.)
struct __attribute__((packed, may_alias)) TEightAnywhere {
    TEight v;
};

SENVOLA_LANE_INLINE const TEightAnywhere& Eight(const float* at) {
    return *reinterpret_cast<const TEightAnywhere*>(at);
}
SENVOLA_LANE_INLINE TEightAnywhere& Eight(float* at) { return *reinterpret_cast<TEightAnywhere*>(at); }

// FiniteOrSilence(x) + kOffset for eight samples, as FiniteOrSilenceFour
// and TakeFour. Bit casts of values, so that the compiler keeps the
// samples in registers rather than reinterpreting them through memory.
SENVOLA_LANE_INLINE void TakeEight(const float* at, TEight& taken) {
    const TEightBits x = __builtin_bit_cast(TEightBits, TEight(Eight(at).v));
    const TEightBits finite = __builtin_bit_cast(TEight, x & 0x7fffffff) <= std::numeric_limits<float>::max();
    taken = __builtin_bit_cast(TEight, finite & x) + kOffset;
}

// TakeInputs of eight frames for the fused entries, which need no sum but
// the detectors' drives, a0 times the held sum's difference over two
// frames (RunBand), as (high, low) pairs: made here eight frames at a time,
// they are one load a frame in the recursive pass. `previous` holds the
// eight sums before these, and then these.
SENVOLA_LANE_INLINE void TakeEightInputsAndProducts(const float* inL, const float* inR, float* left, float* right,
                                                    float high, float low, float* products, TEight& previous) {
    TEight l, r;
    TakeEight(inL, l);
    TakeEight(inR, r);
    Eight(left).v = l;
    Eight(right).v = r;
    const TEight total = l + r;
#if defined(__clang__)
    const TEight raised = total < -kDetectorHold ? -kDetectorHold : total;
    const TEight x = raised > kDetectorHold ? kDetectorHold : raised;
#else
    // The vector unit's maximum and minimum: the sum of two numbers is
    // never NaN, and where it equals a bound either answer is the bound.
    const TEight lowest = -kDetectorHold - TEight{}, highest = kDetectorHold - TEight{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
    const TEight raised = TEight(__builtin_ia32_maxps256(total, lowest));
    const TEight x = TEight(__builtin_ia32_minps256(raised, highest));
#pragma GCC diagnostic pop
#endif
    // Each frame's sum less the sum two frames before it.
    const TEight difference = x - __builtin_shufflevector(previous, x, 6, 7, 8, 9, 10, 11, 12, 13);
    previous = x;
    const TEight highs = high * difference, lows = low * difference;
    Eight(products).v = __builtin_shufflevector(highs, lows, 0, 8, 1, 9, 2, 10, 3, 11);
    Eight(products + 8).v = __builtin_shufflevector(highs, lows, 4, 12, 5, 13, 6, 14, 7, 15);
}

// The same for any count of frames, after the sums `input1` (the last) and
// `input2` (the one before), which become the last two taken.
SENVOLA_LANE_INLINE void TakeInputsAndProductsWide(const float* inL, const float* inR, float* left, float* right,
                                                   float high, float low, float* products, long count, float& input1,
                                                   float& input2) {
    long n = 0;
    if (count >= 8) {
        TEight previous = {0, 0, 0, 0, 0, 0, input2, input1};
        for (; n + 8 <= count; n += 8)
            TakeEightInputsAndProducts(inL + n, inR + n, left + n, right + n, high, low, products + 2 * n, previous);
        input2 = previous[6];
        input1 = previous[7];
    }
    alignas(16) float sum[8];
    TakeInputs(inL + n, inR + n, left + n, right + n, sum, count - n);
    for (long i = 0; n + i < count; ++i) {
        const float difference = sum[i] - input2;
        input2 = input1;
        input1 = sum[i];
        products[2 * (n + i)] = high * difference;
        products[2 * (n + i) + 1] = low * difference;
    }
}

// LowPassOutputs<true> of four frames. The builtin answers a wide vector,
// which the compiler warns of for a caller built without the encoding; this
// one is only ever inlined into entries built with it.
#if defined(__clang__)
// As FusedMultiplyAdd: a function of its own for Clang.
[[gnu::target("avx,fma")]] inline void LowPassOutputsWide(const float* states, TEight& outputs) {
    outputs = TEight(_mm256_fmadd_ps(_mm256_set1_ps(2.0f), _mm256_loadu_ps(states + 2), _mm256_loadu_ps(states + 4))) +
              Eight(states).v;
}
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
SENVOLA_LANE_INLINE void LowPassOutputsWide(const float* states, TEight& outputs) {
    const TEight twice = {2, 2, 2, 2, 2, 2, 2, 2};
    outputs = TEight(__builtin_ia32_vfmaddps256(twice, Eight(states + 2).v, Eight(states + 4).v)) + Eight(states).v;
}
#pragma GCC diagnostic pop
#endif

// The sums of neighbouring pairs of lanes of a and b, in the order of
// their 128-bit halves: a's first two pairs, b's first two, then a's last
// two and b's last two. As LowPassOutputsWide: a function of its own for
// Clang, and out of reach of the warning on wide vectors for GCC.
#if defined(__clang__)
[[gnu::target("avx")]] inline void PairSumsWide(const TEight& a, const TEight& b, TEight& sums) {
    sums = TEight(_mm256_hadd_ps(__m256(a), __m256(b)));
}
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
SENVOLA_LANE_INLINE void PairSumsWide(const TEight& a, const TEight& b, TEight& sums) {
    sums = TEight(__builtin_ia32_haddps256(a, b));
}
#pragma GCC diagnostic pop
#endif

// MixSettledOutputs of the fused form for the fused entries.
SENVOLA_LANE_INLINE void MixSettledOutputsWide(const float* states, float high, float low, float dry,
                                               const float* left, const float* right, float* outL, float* outR,
                                               long count) {
    using TFourPairs = double __attribute__((vector_size(32)));
    const TEight gains = {high, low, high, low, high, low, high, low};
    long n = 0;
    for (; n + 8 <= count; n += 8) {
        TEight first, second;
        LowPassOutputsWide(states + 2 * n, first);
        LowPassOutputsWide(states + 2 * n + 8, second);
        // Each frame's tone, the high band's output times its gain plus the
        // low band's times its own, as the scaled form adds them: the pairs
        // times the gains, each pair summed, and the sums, which come in the
        // order of the halves (frames 0, 1, 4, 5 | 2, 3, 6, 7), put in frame
        // order by one move of 64-bit pairs across the halves. Fewer moves
        // between lanes than parting the highs from the lows.
        TEight sums;
        PairSumsWide(first * gains, second * gains, sums);
        const TFourPairs halves = __builtin_bit_cast(TFourPairs, sums);
        const TEight generated = __builtin_bit_cast(TEight, __builtin_shufflevector(halves, halves, 0, 2, 1, 3));
        Eight(outL + n).v = Eight(left + n).v * dry + generated;
        Eight(outR + n).v = generated + Eight(right + n).v * dry;
    }
    MixSettledOutputs<true>(states + 2 * n, high, low, dry, left + n, right + n, outL + n, outR + n, count - n);
}

}  // namespace

// The same samples as the per-sample form, made in three passes per chunk
// so that the recursive middle pass carries nothing but the bands; while the
// gain glides rest, their steps are left out. The low-passes run
// kOutputLag frames behind the detectors, so each chunk's outputs end as
// many frames before its inputs.
template <bool fused>
SENVOLA_LANE_INLINE void CSubOctaveDSP::StereoChunks(TBlock& block, const float* inL, const float* inR, float* outL,
                                                     float* outR, long frames) {
    // A host streaming long buffers hands inputs that are not in the nearer
    // caches. Each chunk's inputs are read in one short burst between long
    // recursive passes, too short for the processor to see a stream: all
    // the block's input lines are asked for at once here, so that they come
    // in side by side, and the later chunks' during the first passes.
    // Four lines a turn; the last turn may ask for lines past the block's
    // end, which a prefetch never faults on.
    constexpr long kFloatsPerLine = 16;
    for (long i = 0; i < frames; i += 4 * kFloatsPerLine) {
        for (long line = 0; line < 4; ++line) {
            __builtin_prefetch(inL + i + line * kFloatsPerLine);
            __builtin_prefetch(inR + i + line * kFloatsPerLine);
        }
    }
    TBandLanes<fused> lanes(block);
    alignas(16) float held[4 * kGeneratorLag];
    lanes.held = held;
    lanes.BeginStaggered();
    // The taken inputs of the chunk's frames follow those of the `lag`
    // frames before it, whose outputs are still to come: frame at - lag + i
    // is at index i. They are kept rather than read again, as a host writing in
    // place has overwritten the frames before them. The next chunk's inputs
    // are taken after a chunk's recursive pass and before its outputs are
    // mixed: two sets of buffers, a chunk's and the next one's, take turns.
    constexpr long lag = kOutputLag;
    alignas(32) float lefts[2][kChunk + lag], rights[2][kChunk + lag];
    // The detectors' inputs: the fused entries' input products, (high, low)
    // a pair, each read with the next frame's pair (see `detect`), and so
    // followed by a pair of zeros; eight floats more keep each set on a
    // 32-byte boundary. The other entries' held sums, one a frame.
    alignas(32) float detectorInputs[2][2 * kChunk + 8];
    std::fill_n(lefts[0], lag, 0.0f);
    std::fill_n(rights[0], lag, 0.0f);
    int buffer = 0;
    float* left = lefts[0];
    float* right = rights[0];
    const float* detectorInput = detectorInputs[0];
    // The detectors' last two inputs, for the fused entries' drives.
    float input1 = block.highState.input1, input2 = block.highState.input2;
    // Takes `count` frames from frame `at` of the input into buffer set
    // `into`, after the places of the frames still to come before them.
    auto take = [&](int into, long at, long count) __attribute__((always_inline)) {
        if constexpr (fused) {
            TakeInputsAndProductsWide(inL + at, inR + at, lefts[into] + lag, rights[into] + lag,
                                      block.high.detector.a0, block.low.detector.a0, detectorInputs[into], count,
                                      input1, input2);
            detectorInputs[into][2 * count] = detectorInputs[into][2 * count + 1] = 0.0f;
        }
        else
            TakeInputs(inL + at, inR + at, lefts[into] + lag, rights[into] + lag, detectorInputs[into], count);
    };
    // The low-passes' states (high, low pairs) of the frames to mix and of
    // the two before them, which the outputs take too: the frame first - 2 +
    // i is at pair i. The pair past those written is read alongside the last
    // frame's, into lanes whose results go unused, and is made a number
    // before each mix (see `mix`) rather than the whole array cleared.
    alignas(16) float states[2 * (kChunk + lag + 4)];
    _mm_storel_pi(reinterpret_cast<__m64*>(states), lanes.lowPass2);
    _mm_storel_pi(reinterpret_cast<__m64*>(states + 2), lanes.lowPass1);
    auto keepState = [&](long pair, __m128 stepped) __attribute__((always_inline)) {
        _mm_storeh_pi(reinterpret_cast<__m64*>(states + 2 * pair), stepped);
    };
    alignas(16) float scaled[2 * (kChunk + lag)], gains[4 * (kChunk + lag)];
    // Fused, frame k's pair of drives is read with the next frame's, which
    // land in lanes 2 and 3, whose coefficients are zero and whose results
    // no band takes: so the load is the detectors' first multiply-add's
    // addend, one instruction rather than a load of its own.
    auto detect = [&](long k) __attribute__((always_inline)) {
        if constexpr (fused)
            return lanes.DetectProduct(_mm_loadu_ps(detectorInput + 2 * k));
        else
            return lanes.Detect(_mm_set1_ps(detectorInput[k]));
    };
    // Scales and mixes the band outputs of frames first..end, whose inputs
    // start at index `taken`; the states of the last two frames move to the
    // front for the next frames.
    auto mix = [&](long first, long end, long taken) __attribute__((always_inline)) {
        const long count = end - first;
        if (count <= 0) return;
        states[2 * count + 4] = states[2 * count + 5] = 0.0f;
        if (lanes.GlideSettled()) {
            const float high = Lane(lanes.current, 0), low = Lane(lanes.current, 1), dry = Lane(lanes.current, 2);
            if constexpr (fused)
                MixSettledOutputsWide(states, high, low, dry, left + taken, right + taken, outL + first, outR + first,
                                      count);
            else
                MixSettledOutputs<fused>(states, high, low, dry, left + taken, right + taken, outL + first,
                                         outR + first, count);
        } else {
            for (long n = 0; n < count; ++n) {
                const __m128 g = lanes.Glide();
                _mm_store_ps(gains + 4 * n, g);
                _mm_storel_pi(reinterpret_cast<__m64*>(scaled + 2 * n),
                              _mm_mul_ps(LowPassOutputs<fused>(states + 2 * n), g));
            }
            MixOutputs(scaled, gains, left + taken, right + taken, outL + first, outR + first, count);
        }
        for (long i = 0; i < 4; ++i) states[i] = states[2 * count + i];
    };
    // The `lag` frames before the chunk go to the front of the next one's
    // buffers, which then take over.
    auto carry = [&](long count) __attribute__((always_inline)) {
        const int next = buffer ^ 1;
        std::copy_n(left + count, lag, lefts[next]);
        std::copy_n(right + count, lag, rights[next]);
        buffer = next;
        left = lefts[next];
        right = rights[next];
        detectorInput = detectorInputs[next];
    };
    take(0, 0, std::min(kChunk, frames));
    for (long at = 0; at < frames; at += kChunk) {
        const long count = std::min(kChunk, frames - at);
        long n = 0;
        if (at == 0 && frames >= lag) {
            for (; n < kGeneratorLag; ++n) lanes.HoldEnvelopes(detect(n));
            for (; n < lag; ++n) lanes.StaggeredLowPassesResting(detect(n));
        }
        for (; n < count && at + n < lag; ++n)
            lanes.StaggeredEdge(detect(n), lanes.Resting(at + n < kGeneratorLag, true));
        // Frame at + n - lag goes to pair n + 2, or to pair n + 2 - lag
        // while the first chunk fills.
        const long shift = at == 0 ? 2 - lag : 2;
        auto step = [&](long k) __attribute__((always_inline)) {
            keepState(k + shift, lanes.StaggeredStep(detect(k)));
        };
        // Two frames whose low-pass states are kept by one 16-byte store
        // rather than two of eight bytes each.
        auto twoSteps = [&](long k, float* ring, long slot) __attribute__((always_inline)) {
            const __m128 first = lanes.StaggeredStepAt(detect(k), ring, slot);
            const __m128 second = lanes.StaggeredStepAt(detect(k + 1), ring, slot + 1);
            _mm_storeu_ps(states + 2 * (k + shift),
                          _mm_castpd_ps(_mm_unpackhi_pd(_mm_castps_pd(first), _mm_castps_pd(second))));
        };
        // Eight frames a turn, a multiple of four so that the states handed
        // from one frame to the next need no copies between registers, and
        // a whole turn of the ring of held inputs. Each frame before a turn
        // moved the ring on by one slot, and a turn starts a multiple of
        // eight frames into the block (at a chunk's start, or after the
        // first chunk's kOutputLag frames of edges), so at slot 0. The ring is
        // named by a pointer the compiler cannot see through: seeing the
        // slots, it keeps them in registers and spills the chains' states
        // instead. Nothing else is done in the turn: work put between the
        // steps takes registers and units the chains need, and slows the
        // pass by more than it saves.
        static_assert(kGeneratorLag == 8, "a turn of eight steps goes once round the ring");
        for (; n + 8 <= count; n += 8) {
            float* ring = held;
            asm volatile("" : "+r"(ring));
            twoSteps(n, ring, 0);
            twoSteps(n + 2, ring, 2);
            twoSteps(n + 4, ring, 4);
            twoSteps(n + 6, ring, 6);
        }
        for (; n < count; ++n) step(n);
        const long nextAt = at + kChunk;
        if (nextAt >= frames && frames >= lag) {
            // The last chunk of a block of at least `lag` frames: the
            // generators' and low-passes' last frames, as many as each
            // lags, follow its steps, and all its frames are mixed at once.
            // Those steps wait on the filters' own chains alone, and the
            // mix after them, which does not wait on them until its last
            // frames, runs beside them.
            long stored = count + shift;
            for (long tail = 0; tail < kGeneratorLag; ++tail)
                keepState(stored++, lanes.StaggeredStep(_mm_setzero_ps()));
            for (long tail = kGeneratorLag; tail < lag; ++tail)
                keepState(stored++, lanes.StaggeredGeneratorsResting(_mm_setzero_ps()));
            mix(std::max(at - lag, 0L), frames, at == 0 ? lag : 0);
            break;
        }
        // The next chunk's inputs; a chunk runs short only when it is the last.
        take(buffer ^ 1, nextAt, std::clamp(frames - nextAt, 0L, kChunk));
        mix(std::max(at - lag, 0L), at + count - lag, at == 0 ? lag : 0);
        carry(count);
    }
    // A block of fewer than `lag` frames: the generators' and low-passes'
    // frames, the ones after the block's last frame resting.
    if (frames < lag) {
        long stored = 2;
        for (long step = frames; step < frames + lag; ++step) {
            const bool lowPassesRest = step < lag;
            const __m128 stepped = lanes.StaggeredEdge(
                _mm_setzero_ps(),
                lanes.Resting(step < kGeneratorLag || step >= frames + kGeneratorLag, lowPassesRest));
            if (!lowPassesRest) keepState(stored++, stepped);
        }
        mix(0, frames, lag - frames);
    }
    lanes.EndStaggered();
    lanes.Finish(block);
    for (TBandState* state : {&block.highState, &block.lowState}) {
        state->input1 = input1;
        state->input2 = input2;
    }
}

// The same operations in the three-operand encoding, which needs no copies
// to keep an operand: fewer instructions in the recursive loop. No fused
// multiply-add is enabled, so every lane still rounds as the plain form.
__attribute__((target("avx"))) void CSubOctaveDSP::StereoChunksAvx(TBlock& block, const float* inL, const float* inR,
                                                                   float* outL, float* outR, long frames) {
    StereoChunks<false>(block, inL, inR, outL, outR, frames);
}

void CSubOctaveDSP::StereoChunksSse(TBlock& block, const float* inL, const float* inR, float* outL, float* outR,
                                    long frames) {
    StereoChunks<false>(block, inL, inR, outL, outR, frames);
}

// The fused form's lanes; the file builds without contraction, so only the
// multiply-adds written as such are fused and the lanes follow the plain
// step of the form bit for bit.
__attribute__((target("avx2,fma"))) void CSubOctaveDSP::StereoChunksFma(TBlock& block, const float* inL,
                                                                        const float* inR, float* outL, float* outR,
                                                                        long frames) {
    StereoChunks<true>(block, inL, inR, outL, outR, frames);
}

// The same fused lanes with 32 registers, so that the coefficients stay in
// registers through the loop, and the newer encoding's three-input logic
// and broadcast operands: fewer instructions a frame.
__attribute__((target("avx2,fma,avx512f,avx512vl"))) void CSubOctaveDSP::StereoChunksFmaWide(
    TBlock& block, const float* inL, const float* inR, float* outL, float* outR, long frames) {
    StereoChunks<true>(block, inL, inR, outL, outR, frames);
}

bool CSubOctaveDSP::StereoChunksAvailable() const {
    if (CDotAPI::ID() == CDotAPI::kNoVectorUnit) return false;
    return stepForm_ == StepForm::kSeparate || kHasFma;
}

void CSubOctaveDSP::ProcessStereoInChunks(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    TBlock block = BeginBlock();
    if (stepForm_ == StepForm::kFused && kHasThirtyTwoRegisters && gEncoding.UseAvx())
        StereoChunksFmaWide(block, inL, inR, outL, outR, frames);
    else if (stepForm_ == StepForm::kFused)
        StereoChunksFma(block, inL, inR, outL, outR, frames);
    else if (gEncoding.UseAvx())
        StereoChunksAvx(block, inL, inR, outL, outR, frames);
    else
        StereoChunksSse(block, inL, inR, outL, outR, frames);
    EndBlock(block);
}

void CSubOctaveDSP::ForceSseEncoding(bool forced) { gEncoding.ForceSse(forced); }

#else

void CSubOctaveDSP::ForceSseEncoding(bool) {}

#endif

template <bool fused, typename Body>
[[gnu::always_inline]] inline void CSubOctaveDSP::RunPlainFrames(long frames, Body& body) {
    TBlock block = BeginBlock();
    TPlainStep<fused> step{block};
    for (long i = 0; i < frames; ++i) body(i, step);
    EndBlock(block);
}

// The fused plain step with the instruction in reach, so that std::fma is
// not a library call.
template <typename Body>
[[gnu::target("avx2,fma")]] void CSubOctaveDSP::RunFusedPlainFrames(long frames, Body& body) {
    RunPlainFrames<true>(frames, body);
}

template <typename Body>
void CSubOctaveDSP::RunFrames(long frames, Body body) {
    // The fused form takes its plain step: its lanes run only in the
    // stereo chunks.
    if (stepForm_ == StepForm::kFused) {
        if (kHasFma) RunFusedPlainFrames(frames, body);
        else RunPlainFrames<true>(frames, body);
        return;
    }
#if defined(__SSE2__)
    if (CDotAPI::ID() != CDotAPI::kNoVectorUnit) {
        TBlock block = BeginBlock();
        TBandLanes<false> lanes(block);
        for (long i = 0; i < frames; ++i) body(i, lanes);
        lanes.Finish(block);
        EndBlock(block);
        return;
    }
#endif
    RunPlainFrames<false>(frames, body);
}

long CSubOctaveDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (GetInputChannels() == 2) ProcessStereo(list);
    else ProcessChannels(list);
    return list.frameCount;
}

long CSubOctaveDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    // One analysis state: only the first channel of a mono object exists.
    if (!out || channel != 0) return frames;
    if (!in) in = out;
    RunFrames(frames, [&](long i, auto& generator) {
        const float x = FiniteOrSilence(in[i]) + kOffset;
        const float generated = generator.Generate(HoldDetectorInput(x));
        out[i] = generated + x * generator.Dry();
    });
    return frames;
}

long CSubOctaveDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (!outL || !outR) return frames;
    if (!inL) inL = outL;
    if (!inR) inR = outR;
#if defined(__SSE2__)
    if (StereoChunksAvailable()) {
        ProcessStereoInChunks(inL, inR, outL, outR, frames);
        return frames;
    }
#endif
    RunFrames(frames, [&](long i, auto& generator) {
        const float left = FiniteOrSilence(inL[i]) + kOffset;
        const float right = FiniteOrSilence(inR[i]) + kOffset;
        const float generated = generator.Generate(HoldDetectorInput(left + right));
        outL[i] = left * generator.Dry() + generated;
        outR[i] = generated + right * generator.Dry();
    });
    return frames;
}
