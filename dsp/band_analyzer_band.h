#pragma once
// One band of the band analyzer: a sixth-order Butterworth band-pass (three
// sections of a biquad chain, coefficients shared by all channels) in front
// of a level meter core that integrates the band's RMS and tracks its peaks.
// The band runs on whichever processing context its owner gives it, so low
// bands can run on decimated signals.

#include <memory>

#include "dsp/dsp_module.h"

class CBiquadChain;
class CLevelMeterCore;

class CBandAnalyzerBand : public CDSPModule {
public:
    enum InputMode : long { kFirstChannel = 0, kSecondChannel = 1, kAverage = 2, kEveryChannel = 3 };
    enum FilterMode : long { kBandPass = 0, kHighPass = 1 };

    // Throws GSysMemoryException for fewer than 1 channel.
    CBandAnalyzerBand(CProcData* context, long channels);
    ~CBandAnalyzerBand() override;

    // A channel at or above the channel count is ignored; null is the zero buffer.
    float* SetInput(long channel, float* buffer) override;
    // Allocates the buffers, the filter and the meter; only the first call works.
    void Init();
    void Reset() override;
    void Process() override;

    virtual void ResetLevels();
    virtual void SetFrequency(float hz);
    virtual float GetFrequency() const { return frequency_; }
    // Negative -N: a 1/N octave band; zero or positive r: the band between
    // two neighbours a ratio r apart.
    virtual void SetBandwidth(float bandwidth);
    virtual void SetFilterMode(long mode);
    // 0, 1 or a negative -k: that one channel; 2: the average of the
    // connected inputs; 3: each active channel, the louder one read.
    virtual void SetInputMode(long mode);
    // 0 slow (1 s), 1 fast (125 ms); a change of choice restarts the meter.
    virtual void SetIntegration(long integration);
    virtual void ResetHold();
    virtual void ClearMaximum();
    virtual float GetMaximumHeadroom() const;
    virtual float GetLevel();
    virtual float GetPeak();
    virtual float PeekPeak() const;
    virtual float GetHold();
    virtual float PeekHold() const;
    virtual void UpdateFilter();

    // 0 < n <= channel count: the channels measured in mode 3.
    void SetChannelCount(long n);
    long GetChannelCount() const { return channels_; }
    long GetActiveChannelCount() const { return activeChannels_; }
    long GetInputMode() const { return inputMode_; }
    long GetIntegration() const { return integration_; }
    bool IsInitialised() const { return initialised_; }
    // The relative bandwidth the filter was designed with.
    float RelativeBandwidth() const;

private:
    void AverageInputs(long frames);
    void ApplyInputMode();
    void RouteSingle(float* input);

    long channels_;
    long activeChannels_;
    bool initialised_ = false;
    bool sum_ = false;
    long inputMode_ = kAverage;
    long integration_ = 2;
    float frequency_ = 1000.0f;
    float bandwidth_ = -3.0f;
    long filterMode_ = kBandPass;
    std::unique_ptr<float*[]> inputs_;
    std::unique_ptr<std::unique_ptr<float[]>[]> work_;
    std::unique_ptr<CBiquadChain> filter_;
    std::unique_ptr<CLevelMeterCore> meter_;
};
