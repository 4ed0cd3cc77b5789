#pragma once
// Krumblar (163): drive, a clip, wrap or fold stage, a quantiser to a
// number of bits and a sample-and-hold rate reduction, with a dry/wet mix,
// mono or stereo. A host that raises its host flag sees only Resolution and
// "Sample Rate Reduction"; the other controllers are fixed at neutral
// values. Its editor shows one sine period through the current settings.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"

class CBitReductionDSP;
class GFXGraphCurve;

class CBitReductionShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 163;
    enum Parameter : long { kDrive = 1, kClipLevel, kClipMode, kResolution, kDownsampling, kMix, kParameterCount };

    CBitReductionShell();
    ~CBitReductionShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long) override {}
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void EditorIdle() override;

    // Null until a successful init.
    CBitReductionDSP* GetBitReduction() const { return dsp_.get(); }

    // The editor's control ids.
    enum Control : long { kDriveFader = 11, kResolutionFader = 8, kDownsamplingSlider = 7, kClipButton = 15,
                          kWrapButton = 17, kFoldButton = 18, kClipModeGroup = 19, kClipLevelFader = 13,
                          kCurveGraph = 16 };
    static constexpr long kCurveValues = 141;

private:
    struct TCurveSettings {
        float drive, clip, mode, bits, factor;
        bool operator==(const TCurveSettings&) const = default;
    };

    TCurveSettings CurrentCurveSettings();
    void DrawCurve(const TCurveSettings& settings);

    std::unique_ptr<CBitReductionDSP> dsp_;
    // Set while the parameters are handed over, so that an overlapping call
    // returns at once instead of running twice.
    std::atomic<bool> busy_{false};
    // The editor's own reducer: the curve is computed on the editor's
    // thread from the controllers, never from the one the audio thread runs.
    std::unique_ptr<CBitReductionDSP> preview_;
    GFXGraphCurve* graph_ = nullptr;
    std::array<long, kCurveValues> curve_{};
    TCurveSettings drawn_{};
    bool curveShown_ = false;
};
