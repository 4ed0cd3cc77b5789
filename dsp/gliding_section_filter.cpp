#include "dsp/gliding_section_filter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp/guarded_sample.h"

namespace {
constexpr float kDenormalGuard = 1e-10f;
}

CGlidingSectionFilter::CGlidingSectionFilter(Kind kind, float sampleRate, long channels, long maxBlock)
    : CDSPObject(CDSPObject::RateWord(sampleRate), channels, channels, nullptr, maxBlock),
      kind_(kind),
      states_(std::make_unique<float[]>(static_cast<size_t>(std::max(1L, channels)) * kMaxOrder)),
      channels_(std::max(1L, channels)) {}

CGlidingSectionFilter::~CGlidingSectionFilter() = default;

void CGlidingSectionFilter::Design(Kind kind, double fc, double fs, float* c, float* b) {
    const double K = std::tan(M_PI * fc / fs);
    *c = static_cast<float>(kind == kLowPass ? K / (1.0 + K) : 1.0 / (1.0 + K));
    *b = static_cast<float>((K - 1.0) / (K + 1.0));
}

void CGlidingSectionFilter::SetLive(float c, float b) {
    live_.c = c;
    live_.b = b;
    live_.glide = 0;
}

void CGlidingSectionFilter::SetTargets(float c, float b, long length, float factor) {
    targetC_ = c;
    targetB_ = b;
    live_.glide = static_cast<int32_t>(length);
    glideFactor_ = factor;
}

void CGlidingSectionFilter::Reset() {
    std::fill_n(states_.get(), static_cast<size_t>(channels_) * kMaxOrder, 0.0f);
    if (live_.glide > 0) {
        live_.c = targetC_;
        live_.b = targetB_;
    }
    live_.glide = 0;
    snapshot_ = live_;
}

long CGlidingSectionFilter::ProcessList(TBufferList& list) {
    ProcessChannels(list);
    return list.frameCount;
}

float CGlidingSectionFilter::Section(float v, float& s, float c, float b) const {
    if (kind_ == kLowPass) {
        const float t = c * v - b * s;
        const float out = s + t;
        s = t;
        return out;
    }
    const float t = c * v - b * s + kDenormalGuard;
    const float out = t - s;
    s = t;
    return out;
}

namespace {

#if defined(__SSE2__)
// Sections in SSE lanes, lane j holding the j-th section the signal meets:
// at every step each lane filters what its predecessor produced one step
// before, so lane j works on sample t - j and all sections advance at once
// instead of one after another. Each lane performs the operations of the
// scalar section in the same order, so the samples are the same bit for
// bit. `yl` and `sl` hold the lanes' last outputs and states; steps
// first..last are run, each taking in[t] into lane 0 and giving the output
// of sample t - (order - 1) from lane order - 1.
template <int kVectors, bool kHighPass>
void PipelineSteps(const float* in, float* out, long first, long last, int order, float* yl, float* sl,
                   const float* cl, const float* bl) {
    __m128 y[kVectors], st[kVectors], c[kVectors], b[kVectors];
    for (int q = 0; q < kVectors; ++q) {
        y[q] = _mm_load_ps(yl + 4 * q);
        st[q] = _mm_load_ps(sl + 4 * q);
        c[q] = _mm_load_ps(cl + 4 * q);
        b[q] = _mm_load_ps(bl + 4 * q);
    }
    const __m128 guard = _mm_set1_ps(kDenormalGuard);
    const int outVector = (order - 1) / 4, outLane = (order - 1) % 4;
    alignas(16) float lanes[4];
    for (long t = first; t <= last; ++t) {
        __m128 v[kVectors];
        const __m128 x = _mm_set_ss(GuardedSample(in[t]) + kDenormalGuard);
        v[0] = _mm_move_ss(_mm_shuffle_ps(y[0], y[0], _MM_SHUFFLE(2, 1, 0, 0)), x);
        for (int q = 1; q < kVectors; ++q)
            v[q] = _mm_move_ss(_mm_shuffle_ps(y[q], y[q], _MM_SHUFFLE(2, 1, 0, 0)),
                               _mm_shuffle_ps(y[q - 1], y[q - 1], _MM_SHUFFLE(3, 3, 3, 3)));
        for (int q = 0; q < kVectors; ++q) {
            __m128 tq = _mm_sub_ps(_mm_mul_ps(c[q], v[q]), _mm_mul_ps(b[q], st[q]));
            if (kHighPass) {
                tq = _mm_add_ps(tq, guard);
                y[q] = _mm_sub_ps(tq, st[q]);
            } else {
                y[q] = _mm_add_ps(st[q], tq);
            }
            st[q] = tq;
        }
        _mm_store_ps(lanes, y[outVector]);
        out[t - (order - 1)] = lanes[outLane];
    }
    for (int q = 0; q < kVectors; ++q) {
        _mm_store_ps(yl + 4 * q, y[q]);
        _mm_store_ps(sl + 4 * q, st[q]);
    }
}
#endif

}  // namespace

void CGlidingSectionFilter::ProcessSteady(const float* in, float* out, long frames, float* s, float c,
                                          float b) const {
    const int n = order_;
    if (frames < n) {
        for (long i = 0; i < frames; ++i) {
            float v = GuardedSample(in[i]) + kDenormalGuard;
            for (int32_t k = n - 1; k >= 0; --k) v = Section(v, s[k], c, b);
            out[i] = v;
        }
        return;
    }
    // Lane j is the section in slot n - 1 - j; unused lanes filter zeros.
    alignas(16) float sl[kMaxOrder] = {}, yl[kMaxOrder] = {}, cl[kMaxOrder] = {}, bl[kMaxOrder] = {};
    for (int j = 0; j < n; ++j) {
        sl[j] = s[n - 1 - j];
        cl[j] = c;
        bl[j] = b;
    }
    // Filling the pipeline: at step t only lanes 0..t hold a sample. Lanes
    // run from the last down, so each still reads its predecessor's output
    // of the step before.
    for (long t = 0; t < n - 1; ++t)
        for (long j = t; j >= 0; --j)
            yl[j] = Section(j == 0 ? GuardedSample(in[t]) + kDenormalGuard : yl[j - 1], sl[j], c, b);
#if defined(__SSE2__)
    const bool high = kind_ == kHighPass;
    const long last = frames - 1;
    if (n <= 4) high ? PipelineSteps<1, true>(in, out, n - 1, last, n, yl, sl, cl, bl)
                     : PipelineSteps<1, false>(in, out, n - 1, last, n, yl, sl, cl, bl);
    else if (n <= 8) high ? PipelineSteps<2, true>(in, out, n - 1, last, n, yl, sl, cl, bl)
                          : PipelineSteps<2, false>(in, out, n - 1, last, n, yl, sl, cl, bl);
    else high ? PipelineSteps<3, true>(in, out, n - 1, last, n, yl, sl, cl, bl)
              : PipelineSteps<3, false>(in, out, n - 1, last, n, yl, sl, cl, bl);
#else
    for (long t = n - 1; t < frames; ++t) {
        for (long j = n - 1; j >= 0; --j)
            yl[j] = Section(j == 0 ? GuardedSample(in[t]) + kDenormalGuard : yl[j - 1], sl[j], c, b);
        out[t - (n - 1)] = yl[n - 1];
    }
#endif
    // Emptying it: after the last input only lanes past t - frames hold one.
    for (long t = frames; t < frames + n - 1; ++t) {
        for (long j = n - 1; j >= t - frames + 1; --j) yl[j] = Section(yl[j - 1], sl[j], c, b);
        out[t - (n - 1)] = yl[n - 1];
    }
    for (int j = 0; j < n; ++j) s[n - 1 - j] = sl[j];
}

long CGlidingSectionFilter::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel == 0) snapshot_ = live_;
    else live_ = snapshot_;
    float* s = states_.get() + static_cast<size_t>(channel) * kMaxOrder;
    float c = live_.c, b = live_.b;
    const int32_t g = live_.glide;
    auto plain = [&](long i) {
        float v = GuardedSample(in[i]) + kDenormalGuard;
        for (int32_t k = order_ - 1; k >= 0; --k) v = Section(v, s[k], c, b);
        out[i] = v;
    };
    if (g <= 0) {
        ProcessSteady(in, out, frames, s, c, b);
        return frames;
    }
    const float f = glideFactor_;
    const long gliding = std::min<long>(frames, g);
    live_.glide = frames < g ? static_cast<int32_t>(g - frames) : 0;
    for (long i = 0; i < gliding; ++i) {
        float v = GuardedSample(in[i]) + kDenormalGuard;
        for (int32_t k = order_ - 1; k >= 0; --k) {
            c = c + (targetC_ - c) * f;
            b = b + (targetB_ - b) * f;
            v = Section(v, s[k], c, b);
        }
        out[i] = v;
    }
    if (frames > g) {
        c = targetC_;
        b = targetB_;
        for (long i = gliding; i < frames; ++i) plain(i);
    }
    live_.c = c;
    live_.b = b;
    return frames;
}
