#pragma once
// The maximizer's DSP: a makeup gain of 0 to 12 dB with the peaks held at a
// ceiling without any gain envelope. The signal runs through a lookahead
// ring; the write side cuts it into excursions and fits each one a curve
// from its own peak, so that by the time the excursion's first sample leaves
// the ring its whole extent is known.
//
// OptFit: an excursion is a run above the threshold 1/gain; the part above
// it is bent by a cubic that joins the signal smoothly at the threshold and
// reaches full scale with zero slope at the peak.
// NoOver: an excursion is a half-wave between zero crossings; a half-wave
// peaking above full scale is bent by v / (1 + |v| k), k = (peak - 1)/peak,
// which maps its peak exactly to full scale.
//
// Channels are processed on their own; there is no stereo link. Parameters
// arrive from the control thread through atomics; everything that touches
// the rings (a mode or lookahead change, a requested reset) is carried out
// by the audio thread at the start of its next block.

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin-framework/dsp_object.h"

class CMaximizerDSP : public CDSPObject {
public:
    enum Status : long { kInputScaleClamped = 1001, kGainClamped = 1002, kRangeClamped = 1003 };
    enum Exchange : long { kInputMeter = 1, kOutputMeter = 2, kNewData = 3, kSecondsSinceBlock = 4 };
    enum Mode : long { kOptFit = 0, kNoOver = 1 };
    // Excursions whose peak is at most this leave no entry.
    static constexpr float kOptFitFloor = 1.0001f;
    static constexpr float kEndMarker = -100.0f;

    // Throws GSysMemoryException for more than two channels.
    CMaximizerDSP(float sampleRate, long channels, long maxBlock);
    ~CMaximizerDSP() override;

    // Clamps each value to its range and applies it; answers the code of the
    // last clamped value in the order input scale, gain, ceiling, rate,
    // lookahead (0 when none was). NaN counts as clamped to the low end.
    long SetParameters(float inputScaleDb, float gainDb, float ceilingDb, float mode, float lookaheadMs,
                       float sampleRate);
    // Zeroes rings, meters and filter states and starts the smoothers at
    // their targets. Call only while no block runs; from the control thread
    // while audio runs use RequestReset.
    long Reset();
    void RequestReset() { resetRequested_.store(true, std::memory_order_release); }
    long GetLookahead() const { return lookahead_.load(std::memory_order_relaxed); }
    long GetRingLength() const { return ringLength_; }
    // The ceiling factor after the correction for gains above about 6 dB.
    float GetCeilingFactor() const { return ceiling_.load(std::memory_order_relaxed); }
    void SetRemoveDC(bool on) { removeDC_.store(on, std::memory_order_relaxed); }
    bool GetRemoveDC() const { return removeDC_.load(std::memory_order_relaxed); }

    long ProcessList(TBufferList& list) override;
    long ProcessChannels(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    const void* GetData(long id, long size, long index, bool swap) override;

private:
    struct ChannelState {
        float collectedPeak = 0, reshapePeak = 0, coefB = 0, coefA = 0;
        float inputRunningPeak = 0, inputMeter = 0, outputRunningPeak = 0, outputMeter = 0;
        float inputScale = 0, makeup = 0, ceiling = 0;
        long write = 0, start = 0;
        bool collecting = false, reshaping = false;
        // The excursion being collected continues one cut at the lookahead.
        bool continuation = false;
        double dcState1 = 0, dcState2 = 0;
    };
    struct Rings {
        float* samples;
        float* first;   // B (OptFit) or k (NoOver) at a start, end markers
        float* second;  // A at a start
        float* peaks;   // P at a start
    };

    Rings RingsOf(long channel);
    void ClearCoefficientRings();
    void ClearAll();
    void StartSmoothersAtTargets();
    void RemoveDC(const float* in, float* out, long frames, ChannelState& state) const;
    void RemoveDCStereo(const float* const in[2], float* const out[2], long frames);
    struct Block;
    template <bool kNoOverMode>
    void ShapeSamples(const float* source, float* out, long frames, const Rings& rings, ChannelState& state,
                      const Block& block) const;
    void WriteOptFit(float y, const Rings& rings, ChannelState& state, float d) const;
    float ReadOptFit(float v, const Rings& rings, long r, ChannelState& state, float d) const;
    void WriteNoOver(float y, const Rings& rings, ChannelState& state) const;
    float ReadNoOver(float v, const Rings& rings, long r, ChannelState& state) const;
    void FinishHalfWave(const Rings& rings, const ChannelState& state) const;
    void UpdateMeters(ChannelState& state, long frames) const;

    long channels_;
    float sampleRate_;
    float smoothing_;
    long ringLength_;
    long mask_;
    std::vector<float> ringBlock_;
    ChannelState states_[2];
    // DC high-pass coefficients (20 Hz), shared by both channels.
    double dcB0_ = 1, dcB1_ = 0, dcB2_ = 0, dcA1_ = 0, dcA2_ = 0;

    // Targets, written by the control thread.
    std::atomic<float> threshold_{1.0f};
    std::atomic<float> inputTarget_{1.0f};
    std::atomic<float> makeup_{1.0f};
    std::atomic<float> ceiling_{1.0f};
    std::atomic<float> hardCeiling_{1.0f};
    std::atomic<int32_t> lookahead_{0};
    std::atomic<bool> noOver_{false};
    std::atomic<bool> removeDC_{false};
    std::atomic<bool> resetRequested_{false};
    std::atomic<bool> newData_{false};
    // Meter values published per block, and the readers' requests to start
    // a new running peak, so the editor never touches the audio state.
    std::atomic<float> inputMeterOut_[2] = {0.0f, 0.0f};
    std::atomic<float> outputMeterOut_[2] = {0.0f, 0.0f};
    std::atomic<bool> clearInput_[2] = {false, false};
    std::atomic<bool> clearOutput_[2] = {false, false};

    // What the rings were last filled with, seen by the audio thread only.
    bool ringsNoOver_ = false;
    long ringsLookahead_ = 0;
    // Set while ProcessChannel runs on outputs the joint pass already
    // filtered.
    bool dcRemovedForBlock_ = false;
    // Per-block snapshot of the targets.
    struct Block {
        float d, inputTarget, makeup, ceiling, hardCeiling;
        long lookahead;
        bool noOver, removeDC;
    } block_{};

    TExchangeWord answer_{};
};
