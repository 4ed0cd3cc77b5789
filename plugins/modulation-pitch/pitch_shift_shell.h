#pragma once
// Hobrel II, the pitch shifter: up to an octave up or down in semitones and
// cents, mixed with the dry signal, over the delay-line pitch shifter. The
// grain delay and crossfade follow a preset for the material (drums, speech,
// vocals), are set by hand, or the splices follow the input's period.

#include <cstdint>
#include <memory>

#include "dsp/pitch_shift.h"
#include "plugin-framework/editor/editor_shell.h"

class CPitchShiftShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 159;
    enum Parameter : long { kMix = 1, kSemitones, kCents, kPrecision, kTiming, kDelay, kCrossfade, kStereoLink,
                            kParameterCount };
    enum Precision : long { kDrums = 0, kSpeech, kVocals };
    enum Timing : long { kPreset = 0, kManual, kAuto };
    enum Control : long { kSemitoneSlider = 7, kVocalsButton = 10, kDrumsButton = 11, kMixFader = 12,
                          kCentsSlider = 9, kSpeechButton = 15, kPrecisionGroup = 16 };

    // What the last full update handed to the DSP.
    struct Handed {
        float mix = 0.0f, semitones = 0.0f, delayMs = 0.0f, crossfade = 0.0f, timingMode = 0.0f, link = 0.0f;
    };

    CPitchShiftShell();
    ~CPitchShiftShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return static_cast<float>(GetOutputChannels(0) + 2); }
    long GetDelaySamples() override { return grainDelay_; }
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;

    CPitchShiftDSP* GetDSP() const { return dsp_.get(); }
    const Handed& GetHanded() const { return handed_; }

private:

    std::unique_ptr<CPitchShiftDSP> dsp_;
    long grainDelay_ = 0;
    Handed handed_;
};
