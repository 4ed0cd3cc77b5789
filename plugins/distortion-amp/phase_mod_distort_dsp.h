#pragma once
// The phase distortion's stage: each channel is delayed by an amount that
// its own low-passed copy modulates, which bends the waveform's phase. A
// state-variable low pass per channel turns the input into the modulator;
// the read position of a ring of about a tenth of a second moves by the
// modulator (clamped to +-1) times a gliding depth around a centre delay.
// The dry path is delayed to the same centre, so mixing does not comb.

#include <memory>

#include "dsp/multi_mode_filter.h"
#include "plugins/distortion-amp/phase_mod_low_pass.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CPhaseModDistortDSP : public CProcData, public CDSPObject {
public:
    static constexpr long kClamped = 1005;
    static constexpr long kMaxChannels = 2;
    // Parameter numbers of SetParameter.
    enum Parameter : long {
        kMix = 0,
        kMaxModulation = 1,
        kIntensity = 2,
        kCutoff = 3,
        kResonance = 4,
        kMonitor = 5,
        kPhaseReverse = 6,
    };

    // Throws GSysMemoryException for a channel count other than 1 or 2, a
    // rate that is not above 0 and when memory runs out. The rings start cleared. A maximum block of 0 or
    // above the filters' limit takes that limit; longer host blocks are
    // processed in parts.
    CPhaseModDistortDSP(float sampleRate, long channels, long maxBlock);
    ~CPhaseModDistortDSP() override;

    // Clamps the value into the parameter's range and applies it; answers
    // 0, or 1005 when it had to be clamped. Unknown numbers do nothing.
    long SetParameter(float value, long number);
    // Clears the depth glides, the write positions and the rings (not the
    // filters); answers 0.
    long Reset();

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    // Both channels in one pass, giving what ProcessChannel gives for each.
    long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR, long frames) override;

    long GetRingLength() const { return ringLength_; }
    // Centre delay g in samples: half the ring at Max. Modulation 100 %.
    float GetCentreDelay() const { return centreDelay_; }
    static float CentreDelayFor(long ringLength, float maxModulationPct) {
        return float(ringLength) * 0.005f * maxModulationPct;
    }
    float GetDepthTarget() const { return depthTarget_; }
    float GetWetGain() const { return wetGain_; }
    float GetDryGain() const { return dryGain_; }
    float GetModulatorSign(long channel) const { return sign_[channel == 1 ? 1 : 0]; }
    bool IsMonitoring() const { return monitor_; }
    long GetFilterCount() const { return channels_; }
    const CStateVariableFilter* GetFilter(long channel) const;
    // Frames from an input sample to its dry copy in the output: trunc(g) + 1.
    long GetDryDelay() const { return static_cast<long>(centreDelay_) + 1; }
    // Test switch: while set, the separate form's stereo ring stage keeps to
    // the older two-operand encoding even where the processor offers more.
    static void ForceSseEncoding(bool forced);
    // How the stage's products and sums are worked out: each multiply and add
    // rounded apart, the low pass being the shared state-variable filter's
    // own step; or fused into multiply-adds, the low pass stepped in its
    // expanded form (phase_mod_low_pass.h) and the ring's read position,
    // interpolation and mix fused. The two agree to rounding; every path of
    // a form gives the plain per-sample stage of that form bit for bit. The
    // fused form is taken where the processor has the instruction (elsewhere
    // it runs the plain per-sample stage). Each form keeps its own filter
    // states, so the form is chosen before the first block.
    enum class StepForm { kSeparate, kFused };
    void UseStepForm(StepForm form) { stepForm_ = form; }
    StepForm GetStepForm() const { return stepForm_; }
    static bool ProcessorFusesMultiplyAdd();

private:
    struct ChannelRecord {
        float depth;  // e, gliding towards the depth target
        long write;   // d, the ring index last written
    };

    // One channel's ring for a block.
    struct TRingTap;
    TRingTap BeginTap(long channel) const;
    // The ring stage of one channel over a block, in chunks (see the .cpp).
    void RunRing(TRingTap& tap, const float* modulator, const float* in, float* out, long frames) const;
    // Both channels' ring stages, chunk by chunk, the left channel's chunk
    // before the right one's (the caller has ruled out a right input that
    // is the left output).
    void RunRingPair(TRingTap& left, TRingTap& right, const float* const modulator[2], const float* const in[2],
                     float* const out[2], long frames) const;
    // The fused stereo pass with all of the block's ring writes made before
    // its reads, the ring writes and the filter's input in one pass over the
    // input. Answers false, having changed nothing, where some read of the
    // block would meet one of those writes.
    bool RunBlockAheadPair(const float* const in[2], float* const out[2], long frames);
    // The modulator low pass over one channel's work buffer, and over both.
    void RunLowPass(long channel, long frames);
    void RunLowPassPair(long frames);
    long ClampFrames(long frames) const;
    float* Work(long channel) const;
    // A channel's depths of a block, for the stereo pass that glides them first.
    float* Depths(long channel) const;

    void UpdateCentre();
    void UpdateFilters();

    long channels_;
    std::unique_ptr<ChannelRecord[]> records_;
    std::unique_ptr<float[]> work_;
    std::unique_ptr<float[]> depths_;
    std::unique_ptr<float[]> rings_;
    long ringLength_;
    std::unique_ptr<CStateVariableFilter> filters_[kMaxChannels];
    StepForm stepForm_ = ProcessorFusesMultiplyAdd() ? StepForm::kFused : StepForm::kSeparate;
    // The fused form's low pass: the filters' settings, both channels alike,
    // and each channel's states.
    TFusedLowPass<float> lowPass_ = TFusedLowPass<float>::For(0.0f, 0.0f, 0.0f);
    TLowPassState lowPassStates_[kMaxChannels];
    float centreDelay_ = 0.0f;
    float depthTarget_ = 0.0f;
    float wetGain_ = 0.0f;
    float dryGain_ = 0.0f;
    float sign_[kMaxChannels] = {1.0f, 1.0f};
    float resonancePct_ = 0.0f;
    float cutoffHz_ = 1000.0f;
    float maxModulationPct_ = 0.0f;
    float intensityPct_ = 0.0f;
    bool monitor_ = false;
};
