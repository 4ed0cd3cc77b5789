#pragma once
// The channel-delay spreader: every channel runs through a short delay line
// whose read position is swept by a slow, softened-triangle LFO; the second
// channel's LFO runs half a cycle from the first one's, so the two channels
// drift against each other and the image widens. A fixed channel delay can
// be added in front of the sweep; a change of it cross-fades over one block
// from a read behind the old delay to one behind the new.
// The read is interpolated linearly and then smoothed by a three-tap filter
// whose strength follows the fraction, so the output lags one sample.
//
// SetParameter writes plain values that the next block takes up; the shell
// calls it on the audio thread (or while no block runs).

#include <cstdint>
#include <vector>

#include "plugin-framework/dsp_object.h"

class CDelaySpreadDSP : public CDSPObject {
public:
    enum Parameter : unsigned long { kIntensity = 1, kSpeed = 2, kChannelDelay = 3, kMix = 4 };
    static constexpr float kIntensityScale = 5.53f;
    static constexpr long kMaxChannelDelay = 250;
    // Full intensity at the slowest speed, 0.25 Hz.
    static constexpr float kDeepestSweep = 100.0f * kIntensityScale / 0.25f;

    // One or two outputs and no more inputs than outputs; anything else
    // raises GSysMemoryException.
    CDelaySpreadDSP(float sampleRate, long inputs, long outputs);

    // 1 intensity in % (0..100), 2 LFO speed in Hz (above 0), 3 channel delay
    // in samples (0..250), 4 mix in % (0..100); values outside are clamped, a
    // NaN and a speed of 0 or below are ignored, other indexes change nothing.
    long SetParameter(unsigned long index, float value);
    long Reset();

    long GetRingLength() const { return ringLength_; }
    // The sweep's full depth in samples: intensity term over speed, held
    // within the delay line.
    float GetTargetDepth() const;
    // Frames the output can go on after the input stops, at any setting: the
    // longest channel delay, the deepest sweep and the smoother's samples.
    // Fixed, so that no change of a setting has to be reported to the host.
    long GetTailLength() const;
    float GetCurrentMix(long channel) const { return states_[static_cast<size_t>(channel)].mix; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

private:
    struct ChannelState {
        float phase = 0.0f;
        float mix = 0.0f;
        float depth = 0.0f;
        int32_t write = 0;
        int32_t delayInUse = 0;
        float last = 0.0f, beforeLast = 0.0f;  // the two previous interpolated reads
    };
    // Linear between the two samples around `position` (0 <= position <
    // ring length); answers the fraction as well.
    float ReadInterpolated(const float* ring, float position, float* fraction) const;
    // The deepest sweep the delay line holds beside the longest channel delay.
    float DepthLimit() const;

    float sampleRate_;
    long inputs_;
    long outputs_;
    long ringLength_;
    uint32_t mask_;
    std::vector<float> rings_;
    std::vector<ChannelState> states_;

    float increment_ = 0.0f;
    float inverseSpeed_ = 0.0f;
    float intensityTerm_ = 0.0f;
    long channelDelay_ = 0;
    float mix_ = 0.0f;
};
