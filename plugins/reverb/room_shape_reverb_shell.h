#pragma once
// Halvoran, a reverb with a room model: early reflections from the room's
// shape, size and stereo base, and a full-band tail (the engine's low band
// is fixed to follow the main bank).

#include <cstdint>
#include <memory>

#include "dsp/room_shape_reverb_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class CRoomShapeReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 178;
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
        kHighCut,
        kDiffusion,
        kParameterCount,
    };
    // Editor control ids (controls and their value fields).
    enum Control : long {
        kDensityKnob = 7,
        kPreDelaySlider = 8,
        kRoomSizeFader = 9,
        kStereoBaseSlider = 10,
        kReverbTimeValue = 11,
        kInitialDelaySlider = 12,
        kPreDelayValue = 13,
        kRoomSizeValue = 14,
        kInitialDelayValue = 15,
        kHighCutKnob = 16,
        kReflectionShareValue = 17,
        kSpreadSlider = 18,
        kSpreadValue = 19,
        kDensityValue = 20,
        kBalanceSlider = 21,
        kMixFader = 22,
        kMixValue = 23,
        kReverbTimeKnob = 24,
        kRoomShapeSlider = 25,
        kReverbShareValue = 26,
        kHighCutValue = 27,
        kRoomPicture = 28,
        kStereoBaseValue = 29,
        kRoomShapeValue = 30,
        kControlCount = 31,
    };

    CRoomShapeReverbShell();
    ~CRoomShapeReverbShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;

    CRoomShapeReverbDSP* GetEngine() const { return engine_.get(); }

private:
    std::unique_ptr<CRoomShapeReverbDSP> engine_;
};
