#include "plugins/modulation-pitch/delay_spread_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/parameter_guards.h"
#include "plugin-framework/sample_rate.h"
#include "plugins/modulation-pitch/clean_sample.h"
#include "plugins/modulation-pitch/finite_copy.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr float kTiny = 1e-10f;
constexpr float kGlide = 0.001f;
constexpr float kBypassMix = 1e-5f;

// A tenth of a second, and never too short for the longest channel delay
// with the interpolation's neighbours.
long RingLength(float sampleRate) {
    return PowerOfTwoAtLeast(std::max(static_cast<long>(sampleRate * 0.1f), CDelaySpreadDSP::kMaxChannelDelay + 8));
}

// The softened triangle from 0 to 1 over u in (-1, 1]; single precision
// keeps it well inside a thousandth of a sample of the sweep.
float LfoShape(float u) {
    const float c = std::fabs(u) - 0.5f;
    return c * (1.5f - 2.0f * c * c) + 0.5f;
}

// A read position behind the write index, brought into [0, length): the
// sweep and the channel delay together stay within one ring length.
float Wrapped(float position, float length) {
    if (position < 0.0f) position += length;
    return position >= length ? position - length : position;
}

}  // namespace

CDelaySpreadDSP::CDelaySpreadDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      sampleRate_(FiniteRateOrFallback(sampleRate)),
      inputs_(inputs),
      outputs_(outputs),
      ringLength_(RingLength(FiniteRateOrFallback(sampleRate))),
      mask_(static_cast<uint32_t>(ringLength_ - 1)) {
    if (inputs < 1 || outputs > 2 || inputs > outputs) throw GSysMemoryException();
    rings_.assign(static_cast<size_t>(ringLength_ * outputs_), 0.0f);
    states_.assign(static_cast<size_t>(outputs_), ChannelState{});
}

long CDelaySpreadDSP::SetParameter(unsigned long index, float value) {
    if (std::isnan(value)) return 0;
    switch (index) {
        case kIntensity:
            intensityTerm_ = std::clamp(value, 0.0f, 100.0f) * kIntensityScale;
            break;
        case kSpeed:
            if (!(value > 0.0f)) break;
            value = std::min(value, sampleRate_ * 0.5f);
            increment_ = value / sampleRate_;
            inverseSpeed_ = 1.0f / value;
            break;
        case kChannelDelay:
            channelDelay_ = static_cast<long>(std::clamp(value, 0.0f, static_cast<float>(kMaxChannelDelay)));
            break;
        case kMix:
            mix_ = std::clamp(value, 0.0f, 100.0f) * 0.01f;
            break;
        default:
            break;
    }
    return 0;
}

float CDelaySpreadDSP::GetTargetDepth() const { return std::min(intensityTerm_ * inverseSpeed_, DepthLimit()); }

float CDelaySpreadDSP::DepthLimit() const { return static_cast<float>(ringLength_ - kMaxChannelDelay - 4); }

long CDelaySpreadDSP::GetTailLength() const {
    return kMaxChannelDelay + static_cast<long>(std::min(kDeepestSweep, DepthLimit())) + 3;
}

long CDelaySpreadDSP::Reset() {
    std::fill(rings_.begin(), rings_.end(), 0.0f);
    for (ChannelState& s : states_) {
        s = ChannelState{};
        s.mix = mix_;
        s.depth = GetTargetDepth();
        s.delayInUse = static_cast<int32_t>(channelDelay_);
    }
    return 0;
}

// Every channel starts the block on the first one's phase; its own offset
// of one (half a cycle) is added in ProcessChannel.
long CDelaySpreadDSP::ProcessList(TBufferList& list) {
    for (ChannelState& s : states_) s.phase = states_[0].phase;
    return inputs_ == outputs_ ? ProcessChannels(list) : ProcessChannelsShared(list);
}

float CDelaySpreadDSP::ReadInterpolated(const float* ring, float position, float* fraction) const {
    const uint32_t whole = static_cast<uint32_t>(position);
    *fraction = position - static_cast<float>(whole);
    const float a = ring[whole & mask_];
    const float b = ring[(whole + 1u) & mask_];
    return a + *fraction * (b - a);
}

long CDelaySpreadDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= outputs_ || !out || frames <= 0) return 0;
    ChannelState& s = states_[static_cast<size_t>(channel)];
    if (mix_ == 0.0f && s.mix < kBypassMix) {
        if (in != out) CopyFinite(in, out, frames);
        else for (long i = 0; i < frames; ++i) out[i] = CleanSample(out[i]);
        return frames;
    }
    float* ring = rings_.data() + static_cast<size_t>(channel) * static_cast<size_t>(ringLength_);
    const float depthTarget = GetTargetDepth();
    const bool glideDepth = std::fabs(depthTarget - s.depth) > kTiny;
    if (!glideDepth) s.depth = depthTarget;
    // A new channel delay fades in over this block between two reads, one
    // behind the old delay and one behind the new: the weights always add up
    // to one, so the level holds through the change.
    const long oldDelay = s.delayInUse, newDelay = channelDelay_;
    const float fadeStep = newDelay != oldDelay ? 1.0f / static_cast<float>(frames) : 0.0f;
    float weight = 0.0f;
    float u = static_cast<float>(channel) + s.phase;
    const float length = static_cast<float>(ringLength_);

    for (long i = 0; i < frames; ++i) {
        const float b = (in ? CleanSample(in[i]) : 0.0f) + kTiny;
        ring[static_cast<uint32_t>(s.write)] = b;

        u += increment_;
        if (u > 1.0f) u -= 2.0f;
        const float swept = static_cast<float>(s.write) - LfoShape(u) * s.depth;
        float fraction = 0.0f;
        float read = ReadInterpolated(ring, Wrapped(swept - static_cast<float>(newDelay), length), &fraction);
        if (fadeStep != 0.0f) {
            float unused = 0.0f;
            const float before = ReadInterpolated(ring, Wrapped(swept - static_cast<float>(oldDelay), length), &unused);
            read = before + weight * (read - before);
            weight += fadeStep;
        }

        const float g = fraction - 0.5f;
        const float y = (1.0f - g * g) * s.last + (g * g * 0.5f) * (s.beforeLast + read);
        s.beforeLast = s.last;
        s.last = read;

        if (glideDepth) s.depth += (depthTarget - s.depth + kTiny) * kGlide;
        s.mix += (mix_ - s.mix + kTiny) * kGlide;
        out[i] = (y - b) * s.mix + b;
        s.write = static_cast<int32_t>((static_cast<uint32_t>(s.write) + 1u) & mask_);
    }
    s.phase = u;
    s.delayInUse = static_cast<int32_t>(newDelay);
    return frames;
}
