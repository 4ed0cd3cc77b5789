#pragma once
// Vokarin, the voice enhancer: noise reduction with fixed settings and an
// adjustable threshold, then an eight-band correction of a microphone's
// sound, then (when "Voice Enhance" is on) a three-band compressor with one
// of four voice presets. The output is always at least the noise
// reduction's frame late. The microphone can be chosen or found from the
// computer the program runs on; an unknown computer gets the generic curve.
//
// Controller changes are noted on the thread that makes them (the
// compressor's gain curves are built there) and reach the processors
// between blocks, on the audio thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/biquad_processor.h"
#include "dsp/multiband_compressor.h"
#include "dsp/noise_reduction_dsp.h"
#include "plugin-framework/editor/editor_shell.h"
#include "plugins/metering-utility/voice_enhance_tables.h"

class CVoiceEnhanceShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 264;
    enum Parameter : long { kDenoise = 1, kMicCorrection = 4, kMicModel = 5, kVoiceEnhance = 9, kEnhanceMode = 10,
                            kControllerCount = 11 };
    enum EnhanceMode : long { kFemaleSolo = 0, kFemaleVoiceOver, kMaleSolo, kMaleVoiceOver, kEnhanceModes };
    static constexpr float kAutoSelect = -2.0f;
    static constexpr long kEqMaxBlock = 512;
    static constexpr float kLookaheadMs = 0.2f;
    // The easy view's controls.
    enum Control : long { kDenoiseRow = 7, kMicCorrectionRow = 15, kMicModelRow = 21, kEnhanceRow = 23,
                          kEnhanceModeRow = 29, kFrameIds = 31, kEditorControls = 44 };

    CVoiceEnhanceShell();
    ~CVoiceEnhanceShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override { return 0.0f; }
    long GetDelaySamples() override;
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;

    // The microphone row the computer's model maps to (-1: generic).
    static int32_t DetectMicModel();
    // The compressor settings of an enhance preset (0..3; others are held).
    struct TEnhancePreset {
        float outputGainDb;
        CMultibandCompressor::TBandSettings bands[CMultibandCompressor::kBands];
    };
    static TEnhancePreset EnhancePreset(long mode);

    // The microphone row in use; null before any was chosen.
    const TMicModel* GetSelectedMicRow() const;
    bool IsEnhancing() const { return enhance_.load(std::memory_order_relaxed); }
    CNoiseReductionDSP* GetNoiseReduction() const { return noise_.get(); }
    CBiquadProcessor* GetEqualiser() const { return equaliser_.get(); }
    CMultibandCompressor* GetCompressor() const { return compressor_.get(); }

private:
    void Put(long index, CCTRLController* controller);
    void ApplyMicModel();
    void ApplyEnhanceMode();

    std::unique_ptr<CNoiseReductionDSP> noise_;
    std::unique_ptr<CBiquadProcessor> equaliser_;
    std::unique_ptr<CMultibandCompressor> compressor_;
    std::atomic<bool> enhance_{false};
    std::atomic<long> lookahead_{0};
    std::unique_ptr<CCTRLController> controllers_[kControllerCount];
    long selectedRow_ = -1;  // index into the microphone table; -1 none
    // Set when the next block must take the microphone row and correction.
    std::atomic<bool> micChanged_{true};
};
