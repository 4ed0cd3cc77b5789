#include "plugins/dynamics/lookahead_limiter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "dsp/denormal_guard.h"
#include "dsp/float_vectors.h"
#include "dsp/parameter_guards.h"
#include "dsp/time_constant.h"
#include "plugin-framework/sample_rate.h"

namespace {

constexpr float kLargestFloat = std::numeric_limits<float>::max();

// The ring's sample of an input sample: a non-finite input counts as
// silence, and a product past the float range is taken at its largest
// value, as an infinity in the ring would turn the envelope into NaN.
float RingSample(float x, float inputGain) {
    if (!std::isfinite(x)) x = 0.0f;
    return std::clamp(inputGain * x + 1e-10f, -kLargestFloat, kLargestFloat);
}

// Four frames of a channel at a time, with std::clamp's and std::max's
// choices lane by lane (none of their operands is a NaN), so that the
// vector passes give the scalar ones' bits.
using float_vectors::TFloat4;
using float_vectors::TFloat4Samples;
using TMask4 = int32_t __attribute__((vector_size(16)));

TFloat4 Splat4(float x) { return TFloat4{x, x, x, x}; }
TFloat4 Load4(const float* p) { return *reinterpret_cast<const TFloat4Samples*>(p); }
void Store4(float* p, TFloat4 v) { *reinterpret_cast<TFloat4Samples*>(p) = v; }

TFloat4 Absolute4(TFloat4 v) { return reinterpret_cast<TFloat4>(reinterpret_cast<TMask4>(v) & 0x7FFFFFFF); }

TFloat4 Clamp4(TFloat4 v, float lo, float hi) {
    const TFloat4 low = Splat4(lo), high = Splat4(hi);
    const TFloat4 raised = v < low ? low : v;
    return high < v ? high : raised;
}

TFloat4 RingSample4(TFloat4 x, float inputGain) {
    const TMask4 finite = Absolute4(x) <= Splat4(kLargestFloat);
    const TFloat4 kept = finite ? x : Splat4(0.0f);
    return Clamp4(Splat4(inputGain) * kept + 1e-10f, -kLargestFloat, kLargestFloat);
}

long RingCapacity(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.1f);
    long capacity = 1;
    while (capacity < wanted) capacity <<= 1;
    return capacity;
}

}  // namespace

CLookaheadLimiter::CLookaheadLimiter(float sampleRate, long channels)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), std::max(1L, channels), std::max(1L, channels), nullptr, 0),
      sampleRate_(RateOrFallback(sampleRate)),
      channels_(std::max(1L, channels)),
      capacity_(RingCapacity(sampleRate)),
      ring_(static_cast<size_t>(channels_ * capacity_), 0.0f) {
    meter_.SetResetValue(1.0f);
    meter_.Reset();
}

long CLookaheadLimiter::SetParameters(float inputGainDb, float lookaheadMs, float knee, float releaseMs,
                                      float outputLevelDb) {
    bool clamped = false;
    inputGainDb = ClampInto(inputGainDb, -100.0f, 100.0f, clamped);
    lookaheadMs = ClampInto(lookaheadMs, 0.0f, 50.0f, clamped);
    knee = ClampInto(knee, 0.0f, 1.0f, clamped);
    releaseMs = ClampInto(releaseMs, 0.0f, 2000.0f, clamped);
    outputLevelDb = ClampInto(outputLevelDb, -100.0f, 100.0f, clamped);
    inputGain_.store(std::pow(10.0f, inputGainDb / 20.0f), std::memory_order_relaxed);
    outputLevel_.store(std::pow(10.0f, outputLevelDb / 20.0f), std::memory_order_relaxed);
    attack_.store(TimeConstant(lookaheadMs * 0.5f, sampleRate_), std::memory_order_relaxed);
    release_.store(TimeConstant(releaseMs, sampleRate_), std::memory_order_relaxed);
    envelopeRelease_.store(TimeConstant(160.0f, sampleRate_), std::memory_order_relaxed);
    softKnee_.store(knee == 1.0f, std::memory_order_relaxed);
    const long delay = static_cast<long>(lookaheadMs * sampleRate_ * 0.001f);
    delay_.store(static_cast<int32_t>(std::min(delay, capacity_ - 1)), std::memory_order_relaxed);
    tail_.store(static_cast<int32_t>(releaseMs * sampleRate_ * 0.01f), std::memory_order_relaxed);
    return clamped ? kClampedStatus : 0;
}

// The ring wraps at the lookahead, but never below one frame.
long CLookaheadLimiter::GetDelaySamples() const { return std::max<long>(1, delay_.load(std::memory_order_relaxed)); }

long CLookaheadLimiter::Reset() {
    envelope_ = 0.0f;
    gain_ = 1.0f;
    index_ = 0;
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    meter_.Reset();
    return 0;
}

long CLookaheadLimiter::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs) return n;
    const long wrap = GetDelaySamples();
    const SpanSettings settings{inputGain_.load(std::memory_order_relaxed), outputLevel_.load(std::memory_order_relaxed),
                                attack_.load(std::memory_order_relaxed), release_.load(std::memory_order_relaxed),
                                envelopeRelease_.load(std::memory_order_relaxed),
                                softKnee_.load(std::memory_order_relaxed)};
    float smallest = meter_.Get();
    // A lookahead shortened while running leaves the index past the new
    // end: it wraps with >=, never runs beyond the ring.
    for (long j = 0; j < n;) {
        if (index_ >= wrap) index_ = 0;
        const long frames = std::min({n - j, wrap - index_, kSpanFrames});
        ProcessSpan(list, j, frames, settings, smallest);
        j += frames;
        index_ += frames;
    }
    meter_.Set(smallest);
    return n;
}

// Frames j..j+frames-1, over which the ring index runs without wrapping.
// Each channel goes through the ring in one pass and the detector and the
// gain in one serial pass over the frames, so that the per-channel passes
// run on vectors; every value is the per-frame loop's, bit for bit. The
// gain's smallest value joins `smallest`.
void CLookaheadLimiter::ProcessSpan(TBufferList& list, long j, long frames, const SpanSettings& settings,
                                    float& smallest) {
    const auto [inputGain, outputLevel, attack, release, envelopeRelease, softKnee] = settings;
    float* levels = levels_.data();
    float* scales = scales_.data();
    std::fill(levels, levels + frames, 0.0f);
    for (long c = 0; c < channels_; ++c) {
        const float* in = list.inputs[c] ? list.inputs[c] + j : nullptr;
        float* out = list.outputs[c] ? list.outputs[c] + j : nullptr;
        float* ring = ring_.data() + c * capacity_ + index_;
        long k = 0;
        for (; k + 4 <= frames; k += 4) {
            const TFloat4 x = in ? Load4(in + k) : Splat4(0.0f);
            const TFloat4 s = RingSample4(x, inputGain);
            const TFloat4 magnitude = Absolute4(s);
            const TFloat4 level = Load4(levels + k);
            Store4(levels + k, level < magnitude ? magnitude : level);
            const TFloat4 delayed = Load4(ring + k);
            Store4(ring + k, s);
            if (out) Store4(out + k, delayed);
        }
        for (; k < frames; ++k) {
            const float s = RingSample(in ? in[k] : 0.0f, inputGain);
            levels[k] = std::max(levels[k], std::fabs(s));
            const float delayed = ring[k];
            ring[k] = s;
            if (out) out[k] = delayed;  // gain applied below, once known
        }
    }
    float envelope = envelope_, gain = gain_;
    for (long k = 0; k < frames; ++k) {
        const float level = levels[k];
        if (level > envelope) envelope = level;
        else envelope += (level - envelope) * envelopeRelease;
        float target = envelope < 1.0f ? 1.0f : 1.0f / envelope;
        if (softKnee) {
            const float m = envelope * 1.58f;
            const float u = m < 1.0f ? 0.0f : 1.0f - 1.0f / m;
            target = std::min(target, 1.0f - u * u);
        }
        gain += (target - gain) * (gain > target ? attack : release);
        smallest = std::min(smallest, gain);
        scales[k] = gain * outputLevel;
    }
    envelope_ = envelope;
    gain_ = gain;
    for (long c = 0; c < channels_; ++c) {
        float* out = list.outputs[c] ? list.outputs[c] + j : nullptr;
        if (!out) continue;
        long k = 0;
        for (; k + 4 <= frames; k += 4)
            Store4(out + k, Clamp4(Load4(out + k) * Load4(scales + k), -kCeiling, kCeiling));
        for (; k < frames; ++k) out[k] = std::clamp(out[k] * scales[k], -kCeiling, kCeiling);
    }
}

const void* CLookaheadLimiter::GetData(long id, long, long, bool swap) {
    if (id == kMeterPosition) answer_.asLong = static_cast<int32_t>(meter_.ReadPosition());
    else if (id == kSecondsSinceBlock) answer_.asFloat = GetSecondsSinceTimeStamp();
    else return &answer_;  // other ids: the value as it was
    answer_.SwapIf(swap);
    return &answer_;
}
