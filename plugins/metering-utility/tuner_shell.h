#pragma once
// Pindo, the instrument tuner: the nearest note name and octave of the
// incoming audio and, on an arc of 31 lights, how far the pitch lies from
// that note within plus or minus 50 cents. A knob sets the reference pitch
// of the note A between 410 and 470 Hz. The audio passes unchanged.
//
// All display work happens in the editor's periodic refresh, which reads
// the tuner DSP's results through the exchange. The analysis runs only
// while the editor is visible (or the host asks for it), so a closed
// editor costs nothing but the pass-through.

#include <array>
#include <cstdint>
#include <memory>

#include "dsp/tuner_fx.h"
#include "plugin-framework/editor/editor_shell.h"

class GImageView;
class GView;

class CTunerShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 239;
    enum Parameter : long { kReference = 1, kControllerCount };
    enum Control : long { kReferenceKnob = 8, kEditorControls = 10 };
    static constexpr long kLights = 31;
    static constexpr long kCentreLight = 15;
    static constexpr long kNoLight = 31;
    // The display blanks when the DSP has seen no block for this long.
    static constexpr float kStaleSeconds = 1.5f;

    // One refresh's view of the DSP's results.
    struct TReading {
        bool detected = false;
        float octave = 0.0f;
        float semitone = 0.0f;
        float meanCents = 0.0f;
    };

    CTunerShell();
    ~CTunerShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 2.0f; }
    void AllParametersChanged(long reason) override;
    // The reference reaches the DSP only through AllParametersChanged.
    void ParameterChanged(long) override {}

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void IdleHook() override { RefreshDisplay(); }

    // The light for a mean deviation: one light per cent near the centre,
    // wider steps towards the ends; flat values are truncated towards the
    // centre.
    static long LightForCents(float meanCents);
    // Shows a reading `seconds` after the previous one: note, octave and the
    // needle moved towards the reading's light at a limited speed.
    void ShowReading(const TReading& reading, float seconds);

    CTunerFX* GetTunerFX() const { return dsp_.get(); }
    long GetCurrentLight() const { return currentLight_; }
    float GetNeedlePosition() const { return needle_; }
    long GetShownNoteFrame() const { return shownNoteFrame_; }
    long GetShownOctaveFrame() const { return shownOctaveFrame_; }
    GView* GetLight(long index) const;
    GImageView* GetNoteDisplay() const { return noteDisplay_; }
    GImageView* GetOctaveDisplay() const { return octaveDisplay_; }

protected:
    // Seconds on a monotonic clock; tests put their own clock here.
    virtual double NowSeconds();

private:
    void RefreshDisplay();
    TReading ReadTuner();
    void CheckHostTuning();
    void BlankDisplay();
    void ShowNote(const TReading& reading);
    void MoveNeedle(float meanCents, float seconds);
    void HideLight(long index);
    void ShowLight(long index);
    void HideAllLights();
    static void SetDisplayFrame(GImageView* display, long frame);

    std::unique_ptr<CTunerFX> dsp_;
    long shownNoteFrame_ = -1;
    long shownOctaveFrame_ = -1;
    long currentLight_ = kNoLight;
    float needle_ = static_cast<float>(kCentreLight);
    int8_t lastHostTuning_ = 0;
    float lastMeanCents_ = 0.0f;
    double lastRefresh_ = 0.0;
    std::array<GView*, kLights + 1> lights_{};
    GImageView* noteDisplay_ = nullptr;
    GImageView* octaveDisplay_ = nullptr;
};
