#pragma once
// What every band filter object of the equalisers holds the same way: a
// state per channel, the glide's live, target and block-start coefficients
// (eq_band_filter.h), the tail, the design flag and the magnitude cache.
// `Coefficients` has `remaining` (glide samples left) and IsIdentity(),
// true for a design that leaves the input as it is.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "plugin-framework/dsp_object.h"
#include "plugins/eq-filter/eq_band_filter.h"
#include "toolkit/foundation/exceptions.h"

namespace eqband {

template <typename Coefficients, typename State>
class TBandObject : public CDSPObject {
public:
    long Reset() {
        std::fill_n(states_.get(), channels_, State{});
        SettleGlide(live_, target_, shadow_);
        return 0;
    }
    int32_t GetTailLength() const { return tail_; }
    long ProcessList(TBufferList& list) override {
        ProcessChannels(list);
        return list.frameCount;
    }
    bool PrepareMagnitude(long points) { return cache_.Prepare(points); }

protected:
    TBandObject(float sampleRate, long inputChannels, long outputChannels)
        : CDSPObject(CDSPObject::RateWord(sampleRate), inputChannels, outputChannels, nullptr, 0),
          channels_(std::max({1L, inputChannels, outputChannels})),
          states_(GCheckAlloc(new (std::nothrow) State[static_cast<size_t>(channels_)]())),
          tail_(static_cast<int32_t>(sampleRate / 10.0f)) {}

    // Takes the new target: while audio runs and `glide` asks for it, the
    // live set glides there over the samples that `startGlide` (which sets
    // the steps) answers; otherwise it jumps there.
    template <typename StartGlide>
    void TakeDesign(bool glide, StartGlide startGlide) {
        if (glide && GetBlockPosition() != 0) {
            live_.remaining = startGlide();
        } else {
            live_ = target_;
            live_.remaining = 0;
        }
        designed_ = true;
        cache_.Invalidate();
    }

    // The start of a channel's block: false when it is done already, for no
    // output or a channel beyond the filter's, and for a band at rest, whose
    // input is copied. Otherwise `in` is the channel's input (the output
    // itself for none) and the live coefficients are the block's.
    bool BeginChannel(const float*& in, float* out, long frames, long channel) {
        if (!out || channel >= channels_) return false;
        StartChannelGlide(channel, live_, shadow_);
        if (!in) in = out;
        if (live_.remaining == 0 && live_.IsIdentity()) {
            CopyFinite(in, out, frames);
            return false;
        }
        return true;
    }

    long channels_;
    std::unique_ptr<State[]> states_;
    Coefficients live_;
    Coefficients target_;
    Coefficients shadow_;
    int32_t tail_;
    bool designed_ = false;
    CMagnitudeCache cache_;
};

}  // namespace eqband
