#pragma once
// Phase-correlation metering: an analyser per channel pair (or per pair
// against the mix of selected channels) and the DSP object that runs them
// and answers the meters' read-outs by analyser index.

#include <cmath>
#include <cstdint>
#include <memory>

#include "dsp/dsp_module.h"
#include "plugin-framework/dsp_object.h"

class CProcData;

class CCorrelationAnalyser : public CDSPModule {
public:
    explicit CCorrelationAnalyser(CProcData* context);

    float* SetInput(long index, float* buffer) override;
    void Process() override;

    virtual void SetIntegrationTime(float ms);
    virtual void SetHoldTime(float ms);
    virtual void SetReleaseTime(float ms);
    virtual void ResetHold();
    virtual void ResetLowest();
    virtual void ClearMeasurement();
    virtual float GetCorrelation() const { return SignedRoot(value_); }
    virtual float GetHeldMinimum() const { return SignedRoot(heldMin_); }
    virtual float GetHeldMaximum() const { return SignedRoot(heldMax_); }
    virtual float GetLowest() const { return SignedRoot(lowest_); }
    virtual float GetBalance() const;
    virtual float GetEnergy() const { return energyA_ + energyB_; }
    virtual float GetDisplayCorrelation() const { return SignedRoot(display_); }

    int32_t HoldLength() const { return holdLength_; }

private:
    static float SignedRoot(float v) { return v < 0.0f ? -std::sqrt(-v) : std::sqrt(v); }
    float* inputs_[2];
    float integrationMs_ = 300.0f;
    float decay_ = 0.0f;
    int32_t holdLength_ = 0;
    bool holding_ = false;
    float release_ = 1.0f;
    int32_t holdCounterMax_ = 0, holdCounterMin_ = 0;
    float energyA_ = 1.0f, energyB_ = 1.0f, cross_ = 0.0f;
    float value_ = 0.0f, display_ = 0.0f, heldMax_ = 0.0f, heldMin_ = 0.0f, lowest_ = 0.0f;
};

class CCorrelationDSP : public CDSPObject {
public:
    CCorrelationDSP(float sampleRate, long inputs, long elements, long maxBlock);
    ~CCorrelationDSP() override;

    long ProcessList(TBufferList& list) override;

    virtual void SetIntegrationTime(float ms);
    virtual void SetHoldTime(float ms);
    virtual void SetReleaseTime(float ms);
    virtual void SetElementInputs(long element, long first, long second);
    virtual void SetChannelSelected(long channel, bool selected);
    virtual void ResetHold();
    virtual void ResetLowest();
    virtual void ClearMeasurement();
    virtual float GetBalance(long element) const { return analysers_[element]->GetBalance(); }
    virtual float GetEnergy(long element) const { return analysers_[element]->GetEnergy(); }
    virtual float GetDisplayCorrelation(long element) const { return analysers_[element]->GetDisplayCorrelation(); }
    virtual float GetCorrelation(long element) const { return analysers_[element]->GetCorrelation(); }
    virtual float GetHeldMinimum(long element) const { return analysers_[element]->GetHeldMinimum(); }
    virtual float GetHeldMaximum(long element) const { return analysers_[element]->GetHeldMaximum(); }
    virtual float GetLowest(long element) const { return analysers_[element]->GetLowest(); }

    CCorrelationAnalyser& Analyser(long element) { return *analysers_[element]; }
    long FirstInput(long element) const { return first_[element]; }
    long SecondInput(long element) const { return second_[element]; }

private:
    template <typename Fn>
    void ForEach(Fn fn) {
        for (int32_t e = 0; e < elements_; ++e) fn(*analysers_[e]);
    }

    std::unique_ptr<CProcData> context_;
    std::unique_ptr<std::unique_ptr<CCorrelationAnalyser>[]> analysers_;
    std::unique_ptr<int32_t[]> first_;
    std::unique_ptr<int32_t[]> second_;
    std::unique_ptr<uint8_t[]> selected_;
    std::unique_ptr<float[]> mix_;
    int32_t elements_;
    int32_t inputCount_;
};
