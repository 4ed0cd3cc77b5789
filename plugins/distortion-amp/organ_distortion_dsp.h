#pragma once
// Krazzel II's DSP object: the processing context of two organ distortion
// chains, the left for channel 0 and the right for channel 1. Both exist
// also for one channel, so that a setter never needs to ask how many run.

#include <memory>

#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class COrganDistortionModule;

class COrganDistortionDSP : public CProcData, public CDSPObject {
public:
    // Blocks of at most this many frames reach the chains; longer host
    // blocks are split.
    static constexpr long kDefaultMaxBlock = 4096;

    // Throws GSysMemoryException when the chains cannot be built.
    COrganDistortionDSP(float sampleRate, long channels, long maxBlock);
    ~COrganDistortionDSP() override;

    long ProcessList(TBufferList& list) override;
    void Reset();

    COrganDistortionModule& Left() { return *left_; }
    COrganDistortionModule& Right() { return *right_; }

private:
    long channels_;
    std::unique_ptr<COrganDistortionModule> left_;
    std::unique_ptr<COrganDistortionModule> right_;
};
