#include "plugin-framework/spatial_dsp_object.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest block a DSP object is handed when it does not split blocks.
constexpr long kUnsplitMixFrames = 8192;

bool FeedsFromMix(float angle) { return angle == 0.0f || std::fabs(angle) == 180.0f; }

}  // namespace

CSpatialDSPObject::CSpatialDSPObject(long word, long inputChannels, long outputChannels, CPlugInShell* shell,
                                     long maxBlock, const float* angles)
    : CDSPObject(word, inputChannels, outputChannels, shell, maxBlock) {
    if (angles == nullptr) return;
    angles_.assign(angles, angles + GetOutputChannels());
    bool needsMix = false;
    for (long i = 0; i < GetOutputChannels(); ++i) {
        const float angle = angles_[i];
        if (FeedsFromMix(angle)) needsMix = true;
        if (angle > -50.0f && angle < -25.0f) frontLeft_ = i;
        if (angle > 25.0f && angle < 50.0f) frontRight_ = i;
        if (std::fabs(angle) <= 360.0f) widestAngle_ = std::max(widestAngle_, std::fabs(angle));
    }
    // The mix is only needed with centre speakers, and only up to the
    // largest block the object processes.
    const long mixFrames = GetMaxBlock() > 0 ? GetMaxBlock() : kUnsplitMixFrames;
    if (needsMix) mix_.assign(static_cast<size_t>(mixFrames), 0.0f);
}

long CSpatialDSPObject::ProcessToSpeakers(TBufferList& list) {
    const long frames = list.frameCount;
    if (frames <= 0 || GetInputChannels() < 1) return 0;
    const float* left = list.inputs[0];
    const float* right = GetInputChannels() > 1 && list.inputs[1] ? list.inputs[1] : left;
    // A block longer than the mix buffer takes the left input for its centre
    // speakers rather than run past the buffer.
    const bool mixed = !mix_.empty() && frames <= static_cast<long>(mix_.size()) && left && right;
    if (mixed) {
        for (long i = 0; i < frames; ++i) mix_[i] = (left[i] + right[i]) * 0.5f;
    }
    long result = 0;
    for (long i = 0; i < GetOutputChannels(); ++i) {
        float* out = list.outputs[i];
        const float angle = i < static_cast<long>(angles_.size()) ? angles_[i] : 1000.0f;
        if (FeedsFromMix(angle)) {
            result = ProcessChannel(mixed ? mix_.data() : left, out, frames, i);
        } else if (angle >= -360.0f && angle < 0.0f) {
            result = ProcessChannel(left, out, frames, i);
        } else if (angle > 0.0f && angle <= 360.0f) {
            result = ProcessChannel(right, out, frames, i);
        } else if (out) {
            std::fill_n(out, frames, 0.0f);
        }
    }
    return result;
}
