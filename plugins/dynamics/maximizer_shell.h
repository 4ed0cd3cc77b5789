#pragma once
// The Kendrova maximizer: input scale, makeup gain and output ceiling over
// the maximizer DSP, with its fitting mode, lookahead and DC removal in the
// host's parameter list. It reports the lookahead as its latency and, since
// the ring still holds that much sound when the input stops, as its tail.
// Its editor has the three knobs, input and output meters with their peak
// readouts and over lamps; the mode, lookahead and DC removal are left to
// the host's parameter view.

#include <array>
#include <cstdint>
#include <memory>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/dynamics/maximizer_dsp.h"

class GLevelMeterBar;

class CMaximizerShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 193;
    static constexpr long kEditorWidth = 280;
    static constexpr long kEditorHeight = 310;
    static constexpr long kEditorControls = 26;
    enum Parameter : long { kInputScale = 1, kGain, kCeiling, kMode, kLookahead, kRemoveDC, kParameterCount };
    // Control ids of the editor.
    enum Control : long {
        kInputReadout = 7,
        kOutputReadout = 8,
        kInputScaleBox = 9,
        kGainBox = 10,
        kCeilingBox = 11,
        kInputScaleKnob = 12,
        kGainKnob = 13,
        kCeilingKnob = 14,
        kInputLamp1 = 15,
        kInputLamp2 = 16,
        kOutputLamp1 = 17,
        kOutputLamp2 = 18,
        kInputMeter1 = 19,
        kInputMeter2 = 20,
        kOutputMeter1 = 21,
        kOutputMeter2 = 22,
        kInputClickArea = 24,
        kOutputClickArea = 25,
    };
    // The meters' scale: pixels from the top of a 207-pixel bar for a level
    // in dB, 1 at 0 dB and above, 210 at -60 dB and below.
    static float MeterPosition(float decibels);

    CMaximizerShell();
    ~CMaximizerShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetDelaySamples() override;
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override { meters_.fill(nullptr); }
    void OnControlMessage(GChangeMessage& message) override;
    void IdleHook() override { UpdateMeters(); }
    // Shows new peaks of the maximizer; does nothing while no editor is open.
    void UpdateMeters();
    // The open editor's meters by side and channel; null while none is shown.
    GLevelMeterBar* GetMeter(bool output, long channel) const { return meters_[(output ? 2 : 0) + channel]; }
    float GetPeakHold(bool output) const { return output ? outputHold_ : inputHold_; }

    CMaximizerDSP* GetMaximizer() const { return maximizer_.get(); }

private:
    struct Side;
    static const Side& InputSide();
    static const Side& OutputSide();
    void ShowSide(const Side& side);
    void ClearSide(const Side& side);
    float& Hold(bool output) { return output ? outputHold_ : inputHold_; }

    std::array<GLevelMeterBar*, 4> meters_{};
    float inputHold_ = kNoPeak;
    float outputHold_ = kNoPeak;
    static constexpr float kNoPeak = -1.0e10f;

    std::unique_ptr<CMaximizerDSP> maximizer_;
    float appliedMode_ = 0.0f;
    bool appliedRemoveDC_ = false;
};
