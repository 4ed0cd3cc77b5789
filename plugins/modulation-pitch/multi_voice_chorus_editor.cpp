// Plurvo's editor: the three intensity faders over the three rate knobs at
// the left, the Voices slider above the voice picture, the Phase knob and
// the Spread slider below it, and Mix and Effect Volume at the right. The
// picture's plane settings follow the LFO, random and voice controls.

#include <array>

#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/planes/plane.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/fx_talvenor.h"

namespace {

constexpr const char* kBackground = "uv_fx_back_plurvo";
// Light blue text, as the other effect editors: the colour word ff 85 d2 f5
// in memory.
constexpr GRGB kTextColour{255, 133, 210, 245};
constexpr float kTextSize = 11.0f;
constexpr long kTextStyle = 4;
constexpr int kPictureKey = 0;

using Shell = CMultiVoiceChorusShell;

// A picture setting as a straight line over a control's travel:
// word = offset + scale x p, p = 0 at the control's minimum, 1 at its maximum.
struct TGraphSetting {
    long control;
    int word;
    float offset;
    float scale;
};

constexpr std::array<TGraphSetting, 7> kGraphSettings{{
    {Shell::kIntensity1Fader, 15, 0.0f, -0.5f},
    {Shell::kRate1Knob, 16, 0.0f, 0.7f},
    {Shell::kIntensity2Fader, 56, 0.0f, -0.5f},
    {Shell::kRate2Knob, 57, 0.0f, 0.7f},
    {Shell::kRandomIntensityFader, 45, 0.0f, 0.2f},
    {Shell::kRandomRateKnob, 46, 1.0f, -0.4f},
    {Shell::kVoicesSlider, 13, 1.0f, 7.0f},
}};

// Where the control stands in its travel, 0 to 1; null without a travel.
std::optional<float> TravelOf(const GControl& control) {
    const long minimum = control.GetMinValue(0), maximum = control.GetMaxValue(0);
    if (maximum == minimum) return std::nullopt;
    return static_cast<float>(control.GetValue(0) - minimum) / static_cast<float>(maximum - minimum);
}

GImgPlane* SelectedPlane(GFXTalvenor& graph) { return graph.GetPlaneSetPair().GetKey(kPictureKey).GetCurrentPlane(); }

}  // namespace

void CMultiVoiceChorusShell::BuildEditor() {
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    GFXCreate factory(this, background, kTextColour, kTextSize, kTextStyle, false, true);
    factory.CreateVerticalFader(kIntensity1Fader, 21, kIntensity1, 22, 52);
    factory.CreateVerticalFader(kIntensity2Fader, 22, kIntensity2, 94, 52);
    factory.CreateVerticalFader(kRandomIntensityFader, 28, kRandomIntensity, 166, 52);
    factory.CreateKnob(kRate1Knob, 18, kRate1, 10, 213);
    factory.CreateKnob(kRate2Knob, 19, kRate2, 82, 213);
    factory.CreateKnob(kRandomRateKnob, 24, kRandomRate, 154, 213);
    factory.CreateHorizontalSlider(kVoicesSlider, 14, kVoices, 236, 15);
    // Phase's middle step (9) is no offset between the voices.
    factory.CreateCenterKnobValueRight(kPhaseKnob, 17, kPhase, 258, 211);
    factory.CreateHorizontalDoubleSlider(kSpreadSlider, 15, kSpread, 237, 299);
    factory.CreateVerticalFader(kMixFader, 12, kMix, 409, 52);
    factory.CreateKnob(kVolumeKnob, 26, kEffectVolume, 397, 213);
    factory.CreatePlaneGraph(kVoiceGraph, 234, 54);
}

// The picture belongs to the root view, which a closed editor may have
// torn down: it is looked up each time rather than kept.
GFXTalvenor* CMultiVoiceChorusShell::GetVoiceGraph() {
    GView* root = GetRootView();
    GView* view = nullptr;
    if (!root || !root->FindViewById(kVoiceGraph, view)) return nullptr;
    return dynamic_cast<GFXTalvenor*>(view);
}

std::optional<float> CMultiVoiceChorusShell::GetVoiceGraphWord(int word) {
    GFXTalvenor* graph = GetVoiceGraph();
    GImgPlane* plane = graph ? SelectedPlane(*graph) : nullptr;
    if (!plane || word < 0 || word >= GImgFunctor::kParamCount) return std::nullopt;
    return plane->GetParam(word);
}

void CMultiVoiceChorusShell::EditorOpened() { ControlsUpdated(kVoices, 0); }

void CMultiVoiceChorusShell::ControlsUpdated(long index, long) {
    if (index >= kVoices && index <= kRandomIntensity) UpdateVoiceGraph();
}

void CMultiVoiceChorusShell::UpdateVoiceGraph() {
    GFXTalvenor* graph = GetVoiceGraph();
    GImgPlane* plane = graph ? SelectedPlane(*graph) : nullptr;
    if (!plane) return;
    for (const TGraphSetting& setting : kGraphSettings) {
        const GControl* control = GetControl(setting.control);
        const std::optional<float> p = control ? TravelOf(*control) : std::nullopt;
        if (!p) continue;
        const float value = setting.offset + setting.scale * *p;
        if (plane->GetParam(setting.word) == value) continue;
        plane->SetParam(setting.word, value);
        graphMarked_ = true;
    }
}

void CMultiVoiceChorusShell::IdleHook() {
    GFXTalvenor* graph = GetVoiceGraph();
    if (!graphMarked_ || !graph) return;
    graphMarked_ = false;
    graph->GetPlaneSetPair().Render(kPictureKey, true);
    graph->InvalidateFrame(true);
}
