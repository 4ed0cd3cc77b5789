#pragma once
// Filters up to 16 channels with run-time designed FIR responses and
// changes the response without clicks: a new response is designed into a
// free slot of each channel's filter, run silently until its history is
// full, then crossfaded in over 20 ms. Responses may be set from another
// thread than the one that processes.

#include <atomic>
#include <memory>

#include "dsp/crossfade_modules.h"
#include "dsp/dsp_module.h"
#include "dsp/fir_filter.h"
#include "dsp/param_smoother.h"

class CMultiChannelFIR : public CDSPModule {
public:
    static constexpr long kMaxChannels = 16;
    static constexpr long kSlots = 3;
    enum State : long { kSteady = 0, kWarmingUp = 1, kCrossfading = 2 };

    CMultiChannelFIR(CProcData* context, long channels, long fftOrder, long k);
    ~CMultiChannelFIR() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;

    virtual long GetLatency() const;
    virtual long GetLength() const;

    long SetMagnitudes(long arrays, long bins, const float* const* magnitudes, bool minimumPhase);
    long SetResponses(long arrays, long count, const float* freqs, const float* const* values, bool minimumPhase);
    long SetResponse(long count, const float* freqs, const float* values, bool minimumPhase);

    long GetState() const { return state_; }
    long GetCurrentSlot() const { return currentSlot_; }

private:
    template <typename Design>
    long DesignAll(Design design);
    void EnableSlots();

    std::unique_ptr<CFIRFilter> filters_[kMaxChannels];
    std::unique_ptr<CTriInputModule> crossfader_;
    std::unique_ptr<CParamSmoother> ramp_;
    float* inputs_[kMaxChannels];
    float* outputs_[kMaxChannels];
    bool connected_[kMaxChannels] = {};
    long channels_;
    long k_;
    long fftOrder_;
    std::atomic<bool> pending_{false};
    bool reset_ = false;
    long currentSlot_ = 0;
    long nextSlot_ = 0;
    std::atomic<long> pendingSlot_{1};
    long warmUp_ = -1;
    long crossfadeLength_;
    long crossfadeCountdown_ = -1;
    long state_ = kSteady;
    static constexpr int kSwitching = -1;
    std::atomic<int> designers_{0};
    std::unique_ptr<float[]> rampBuffer_;
    std::unique_ptr<float[]> outputPair_;
    bool ready_ = false;
};
