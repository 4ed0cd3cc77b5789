#pragma once
// The level measurement of the metering plug-ins: per block it keeps the
// sample peak since the last read, a peak hold, the maximum since the last
// clear and, once somebody has read a level, a smoothed mean square per
// input slot. Readers convert to dB.
//
// Measuring runs on the audio thread, reading on the editor's refresh. The
// two share no lock: a reader that wants the peak or the hold cleared raises
// a flag that the next block acts on, so the audio thread alone clears them.
// Every value the two sides share is an aligned atomic word.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CLevelMeterCore : public CDSPModule {
public:
    // What the dB readers answer for no signal, and the headroom reader for
    // a maximum of 0.
    static constexpr float kSilenceDb = -1.0e30f;
    static constexpr float kInfiniteHeadroomDb = 1.0e30f;

    // Integration types of SetIntegration: 0 takes the given times; 1, 2 and
    // 3 are the slow, fast and impulse weightings of sound-level meters.
    enum Integration : long { kCustom = 0, kSlow = 1, kFast = 2, kImpulse = 3 };

    // Throws GSysMemoryException when the context's maximum block is above
    // kMaxBlock or inputCount is not positive.
    CLevelMeterCore(CProcData* context, long inputCount);
    ~CLevelMeterCore() override;

    // A slot outside 0..input count - 1 is ignored; null selects the zero buffer.
    float* SetInput(long slot, float* samples) override;
    // Clears every measurement and stops the RMS integration.
    void Reset() override;
    void Process() override;
    // Processes each as its own Process would, with the mean squares of up
    // to four single-slot meters of one context integrated side by side:
    // each sample's step waits on the previous one, so independent chains
    // in the lanes of one loop take little more time than one.
    static void ProcessSideBySide(CLevelMeterCore* const* meters, long count);

    // Unknown types leave the coefficients as they are.
    virtual void SetIntegration(long type, float attackMs, float releaseMs);
    // Clears the mean squares and the peak and stops the RMS integration;
    // the maximum and the hold stay.
    virtual void ResetLevels();
    virtual void ClearMaximum();
    // -20 log10(maximum), exactly; kInfiniteHeadroomDb for no signal.
    virtual float GetMaximumHeadroom() const;
    // The largest mean square in dB; starts the RMS integration.
    virtual float GetLevel();
    // The peak since the previous read in dB; the next block starts a new one.
    virtual float GetPeak();
    virtual float PeekPeak() const;
    // The hold in dB; the next block restarts it from its peak.
    virtual float GetHold();
    virtual float PeekHold() const;
    virtual void ResetHold();
    // A subclass may skip the measurement of a block; this one never does.
    virtual bool SkipBlock() { return false; }

    // Measures slots 0..n-1 until the next SetInput; n above the input count is ignored.
    void SetConnectedCount(long n);
    long GetConnectedCount() const { return connected_; }
    long GetInputCount() const { return inputCount_; }
    bool IsRmsEnabled() const { return rmsEnabled_.load(std::memory_order_relaxed); }
    float GetAttack() const { return attack_.load(std::memory_order_relaxed); }
    float GetRelease() const { return release_.load(std::memory_order_relaxed); }

    // 20 log10 of a linear value by the fast logarithm; kSilenceDb for 0.
    static float FastAmplitudeDb(float linear);

private:
    void RecomputeConnected();
    bool IsMeasured(long slot) const;
    // Carries out pending resets; false when this block is not measured.
    bool BeginMeasuredBlock();
    // Raises the peak, the hold and the maximum by the block's samples.
    void MeasurePeaks(long frames);
    float LargestAbsolute(long frames) const;
    void IntegrateMeanSquares(long frames);
    bool IntegratesLike(const CLevelMeterCore& other) const;
    float HoldSource() const;

    long inputCount_;
    long connected_;
    std::unique_ptr<float*[]> inputs_;
    std::unique_ptr<std::atomic<float>[]> meanSquares_;
    std::atomic<bool> rmsEnabled_{false};
    std::atomic<float> attack_{1.0f};
    std::atomic<float> release_{1.0f};
    std::atomic<bool> peakResetPending_{true};
    std::atomic<bool> holdResetPending_{true};
    std::atomic<float> peak_{0.0f};
    std::atomic<float> maximum_{0.0f};
    std::atomic<float> hold_{0.0f};
};
