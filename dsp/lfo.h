#pragma once
// The shared low-frequency oscillator: eleven waveforms written one value
// per control step, with symmetry, shape, rate modulation, restart on
// trigger, synchronisation to a frame position, fades and a preview.

#include <memory>

#include "dsp/dsp_module.h"
#include "dsp/random.h"

class CLfo : public CDSPModule {
public:
    enum Waveform : long {
        kTriangle = 0,
        kFallingRamp = 1,
        kRisingRamp = 2,
        kPulse = 3,
        kSquare = 4,
        kSteppedRandom = 5,
        kSmoothedRandom = 6,
        kSine = 7,
        kConstant = 8,
        kFilteredNoise = 9,
        kSampledSource = 10,
    };
    enum ControlInput { kRateInput = 0, kSymmetryInput = 1, kShapeInput = 2, kSourceInput = 3 };

    explicit CLfo(CProcData* context);
    ~CLfo() override;

    float* SetOutput(long index, float* buffer) override;
    float* SetControlInput(long index, float* buffer) override;
    void Update() override;
    void Reset() override;
    void Trigger() override;
    void Process() override;
    void ProcessGroup(long channels, long index, CDSPModule** group) override;

    void SetRate(float hz);
    void SetFrequency(float cyclesPerFrame);
    void SetWaveform(float code);
    void SetSymmetry(float symmetry);
    void SetShape(float shape);
    void SetPhase(float setting);
    void SetPhaseReference(unsigned long reference);
    void SetCurrentPhase(float setting);
    float GetPhase() const;
    void SetSyncPosition(long frame, bool syncMode);
    void SetRestartMode(float mode) { restartMode_ = mode; }
    void SetRateModDepth(float depth) { rateModDepth_ = depth; }
    void SetFade(float ms);
    long RenderPreview(float* values, long count, float cycles, float randomCycles);
    bool IsPreviewStale() const { return previewStale_; }
    float GetFadeValue() const { return fade_; }

private:
    // The state the waveform stages read and write: the oscillator's own
    // for processing, a local copy for the preview.
    struct Voice {
        float* out;
        long steps;
        long stride;
        const float* controls[4];
        CRandom* generator;
        float increment;
        float periodCoefficient;
        float shortCoefficient;
        float smoother;
        float held;
        float noiseLow;
        float noiseBand;
        float ControlAt(int input, long step) const {
            return controls[input] ? controls[input][step * stride] : 0.0f;
        }
    };

    float ToPhase(float setting) const;
    float CycleStart() const;
    void SetCoefficients(float periodMs, float rate);
    float Synchronised(float phase, float advance);
    void ApplySymmetry(Voice& v) const;
    void ApplyWaveform(Voice& v) const;
    void ApplyShape(Voice& v) const;
    void ApplyFade(Voice& v);

    std::unique_ptr<CRandom> generator_;
    std::unique_ptr<CRandom> previewGenerator_;
    float* output_;
    float* controls_[4] = {nullptr, nullptr, nullptr, nullptr};
    float fade_ = 0.0f;
    float held_ = 0.0f;
    float noiseLow_ = 0.0f, noiseBand_ = 0.0f;
    float smoother_ = 0.0f;
    float phase_ = 0.0f;
    float pendingPhase_ = 0.0f;
    float fadeCoefficient_ = 0.0f;
    float periodCoefficient_ = 0.0f;
    float shortCoefficient_ = 0.0f;
    float fadeStart_ = 1.0f, fadeTarget_ = 1.0f;
    float increment_ = 0.0f;
    float symmetry_ = 0.0f;
    float shape_ = 0.0f;
    float rateModDepth_ = 1.0f;
    float restartMode_ = -3.0f;
    float anchor_ = 1.0f;
    float phaseSetting_ = 0.0f;
    float startPhase_ = 0.5f;
    long fadeMode_ = 2;
    long waveform_ = kTriangle;
    long syncPosition_ = -1;
    long phaseReference_ = 0;
    bool syncMode_ = false;
    bool pending_ = false;
    bool anchorSet_ = false;
    bool previewStale_ = false;
};
