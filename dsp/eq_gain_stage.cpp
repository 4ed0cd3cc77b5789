#include "dsp/eq_gain_stage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int16_t kClamped = 1001;
constexpr float kGlideStep = 0.001f;
constexpr float kDenormalOffset = 1e-10f;

float Limit(float value, float lo, float hi, int16_t& status) {
    if (!(value >= lo)) {
        status = kClamped;
        return lo;
    }
    if (value > hi) {
        status = kClamped;
        return hi;
    }
    return value;
}
}  // namespace

CEQGainStage::CEQGainStage(float sampleRate, long inputChannels, long outputChannels)
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputChannels, outputChannels, nullptr, 0) {}

int16_t CEQGainStage::SetParameters(float gainDb, float balance, float invertLeft, float invertRight, float swap,
                                    float mono) {
    int16_t status = 0;
    const float db = Limit(gainDb, -100.0f, 24.0f, status);
    const float g = std::pow(10.0f, db * 0.05f);
    balance = Limit(balance, -100.0f, 100.0f, status);
    invertLeft = Limit(invertLeft, 0.0f, 1.0f, status);
    invertRight = Limit(invertRight, 0.0f, 1.0f, status);
    swap = Limit(swap, 0.0f, 1.0f, status);
    mono = Limit(mono, 0.0f, 1.0f, status);
    float left = invertLeft != 0.0f ? -g : g;
    float right = invertRight != 0.0f ? -g : g;
    if (balance < 0.0f) right *= 1.0f + balance * 0.01f;
    if (balance > 0.0f) left *= 1.0f - balance * 0.01f;
    target_[0] = left;
    target_[1] = right;
    swap_ = swap != 0.0f;
    mono_ = mono != 0.0f;
    return status;
}

long CEQGainStage::Reset() {
    current_[0] = target_[0];
    current_[1] = target_[1];
    return 0;
}

long CEQGainStage::ProcessList(TBufferList& list) {
    if (GetInputChannels() != GetOutputChannels() || swap_ || mono_) ProcessStereo(list);
    else ProcessChannels(list);
    return list.frameCount;
}

long CEQGainStage::ProcessChannel(const float* in, float* out, long frames, long channel) {
    if (!out) return frames;
    if (!in) in = out;
    const int side = channel == 0 ? 0 : 1;
    const float target = target_[side];
    float current = current_[side];
    // Settled at unity: the audio passes untouched.
    if (target == 1.0f && current > 0.999f && current < 1.001f) {
        for (long i = 0; i < frames; ++i) out[i] = std::isfinite(in[i]) ? in[i] : 0.0f;
        return frames;
    }
    for (long i = 0; i < frames; ++i) {
        current += (target - current + kDenormalOffset) * kGlideStep;
        const float x = std::isfinite(in[i]) ? in[i] : 0.0f;
        out[i] = (x + kDenormalOffset) * current;
    }
    current_[side] = current;
    return frames;
}

long CEQGainStage::ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) {
    if (!outL || !outR) return frames;
    // A mono input processed in place is read by both sides: the side that
    // overwrites it goes last.
    if (inR == outL) {
        ProcessChannel(inR, outR, frames, 1);
        ProcessChannel(inL, outL, frames, 0);
    } else {
        ProcessChannel(inL, outL, frames, 0);
        ProcessChannel(inR, outR, frames, 1);
    }
    if (mono_) {
        for (long i = 0; i < frames; ++i) outL[i] = outR[i] = (outL[i] + outR[i]) * 0.5f;
    } else if (swap_) {
        for (long i = 0; i < frames; ++i) std::swap(outL[i], outR[i]);
    }
    return frames;
}
