#pragma once
// The DSP object of the tempo counter: one beat detector (eight bands and
// the wide channel) on its own processing context, run once per block; the
// audio passes through unchanged.
//
// Its exchange answers the detector's state (request 1) and tempo
// (request 2) from a cell of this object, clearing the matching changed flag.

#include <cstdint>
#include <memory>

#include "dsp/beat_detect.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CTempoDetectFX : public CDSPObject {
public:
    static constexpr long kMaxChannels = 2;
    enum Request : long { kState = 1, kTempo = 2 };

    // Throws GSysMemoryException for fewer than 1 or more than 2 channels or
    // a maximum block above the building blocks' limit.
    CTempoDetectFX(float sampleRate, long channels, long maxBlock);
    ~CTempoDetectFX() override;

    long ProcessList(TBufferList& list) override;
    // kState: the state as a 32-bit integer; kTempo: the tempo as a float;
    // any other request a zero word; null for a size outside 0..4 bytes.
    const void* GetData(long request, long size, long index, bool swap) override;
    // The detector's reset at its next block: histories and tempo stay.
    void ResetDetector();

    CBeatDetect& Detector() { return *detector_; }
    long GetChannels() const { return channels_; }
    int64_t FramesAnalysed() const { return context_->GetFramesProcessed(); }

private:
    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CBeatDetect> detector_;
    long channels_;
    TExchangeWord answer_{};
};
