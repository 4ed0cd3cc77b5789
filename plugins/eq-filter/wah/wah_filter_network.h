#pragma once
// The sound of the wah pedal: a fixed network of shared building blocks
// that turns a pedal position, optionally pushed by an envelope of the
// input or a side chain, into the pitch, resonance and gain of one or two
// resonant filters per channel. A model (a row of the model table) decides
// which filters run and how they follow the pedal; an automatic gain and an
// output level follow the filters. All modulation runs at control rate.

#include <memory>

#include "dsp/dsp_module.h"

class CBreakpointTable;
class CEnvelopeFollower;
class CFilterModule;
class CGainModule;
class CMultiModeFilter;
class CParamSmoother;
class CRampModule;

class CWahFilterNetwork : public CDSPModule {
public:
    static constexpr long kOff = -1;
    static constexpr long kLaneCount = 11;

    explicit CWahFilterNetwork(CProcData* context);
    ~CWahFilterNetwork() override;

    // Creates and wires the blocks; leaves the network off (model -1).
    // Throws GSysMemoryException when a block cannot be made.
    void Build();

    // 0 main left, 1 main right, 2 side chain left, 3 side chain right;
    // null selects silence.
    float* SetInput(long index, float* buffer) override;
    // 0 left, 1 right; a null or scratch right output makes the network mono.
    float* SetOutput(long index, float* buffer) override;
    void Reset() override;
    void Process() override;
    void ResetPedal();

    // -1 (off) .. 5; other numbers, and the current model, change nothing.
    void SetModel(long model);
    void SetPedalPosition(float position);
    void SetRangeStart(float start);
    void SetRangeSpan(float span);
    // The damping values are raised to 1 / factor; 1 restores the table.
    void SetRelativeQ(float factor);
    void SetLevel(float dB);
    void SetDepth(float depth);
    void SetAutoGain(float exponent);
    void SetFollowerAttack(float ms);
    void SetFollowerRelease(float ms);

    long GetModel() const { return model_; }
    long GetChannelCount() const { return channels_; }
    // The control value of `lane` in control step `step` of the last block.
    float GetLaneValue(long lane, long step) const;

private:
    struct Chain {
        std::unique_ptr<CMultiModeFilter> band;
        std::unique_ptr<CMultiModeFilter> second;
        std::unique_ptr<CFilterModule> highPass;
    };

    float* Lane(long lane) const;
    void BuildChain(Chain& chain, float* input, float* output);
    void RouteChain(Chain& chain, float* input, float* output);
    void LoadChain(Chain& chain, const struct TWahModel& row);
    void LoadDamping();
    void UpdatePedal();
    void ResetFilters();
    bool Active() const { return IsEnabled(); }

    Chain left_, right_;
    std::unique_ptr<CParamSmoother> pedalSmoother_, levelSmoother_, depthSmoother_;
    std::unique_ptr<CEnvelopeFollower> wahFollower_, inputFollower_, outputFollower_;
    std::unique_ptr<CGainModule> autoGain_, levelStage_;
    std::unique_ptr<CBreakpointTable> map_;
    std::unique_ptr<CRampModule> envelopeMixer_;

    std::unique_ptr<float[]> lanes_;
    long laneLength_ = 0;
    float* inputL_;
    float* inputR_;
    float* outputL_;
    float* outputR_;
    float pedalPosition_ = 0.0f;
    float rangeStart_ = 0.0f;
    float rangeSpan_ = 1.0f;
    float qExponent_ = 1.0f;
    long model_ = kOff;
    long channels_ = 1;
    bool autoWahOn_ = false;
    bool autoGainOn_ = false;
};
