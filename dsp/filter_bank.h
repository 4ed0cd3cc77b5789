#pragma once
// Splits one signal into up to 20 adjacent bands with stagger-tuned pairs of
// state-variable band-passes, scales each band by a control-rate level,
// optionally soft-saturates it, and mixes the bands into a stereo pair at
// per-band pan positions. The input is first low-passed in place at 10 kHz.

#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"

class CFilterModule;
class CMultiModeFilter;

class CFilterBank : public CDSPModule {
public:
    static constexpr int kMaxBands = 20;

    explicit CFilterBank(CProcData* context);
    ~CFilterBank() override;

    // 0: audio input (low-passed in place), 1/2: left/right through inputs.
    float* SetInput(long index, float* buffer) override;
    // 0: left, 1: right.
    float* SetOutput(long index, float* buffer) override;
    // 0..19: band levels (one value per control step); 20: frequency
    // control of every band filter.
    float* SetControlInput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;

    void SetBands(float bands, float lowHz, float highHz, float spread, float resonance, float width,
                  float centre);
    void SetDistortion(bool on) { distortion_ = on; }
    void SetLowBandMode(long flag);
    void SetHighBandMode(long flag);
    void SetSlope(float slope) { slope_ = slope; }
    void SetBandActive(unsigned long band, bool on);

    int32_t BandCount() const { return bandCount_; }
    float Pan(int band) const { return pan_[band]; }
    float CentreHz(int band) const { return centreHz_[band]; }
    float BandQ() const { return bandQ_; }
    // Saturation applied to each band before the mix when distortion is on.
    static float Saturate(float x);

private:
    void MixBand(int band, long frames);

    CMultiModeFilter* first_[kMaxBands] = {};
    CMultiModeFilter* second_[kMaxBands] = {};
    CFilterModule* lowPass_[2] = {};
    float* levels_[kMaxBands];
    float* input_;
    float* throughLeft_;
    float* throughRight_;
    float* left_;
    float* right_;
    std::unique_ptr<float[]> workRaw_;
    float* work_ = nullptr;
    float pan_[kMaxBands];
    bool active_[kMaxBands];
    bool distortion_ = false;
    int32_t bandCount_ = kMaxBands;
    int32_t lowBandMode_ = 0;
    int32_t highBandMode_ = 0;
    float slope_ = 1.0f;
    float centreHz_[kMaxBands] = {};
    float bandQ_ = 0.0f;
};
