#pragma once
// Kolvan, the envelope-shaped reverb: pre-delay, attack, decay, sustain,
// hold and release describe the reverb's level over time; density, tone
// (crossover with low-band level, high cut), spread, mix and a delay of the
// dry signal that the host compensates as latency complete it.

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/adsr_reverb_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class GFXGraphEnvelope;

class CAdsrReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 166;
    enum Parameter : long {
        kMix = 1,
        kDryDelay,
        kPreDelay,
        kAttack,
        kDecay,
        kSustain,
        kHold,
        kRelease,
        kDensity,
        kCrossover,
        kLowLevel,
        kHighCut,
        kSpread,
        kParameterCount,
    };
    // Editor control ids (controls and their value fields).
    enum Control : long {
        kReleaseKnob = 7,
        kDecayKnob = 8,
        kSustainKnob = 9,
        kPreDelayValue = 10,
        kAttackValue = 11,
        kSpreadSlider = 12,
        kDensitySlider = 13,
        kSpreadValue = 14,
        kDryDelaySlider = 15,
        kCrossoverSlider = 16,
        kDryDelayValue = 17,
        kMixFader = 18,
        kMixValue = 19,
        kHighCutSlider = 20,
        kLowLevelValue = 21,
        kHighCutValue = 22,
        kHoldKnob = 23,
        kDensityValue = 24,
        kReleaseValue = 25,
        kPreDelayKnob = 26,
        kLowLevelSlider = 27,
        kCrossoverValue = 28,
        kDecayValue = 29,
        kHoldValue = 30,
        kSustainValue = 31,
        kAttackKnob = 32,
        kEnvelopeGraph = 33,
        kControlCount = 34,
    };
    static constexpr long kGraphWidth = 420, kGraphHeight = 100;

    CAdsrReverbShell();
    ~CAdsrReverbShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override;
    long GetDelaySamples() override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    // The envelope graph while the editor exists, or null.
    GFXGraphEnvelope* GetEnvelopeGraph() const;
    // The outline's corners in graph pixels: (x0, floor), (x1, top),
    // (x2, sustain), (x3, sustain), (x4, floor).
    struct Outline {
        long x[5];
        long floor;
        long sustainY;
    };
    Outline ComputeOutline(long graphHeight);

    CAdsrReverbDSP* GetEngine() const { return engine_.get(); }

private:
    void UpdateLatency();
    void RedrawEnvelope();

    std::unique_ptr<CAdsrReverbDSP> engine_;
    // Written on the processing side, read by the host's performance query.
    std::atomic<float> reportedDensity_{0.0f};
    // Set on the editor's thread when an envelope parameter changed.
    bool envelopeRedrawPending_ = false;
};
