#pragma once
// The spectral band gate: each channel is cut into 1024-sample frames every
// 512 samples and taken to the frequency domain (no analysis window), where
// every bin inside a band gets one of two gains by whether its power is
// below or above a threshold, and the bins below and above the band get
// their own gains. Centre and width of the band sweep with a slow triangle.
// Frames come back through a Hann synthesis window and overlap-add, so with
// unity gains the output is the input 1024 samples later.
//
// Parameters are set on the controller thread and reach the audio thread
// as one whole record through a lock-free hand-over at the next block; a
// reset is carried out there as well.

#include <atomic>
#include <memory>

#include "dsp/fft_setup.h"
#include "plugin-framework/dsp_object.h"
#include "plugins/eq-filter/channel-eq/latest_value.h"

class CSpectralGateDSP : public CDSPObject {
public:
    static constexpr long kFrame = 1024;
    static constexpr long kHop = 512;
    static constexpr long kTail = 2048;
    static constexpr long kClamped = 1005;

    struct TParameters {
        float powerThreshold = 0.0f;
        float gainBelowThreshold = 1.0f;
        float gainAboveThreshold = 1.0f;
        float sweepIncrement = 0.0f;
        float lowerEdge = 1.0f;       // bins
        float upperEdge = 512.0f;     // bins
        float centreModulation = 0.0f;  // bins
        float widthModulation = 0.0f;   // bins
        float gainBelowBand = 1.0f;
        float gainAboveBand = 1.0f;
        float outputGain = 1.0f;
    };

    // One or two channels, as many outputs as inputs; anything else and a
    // failed allocation throw GSysMemoryException.
    CSpectralGateDSP(float sampleRate, long inputs, long outputs, CPlugInShell* shell, long maxBlock);
    ~CSpectralGateDSP() override;

    // threshold dB, energy below and above the threshold dB, sweep speed Hz,
    // centre % of the rate, centre modulation %, width % of the rate, width
    // modulation %, level below and above the band dB, output gain dB, rate.
    // Out-of-range values are clamped (the others still apply): 1005.
    long SetParameters(float thresholdDb, float subEnergyDb, float superEnergyDb, float speedHz, float centrePercent,
                       float centreModulation, float widthPercent, float widthModulation, float lowLevelDb,
                       float highLevelDb, float gainDb, float sampleRate);
    long GetTailLength() const { return tail_; }
    // Clears every frame and channel state; carried out by the audio thread
    // at its next block.
    long Reset();

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    // The parameters the audio thread runs with (tests).
    const TParameters& GetRunningParameters() const { return running_; }

private:
    struct TChannelState {
        long write = 0;    // in the input ring, 0..1023
        long read = 0;     // in the current output half, 0..511
        long half = 0;     // which output buffer the next frame fills
        float phase = 0.0f;
    };

    void ProcessFrame(long channel, long half);
    void ClearState();

    long channels_;
    long tail_ = 0;
    CFFTSetup fft_;
    std::unique_ptr<float[]> memory_;
    float* hann_;
    float* frame_;
    float* ring_[2];
    float* outA_[2];
    float* outB_[2];
    float* spectrumReal_;
    float* spectrumImag_;
    float* powerReal_;
    float* powerImag_;
    TChannelState state_[2];
    TParameters running_;
    TLatestValue<TParameters> handOver_{TParameters{}};
    std::atomic<bool> resetRequested_{false};
};
