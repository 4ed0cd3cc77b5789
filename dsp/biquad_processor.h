#pragma once
// A ready-made DSP object that runs one biquad chain over every channel of
// a host block. The owner configures the bands through GetChain().

#include <memory>

#include "dsp/biquad_chain.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CBiquadProcessor : public CDSPObject {
public:
    // Throws GSysMemoryException when maxBlock exceeds what modules accept.
    CBiquadProcessor(float sampleRate, long channels, long maxBlock, long bands);
    ~CBiquadProcessor() override;

    long ProcessList(TBufferList& list) override;
    void Reset() { chain_->Reset(); }

    CBiquadChain& GetChain() { return *chain_; }
    CProcData& GetContext() { return *context_; }

private:
    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CBiquadChain> chain_;
    long channels_;
};
