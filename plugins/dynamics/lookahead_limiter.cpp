#include "plugins/dynamics/lookahead_limiter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"

namespace {

long RingCapacity(float sampleRate) {
    const long wanted = static_cast<long>(sampleRate * 0.1f);
    long capacity = 1;
    while (capacity < wanted) capacity <<= 1;
    return capacity;
}

// Holds `value` in lo..hi; raises `clamped` when it had to (NaN included).
float Clamped(float value, float lo, float hi, bool& clamped) {
    if (value >= lo && value <= hi) return value;
    clamped = true;
    return value > hi ? hi : lo;
}

}  // namespace

CLookaheadLimiter::CLookaheadLimiter(float sampleRate, long channels)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), std::max(1L, channels), std::max(1L, channels), nullptr, 0),
      sampleRate_(sampleRate > 0.0f ? sampleRate : 44100.0f),
      channels_(std::max(1L, channels)),
      capacity_(RingCapacity(sampleRate)),
      ring_(static_cast<size_t>(channels_ * capacity_), 0.0f) {
    meter_.SetResetValue(1.0f);
    meter_.Reset();
}

long CLookaheadLimiter::SetParameters(float inputGainDb, float lookaheadMs, float knee, float releaseMs,
                                      float outputLevelDb) {
    bool clamped = false;
    inputGainDb = Clamped(inputGainDb, -100.0f, 100.0f, clamped);
    lookaheadMs = Clamped(lookaheadMs, 0.0f, 50.0f, clamped);
    knee = Clamped(knee, 0.0f, 1.0f, clamped);
    releaseMs = Clamped(releaseMs, 0.0f, 2000.0f, clamped);
    outputLevelDb = Clamped(outputLevelDb, -100.0f, 100.0f, clamped);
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
    const float inputGain = inputGain_.load(std::memory_order_relaxed);
    const float outputLevel = outputLevel_.load(std::memory_order_relaxed);
    const float attack = attack_.load(std::memory_order_relaxed);
    const float release = release_.load(std::memory_order_relaxed);
    const float envelopeRelease = envelopeRelease_.load(std::memory_order_relaxed);
    const bool softKnee = softKnee_.load(std::memory_order_relaxed);
    const long wrap = GetDelaySamples();
    float envelope = envelope_, gain = gain_, smallest = meter_.Get();
    long index = index_;
    for (long j = 0; j < n; ++j) {
        // A lookahead shortened while running leaves the index past the new
        // end: it wraps with >=, never runs beyond the ring.
        if (index >= wrap) index = 0;
        float level = 0.0f;
        for (long c = 0; c < channels_; ++c) {
            const float* in = list.inputs[c];
            float x = in ? in[j] : 0.0f;
            if (!std::isfinite(x)) x = 0.0f;
            const float s = inputGain * x + 1e-10f;
            level = std::max(level, std::fabs(s));
            float* ring = ring_.data() + c * capacity_;
            const float delayed = ring[index];
            ring[index] = s;
            if (float* out = list.outputs[c]) out[j] = delayed;  // gain applied below, once known
        }
        ++index;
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
        const float scale = gain * outputLevel;
        for (long c = 0; c < channels_; ++c)
            if (float* out = list.outputs[c]) out[j] = std::clamp(out[j] * scale, -kCeiling, kCeiling);
    }
    envelope_ = envelope;
    gain_ = gain;
    index_ = index;
    meter_.Set(smallest);
    return n;
}

const void* CLookaheadLimiter::GetData(long id, long, long, bool swap) {
    if (id == kMeterPosition) answer_.asLong = static_cast<int32_t>(meter_.ReadPosition());
    else if (id == kSecondsSinceBlock) answer_.asFloat = GetSecondsSinceTimeStamp();
    else return &answer_;  // other ids: the value as it was
    if (swap) answer_.asBits = __builtin_bswap32(answer_.asBits);
    return &answer_;
}
