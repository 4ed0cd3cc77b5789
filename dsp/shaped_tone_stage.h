#pragma once
// A drive stage for any number of channels: the signal is driven into a
// static saturation curve, smoothed by a first-order "tone" low pass
// g (1 + z^-1) / (1 + (2g - 1) z^-1) and scaled by an output level. Drive,
// tone and output glide a thousandth of the way to their targets every
// sample, so parameter changes never click. The curve is the only thing the
// fuzz and the overdrive do differently: `Curve` supplies it as a static
// `Shape(float)`, inlined into the sample loop.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "plugin-framework/dsp_object.h"
#include "toolkit/foundation/exceptions.h"

template <typename Curve>
class CShapedToneStage : public CDSPObject {
public:
    static constexpr long kClamped = 1005;

    // Throws GSysMemoryException when the channel state cannot be allocated.
    CShapedToneStage(float sampleRate, long channels)
        : CDSPObject(static_cast<long>(sampleRate), channels, channels, nullptr, 0),
          sampleRate_(sampleRate > 0.0f ? sampleRate : 44100.0f),
          channels_(channels > 0 ? channels : 0) {
        const size_t records = static_cast<size_t>(channels_ > 0 ? channels_ : 1);
        state_.reset(GCheckAlloc(new (std::nothrow) ChannelState[records]));
        std::memset(state_.get(), 0, sizeof(ChannelState) * records);
        // The wet share starts where it stays: gliding up from 0 would let the
        // dry input through for the first thousand samples, before the stage
        // has been given any parameters at all.
        for (long c = 0; c < channels_; ++c) state_[c].mix = mixTarget_;
    }

    // Drive -20..100 dB, tone 20..20000 Hz (and below 0.49 x the sample rate,
    // where the tone filter stays stable), output -100..40 dB. Out-of-range
    // values are clamped and used; answers 0, or 1005 when one was clamped.
    long SetParameters(float driveDb, float toneHz, float outputDb) {
        long status = 0;
        const float drive = Limit(driveDb, -20.0f, 100.0f, status);
        const float toneCeiling = std::min(20000.0f, 0.49f * sampleRate_);
        const float tone = Limit(toneHz, std::min(20.0f, toneCeiling), toneCeiling, status);
        const float output = Limit(outputDb, -100.0f, 40.0f, status);
        driveGain_ = std::pow(10.0f, drive / 20.0f);
        outputGain_ = std::pow(10.0f, output / 20.0f);
        const double w = kPi * double(tone) / double(sampleRate_);
        toneCoefficient_ = static_cast<float>(1.0 / (std::cos(w) / std::sin(w) + 1.0));
        return status;
    }

    // Loads the smoothed values with their targets and clears the filters.
    long Reset() {
        for (long c = 0; c < channels_; ++c)
            state_[c] = ChannelState{0.0f, toneCoefficient_, driveGain_, outputGain_, mixTarget_};
        return 0;
    }

    long ProcessList(TBufferList& list) override {
        ProcessChannels(list);
        return list.frameCount;
    }

    long ProcessChannel(const float* in, float* out, long frames, long channel) override {
        if (!out || channel < 0 || channel >= channels_) return frames;
        if (!in) in = out;
        ChannelState s = state_[channel];
        if (mixTarget_ == 0.0f && s.mix < 0.00001f) {
            if (in != out) std::memmove(out, in, sizeof(float) * static_cast<size_t>(frames));
            return frames;
        }
        for (long i = 0; i < frames; ++i) {
            s.drive += (driveGain_ - s.drive + kDenormalOffset) * kGlideStep;
            s.coefficient += (toneCoefficient_ - s.coefficient + kDenormalOffset) * kGlideStep;
            s.output += (outputGain_ - s.output + kDenormalOffset) * kGlideStep;
            // A sample that is not a number (or infinite) is taken as silence,
            // so one bad sample cannot poison the filter for good.
            const float x = (std::isfinite(in[i]) ? in[i] : 0.0f) + kDenormalOffset;
            const float w = Curve::Shape(s.drive * x) - (2.0f * s.coefficient - 1.0f) * s.previous + kDenormalOffset;
            out[i] = (1.0f - s.mix) * x + (s.previous + w) * s.coefficient * s.output * s.mix;
            s.previous = w;
            s.mix += (mixTarget_ - s.mix + kDenormalOffset) * kGlideStep;
        }
        state_[channel] = s;
        return frames;
    }

    float GetDriveGain() const { return driveGain_; }
    float GetToneCoefficient() const { return toneCoefficient_; }
    float GetOutputGain() const { return outputGain_; }

private:
    static constexpr float kGlideStep = 0.001f;
    static constexpr float kDenormalOffset = 1e-10f;
    static constexpr double kPi = 3.14159265359;

    struct ChannelState {
        float previous;
        float coefficient;
        float drive;
        float output;
        float mix;
    };

    // Clamps into lo..hi and marks the status; a NaN takes the lower bound.
    static float Limit(float value, float lo, float hi, long& status) {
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

    float sampleRate_;
    long channels_;
    std::unique_ptr<ChannelState[]> state_;
    // Targets; zero until the first SetParameters, so the stage starts silent.
    float driveGain_ = 0.0f;
    float toneCoefficient_ = 0.0f;
    float outputGain_ = 0.0f;
    float mixTarget_ = 1.0f;
};
