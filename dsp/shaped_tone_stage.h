#pragma once
// A drive stage for any number of channels: the signal is driven into a
// static saturation curve, smoothed by a first-order "tone" low pass
// g (1 + z^-1) / (1 + (2g - 1) z^-1) and scaled by an output level. Drive,
// tone and output glide a thousandth of the way to their targets every
// sample, so parameter changes never click. The curve is the only thing the
// fuzz and the overdrive do differently: `Curve` supplies it as a static
// `Shape(float)`, inlined into the sample loop, and where SSE2 is there,
// the same curve on the lanes of a register as `ShapeLanes(__m128)`.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"

template <typename Curve>
class CShapedToneStage : public CDSPObject {
public:
    static constexpr long kClamped = 1005;

    // Throws GSysMemoryException when the channel state cannot be allocated.
    CShapedToneStage(float sampleRate, long channels)
        : CDSPObject(static_cast<long>(sampleRate), channels, channels, nullptr, 0),
          sampleRate_(RateOrFallback(sampleRate)),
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
        // Two settled channels share one loop: each channel's tone filter is
        // a chain of dependent operations, and running two chains side by
        // side lets the processor overlap them.
        long c = 0;
        for (; c + 1 < channels_; c += 2) {
            if (ProcessSettledPair(list.inputs[c], list.inputs[c + 1], list.outputs[c], list.outputs[c + 1],
                                   list.frameCount, c))
                continue;
            ProcessChannel(list.inputs[c], list.outputs[c], list.frameCount, c);
            ProcessChannel(list.inputs[c + 1], list.outputs[c + 1], list.frameCount, c + 1);
        }
        for (; c < channels_; ++c) ProcessChannel(list.inputs[c], list.outputs[c], list.frameCount, c);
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
        if (Settled(s)) {
            const SettledGains g = GainsOf(s);
            for (long i = 0; i < frames; ++i) out[i] = g.Step(in[i], s.previous);
            state_[channel] = s;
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

    // The per-sample step once every smoothed value has stopped moving: the
    // same operations in the same order as the gliding loop, with the
    // values that no longer change taken out of it.
    struct SettledGains {
        float drive, coefficient, feedback, output, mix, dry;

        float Step(float in, float& previous) const {
            const float x = (std::isfinite(in) ? in : 0.0f) + kDenormalOffset;
            const float w = Curve::Shape(drive * x) - feedback * previous + kDenormalOffset;
            const float y = dry * x + (previous + w) * coefficient * output * mix;
            previous = w;
            return y;
        }
    };

    static SettledGains GainsOf(const ChannelState& s) {
        return SettledGains{s.drive, s.coefficient, 2.0f * s.coefficient - 1.0f, s.output, s.mix, 1.0f - s.mix};
    }

    // A smoothed value stops moving once a glide step rounds back to it;
    // from then on every step does, for as long as the target holds.
    static bool AtRest(float value, float target) {
        return value + (target - value + kDenormalOffset) * kGlideStep == value;
    }

    bool Settled(const ChannelState& s) const {
        return AtRest(s.drive, driveGain_) && AtRest(s.coefficient, toneCoefficient_) &&
               AtRest(s.output, outputGain_) && AtRest(s.mix, mixTarget_);
    }

    // Both channels of a pair in one loop when both are settled and wet;
    // answers false, touching nothing, otherwise.
    bool ProcessSettledPair(const float* inL, const float* inR, float* outL, float* outR, long frames, long c) {
        // A left output that is also the right input would, one channel after
        // the other, feed the right channel the left one's result; that
        // order is kept by leaving such a pair to the one-channel loop.
        if (!outL || !outR || outL == inR || mixTarget_ == 0.0f) return false;
        ChannelState& l = state_[c];
        ChannelState& r = state_[c + 1];
        if (!Settled(l) || !Settled(r)) return false;
        if (!inL) inL = outL;
        if (!inR) inR = outR;
        const SettledGains gl = GainsOf(l), gr = GainsOf(r);
        float previousL = l.previous, previousR = r.previous;
#if defined(__SSE2__)
        StepPairInLanes(gl, gr, inL, inR, outL, outR, frames, previousL, previousR);
#else
        for (long i = 0; i < frames; ++i) {
            // Both inputs are read before either output is written: a host
            // may hand one buffer to both channels.
            const float xl = inL[i], xr = inR[i];
            outL[i] = gl.Step(xl, previousL);
            outR[i] = gr.Step(xr, previousR);
        }
#endif
        l.previous = previousL;
        r.previous = previousR;
        return true;
    }

#if defined(__SSE2__)
    // SettledGains::Step for two channels at once, left in lane 0 and right
    // in lane 1: the same operations in the same order, so the same bits,
    // in half the instructions. `Curve::ShapeLanes` is the curve on lanes.
    static void StepPairInLanes(const SettledGains& gl, const SettledGains& gr, const float* inL, const float* inR,
                                float* outL, float* outR, long frames, float& previousL, float& previousR) {
        auto pair = [](float left, float right) { return _mm_setr_ps(left, right, 0.0f, 0.0f); };
        const __m128 drive = pair(gl.drive, gr.drive), coefficient = pair(gl.coefficient, gr.coefficient);
        const __m128 feedback = pair(gl.feedback, gr.feedback), output = pair(gl.output, gr.output);
        const __m128 mix = pair(gl.mix, gr.mix), dry = pair(gl.dry, gr.dry);
        const __m128 offset = _mm_set1_ps(kDenormalOffset);
        const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        __m128 previous = pair(previousL, previousR);
        for (long i = 0; i < frames; ++i) {
            // Both inputs are read before either output is written: a host
            // may hand one buffer to both channels.
            const __m128 in = _mm_unpacklo_ps(_mm_load_ss(inL + i), _mm_load_ss(inR + i));
            // Not a number or infinite fails the comparison and reads as 0.
            const __m128 finite = _mm_cmple_ps(_mm_and_ps(in, magnitude), largest);
            const __m128 x = _mm_add_ps(_mm_and_ps(finite, in), offset);
            const __m128 shaped = Curve::ShapeLanes(_mm_mul_ps(drive, x));
            const __m128 w = _mm_add_ps(_mm_sub_ps(shaped, _mm_mul_ps(feedback, previous)), offset);
            const __m128 wet = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_add_ps(previous, w), coefficient), output), mix);
            const __m128 y = _mm_add_ps(_mm_mul_ps(dry, x), wet);
            previous = w;
            _mm_store_ss(outL + i, y);
            _mm_store_ss(outR + i, _mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
        }
        previousL = _mm_cvtss_f32(previous);
        previousR = _mm_cvtss_f32(_mm_shuffle_ps(previous, previous, _MM_SHUFFLE(1, 1, 1, 1)));
    }
#endif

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
