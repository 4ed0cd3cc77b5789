#pragma once
// Grumbal (257), the bass amp simulation: a large parameter set in 131
// controller slots of which seven are shown, through the easy view. The
// "Model" menu sets the hidden pre-amp, tone stack, speaker and microphone
// controllers as presets; the microphone menu offers only the microphones
// the chosen speaker has a cabinet response for.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class CBassAmpModelFX;

class CBassAmpModelShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 257;
    static constexpr long kControllerSlots = 131;
    static constexpr long kMaxBlock = 512;
    static constexpr long kSettingSize = 24 + 4 * kControllerSlots + 8;
    // Controller indexes the shell itself acts on.
    enum Controller : long {
        kModel = 2,
        kPreAmpAModel = 4,
        kPreGain = 5,
        kToneSelect = 6,
        kBright = 7,
        kHFDamp = 8,
        kExtraLow = 9,
        kExtraHigh = 10,
        kABBalance = 36,
        kCompressorOn = 39,
        kEqOn = 65,
        kEqModel = 66,
        kBass = 67,
        kMid = 77,
        kMidFrequencySwitch = 79,
        kTreble = 88,
        kMaster = 102,
        kSpeaker = 110,
        kMicrophone = 111,
        kMicLevel = 127,
        kPreAmpBDirect = 129,
        kOutputLevel = 130,
    };
    // The easy view's rows.
    enum Control : long { kModelRow = 7, kGainRow = 9, kBassRow = 17, kMidRow = 25, kMidFrequencyRow = 33,
                          kTrebleRow = 41, kOutputRow = 57, kFrameIds = 66, kEditorControls = 79 };

    CBassAmpModelShell();
    ~CBassAmpModelShell() override;
    static CPlugInShell* Create(int32_t variant);
    static long LiveInstances() { return instances_.load(); }

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override;
    void ParameterChanged(long index) override;
    long GetSetting(void* buffer) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;

    // The DSP index a controller drives (0: none).
    static long DspIndex(long controller);
    // Null until a successful init.
    CBassAmpModelFX* GetDSP() const { return dsp_.get(); }

private:
    void AddControllers();
    void ApplyModelPreset(float model);
    void UpdateMicrophoneMenu();
    void Set(long index, float value, long reason);

    std::unique_ptr<CBassAmpModelFX> dsp_;
    static std::atomic<long> instances_;
};
