// The waveshaper's SSE path: four frames per step, each lane doing the
// operations of the plain path in the same order, so that both paths give
// the same samples bit for bit. The ramps are accumulated frame by frame as
// in the plain path (four scalar additions per step); while a ramp moves the
// offset and the normalisation are evaluated per lane.

#include <algorithm>
#include <cstring>
#include <limits>

#include "dsp/wave_shaper.h"
#include "platform/quarrix/dot_api.h"
#include "plugin-framework/proc_data.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

using platform::quarrix::CDotAPI;

#if defined(__SSE2__)

namespace {

__m128 Select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

__m128 Abs(__m128 v) { return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }

__m128 Negate(__m128 v) { return _mm_xor_ps(v, _mm_set1_ps(-0.0f)); }

__m128 Tanh(__m128 x) {
    const __m128 s = Select(_mm_cmpge_ps(x, _mm_setzero_ps()), _mm_set1_ps(1.0f), _mm_set1_ps(-1.0f));
    const __m128 y = _mm_mul_ps(_mm_set1_ps(2.0f), Abs(x));
    const __m128 y2 = _mm_mul_ps(y, y);
    __m128 e = _mm_add_ps(y, _mm_set1_ps(1.0f));
    e = _mm_add_ps(e, _mm_mul_ps(_mm_set1_ps(0.5f), y2));
    e = _mm_add_ps(e, _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.1666667f), y2), y));
    e = _mm_add_ps(e, _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.04166667f), y2), y2));
    e = _mm_add_ps(e, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.0083f), y2), y2), y));
    const __m128 q = _mm_div_ps(_mm_mul_ps(s, _mm_sub_ps(e, _mm_set1_ps(1.0f))), _mm_add_ps(e, _mm_set1_ps(1.0f)));
    // Far out the series overflows and inf / inf would be NaN: the limit.
    return Select(_mm_cmpeq_ps(e, _mm_set1_ps(std::numeric_limits<float>::infinity())), s, q);
}

// c = u / pi - 0.5 in double precision, rounded to float.
__m128 SinePhase(__m128 u) {
    const __m128d k = _mm_set1_pd(0.3183098861837697), half = _mm_set1_pd(0.5);
    const __m128d lo = _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(u), k), half);
    const __m128d hi = _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(u, u)), k), half);
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}

// fmod(t, 2) for finite t: exact, since t / 2, its truncation and the
// difference are all representable. From 2^24 on every float is even.
__m128 ModTwo(__m128 t) {
    const __m128 half = _mm_mul_ps(t, _mm_set1_ps(0.5f));
    const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(half));
    const __m128 r = _mm_sub_ps(t, _mm_mul_ps(_mm_set1_ps(2.0f), whole));
    return _mm_andnot_ps(_mm_cmpge_ps(Abs(t), _mm_set1_ps(16777216.0f)), r);
}

__m128 PolySine(__m128 u) {
    __m128 c = SinePhase(u);
    const __m128 finite = _mm_cmplt_ps(Abs(c), _mm_set1_ps(std::numeric_limits<float>::infinity()));
    __m128 wrapped = ModTwo(_mm_add_ps(c, _mm_set1_ps(1.0f)));
    wrapped = _mm_add_ps(wrapped, Select(_mm_cmplt_ps(wrapped, _mm_setzero_ps()), _mm_set1_ps(1.0f),
                                         _mm_set1_ps(-1.0f)));
    c = Select(_mm_cmpgt_ps(Abs(c), _mm_set1_ps(1.0f)), wrapped, c);
    const __m128 d = _mm_sub_ps(_mm_set1_ps(0.5f), Abs(c));
    const __m128 d2 = _mm_mul_ps(d, d);
    const __m128 inner = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(2.2654839f), d), d), _mm_set1_ps(5.132742f));
    const __m128 s = _mm_mul_ps(d, _mm_add_ps(_mm_set1_ps(3.1415927f), _mm_mul_ps(d2, inner)));
    return _mm_and_ps(finite, s);
}

template <long Mode>
__m128 LaneCurve(__m128 u, __m128 b) {
    if constexpr (Mode == CWaveShaper::kTanh) {
        return Tanh(u);
    } else if constexpr (Mode == CWaveShaper::kSineFold) {
        return PolySine(u);
    } else if constexpr (Mode == CWaveShaper::kCubic) {
        const __m128 c = _mm_min_ps(_mm_max_ps(u, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
        const __m128 cubic = _mm_sub_ps(_mm_set1_ps(1.5f), _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), c), c));
        return _mm_add_ps(_mm_mul_ps(b, u), _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), b), c), cubic));
    } else if constexpr (Mode == CWaveShaper::kAsymmetric) {
        const __m128 near = _mm_mul_ps(u, _mm_sub_ps(_mm_set1_ps(3.9375f), _mm_mul_ps(_mm_set1_ps(6.152f), u)));
        const __m128 s = _mm_add_ps(u, _mm_set1_ps(1.03084f));
        const __m128 s2 = _mm_mul_ps(s, s), s4 = _mm_mul_ps(s2, s2), s8 = _mm_mul_ps(s4, s4);
        const __m128 far = _mm_sub_ps(
            _mm_mul_ps(_mm_set1_ps(0.75f), _mm_add_ps(_mm_mul_ps(s8, s4), _mm_mul_ps(_mm_set1_ps(0.333333f), s))),
            _mm_set1_ps(1.0f));
        __m128 r = Select(_mm_cmpgt_ps(u, _mm_set1_ps(-0.08862f)), near, far);
        r = Select(_mm_cmplt_ps(u, _mm_set1_ps(-1.7548f)), _mm_set1_ps(-1.165451f), r);
        return Select(_mm_cmpgt_ps(u, _mm_set1_ps(0.320018f)), _mm_set1_ps(0.630035f), r);
    } else if constexpr (Mode == CWaveShaper::kSineOctave) {
        return _mm_add_ps(PolySine(u), _mm_mul_ps(b, PolySine(_mm_mul_ps(_mm_set1_ps(2.0f), u))));
    } else {
        static_assert(Mode == CWaveShaper::kSquareLaw);
        const __m128 m = _mm_add_ps(_mm_set1_ps(1.0f), b);
        const __m128 shifted = _mm_add_ps(u, m);
        const __m128 q = _mm_andnot_ps(_mm_cmplt_ps(u, Negate(m)), _mm_mul_ps(shifted, shifted));
        return _mm_min_ps(_mm_sub_ps(q, m), _mm_set1_ps(1.0f));
    }
}

constexpr bool BiasShiftsThePoint(long mode) {
    return mode == CWaveShaper::kTanh || mode == CWaveShaper::kSineFold || mode == CWaveShaper::kAsymmetric;
}

template <long Mode>
__m128 LaneBeta(__m128 b) {
    return BiasShiftsThePoint(Mode) ? b : _mm_setzero_ps();
}

// The DC term removed at the bias point, as the plain path tracks it.
template <long Mode>
__m128 LaneOffset(__m128 b) {
    if constexpr (BiasShiftsThePoint(Mode)) return LaneCurve<Mode>(b, b);
    if constexpr (Mode == CWaveShaper::kSquareLaw) return LaneCurve<Mode>(_mm_setzero_ps(), b);
    return _mm_setzero_ps();
}

template <long Mode>
__m128 Normalisation(__m128 g, __m128 b, __m128 offset, float R) {
    const __m128 beta = LaneBeta<Mode>(b);
    const __m128 hi = _mm_sub_ps(LaneCurve<Mode>(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(R), g), beta), b), offset);
    const __m128 lo = _mm_sub_ps(LaneCurve<Mode>(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(-R), g), beta), b), offset);
    const __m128 n = _mm_div_ps(_mm_set1_ps(2.0f * R), _mm_sub_ps(hi, lo));
    return _mm_andnot_ps(_mm_cmpeq_ps(hi, lo), n);
}

}  // namespace

bool CWaveShaper::VectorUnitBuilt() { return true; }

namespace {

// Shapes frames [begin, end) of every channel with per-lane drive, bias,
// offset and normalisation.
template <long Mode>
void ShapeFrames(const float* const* in, float* const* out, long channels, long k, __m128 g, __m128 b,
                 __m128 offset, __m128 n) {
    const __m128 beta = LaneBeta<Mode>(b);
    for (long c = 0; c < channels; ++c) {
        const __m128 x = _mm_load_ps(in[c] + k);
        const __m128 shaped = LaneCurve<Mode>(_mm_add_ps(_mm_mul_ps(g, x), beta), b);
        _mm_store_ps(out[c] + k, _mm_mul_ps(_mm_sub_ps(shaped, offset), n));
    }
}

}  // namespace

template <long Mode>
void CWaveShaper::ProcessVectorMode(long frames) {
    const long C = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(frames);
    const float R = (Mode == kSineFold || Mode == kSineOctave) ? sineLevel_ : level_;
    const float* const in[2] = {inputs_[0], inputs_[1]};
    float* const out[2] = {outputs_[0], outputs_[1]};
    const long channels = activeChannels_;
    for (long j = 0; j < steps; ++j) {
        const long begin = j * C, end = std::min(frames, (j + 1) * C);
        const float x = drive_ + 1.0f + (driveControl_ ? driveControl_[j] : 0.0f);
        const float D = x >= 0.1f ? x * x * x : 0.001f;
        const float b0 = bias_ + (biasControl_ ? biasControl_[j] : 0.0f);
        SetTargets(D, std::clamp(b0, -1.0f, 1.0f), end - begin, false);
        const float gInc = driveRamp_.increment, bInc = biasRamp_.increment;
        float g = driveRamp_.current, b = biasRamp_.current;
        const float gFirst = g + gInc, bFirst = b + bInc;
        if (gFirst + gInc == gFirst && bFirst + bInc == bFirst) {
            // Steady: the increments (zero, or too small to move the values
            // any more) leave every frame after the first addition with the
            // same drive and bias, and the cached offset and normalisation.
            g = gFirst;
            b = bFirst;
            Track(g, b);
            const __m128 offset = _mm_set1_ps(offset_), n = _mm_set1_ps(N_);
            for (long k = begin; k < end; k += 4) {
                ShapeFrames<Mode>(in, out, channels, k, _mm_set1_ps(g), _mm_set1_ps(b), offset, n);
            }
        } else {
            __m128 offset = _mm_setzero_ps(), n = _mm_setzero_ps();
            alignas(16) float gl[4], bl[4];
            for (long k = begin; k < end; k += 4) {
                for (int lane = 0; lane < 4; ++lane) {
                    gl[lane] = g += gInc;
                    bl[lane] = b += bInc;
                }
                const __m128 gv = _mm_load_ps(gl), bv = _mm_load_ps(bl);
                offset = LaneOffset<Mode>(bv);
                n = Normalisation<Mode>(gv, bv, offset, R);
                ShapeFrames<Mode>(in, out, channels, k, gv, bv, offset, n);
            }
            // The caches as the plain path leaves them after the last frame.
            offset_ = _mm_cvtss_f32(_mm_shuffle_ps(offset, offset, _MM_SHUFFLE(3, 3, 3, 3)));
            N_ = _mm_cvtss_f32(_mm_shuffle_ps(n, n, _MM_SHUFFLE(3, 3, 3, 3)));
            cachedBias_ = b;
            cachedDrive_ = g;
        }
        driveRamp_.current = g;
        biasRamp_.current = b;
    }
}

void CWaveShaper::ProcessVector(long frames) {
    const float savedDrive = driveRamp_.current, savedBias = biasRamp_.current;
    const float savedCachedBias = cachedBias_, savedCachedDrive = cachedDrive_;
    const float savedOffset = offset_, savedN = N_;
    switch (mode_) {
        case kTanh: ProcessVectorMode<kTanh>(frames); break;
        case kSineFold: ProcessVectorMode<kSineFold>(frames); break;
        case kCubic: ProcessVectorMode<kCubic>(frames); break;
        case kAsymmetric: ProcessVectorMode<kAsymmetric>(frames); break;
        case kSineOctave: ProcessVectorMode<kSineOctave>(frames); break;
        case kSquareLaw: ProcessVectorMode<kSquareLaw>(frames); break;
        default: return;
    }
    if (!CDotAPI::UpdateHistory()) {
        driveRamp_.current = savedDrive;
        biasRamp_.current = savedBias;
        cachedBias_ = savedCachedBias;
        cachedDrive_ = savedCachedDrive;
        offset_ = savedOffset;
        N_ = savedN;
    }
}

namespace {

// Four unaligned samples from p on.
__m128 Four(const float* p) { return _mm_loadu_ps(p); }

// What the oversampled curve needs beside the samples: drive, bias, the
// offset and normalisation, and the half-band filter's non-zero taps.
struct TOversampleSettings {
    float g, b, offset, n;
    const float* h;
};

// The curves of frames [0, count) in steps of four: x holds twice the input
// (the zero-stuffed upsampled signal's even samples), y0 and y1 receive the
// curve's two half-rate outputs; x[-5..-1] are earlier frames.
template <long Mode>
void CurveStageFour(const float* x, float* y0, float* y1, long count, const TOversampleSettings& s) {
    const float* h = s.h;
    const __m128 gv = _mm_set1_ps(s.g), bv = _mm_set1_ps(s.b), beta = LaneBeta<Mode>(bv);
    const __m128 offset = _mm_set1_ps(s.offset), n = _mm_set1_ps(s.n);
    const __m128 h0 = _mm_set1_ps(h[0]), h2 = _mm_set1_ps(h[2]), h4 = _mm_set1_ps(h[4]), h5 = _mm_set1_ps(h[5]),
                 h6 = _mm_set1_ps(h[6]), h8 = _mm_set1_ps(h[8]), h10 = _mm_set1_ps(h[10]);
    for (long i = 0; i < count; i += 4) {
        const float* xi = x + i;
        const __m128 u0 = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(h0, Four(xi)), _mm_mul_ps(h2, Four(xi - 1))),
                                             _mm_mul_ps(h4, Four(xi - 2))),
                                  _mm_mul_ps(h6, Four(xi - 3))),
                       _mm_mul_ps(h8, Four(xi - 4))),
            _mm_mul_ps(h10, Four(xi - 5)));
        const __m128 u1 = _mm_mul_ps(h5, Four(xi - 2));
        const __m128 s0 = LaneCurve<Mode>(_mm_add_ps(_mm_mul_ps(gv, u0), beta), bv);
        const __m128 s1 = LaneCurve<Mode>(_mm_add_ps(_mm_mul_ps(gv, u1), beta), bv);
        _mm_storeu_ps(y0 + i, _mm_mul_ps(_mm_sub_ps(s0, offset), n));
        _mm_storeu_ps(y1 + i, _mm_mul_ps(_mm_sub_ps(s1, offset), n));
    }
}

// The half-band filter back down: y of frames [0, count) in steps of four,
// from y0 and y1 with their earlier frames before them.
void FilterStageFour(const float* y0, const float* y1, float* y, long count, const float* h) {
    const __m128 h0 = _mm_set1_ps(h[0]), h2 = _mm_set1_ps(h[2]), h4 = _mm_set1_ps(h[4]), h5 = _mm_set1_ps(h[5]),
                 h6 = _mm_set1_ps(h[6]), h8 = _mm_set1_ps(h[8]), h10 = _mm_set1_ps(h[10]);
    for (long i = 0; i < count; i += 4) {
        const float* a = y0 + i;
        const float* d = y1 + i;
        __m128 sum = _mm_add_ps(_mm_mul_ps(h0, Four(a)), _mm_mul_ps(h2, Four(a - 1)));
        sum = _mm_add_ps(sum, _mm_mul_ps(h4, Four(a - 2)));
        sum = _mm_add_ps(sum, _mm_mul_ps(h5, Four(d - 3)));
        sum = _mm_add_ps(sum, _mm_mul_ps(h6, Four(a - 3)));
        sum = _mm_add_ps(sum, _mm_mul_ps(h8, Four(a - 4)));
        sum = _mm_add_ps(sum, _mm_mul_ps(h10, Four(a - 5)));
        _mm_storeu_ps(y + i, sum);
    }
}

// The same eight frames at a time where the processor has AVX: the lanes
// do the four-frame forms' operations in their order. Only the two curves
// that oversample are here.
#define SENVOLA_AVX __attribute__((target("avx")))

SENVOLA_AVX inline __m256 Eight(const float* p) { return _mm256_loadu_ps(p); }
SENVOLA_AVX inline __m256 Splat8(float v) { return _mm256_set1_ps(v); }
// As Select: a blend would be rewritten by the compiler into integer lane
// tests that plain AVX lacks.
SENVOLA_AVX inline __m256 Select8(__m256 mask, __m256 yes, __m256 no) {
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}

template <long Mode>
SENVOLA_AVX inline __m256 LaneCurveEight(__m256 u) {
    if constexpr (Mode == CWaveShaper::kTanh) {
        const __m256 s = Select8(_mm256_cmp_ps(u, _mm256_setzero_ps(), _CMP_GE_OS), Splat8(1.0f), Splat8(-1.0f));
        const __m256 y = _mm256_mul_ps(Splat8(2.0f), _mm256_and_ps(u, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff))));
        const __m256 y2 = _mm256_mul_ps(y, y);
        __m256 e = _mm256_add_ps(y, Splat8(1.0f));
        e = _mm256_add_ps(e, _mm256_mul_ps(Splat8(0.5f), y2));
        e = _mm256_add_ps(e, _mm256_mul_ps(_mm256_mul_ps(Splat8(0.1666667f), y2), y));
        e = _mm256_add_ps(e, _mm256_mul_ps(_mm256_mul_ps(Splat8(0.04166667f), y2), y2));
        e = _mm256_add_ps(e, _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(Splat8(0.0083f), y2), y2), y));
        const __m256 q =
            _mm256_div_ps(_mm256_mul_ps(s, _mm256_sub_ps(e, Splat8(1.0f))), _mm256_add_ps(e, Splat8(1.0f)));
        return Select8(_mm256_cmp_ps(e, Splat8(std::numeric_limits<float>::infinity()), _CMP_EQ_OQ), s, q);
    } else {
        static_assert(Mode == CWaveShaper::kAsymmetric);
        const __m256 near = _mm256_mul_ps(u, _mm256_sub_ps(Splat8(3.9375f), _mm256_mul_ps(Splat8(6.152f), u)));
        const __m256 s = _mm256_add_ps(u, Splat8(1.03084f));
        const __m256 s2 = _mm256_mul_ps(s, s), s4 = _mm256_mul_ps(s2, s2), s8 = _mm256_mul_ps(s4, s4);
        const __m256 far = _mm256_sub_ps(
            _mm256_mul_ps(Splat8(0.75f), _mm256_add_ps(_mm256_mul_ps(s8, s4), _mm256_mul_ps(Splat8(0.333333f), s))),
            Splat8(1.0f));
        __m256 r = Select8(_mm256_cmp_ps(u, Splat8(-0.08862f), _CMP_GT_OS), near, far);
        r = Select8(_mm256_cmp_ps(u, Splat8(-1.7548f), _CMP_LT_OS), Splat8(-1.165451f), r);
        return Select8(_mm256_cmp_ps(u, Splat8(0.320018f), _CMP_GT_OS), Splat8(0.630035f), r);
    }
}

template <long Mode>
SENVOLA_AVX void CurveStageEight(const float* x, float* y0, float* y1, long count, const TOversampleSettings& s) {
    const float* h = s.h;
    const __m256 gv = Splat8(s.g), beta = Splat8(s.b);  // both curves take the bias as the operating point
    const __m256 offset = Splat8(s.offset), n = Splat8(s.n);
    const __m256 h0 = Splat8(h[0]), h2 = Splat8(h[2]), h4 = Splat8(h[4]), h5 = Splat8(h[5]), h6 = Splat8(h[6]),
                 h8 = Splat8(h[8]), h10 = Splat8(h[10]);
    for (long i = 0; i < count; i += 8) {
        const float* xi = x + i;
        const __m256 u0 = _mm256_add_ps(
            _mm256_add_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(h0, Eight(xi)), _mm256_mul_ps(h2, Eight(xi - 1))),
                                            _mm256_mul_ps(h4, Eight(xi - 2))),
                              _mm256_mul_ps(h6, Eight(xi - 3))),
                _mm256_mul_ps(h8, Eight(xi - 4))),
            _mm256_mul_ps(h10, Eight(xi - 5)));
        const __m256 u1 = _mm256_mul_ps(h5, Eight(xi - 2));
        const __m256 s0 = LaneCurveEight<Mode>(_mm256_add_ps(_mm256_mul_ps(gv, u0), beta));
        const __m256 s1 = LaneCurveEight<Mode>(_mm256_add_ps(_mm256_mul_ps(gv, u1), beta));
        _mm256_storeu_ps(y0 + i, _mm256_mul_ps(_mm256_sub_ps(s0, offset), n));
        _mm256_storeu_ps(y1 + i, _mm256_mul_ps(_mm256_sub_ps(s1, offset), n));
    }
}

SENVOLA_AVX void FilterStageEight(const float* y0, const float* y1, float* y, long count, const float* h) {
    const __m256 h0 = Splat8(h[0]), h2 = Splat8(h[2]), h4 = Splat8(h[4]), h5 = Splat8(h[5]), h6 = Splat8(h[6]),
                 h8 = Splat8(h[8]), h10 = Splat8(h[10]);
    for (long i = 0; i < count; i += 8) {
        const float* a = y0 + i;
        const float* d = y1 + i;
        __m256 sum = _mm256_add_ps(_mm256_mul_ps(h0, Eight(a)), _mm256_mul_ps(h2, Eight(a - 1)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(h4, Eight(a - 2)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(h5, Eight(d - 3)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(h6, Eight(a - 3)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(h8, Eight(a - 4)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(h10, Eight(a - 5)));
        _mm256_storeu_ps(y + i, sum);
    }
}

#undef SENVOLA_AVX

// Settled before main runs, so that no render thread asks the processor.
const bool kHasAvx = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

}  // namespace

// The oversampled curves with consecutive frames in the lanes (eight with
// AVX, else four). The half-band filter's rings hold nothing but earlier
// frames' values, so each sum is the plain form's, term for term and in its
// order, read from a straight history. Index kPast + i is frame i of the
// chunk; kPast - i lies i frames back. The arrays have room for the last
// group's lanes past the chunk, whose results are not used.
template <long Mode>
void CWaveShaper::OversampleSteadyFrames(long begin, long end, float g, float b) {
    constexpr long kPast = 8, kChunk = 64, kSpare = 8;
    const long m = mask_;
    const long frames = end - begin;
    const long w0 = writeIndex_;
    const TOversampleSettings settings{g, b, offset_, N_, taps_};
    for (long c = 0; c < activeChannels_; ++c) {
        float* up = up_[c];
        float* down = down_[c];
        const float* in = inputs_[c] + begin;
        float* out = outputs_[c] + begin;
        alignas(32) float x[kPast + kChunk + kSpare] = {}, y0[kPast + kChunk + kSpare] = {},
                                                         y1[kPast + kChunk + kSpare] = {};
        alignas(32) float y[kChunk + kSpare];
        // Frame i back wrote its samples at w0 + 2i (even) and w0 + 2i - 1.
        for (long i = 1; i <= kPast; ++i) {
            x[kPast - i] = up[(w0 + 2 * i) & m];
            y0[kPast - i] = down[(w0 + 2 * i) & m];
            y1[kPast - i] = down[(w0 + 2 * i - 1) & m];
        }
        for (long start = 0; start < frames; start += kChunk) {
            const long count = std::min(kChunk, frames - start);
            for (long i = 0; i < count; ++i) x[kPast + i] = 2.0f * in[start + i];
            if (kHasAvx && !fourLanesOnly_) {
                CurveStageEight<Mode>(x + kPast, y0 + kPast, y1 + kPast, count, settings);
                FilterStageEight(y0 + kPast, y1 + kPast, y, count, taps_);
            } else {
                CurveStageFour<Mode>(x + kPast, y0 + kPast, y1 + kPast, count, settings);
                FilterStageFour(y0 + kPast, y1 + kPast, y, count, taps_);
            }
            std::copy_n(y, count, out + start);
            // The chunk's last kPast frames become the next one's past.
            for (long i = 0; i < kPast; ++i) {
                x[i] = x[count + i];
                y0[i] = y0[count + i];
                y1[i] = y1[count + i];
            }
        }
        // The rings as the plain form leaves them: the last frames' samples
        // at their places (the odd places of the input ring hold zeros).
        for (long i = std::min(frames, kPast); i >= 1; --i) {
            const long w = (w0 - 2 * (frames - i)) & m;
            up[w] = x[kPast - i];
            up[(w - 1) & m] = 0.0f;
            down[w] = y0[kPast - i];
            down[(w - 1) & m] = y1[kPast - i];
        }
    }
    writeIndex_ = (w0 - 2 * frames) & m;
}

template <long Mode>
void CWaveShaper::ProcessOversampledMode(long frames) {
    const long C = context_->GetControlBlock();
    const long steps = context_->GetControlSteps(frames);
    // Steady steps in a row with the same drive and bias (to the bit) run as
    // one stretch; a stretch runs before anything can change the offset and
    // normalisation it was tracked with.
    long stretchBegin = 0, stretchEnd = 0;
    float stretchG = 0.0f, stretchB = 0.0f;
    auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto runStretch = [&] {
        if (stretchEnd > stretchBegin) OversampleSteadyFrames<Mode>(stretchBegin, stretchEnd, stretchG, stretchB);
        stretchBegin = stretchEnd;
    };
    for (long j = 0; j < steps; ++j) {
        const long begin = j * C, end = std::min(frames, (j + 1) * C);
        const float x = drive_ + 1.0f + (driveControl_ ? driveControl_[j] : 0.0f);
        const float D = x >= 0.1f ? x * x * x : 0.001f;
        const float b0 = bias_ + (biasControl_ ? biasControl_[j] : 0.0f);
        SetTargets(D, std::clamp(b0, -1.0f, 1.0f), end - begin, false);
        const float gInc = driveRamp_.increment, bInc = biasRamp_.increment;
        const float gFirst = driveRamp_.current + gInc, bFirst = biasRamp_.current + bInc;
        if (begin < end && gFirst + gInc == gFirst && bFirst + bInc == bFirst) {
            // Steady: every frame after the first addition has the same
            // drive and bias, so the plain form's Track does its work once.
            driveRamp_.current = gFirst;
            biasRamp_.current = bFirst;
            const bool joins = stretchEnd > stretchBegin && stretchEnd == begin && sameBits(gFirst, stretchG) &&
                               sameBits(bFirst, stretchB);
            if (!joins) {
                runStretch();
                Track(gFirst, bFirst);
                stretchBegin = begin;
                stretchG = gFirst;
                stretchB = bFirst;
            }
            stretchEnd = end;
        } else {
            runStretch();
            ShapeFramesPlain(1, 0, begin, end);
        }
    }
    runStretch();
}

void CWaveShaper::ProcessOversampled(long frames) {
    if (mode_ == kTanh)
        ProcessOversampledMode<kTanh>(frames);
    else
        ProcessOversampledMode<kAsymmetric>(frames);
}

#else

bool CWaveShaper::VectorUnitBuilt() { return false; }

void CWaveShaper::ProcessVector(long) {}

void CWaveShaper::ProcessOversampled(long) {}

#endif
