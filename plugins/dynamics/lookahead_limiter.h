#pragma once
// The lookahead limiter's DSP: the signal runs through a delay ring while an
// instant-attack peak detector looks at the undelayed input, so the gain
// has fallen by the time a peak leaves the ring; a hard or soft knee below
// full scale, then the output level and a hard ceiling just below it.
// All channels share one detector and one gain.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/meter_value.h"
#include "plugin-framework/dsp_object.h"

class CLookaheadLimiter : public CDSPObject {
public:
    // Just below full scale: 0x3F7FFFEF.
    static constexpr float kCeiling = 0.9999989867f;
    static constexpr long kClampedStatus = 1005;
    enum Exchange : long { kMeterPosition = 1, kSecondsSinceBlock = 2 };

    CLookaheadLimiter(float sampleRate, long channels);

    // Clamps each value to its range and applies it; 1005 when any was
    // clamped (a NaN counts as clamped to the range's low end), else 0.
    long SetParameters(float inputGainDb, float lookaheadMs, float knee, float releaseMs, float outputLevelDb);
    // Frames the ring delays the signal by: the lookahead, at least one.
    long GetDelaySamples() const;
    long GetTail() const { return tail_.load(std::memory_order_relaxed); }
    long GetRingCapacity() const { return capacity_; }
    long Reset();

    long ProcessList(TBufferList& list) override;
    const void* GetData(long id, long size, long index, bool swap) override;

private:
    // The most frames a span runs at a time.
    static constexpr long kSpanFrames = 256;

    // The settings a block runs with, read once at its start.
    struct SpanSettings {
        float inputGain, outputLevel, attack, release, envelopeRelease;
        bool softKnee;
    };
    void ProcessSpan(TBufferList& list, long j, long frames, const SpanSettings& settings, float& smallest);

    float sampleRate_;
    long channels_;
    long capacity_;
    std::vector<float> ring_;  // channels x capacity
    float envelope_ = 0.0f;
    float gain_ = 1.0f;
    long index_ = 0;
    std::atomic<float> inputGain_{1.0f};
    std::atomic<float> outputLevel_{1.0f};
    std::atomic<float> attack_{1.0f};
    std::atomic<float> release_{1.0f};
    std::atomic<float> envelopeRelease_{1.0f};
    std::atomic<int32_t> delay_{0};
    std::atomic<bool> softKnee_{false};
    std::atomic<int32_t> tail_{0};
    CMeterValue meter_;
    // Per frame of a span: the detection level, then the gain times the
    // output level.
    std::array<float, kSpanFrames> levels_{};
    std::array<float, kSpanFrames> scales_{};
    TExchangeWord answer_{};
};
