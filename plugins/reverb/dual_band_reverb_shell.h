#pragma once
// The full front end of the room-shape reverb: everything of the room-shape
// reverb plus the engine's low band (crossover, low decay ratio, low level),
// a scale for the early-reflection room, and separate dry and wet levels
// coupled to a mix control. It has two faces, fixed at construction:
// Umbrane shows all eighteen parameters; the reduced face Aulvo shows only
// the two macros (reverb time and colour), Dry and Wet, fixes five
// parameters, applies macro changes inside a short fade of the reverb
// (never of the dry signal) and refuses settings that contradict its fixed
// values.

#include <cstdint>
#include <memory>

#include "dsp/room_shape_reverb_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class CDualBandReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 151;
    enum Parameter : long {
        kMix = 1,
        kPreDelay,
        kRoomSize,
        kRoomShape,
        kStereoBase,
        kBalance,
        kInitialDelay,
        kSpread,
        kReverbTime,
        kDensity,
        kLowRatio,
        kCrossover,
        kHighCut,
        kLowLevel,
        kDiffusion,
        kErScale,
        kReverbTimeMacro,
        kColourMacro,
        kDry,
        kWet,
        kParameterCount,
    };
    // Editor control ids (controls and their value fields).
    enum Control : long {
        kLowRatioValue = 7,
        kDiffusionFader = 8,
        kReverbTimeFader = 9,
        kPreDelaySlider = 10,
        kRoomSizeFader = 11,
        kStereoBaseSlider = 12,
        kDiffusionValue = 13,
        kReverbTimeValue = 14,
        kInitialDelaySlider = 15,
        kPreDelayValue = 16,
        kRoomSizeValue = 17,
        kInitialDelayValue = 18,
        kReflectionShareValue = 19,
        kSpreadSlider = 20,
        kDensityFader = 21,
        kSpreadValue = 22,
        kDensityValue = 23,
        kBalanceSlider = 24,
        kCrossoverSlider = 25,
        kDryFader = 27,
        kDryValue = 28,
        kWetFader = 29,
        kWetValue = 30,
        kLowLevelFader = 31,
        kCrossoverValue = 32,
        kHighCutFader = 33,
        kLowLevelValue = 34,
        kRoomShapeSlider = 35,
        kHighCutValue = 36,
        kReverbShareValue = 37,
        kRoomPicture = 38,
        kStereoBaseValue = 39,
        kLowRatioFader = 40,
        kRoomShapeValue = 41,
        kControlCount = 42,
    };

    explicit CDualBandReverbShell(bool reducedFace = false);
    ~CDualBandReverbShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override;
    long GetControllerCount() override { return kParameterCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;
    void BeginDeferredUpdate() override;
    void EndDeferredUpdate() override;
    // A deferred change that ends outside processing: no block will finish
    // the fade, so the reverb plays on unfaded.
    void JumpToGain() override;
    bool SetSetting(const void* data, long size, long flags) override;
    // The same editor in both faces.
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;

    bool IsReducedFace() const { return reducedFace_; }
    CRoomShapeReverbDSP* GetEngine() const { return engine_.get(); }

private:
    void MakeControllers();
    void Put(long index, CCTRLController* controller);
    void ApplyReverbTimeMacro();
    void ApplyColourMacro();
    bool Refuse(const char* reason) const;
    void PinFixedSteps();

    bool reducedFace_;
    std::unique_ptr<CCTRLController> controllers_[kParameterCount];
    std::unique_ptr<CRoomShapeReverbDSP> engine_;
};
