#pragma once
// The tremolo and auto-pan: every output channel is multiplied by 1 - c,
// where c follows a pulse-shaped LFO (rising towards the depth while the
// phase lies above the symmetry threshold, falling back to 0 below it, each
// with a time constant proportional to its segment) smoothed by a 25 Hz
// one-pole. Channels share one phase and differ by an offset: in stereo the
// stereo phase (at exactly 180 degrees the second channel takes the first
// one's complement: an auto-pan); in surround by position or seeded random
// values.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/triple_buffer.h"
#include "plugin-framework/spatial_dsp_object.h"

class CTremoloDSP : public CSpatialDSPObject {
public:
    static constexpr long kMaxChannels = 8;
    static constexpr long kClampedStatus = 1005;
    static constexpr long kLargestBlock = 8192;
    static constexpr long kReportedTail = 1000;

    struct Values {
        float depth = 100.0f;      // 0..100 %
        float rate = 5.0f;         // Hz; 0 or below switches the modulation off
        float symmetry = 50.0f;    // 0..100 %
        float smoothing = 20.0f;   // 0..100 %
        float stereoPhase = 180.0f;  // -180..360 degrees
        float offset = 0.0f;       // -180..360 degrees; the editor's curves only
        long phaseMode = 0;        // surround: 0 circular, 1 random, 2 left-right, 3 front-rear
        long seed = 0;
    };

    // GSysMemoryException for more than two outputs without angles, more
    // than 8 outputs, or an input count other than 1, 2 or the output count.
    CTremoloDSP(float sampleRate, long inputs, long outputs, long maxBlock, const float* angles);

    long SetParameters(const Values& values);
    long Reset();
    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    // The caller's view of what it last set, for the editor's curves.
    float GetThreshold(long channel) const { return staged_.threshold[channel]; }
    float GetPhaseOffset(long channel) const { return staged_.phaseOffset[channel]; }
    float GetDepth() const { return staged_.depth; }

private:
    struct Snapshot {
        float depth = 0.0f;
        float step = 0.0f;
        float smoothing = 1.0f;
        std::array<float, kMaxChannels> threshold{};
        std::array<float, kMaxChannels> attack{};
        std::array<float, kMaxChannels> release{};
        std::array<float, kMaxChannels> phaseOffset{};
    };
    struct ChannelState {
        float phase = 0.0f, level = 0.0f, reduction = 0.0f;
    };

    float sampleRate_;
    long inputs_;
    long channels_;
    long blockLimit_;
    bool hasAngles_ = false;
    std::array<float, kMaxChannels> angle_{};
    std::array<float, kMaxChannels> random_{};
    long lastSeed_ = -1;
    std::vector<float> inputCopy_;
    std::array<ChannelState, kMaxChannels> state_{};
    Snapshot staged_;
    CTripleBuffer<Snapshot> shared_;
    const Snapshot* block_ = nullptr;
};
