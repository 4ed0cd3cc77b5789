#pragma once
// The equaliser stage of the amp simulations: eleven tone-stack models on
// four eight-band biquad chains, a main chain in series and, for three
// models, three chains in parallel on its output that are summed. Each
// model turns up to ten knob values into band types, frequencies,
// qualities, gains and levels through small breakpoint tables that follow
// the knob interactions of passive and active amp equalisers.
//
// Parameters: p0 model 0..10; p1 bass, p2 low-mid, p4 mid, p7, p8 further
// levels and p10 treble in -1..+1; p3, p6, p9 frequency knobs in 0..1; p5
// a mid-frequency position 0..4.

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "dsp/dsp_module.h"

class CBiquadChain;

class CAmpToneStack : public CDSPModule {
public:
    static constexpr int kParameters = 11;
    static constexpr int kBands = 8;

    CAmpToneStack(CProcData* context, long channels);
    ~CAmpToneStack() override;

    float* SetInput(long index, float* buffer) override;
    float* SetOutput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Process() override;

    void SetParameter(unsigned long index, float value, bool design);
    void Design();

    bool Changed(int index) const { return changed_[index]; }
    float Parameter(int index) const { return p_[index]; }
    bool Parallel() const { return parallel_; }
    CBiquadChain& Chain(int index) { return *chains_[index]; }

private:
    void SetBand(int chain, int band, long type, float hz, float q, float gain, float level = 1.0f);
    void SwitchAllOff();
    void SetParallel(bool on);
    void DesignModel0(bool all);
    void DesignModel1(bool all);
    void DesignModel2();
    void DesignModel3();
    void DesignModel4();
    void DesignModel5();
    void DesignModel6();
    void DesignModel7();
    void DesignModel8();
    void DesignModel9(bool all);
    void DesignModel10(bool all);
    bool Any(std::initializer_list<int> knobs, bool all) const;

    int32_t channels_;
    float* inputs_[2];
    float* outputs_[2];
    std::unique_ptr<CBiquadChain> chains_[4];
    std::unique_ptr<float[]> parallel_buffers_[2][3];
    float p_[kParameters] = {};
    bool changed_[kParameters] = {};
    bool parallel_ = false;
    bool initialised_ = false;
    float corner_ = -3.0f;
};
