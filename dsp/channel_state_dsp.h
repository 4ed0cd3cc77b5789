#pragma once
// Base of the DSP objects that keep one state record per channel (the
// noise reduction and the harmonic exciter): a block runs ProcessChannel
// on every output channel, or, without the state block, touches nothing.

#include "plugin-framework/dsp_object.h"

class CChannelStateDSP : public CDSPObject {
public:
    using CDSPObject::CDSPObject;

    long ProcessList(TBufferList& list) override {
        if (!HasChannelState()) return 0;
        ProcessChannels(list);
        return list.frameCount;
    }

protected:
    // True once the constructor has made the per-channel state block.
    virtual bool HasChannelState() const = 0;
};
