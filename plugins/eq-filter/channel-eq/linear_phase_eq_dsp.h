#pragma once
// The linear-phase EQ's audio path: every channel runs through an FIR
// filter designed from a magnitude curve. Curves are designed on the
// thread that sets them (never the audio thread) into a free slot of the
// filter bank, which the audio thread brings in with a crossfade at its
// next block; neither side waits for the other.

#include <memory>

#include "plugin-framework/dsp_object.h"

class CProcData;
class CMultiChannelFIR;

class CLinearPhaseEQDSP : public CDSPObject {
public:
    static constexpr long kMaxChannels = 16;

    // Throws GSysMemoryException when out of memory; channels above 16 are
    // refused with std::invalid_argument.
    CLinearPhaseEQDSP(float rate, long channels, long maxBlock, long partitionOrder, long designOrder);
    ~CLinearPhaseEQDSP() override;

    // Linear magnitudes at ascending frequencies in Hz.
    void SetCurve(long count, const float* frequencies, const float* magnitudes);
    // Bank latency plus half the filter length: the delay of a linear-phase
    // filter's centre tap.
    long GetLatency() const;
    void Reset();

    long ProcessList(TBufferList& list) override;

private:
    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CMultiChannelFIR> bank_;
    long channels_;
};
