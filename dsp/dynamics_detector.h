#pragma once
// The shared core of the dynamics plug-ins' detectors: per channel a choice
// among up to seven circuit models, channel links, and the hand-over of
// state from the model a channel used before to the one it uses now, which
// happens at the start of the next processing block.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"
#include "plugin-framework/dsp_object.h"

// Base of the compressor circuit models. Every model overrides both
// operations; the defaults do nothing and answer 0.
class CCompressorBase : public CDSPModule {
public:
    using CDSPModule::CDSPModule;
    // Reports the state handed to the next model (0 here).
    virtual float GetHandOverState() const { return 0.0f; }
    virtual long SetModelParameter(long id, float value);
    // count detector levels in, count gain factors out.
    virtual long ComputeGains(float* gains, const float* levels, long count);
    virtual void TakeHandOverState(float) {}
};

class CDynamicsDetector : public CDSPObject {
public:
    static constexpr int kModelSlots = 7;

    CDynamicsDetector(float sampleRate, long channels, long maxBlock);
    ~CDynamicsDetector() override;

    // Channel -1 selects every channel; a channel past the last is the last.
    // Always answers 0; the state hand-over waits for the next block.
    long SetChannelModel(long channel, long model);
    void ClearChannelLinks();
    void Idle() {}

    // Called at the start of every processing block.
    void BeginBlock();

    void SetModel(int slot, long channel, CCompressorBase* model) { slots_[slot][channel] = model; }
    long CurrentModel(long channel) const { return current_[channel]; }
    long PreviousModel(long channel) const { return previous_[channel]; }
    bool ModelChanged() const { return modelChanged_.load(); }
    uint8_t Link(long a, long b) const { return links_[a][b]; }
    void SetLink(long a, long b, uint8_t on) { links_[a][b] = on; }

protected:
    int32_t channels_;
    std::unique_ptr<CCompressorBase*[]> slots_[kModelSlots];
    std::unique_ptr<int32_t[]> current_;
    std::unique_ptr<int32_t[]> previous_;
    std::unique_ptr<uint8_t[]> linkMemory_;
    std::unique_ptr<uint8_t*[]> links_;
    std::atomic<bool> modelChanged_{false};
};
