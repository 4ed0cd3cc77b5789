#pragma once
// The spectral noise reduction: each channel is cut into frames of 1024
// samples, one every 512, and every frame is taken to the frequency domain,
// where each bin whose power stays below a threshold curve is lowered
// towards a floor gain (softened across neighbouring bins and over time)
// before the frame comes back. Two frames half a frame apart are read out
// with complementary Hann weights, so the output is the input one frame
// (1024 samples) late, and 1 dB louder wherever no bin is lowered.
//
// Shared by the noise reduction plug-in and, with fixed settings, by the
// voice enhancement. Set-up allocates; SetParameters and processing neither
// allocate nor lock and run on the audio thread (parameters between blocks).

#include <atomic>
#include <memory>

#include "dsp/channel_state_dsp.h"
#include "dsp/fft_setup.h"

class CNoiseReductionDSP : public CChannelStateDSP {
public:
    static constexpr long kFrame = 1024;
    static constexpr long kHop = 512;
    static constexpr long kBins = 512;
    // Every bin a real frame has, DC to Nyquist: each takes its own gain.
    static constexpr long kGainBins = kBins + 1;
    // Output = input this many samples later.
    static constexpr long kDelayFrames = kFrame;
    // What GetLatency reports: how long the output can still carry an input
    // once it has arrived.
    static constexpr long kReportedLength = 2 * kFrame;
    static constexpr long kClamped = 1005;
    static constexpr float kMaxThresholdDb = 0.0f, kMinThresholdDb = -100.0f;
    static constexpr float kMaxReduceDb = 0.0f, kMinReduceDb = -100.0f;
    static constexpr float kMaxNoiseType = 1.0f, kMinNoiseType = -1.0f;
    static constexpr float kMaxSmoothingOrTransition = 1000.0f;

    // One or two channels, each output from its own input; other channel
    // counts, a rate that is not a positive number and failed allocations
    // throw GSysMemoryException. The parameters stay unset (every bin open)
    // until SetParameters.
    CNoiseReductionDSP(float sampleRateHz, long channels);
    ~CNoiseReductionDSP() override;

    // threshold dB (-100..0), reduce dB (-100..0), noise type (-1..1: the
    // threshold falls, stays flat or rises towards high bins), frequency
    // smoothing Hz, time smoothing ms and transition (each 0..1000). Values
    // out of range (NaN included) are clamped, the rest applied: 1005;
    // otherwise 0. Takes effect at the next frame.
    long SetParameters(float thresholdDb, float reduceDb, float noiseType, float frequencySmoothingHz,
                       float timeSmoothingMs, float transition);
    // Clears frames, gains and positions of every channel, at the start of
    // the next block: any thread may ask while the audio thread processes.
    long Reset();
    long GetLatency() const { return kReportedLength; }

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    float GetSampleRate() const { return rateHz_; }
    long GetChannels() const { return channels_; }
    // The power threshold of bin 0..512, on the scale of an unnormalised
    // 1024-point DFT (a full-scale sine on a bin centre: 512^2).
    float GetBinThreshold(long bin) const;
    float GetFloorGain() const { return floorGain_; }
    float GetTimeCoefficient() const { return timeCoefficient_; }
    float GetFrequencyStep() const { return frequencyStep_; }
    float GetTransition() const { return transition_; }

protected:
    bool HasChannelState() const override { return channelMemory_ != nullptr; }

private:
    struct TChannelState {
        float* frameA;    // kFrame samples, read out and refilled in turn
        float* frameB;    // the same, half a frame behind
        float* smoothed;  // kGainBins gains, shared by both frames
        long position;    // next sample of frame A; frame B's is half a frame away
    };

    void BuildWindow();
    void ClearState();
    void ProcessFrame(TChannelState& state, float* frame);

    long channels_;
    float rateHz_;
    float floorGain_ = 1.0f;
    float timeCoefficient_ = 1.0f;
    float frequencyStep_ = 1.0f;
    float transition_ = 0.0f;
    CFFTSetup fft_;
    std::unique_ptr<float[]> sharedMemory_;
    std::unique_ptr<float[]> channelMemory_;
    float* channelBase_ = nullptr;  // channelMemory_ from its first 64-byte boundary
    float* window_ = nullptr;     // kFrame weights of frame A's samples
    float* threshold_ = nullptr;  // kGainBins
    float* power_ = nullptr;
    float* gains_ = nullptr;
    TChannelState state_[2] = {};
    std::atomic<bool> resetRequested_{false};
};
