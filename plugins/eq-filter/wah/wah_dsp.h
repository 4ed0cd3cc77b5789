#pragma once
// The wah plug-in's DSP object: hands the host's buffers (main input, an
// optional side chain and the outputs) to the wah filter network once per
// block of at most 512 frames and runs it. The network's modulation runs
// once every 0.4 ms (16 frames at 44.1 kHz).

#include <memory>

#include "plugin-framework/dsp_object.h"

class CProcData;
class CWahFilterNetwork;

class CWahDSP : public CDSPObject {
public:
    static constexpr long kMaxBlock = 512;
    static constexpr float kControlInterval = 0.0004f;

    // Throws GSysMemoryException when the network cannot be built.
    CWahDSP(float sampleRate, long sideChainChannels, long mainChannels, long maxBlock);
    ~CWahDSP() override;

    long ProcessList(TBufferList& list) override;
    void Reset();
    void SetPedalPosition(float position);

    // The shell sets every other parameter on the network itself.
    CWahFilterNetwork* GetNetwork() const { return network_.get(); }
    CProcData* GetContext() const { return context_.get(); }

private:
    float* Sanitised(long slot, const float* in, long frames);

    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CWahFilterNetwork> network_;
    // Copies of the inputs without non-finite or absurd samples, so that
    // one bad sample cannot leave the filters ringing with NaN for good.
    std::unique_ptr<float[]> clean_;
    long mainChannels_;
    long sideChainChannels_;
};
