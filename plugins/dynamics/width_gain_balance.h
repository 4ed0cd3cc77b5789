#pragma once
// The stereo width, gain and balance stage: each output mixes its own input
// with the other channel's (width 100 leaves the image alone, 0 folds it to
// the mid, -100 swaps the channels), then a gain and a balance without pan
// law, so the louder side keeps the full gain.
//
// The editor thread sets the four factors, the audio thread reads them once
// a block: they pass as atomics, so a change lands whole at the next block.

#include <atomic>

#include "plugin-framework/dsp_object.h"

class CWidthGainBalance : public CDSPObject {
public:
    CWidthGainBalance();

    // Width and balance in percent, gain in dB. A value that is not finite
    // leaves the factors as they were.
    void SetParameters(float widthPercent, float gainDb, float balancePercent);

    float GetDirect() const { return direct_.load(std::memory_order_relaxed); }
    float GetCross() const { return cross_.load(std::memory_order_relaxed); }
    float GetLeftGain() const { return leftGain_.load(std::memory_order_relaxed); }
    float GetRightGain() const { return rightGain_.load(std::memory_order_relaxed); }

    long ProcessList(TBufferList& list) override;

private:
    std::atomic<float> direct_{1.0f};
    std::atomic<float> cross_{0.0f};
    std::atomic<float> leftGain_{1.0f};
    std::atomic<float> rightGain_{1.0f};
};
