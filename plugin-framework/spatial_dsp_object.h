#pragma once
// A DSP object that feeds multichannel outputs from a stereo input: left
// speakers from the left input, right speakers from the right input, and
// centre or rear-centre speakers from the mix of both.

#include <vector>

#include "plugin-framework/dsp_object.h"

class CSpatialDSPObject : public CDSPObject {
public:
    // `angles` holds one angle in degrees per output channel, or is null.
    CSpatialDSPObject(long word, long inputChannels, long outputChannels, CPlugInShell* shell, long maxBlock,
                      const float* angles);

    virtual long ProcessToSpeakers(TBufferList& list);

    long GetFrontLeftChannel() const { return frontLeft_; }
    long GetFrontRightChannel() const { return frontRight_; }
    float GetWidestAngle() const { return widestAngle_; }
    bool HasMixBuffer() const { return !mix_.empty(); }

private:
    std::vector<float> angles_;
    std::vector<float> mix_;
    long frontLeft_ = -1;
    long frontRight_ = -1;
    float widestAngle_ = 0.0f;
};
