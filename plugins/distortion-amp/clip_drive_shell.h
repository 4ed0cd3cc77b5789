#pragma once
// Snabbel (191), the clip distortion: drive, tone, symmetry and mix of an
// eight-times oversampled asymmetric soft clipper with its two smoothing
// filters, a high shelf and input and output gains, mono or stereo. Its
// editor shows a plane picture that follows drive, tone, symmetry, mix and
// the two filters.

#include <array>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/distortion-amp/clip_drive_dsp.h"

class GFXTalvenor;

class CClipDriveShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 191;
    enum Parameter : long {
        kDrive = 1,
        kTone,
        kSymmetry,
        kMix,
        kClipFilter,
        kLpFilter,
        kShelfGain,
        kShelfFrequency,
        kInputGain,
        kOutputGain,
        kParameterCount
    };

    CClipDriveShell();
    ~CClipDriveShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 5.0f * static_cast<float>(GetOutputChannels(0)); }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
    void EditorOpened() override;
    void IdleHook() override;

    // The editor's control ids.
    enum Control : long { kDriveSlider = 14, kSymmetrySlider = 16, kToneFader = 15, kClipFilterFader = 19,
                          kMixFader = 17, kLpFilterKnob = 20, kShelfFrequencyKnob = 21, kShelfGainKnob = 22,
                          kPicture = 23 };

    // Null until a successful initialisation.
    CClipDriveDSP* GetDSP() const { return dsp_.get(); }

private:
    void DrawPicture(GFXTalvenor& picture);

    std::unique_ptr<CClipDriveDSP> dsp_;
    // The positions of the six settings the picture shows, as last drawn.
    std::array<float, 6> drawn_{};
    bool pictureShown_ = false;
};
