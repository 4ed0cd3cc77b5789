#include "plugins/delay/dual_delay_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "dsp/time_constant.h"
#include "dsp/parameter_guards.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kMaxSamples = 2147483647.0;

// One-pole coefficient 1 / (cot(pi f / rate) + 1); the cut-off is held below
// Nyquist so that the pole stays inside the unit circle.
float OnePole(float hz, float rate) {
    const double f = std::min<double>(hz, 0.45 * rate);
    return static_cast<float>(1.0 / (1.0 / std::tan(kPi * f / rate) + 1.0));
}

int32_t Samples(double ms, float rate) {
    return static_cast<int32_t>(std::clamp(ms * rate * 0.001, 0.0, kMaxSamples));
}
}  // namespace

CDualDelayDSP::CDualDelayDSP(float sampleRate, long inputs, long outputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, 0),
      sampleRate_(RateOrFallback(sampleRate)),
      length_(static_cast<long>(4.0 * sampleRate_)),
      smoothing_(TimeConstant(50.0f, sampleRate_)) {
    const bool valid = inputs >= 1 && outputs >= 1 && inputs <= 2 && outputs <= 2 && (inputs == outputs || inputs == 1);
    if (!valid || length_ < 2) throw GSysMemoryException();
    leftLine_.assign(static_cast<size_t>(length_), 0.0f);
    rightLine_.assign(static_cast<size_t>(length_), 0.0f);
}

long CDualDelayDSP::SetParameters(float leftMix, float rightMix, float leftDelay, float rightDelay,
                                  float leftFeedback, float rightFeedback, float crossLeftToRight,
                                  float crossRightToLeft, float highCut, float lowCut, float sync, float leftInput,
                                  float rightInput, float sampleRate) {
    TClampReport clamp;
    leftMix_ = clamp(leftMix, 0.0f, 100.0f) * 0.01f;
    rightMix_ = clamp(rightMix, 0.0f, 100.0f) * 0.01f;
    auto feedback = [&](float percent) { return std::clamp(clamp(percent, -99.0f, 99.0f) * 0.010101f, -0.999999f, 0.999999f); };
    leftFeedback_ = feedback(leftFeedback);
    rightFeedback_ = feedback(rightFeedback);
    crossLeftToRight_ = clamp(crossLeftToRight, -99.0f, 99.0f) * 0.01f;
    crossRightToLeft_ = clamp(crossRightToLeft, -99.0f, 99.0f) * 0.01f;
    const float high = clamp(highCut, 20.0f, 20000.0f);
    const float low = clamp(lowCut, 20.0f, 20000.0f);
    const float rate = clamp(sampleRate, 11000.0f, 200000.0f);
    synced_ = clamp(sync, 0.0f, 1.0f) != 0.0f;
    double left = leftDelay, right = rightDelay;
    if (synced_) {
        left = std::isfinite(leftDelay) && leftDelay > 0.0f ? leftDelay : 0.0;
        right = std::isfinite(rightDelay) && rightDelay > 0.0f ? rightDelay : 0.0;
    } else {
        left = clamp(leftDelay, 0.0f, 2000.0f);
        right = clamp(rightDelay, 0.0f, 2000.0f);
    }
    const int32_t l = Samples(left, rate), r = Samples(right, rate);
    if (l != leftDelay_ || r != rightDelay_) delayChanged_ = true;
    leftDelay_ = l;
    rightDelay_ = r;
    lowCut_ = OnePole(low, rate);
    highCut_ = OnePole(high, rate);

    const long modes[2] = {static_cast<long>(clamp(leftInput, 0.0f, 4.0f)),
                           static_cast<long>(clamp(rightInput, 0.0f, 4.0f))};
    for (int line = 0; line < 2; ++line) {
        float fromLeft = 0.0f, fromRight = 0.0f;
        switch (modes[line]) {
        case kInputLeft: fromLeft = 1.0f; break;
        case kInputRight: fromRight = 1.0f; break;
        case kInputSum: fromLeft = fromRight = 1.0f; break;
        case kInputDifference:
            // Each line takes its own side minus the other.
            fromLeft = line == 0 ? 1.0f : -1.0f;
            fromRight = -fromLeft;
            break;
        default: break;
        }
        route_[line][0] = fromLeft;
        route_[line][1] = fromRight;
    }
    return clamp.Any() ? kClampedResult : 0;
}

long CDualDelayDSP::Reset() {
    std::fill(leftLine_.begin(), leftLine_.end(), 0.0f);
    std::fill(rightLine_.begin(), rightLine_.end(), 0.0f);
    writeIndex_ = 0;
    lowPass_[0] = lowPass_[1] = highPass_[0] = highPass_[1] = 0.0f;
    leftMixNow_ = leftMix_;
    rightMixNow_ = rightMix_;
    crossfade_ = 1.0f;
    selectedB_ = false;
    delayChanged_ = false;
    setA_ = setB_ = {leftDelay_, rightDelay_};
    initialised_ = false;
    return 0;
}

long CDualDelayDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    if (GetOutputChannels() == 1) ProcessChannels(list);
    else ProcessStereo(list);
    return list.frameCount;
}

long CDualDelayDSP::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (channel != 0) return frames;
    return ProcessStereoPair(in, in, out, out, frames);
}

CDualDelayDSP::Taps CDualDelayDSP::TargetTaps() const {
    if (!synced_) return {leftDelay_, rightDelay_};
    const float tempo = GetTempo() > 0.0f ? GetTempo() : 120.0f;
    auto divided = [&](int32_t product) {
        const double samples = std::trunc(product / static_cast<double>(tempo));
        return static_cast<int32_t>(std::clamp(samples, 1.0, static_cast<double>(length_ - 1)));
    };
    return {divided(leftDelay_), divided(rightDelay_)};
}

long CDualDelayDSP::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (frames <= 0) return 0;
    const bool mono = outL == outR;
    // Free delays are never longer than the line; a delay of 0 reads the
    // oldest sample, as the line wraps.
    const Taps target = TargetTaps();
    if (!initialised_) {
        setA_ = setB_ = target;
        initialised_ = true;
    }
    float step = 0.0f;
    if (delayChanged_.exchange(false)) {
        selectedB_ = !selectedB_;
        if (selectedB_) {
            setB_ = target;
            step = -1.0f / static_cast<float>(frames);
        } else {
            setA_ = target;
            step = 1.0f / static_cast<float>(frames);
        }
    } else if (selectedB_) {
        crossfade_ = 0.0f;
        setB_ = target;
    } else {
        crossfade_ = 1.0f;
        setA_ = target;
    }
    auto wrap = [&](int32_t d) { return std::min<int32_t>(d, static_cast<int32_t>(length_)); };
    const Taps a = {wrap(setA_.left), wrap(setA_.right)}, b = {wrap(setB_.left), wrap(setB_.right)};
    const LoopConstants k = MakeLoopConstants();
    LoopState state{lowPass_[0], lowPass_[1], highPass_[0], highPass_[1], leftMixNow_, rightMixNow_, writeIndex_};
    const Buffers io{inL, inR, outL, outR, frames, mono};
    // Without a crossfade only one set of taps sounds, whole (g is 0 or 1).
    const bool steady = step == 0.0f && (crossfade_ == 0.0f || crossfade_ == 1.0f);
    if (steady && inL && inR && outL && outR && !perSampleOnly_) {
        RunInChunks(k, state, crossfade_ == 1.0f ? a : b, io);
    } else {
        crossfade_ = RunPerSample(k, state, a, b, crossfade_, step, io);
    }
    lowPass_[0] = state.lpL;
    lowPass_[1] = state.lpR;
    highPass_[0] = state.hpL;
    highPass_[1] = state.hpR;
    leftMixNow_ = state.mixL;
    rightMixNow_ = state.mixR;
    writeIndex_ = static_cast<int32_t>(state.w);
    return frames;
}

CDualDelayDSP::LoopConstants CDualDelayDSP::MakeLoopConstants() const {
    const float q = smoothing_;
    return {highCut_,
            lowCut_,
            1.0f - highCut_,
            1.0f - lowCut_,
            1.0f - q,
            (leftMix_ + kAntiDenormal) * q,
            (rightMix_ + kAntiDenormal) * q,
            leftFeedback_,
            rightFeedback_,
            crossRightToLeft_,
            crossLeftToRight_,
            {route_[0][0], route_[0][1], route_[1][0], route_[1][1]}};
}

float CDualDelayDSP::RunPerSample(const LoopConstants& k, LoopState& state, Taps a, Taps b, float g, float step,
                                  const Buffers& io) {
    // The loop works on copies: stores into the lines could otherwise alias
    // every member and force a reload per sample.
    const float hc = k.highCut, lc = k.lowCut;
    const float keepHigh = k.keepHigh, keepLow = k.keepLow, keepMix = k.keepMix;
    const float towardsL = k.towardsL, towardsR = k.towardsR;
    const float fbL = k.feedbackL, fbR = k.feedbackR, crossRL = k.crossRL, crossLR = k.crossLR;
    const float r00 = k.route[0], r01 = k.route[1], r10 = k.route[2], r11 = k.route[3];
    const float* const inL = io.inL;
    const float* const inR = io.inR;
    float* const outL = io.outL;
    float* const outR = io.outR;
    const bool mono = io.mono;
    float* const lineL = leftLine_.data();
    float* const lineR = rightLine_.data();
    const long length = length_;
    auto read = [length](const float* line, long writeIndex, int32_t delay) {
        long at = writeIndex - delay;
        if (at < 0) at += length;
        return line[at];
    };
    float lpL = state.lpL, lpR = state.lpR, hpL = state.hpL, hpR = state.hpR;
    float mixL = state.mixL, mixR = state.mixR;
    long w = state.w;

    for (long j = 0; j < io.frames; ++j) {
        const float xl = (inL ? FiniteOrSilence(inL[j]) : 0.0f) + kAntiDenormal;
        const float xr = (inR ? FiniteOrSilence(inR[j]) : 0.0f) + kAntiDenormal;
        float tapL = 0.0f, tapR = 0.0f;
        if (g > 0.0f) {
            tapL += g * read(lineL, w, a.left);
            tapR += g * read(lineR, w, a.right);
        }
        if (1.0f - g > 0.0f) {
            tapL += (1.0f - g) * read(lineL, w, b.left);
            tapR += (1.0f - g) * read(lineR, w, b.right);
        }
        g = std::clamp(g + step, 0.0f, 1.0f);
        // The followers as (1 - c) now + c (x + 1e-10): the same values, but
        // each sample waits on one multiply and one add of the last.
        lpL = keepHigh * lpL + hc * (tapL + kAntiDenormal);
        lpR = keepHigh * lpR + hc * (tapR + kAntiDenormal);
        const float yL = lpL - hpL;
        const float yR = lpR - hpR;
        hpL = keepLow * hpL + lc * lpL;
        hpR = keepLow * hpR + lc * lpR;

        const float left = (1.0f - mixL) * xl + mixL * yL;
        if (mono) {
            if (outL) outL[j] = left + mixR * yR;
        } else {
            if (outL) outL[j] = left;
            if (outR) outR[j] = (1.0f - mixR) * xr + mixR * yR;
        }
        const float intoLeft = r00 * xl + r01 * xr + crossRL * yR + fbL * yL;
        const float intoRight = r10 * xl + r11 * xr + crossLR * yL + fbR * yR;
        lineL[w] = std::clamp(intoLeft, -kLineCeiling, kLineCeiling);
        lineR[w] = std::clamp(intoRight, -kLineCeiling, kLineCeiling);
        if (++w >= length) w = 0;
        mixL = keepMix * mixL + towardsL;
        mixR = keepMix * mixR + towardsR;
    }
    state = {lpL, lpR, hpL, hpR, mixL, mixR, w};
    return g;
}
