#pragma once
// The pre-amp of the bass amp: an input filter chain, a waveshaper and an
// output filter chain in series, re-voiced per model (0..8) by switching
// bands on and off and setting their type, frequency, q, gain and scale.
// Positions: 0 model, 1 gain (0..1), 2 tone select (0..6), 3 bright,
// 4 HF damp, 5 extra low, 6 extra high, 7 tweak (0..1).

#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/linear_table.h"

class CBiquadChain;
class CWaveShaper;

class CBassPreAmpStage : public CDSPModule {
public:
    enum Position : long { kModel, kGain, kToneSelect, kBright, kHFDamp, kExtraLow, kExtraHigh, kTweak, kPositions };
    static constexpr long kBands = 8;

    CBassPreAmpStage(CProcData* context, long channels);
    ~CBassPreAmpStage() override;

    float* SetInput(long channel, float* buffer) override;
    float* SetOutput(long channel, float* buffer) override;
    // Creates the chains and the waveshaper. Throws GSysMemoryException.
    void Update() override;
    void Reset() override;
    void Process() override;

    void SetParameter(long position, float value, bool applyNow);
    void Apply();

    float GetParameter(long position) const { return p_[position]; }
    // The input gain in dB that the gain position gives: T(gain) + 16.
    float InputGainDb() const;
    long GainBand() const;
    CBiquadChain& InputChain() { return *input_; }
    CBiquadChain& OutputChain() { return *output_; }
    CWaveShaper& Shaper() { return *shaper_; }

private:
    enum Chain { kIn, kOut };
    struct TBand;

    void Set(const TBand& band);
    void On(Chain chain, long band, bool on);
    CBiquadChain& ChainOf(Chain chain) { return chain == kIn ? *input_ : *output_; }
    void SwitchAllOff();
    void BaseVoicing(int model);
    void SetShaper(long curve, bool settings);
    void Adjust(int model);
    void AdjustModel5Tweak();
    void AdjustModel7Tweak();
    void AdjustModel6Tone();
    bool Changed(long position) const { return changed_[position]; }

    long channels_;
    float* inputs_[2];
    float* outputs_[2];
    std::unique_ptr<CBiquadChain> input_;
    std::unique_ptr<CWaveShaper> shaper_;
    std::unique_ptr<CBiquadChain> output_;
    CLinearTable gainTable_;
    float p_[kPositions] = {};
    bool changed_[kPositions] = {};
    bool setUp_ = false;
};
