#include "plugins/delay/tape_echo_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "dsp/parameter_guards.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kTwoPi = 6.28318530718;
constexpr float kAntiDenormal = 1.0e-10f;
// The line holds what the loop made of the input; a bound far above any
// sensible level keeps extreme input finite on its way round.
constexpr float kLineCeiling = 1.0e15f;
constexpr double kMaxSamples = 2147483647.0;

inline float Follow(float now, float target, float coefficient) {
    return (target - now + kAntiDenormal) * coefficient + now;
}

template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

CTapeEchoDSP::CTapeEchoDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      sampleRate_(RateOrFallback(sampleRate)),
      length_(static_cast<long>(sampleRate_ * 4.9999003)),
      smoothing_(TimeConstant(50.0f, sampleRate_)) {
    if (inputs != outputs || outputs < 1 || outputs > kMaxChannels || length_ < 2) throw GSysMemoryException();
    lines_.assign(static_cast<size_t>(outputs), std::vector<float>(static_cast<size_t>(length_), 0.0f));
}

long CTapeEchoDSP::SetParameters(float dry, float wet, float delayCoarse, float delayFine, float feedback,
                                 float edge1, float edge2, float sync, float glideMs, float randomRate,
                                 float randomDepth, float lfoRate, float lfoDepth, float freeze) {
    TClampReport clamp;
    dry_ = clamp(dry, 0.0f, 100.0f) / 100.0f;
    wet_ = clamp(wet, 0.0f, 100.0f) / 100.0f;
    const float fb = clamp(feedback, -99.0f, 99.0f);
    feedbackGain_ = 4.0e-6f * fb * fb * fb;
    // The resonator's centre stays below Nyquist at every sample rate; that
    // limit is ours, not the caller's error, so it is not reported.
    const double top = 0.45 * sampleRate_;
    const double e1 = std::min<double>(clamp(edge1, 20.0f, 20000.0f), top);
    const double e2 = std::min<double>(clamp(edge2, 20.0f, 20000.0f), top);
    synced_ = clamp(sync, 0.0f, 1.0f) != 0.0f;
    double ms;
    if (synced_) {
        ms = std::isfinite(delayCoarse) && delayCoarse > 0.0f ? delayCoarse : 0.0;
    } else {
        ms = static_cast<double>(clamp(delayCoarse, 0.0f, 4990.0f)) + clamp(delayFine, 0.0f, 9.9f);
    }
    glide_ = TimeConstant(clamp(glideMs, 0.0f, 1000.0f), sampleRate_);
    const float rate = clamp(randomRate, 0.0f, 100.0f);
    const float depth = clamp(randomDepth, 0.0f, 100.0f);
    const float lfoHz = clamp(lfoRate, 0.0f, 100.0f);
    const float lfoAmount = clamp(lfoDepth, 0.0f, 100.0f);

    delay_ = static_cast<int32_t>(std::min(kMaxSamples, sampleRate_ * 0.001 * ms));
    randomHold_ = rate > 0.0f ? static_cast<int32_t>(std::min(kMaxSamples, double(sampleRate_) / rate)) : kEndlessTail;
    randomScale_ = depth * 0x1p-30f;
    lfoDepth_ = 5.0f * lfoAmount;
    lfoIncrement_ = 2.0f * lfoHz / sampleRate_;

    const double bandwidth = std::max(10.0, std::fabs(e1 - e2));
    const double radius = 1.0 - 0.5 * bandwidth * kTwoPi / sampleRate_;
    r2_ = static_cast<float>(radius * radius);
    g_ = (1.0f - r2_) / 2.0f;
    c_ = static_cast<float>(-(1.0 + radius * radius) * std::cos(std::sqrt(e1 * e2) * kTwoPi / sampleRate_));
    rampPending_ = bandwidth > 10.0;
    freeze_ = freeze != 0.0f && !std::isnan(freeze) ? 1.0f : 0.0f;

    if (fb == 0.0f) {
        const double samples = synced_ ? delay_ / (GetTempo() > 0.0f ? GetTempo() : 120.0f) : delay_;
        tail_ = static_cast<int32_t>(std::min(kMaxSamples, 2.0 * samples));
    } else {
        tail_ = kEndlessTail;
    }
    return clamp.Any() ? kClampedResult : 0;
}

long CTapeEchoDSP::SetParameter(long id, float value) {
    if (id != kClipLevelId || !std::isfinite(value)) return 0;
    clipLevel_ = std::pow(10.0f, std::clamp(value, -20.0f, 20.0f) / 20.0f);
    clipGainIn_ = 1.0f / clipLevel_;
    return 0;
}

long CTapeEchoDSP::Reset() {
    for (long k = 0; k < GetOutputChannels(); ++k) {
        ChannelState& s = states_[k];
        const bool frozen = freeze_ == 1.0f;
        // A frozen loop keeps its place in the line: the write position is
        // where the held round is, so it plays on through the reset.
        const int32_t writeIndex = frozen ? s.writeIndex : 0;
        s = ChannelState{};
        s.writeIndex = writeIndex;
        if (!frozen) std::fill(lines_[k].begin(), lines_[k].end(), 0.0f);
        s.dryNow = dry_;
        s.wetNow = wet_;
        s.freeze1 = s.freeze2 = freeze_;
        s.feedbackNow = feedbackGain_;
        s.gNow = g_;
        s.r2Now = r2_;
        s.cNow = c_;
    }
    return 0;
}

long CTapeEchoDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    ProcessChannels(list);
    return list.frameCount;
}

double CTapeEchoDSP::TargetDelay() const {
    if (!synced_) return delay_;
    const float tempo = GetTempo();
    const double samples = delay_ / static_cast<double>(tempo > 0.0f ? tempo : 120.0f);
    return std::clamp(std::trunc(samples), 1.0, static_cast<double>(length_ - 1));
}

long CTapeEchoDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel < 0 || channel >= GetOutputChannels() || frames <= 0) return std::max(0L, frames);
    ChannelState s = states_[channel];
    float* line = lines_[channel].data();
    const long length = length_;
    const double target = TargetDelay();
    const double glide = s.blockCounter == 0 ? 1.0 : glide_;
    ++s.blockCounter;
    const bool ramp = rampPending_;
    const float n = static_cast<float>(frames);
    const float gStep = ramp ? (g_ - s.gNow) / n : 0.0f;
    const float r2Step = ramp ? (r2_ - s.r2Now) / n : 0.0f;
    const float cStep = ramp ? (c_ - s.cNow) / n : 0.0f;
    if (!ramp) {
        s.gNow = g_;
        s.r2Now = r2_;
        s.cNow = c_;
    }
    const bool drawsRandom = randomHold_ != kEndlessTail;
    // The loop works on copies: stores into the line could otherwise alias
    // every member and force a reload per sample.
    const float q = smoothing_;
    const int32_t randomHold = randomHold_;
    const float randomScale = randomScale_, lfoIncrement = lfoIncrement_, lfoDepth = lfoDepth_;
    const float clipGainIn = clipGainIn_, clipLevel = clipLevel_;
    const float feedbackGain = feedbackGain_, freeze = freeze_, dry = dry_, wet = wet_;
    const double top = static_cast<double>(length);
    auto nextDelay = [&](double now, float phase) {
        const double moved = now + (target + s.randomOffset + std::fabs(lfoDepth * phase) - now) * glide;
        return std::clamp(moved, 1.0, top);
    };

    // Once the read head and the smoothed gains have come to rest, a step
    // leaves each of them with the same bits, and so does every later step
    // of the block: those steps, the longest chains from sample to sample,
    // are left out. The flutter must hold still and the LFO be out of the
    // delay (at depth 0 its product is zero for every phase).
    const bool steady = !stepEverySample_ && !drawsRandom && lfoDepth == 0.0f && !ramp &&
                        SameBits(nextDelay(s.currentDelay, s.lfoPhase), s.currentDelay) &&
                        SameBits(Follow(s.feedbackNow, feedbackGain, q), s.feedbackNow) &&
                        SameBits(Follow(s.freeze1, freeze, q), s.freeze1) &&
                        SameBits(Follow(s.freeze2, s.freeze1, q), s.freeze2) &&
                        SameBits(Follow(s.dryNow, dry, q), s.dryNow) && SameBits(Follow(s.wetNow, wet, q), s.wetNow);
    if (steady) ++steadyBlocks_;

    auto run = [&](auto resting) {
        constexpr bool kResting = decltype(resting)::value;
        for (long j = 0; j < frames; ++j) {
            if (drawsRandom) {
                if (s.holdCounter < randomHold) {
                    ++s.holdCounter;
                } else {
                    s.randomState = s.randomState * 1664525u + 1013904223u;
                    s.randomOffset = randomScale * static_cast<float>(static_cast<int32_t>(s.randomState));
                    s.holdCounter = 0;
                }
            }
            s.lfoPhase += lfoIncrement;
            if (s.lfoPhase > 1.0f) s.lfoPhase -= 2.0f;
            if constexpr (!kResting) s.currentDelay = nextDelay(s.currentDelay, s.lfoPhase);

            double p = s.writeIndex - s.currentDelay;
            if (p < 0.0) p += length;
            if (p >= length) p -= length;
            const long r = static_cast<long>(p);
            const long next = r + 1 < length ? r + 1 : 0;
            const float v = line[r] + static_cast<float>(p - r) * (line[next] - line[r]);

            const float w = v * clipGainIn;
            const float shaped = w > 1.0f ? 1.0f : (w < -1.0f ? -1.0f : 1.5f * w - 0.5f * w * w * w);
            const float x = shaped * clipLevel;

            s.gNow += gStep;
            s.r2Now += r2Step;
            s.cNow += cStep;
            const float resonance = s.gNow * x - s.cNow * s.y1 - s.r2Now * s.y2;
            const float z = resonance - s.y2;
            s.y2 = s.y1;
            s.y1 = resonance;

            if constexpr (!kResting) {
                s.feedbackNow = Follow(s.feedbackNow, feedbackGain, q);
                s.freeze1 = Follow(s.freeze1, freeze, q);
                s.freeze2 = Follow(s.freeze2, s.freeze1, q);
                s.dryNow = Follow(s.dryNow, dry, q);
                s.wetNow = Follow(s.wetNow, wet, q);
            }

            const float input = (in ? FiniteOrSilence(in[j]) : 0.0f) + kAntiDenormal;
            const float written = (1.0f - s.freeze2) * (s.feedbackNow * z + input) + s.freeze2 * v;
            line[s.writeIndex] = std::clamp(written, -kLineCeiling, kLineCeiling);
            if (out) out[j] = input * s.dryNow + z * s.wetNow;
            if (++s.writeIndex >= length) s.writeIndex = 0;
        }
    };
    if (steady) run(std::true_type{});
    else run(std::false_type{});
    states_[channel] = s;
    if (channel == GetOutputChannels() - 1) rampPending_ = false;
    return frames;
}
