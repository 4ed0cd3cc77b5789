// Zirkolan's editor: the large frequency dial with the carrier frequency in
// its middle, the operating-mode and curve buttons, faders for the
// modulation of the oscillator and the mix, pots for delay, mix, feedback
// and width, the envelope follower's and the LFO's sections, and a view of
// the LFO's waveform. Sections switched off are shown inactive; without an
// own oscillator the dial's controls are disabled and it reads "Off".

#include <cmath>
#include <cstdio>
#include <memory>

#include "dsp/lfo.h"
#include "plugin-framework/proc_data.h"
#include "plugins/modulation-pitch/ring_freq_shift_shell.h"
#include "toolkit/editors/factory/qdr_create.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/graph-layer/synth-editor/lfo_graph_view.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/text_control.h"

namespace {

constexpr const char* kBackground = "qdr71_back_zirkol";
constexpr const char* kSwitch = "qdr71_button_zirkol01";
constexpr const char* kModeButtons = "qdr71_button_zirkol03";
constexpr const char* kCurveButtons = "qdr71_button_zirkol04";
constexpr GRGB kLaterTextColour{255, 125, 125, 125};
constexpr float kSmallText = 9.0f;
constexpr long kSmallStyle = 4;
constexpr long kLfoSamples = 300, kLfoShown = 200;
constexpr float kLfoCycles = 3.0f, kLfoScale = 0.45f;

using S = CRingFreqShiftShell;

}  // namespace

std::string CRingFreqShiftShell::FrequencyText(float hz) {
    const float size = std::fabs(hz);
    const char* format = size >= 1000.0f ? "%4.0f Hz" : size >= 100.0f ? "%3.1f Hz" : size >= 10.0f ? "%2.2f Hz"
                                                                                                    : "%1.3f Hz";
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(hz));
    return text;
}

void CRingFreqShiftShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GQdrCreate factory(this);
    factory.SetParent(background);
    // Every text of this editor is in the standard outline font, under
    // whatever id the font cache gave it.
    factory.Text().SetFont(GStandardFontId(kStandardOutlineFont));
    factory.Text().SetSize(kSmallText);
    factory.Text().SetAlignment(kSmallStyle);
    factory.CreateSliderWide(12, kEnvToOsc, 71, 113, 13, 79);
    factory.CreateSliderWide(14, kLfoToOsc, 111, 113, 15, 79);
    factory.CreateFrequencyDial(kFrequencyDial, kFrequency, kShiftMode, 147, 40);
    // The text in the dial's middle, written by the shell.
    factory.CreateLabel(kFrequencyText, 0, 147 + 57, 40 + 86, 78, 14, false);
    factory.CreateButton(17, 0, 197, 206, kCurveButtons, 1, GButton::kToggle);
    factory.CreateButton(18, 0, 241, 206, kCurveButtons, 0, GButton::kToggle);
    factory.CreateRemoteGroup(19, kShiftMode, {18, 17});
    factory.CreateButton(7, 0, 22, 34, kModeButtons, 2, GButton::kToggle);
    factory.CreateButton(8, 0, 55, 34, kModeButtons, 3, GButton::kToggle);
    factory.CreateButton(9, 0, 91, 34, kModeButtons, 0, GButton::kToggle);
    factory.CreateButton(10, 0, 125, 34, kModeButtons, 1, GButton::kToggle);
    factory.CreateRemoteGroup(11, kOperatingMode, {9, 10, 7, 8});
    factory.CreateRingPot(22, kDelayTime, 351, 60, 23);
    factory.CreateRingPot(20, kDelayAmount, 414, 60, 21);
    factory.CreateRingPot(25, kDryWet, 506, 60, 26);
    factory.CreateRingPot(27, kFeedback, 351, 164, 28);
    factory.CreateRingPot(29, kStereoWidth, 414, 164, 30);
    factory.CreateSliderWide(31, kEnvToDryWet, 510, 137, 32, 79);
    factory.CreateSliderWide(33, kLfoToDryWet, 549, 137, 34, 79);
    factory.Text().SetColor(kLaterTextColour);
    factory.CreateButton(35, kEnvOn, 21, 285, kSwitch, 0, GButton::kToggle);
    factory.CreateSlider(36, kEnvSensitivity, 74, 288, 37, 69, false);
    factory.CreateSlider(38, kEnvAttack, 121, 288, 39, 69, false);
    factory.CreateSlider(40, kEnvRelease, 169, 288, 41, 69, false);
    factory.CreateButton(42, kLfoOn, 219, 285, kSwitch, 0, GButton::kToggle);
    factory.CreateSlider(43, kLfoSymmetry, 274, 288, 44, 69, true);
    factory.CreateLfoCurveView(kLfoView, 313, 282);
    factory.CreateSlider(45, kLfoSmooth, 455, 288, 46, 69, false);
    factory.CreateRingPot(47, kLfoRate, 516, 300, 0);
    factory.CreateValueText(48, kLfoRate, 528, 358, 33, 12, kSmallText);
    AddCaptions(factory);
}

// Names beside the controls: the background carries none.
void CRingFreqShiftShell::AddCaptions(GQdrCreate& factory) {
    struct TCaption {
        long x, y, w;
        const char* text;
    };
    static constexpr TCaption kCaptions[] = {
        {22, 20, 32, "Single"},  {55, 20, 32, "Dual"},     {91, 20, 32, "Sine"},   {125, 20, 40, "Side"},
        {197, 222, 40, "Lin"},   {241, 222, 40, "Exp"},    {60, 98, 40, "Env"},    {100, 98, 40, "LFO"},
        {345, 46, 60, "Time"},   {408, 46, 60, "Delay"},   {500, 46, 60, "Mix"},   {345, 150, 60, "Feedback"},
        {408, 150, 60, "Width"}, {500, 126, 40, "Env"},    {540, 126, 40, "LFO"},  {14, 270, 60, "Envelope"},
        {66, 276, 40, "Sens"},   {113, 276, 40, "Attack"}, {161, 276, 40, "Release"}, {219, 270, 40, "LFO"},
        {266, 276, 40, "Sym"},   {447, 276, 40, "Smooth"}, {512, 288, 60, "Rate"},
    };
    for (const TCaption& c : kCaptions) factory.CreateText(0, c.x, c.y, c.w, 12, c.text);
}

void CRingFreqShiftShell::EditorOpened() {
    ShowSection(kEnvOn, {36, 37, 38, 39, 40, 41});
    ShowSection(kLfoOn, {43, 44, 45, 46, 47, 48, kLfoView});
    ShowOscillatorControls();
    DrawLfoCurve();
}

void CRingFreqShiftShell::ControlsUpdated(long index, long) {
    switch (index) {
        case kFrequency: case kShiftMode: ShowFrequency(); break;
        case kOperatingMode: ShowOscillatorControls(); break;
        case kEnvOn: ShowSection(kEnvOn, {36, 37, 38, 39, 40, 41}); break;
        case kLfoOn: ShowSection(kLfoOn, {43, 44, 45, 46, 47, 48, kLfoView}); break;
        case kLfoSymmetry: case kLfoSmooth: DrawLfoCurve(); break;
        default: break;
    }
}

void CRingFreqShiftShell::ShowFrequency() {
    auto* text = dynamic_cast<GTextControl*>(GetControl(kFrequencyText));
    if (!text || !dsp_) return;
    const bool ownOscillator = static_cast<long>(Value(kOperatingMode)) != CRingFreqShiftDSP::kRingSidechain;
    text->SetValueTextAndUnit(ownOscillator ? FrequencyText(dsp_->GetOscillatorFrequency()).c_str() : "Off", "", 0);
    if (GControl* dial = GetControl(kFrequencyDial)) dial->Invalidate();
    text->Invalidate();
}

// The dial, its text and the curve buttons need the own oscillator.
void CRingFreqShiftShell::ShowOscillatorControls() {
    const bool ownOscillator = static_cast<long>(Value(kOperatingMode)) != CRingFreqShiftDSP::kRingSidechain;
    for (long id : {12L, 13L, 14L, 15L, static_cast<long>(kFrequencyDial), 17L, 18L}) {
        GControl* control = GetControl(id);
        if (!control) continue;
        if (ownOscillator) control->Enable(true);
        else control->Disable(true);
    }
    ShowFrequency();
}

void CRingFreqShiftShell::ShowSection(long switchIndex, std::initializer_list<long> controls) {
    const bool on = Value(switchIndex) > 0.0f;
    for (long id : controls) {
        GControl* control = GetControl(id);
        if (!control) continue;
        if (on) control->Activate(true);
        else control->Deactivate(true);
    }
}

// The LFO's waveform from a preview oscillator of the editor's own, set as
// the DSP's is, so that drawing never touches the audio thread's LFO.
void CRingFreqShiftShell::DrawLfoCurve() {
    auto* view = dynamic_cast<GAGKessaLfoGraphView*>(GetControl(kLfoView));
    if (!view) return;
    CProcData context(1024);
    context.SetSampleRate(GetEngineSampleRate());
    context.SetControlInterval(0.001f);
    CLfo preview(&context);
    preview.Update();
    preview.SetWaveform(CLfo::kSquare);
    preview.SetSymmetry(Value(kLfoSymmetry));
    preview.SetShape(Value(kLfoSmooth) / 2.0f);
    float samples[kLfoSamples] = {};
    preview.RenderPreview(samples, kLfoSamples, kLfoCycles, kLfoCycles);
    float shown[kLfoShown];
    for (long i = 0; i < kLfoShown; ++i) shown[i] = samples[kLfoSamples - kLfoShown + i] * kLfoScale;
    view->SetWaveform(shown, kLfoShown);
}
