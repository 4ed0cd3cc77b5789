#pragma once
// A multi-channel ring-buffer delay: each output is
//   direct gain x input + delayed gain x input delayed by D samples,
// with all channels sharing one delay and one write position. Used as the
// look-ahead line of the gates (direct 0, delayed 1) and as a plain delay.
// Inputs default to the zero buffer and outputs to the scratch buffer, so an
// unconnected delay runs without audible effect.

#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CRingDelay : public CDSPModule {
public:
    static constexpr int kMaxChannels = 16;

    // Ring length is the smallest power of two >= maxLength (1 when
    // maxLength <= 0); channels is clamped to 1..kMaxChannels.
    CRingDelay(CProcData* context, long maxLength, long channels);
    ~CRingDelay() override;

    // A channel outside 0..channels-1 is ignored. Passing the same buffer as
    // input and output of a channel switches to frame-by-frame processing,
    // which stays on from then.
    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    // Allocates and clears the lines (GSysMemoryException on failure).
    void Update() override;
    // Zeroes the lines; the write position is kept.
    void Reset() override;
    void Process() override;
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    void SetDirectGain(float gain) { directGain_ = gain; }
    void SetDelayedGain(float gain) { delayedGain_ = gain; }
    // D = 0.001 x ms x sample rate, truncated.
    void SetDelayTime(float ms);
    // A delay of the ring length or more wraps (acts modulo the length).
    void SetDelaySamples(long samples);

    long Delay() const { return delay_; }
    long Size() const { return size_; }
    long Mask() const { return mask_; }
    long Channels() const { return channels_; }
    bool IsInPlace() const { return inPlace_; }

private:
    void UpdateInPlace();
    void ProcessSeparate(long frames);
    void ProcessInPlace(long frames);

    int32_t channels_;
    float* inputs_[kMaxChannels];
    float* outputs_[kMaxChannels];
    float directGain_ = 1.0f;
    float delayedGain_ = 0.0f;
    std::unique_ptr<float[]> lines_;
    int32_t delay_ = 0;
    int32_t mask_;
    int32_t size_;
    int32_t write_ = 0;
    bool inPlace_ = false;
};
