#pragma once
// Vultarin (245), the guitar amp simulation: amp, tone stack, speaker and
// microphone menus, the big knobs and an effects section of tremolo/vibrato
// and spring reverb. With "Link EQ" on, choosing an amp also chooses its
// tone stack; with "Link Speaker" on, its speaker. The microphone menus
// offer only what the chosen speaker has a cabinet response for.
//
// A host that sets the host flag before init gets the easy face, Rokvana:
// the seven knobs and a "Model" menu of six presets that choose amp, tone
// stack, speaker and microphone, the effects off, on the easy-view editor.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"

class CGuitarAmpModelFX;

class CGuitarAmpModelShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 245;
    static constexpr long kControllerSlots = 39;
    static constexpr long kMaxBlock = 512;
    static constexpr long kSettingSize = 24 + 4 * kControllerSlots + 8;
    enum Controller : long {
        kGain = 7,
        kLow = 8,
        kMid = 9,
        kHigh = 10,
        kPresence = 11,
        kMaster = 12,
        kOutputGain = 13,
        kModel = 14,
        kAmp = 16,
        kLinkEq = 17,
        kEqModel = 18,
        kLinkSpeaker = 19,
        kSpeaker = 20,
        kMicrophoneType = 21,
        kMicrophonePosition = 22,
        kFxEnable = 29,
        kFxMode = 30,
        kFxDepth = 31,
        kFxSyncMode = 32,
        kFxSpeed = 33,
        kReverbEnable = 34,
        kReverbMode = 35,
        kReverbLevel = 36,
    };

    CGuitarAmpModelShell();
    ~CGuitarAmpModelShell() override;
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

    // ---- The editor ----
    enum Control : long {
        kGainKnob = 7,
        kLowKnob = 9,
        kMidKnob = 11,
        kHighKnob = 13,
        kPresenceKnob = 15,
        kMasterKnob = 16,
        kOutputLabel = 17,
        kOutputFader = 18,
        kAmpMenu = 19,
        kLinkEqButton = 20,
        kEqModelMenu = 21,
        kLinkSpeakerButton = 22,
        kSpeakerMenu = 23,
        kMicrophoneTypePicture = 24,
        kCondenserButton = 25,
        kDynamicButton = 26,
        kMicrophoneTypeGroup = 27,
        kMicrophonePositionPicture = 28,
        kCenteredButton = 29,
        kOffCenterButton = 30,
        kMicrophonePositionGroup = 31,
        kFxButton = 32,
        kFxModeMenu = 33,
        kFxDepthKnob = 34,
        kSyncLamp = 35,
        kFxSpeedLabel = 36,
        kFxSpeedKnob = 37,
        kReverbButton = 38,
        kReverbModeMenu = 39,
        kReverbLevelKnob = 40,
    };
    static constexpr long kEditorWidth = 640, kEditorHeight = 335, kEditorControls = 79;
    // The easy face's rows (first ids) and frame.
    enum EasyControl : long {
        kModelRow = 7, kFirstKnobRow = 9, kKnobRowStride = 8, kOutputRow = 57, kOutputZeroLabel = 65, kEasyFrame = 66
    };
    static constexpr long kEasyEditorWidth = 290, kEasyEditorHeight = 390;
    bool IsEasyLayout() const { return easy_; }
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    // The editor controls that are dimmed while the controller's setting is
    // off (an undefined microphone, an effect switched off); none for other
    // controllers.
    static const std::vector<long>& DisplayStateControls(long index);

    // The speaker an amp model brings along when the speaker is linked.
    static int LinkedSpeaker(int amp);
    // Null until a successful init.
    CGuitarAmpModelFX* GetDSP() const { return dsp_.get(); }
    int RememberedMicrophoneType() const { return rememberedType_; }
    int RememberedMicrophonePosition() const { return rememberedPosition_; }

private:
    void AddControllers();
    void AddEasyControllers();
    void BuildEasyEditor();
    // Through the controller where the layout has one, else straight to
    // the DSP parameter.
    void SetOrSend(long index, long dspParameter, float value, long reason);
    // Whether the controller's setting is on: a real microphone, an effect
    // switched on.
    bool DisplayStateOn(long index);
    void RefreshDisplayState(long index);
    void AmpChanged();
    void ApplyPreset(float preset);
    void SendFxSpeed();
    void UpdateMicrophoneMenus();
    void Set(long index, float value, long reason);

    std::unique_ptr<CGuitarAmpModelFX> dsp_;
    bool easy_ = false;
    bool linkEq_ = true;
    bool linkSpeaker_ = false;
    int rememberedType_ = -1;
    int rememberedPosition_ = -1;
    static std::atomic<long> instances_;
};
