// Zellvana's editor on the "zell_" look: the frequency range with its two
// value texts, the two band-level multi-sliders (sets A and B), knobs for
// formant shift (with click zones round its scale), resonance, the boosts,
// the LFO rates and the stereo width, the A/B arc slider, the LFO waveform
// button rows and depth sliders, the band-mode and distortion buttons, the
// stereo-mode and slope menus and the output level. The multi-sliders get
// their bands at the idle step after the band count (or a setting) changed.

#include "plugins/eq-filter/filterbank/filterbank_shell.h"

#include <initializer_list>

#include "plugin-framework/controller.h"
#include "plugins/eq-filter/filterbank/filterbank_dsp.h"
#include "toolkit/editors/factory/fx_control_functions.h"
#include "toolkit/editors/factory/zell_create.h"
#include "toolkit/editors/widgets/zell_multi_slider.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/special/click_zone_knob.h"

namespace {

using P = CZellFilterbankDSP;

constexpr const char* kBackground = "zell_back_fb";
constexpr const char* kWaveButton = "zell_button_09";
constexpr long kWaveforms = 7;
constexpr long kWaveButtonTop = 213, kWaveButtonPitch = 9;
// The waveform buttons take clicks a little left of their picture, where
// the waveform names are.
constexpr float kWaveHotSpotReach = -5.0f;
constexpr long kMenuTextSize = 10;
// Bipolar and rate knobs draw their value from twelve o'clock.
constexpr float kCentreAngle = 90.0f;
// The middle of the boosts' 120 steps: 0 dB.
constexpr long kBoostMiddle = 60;
constexpr long kFormantZoneStep = 25;
// Cyan bars for set A, green for set B.
constexpr GRGB kBarColourA{255, 0, 255, 255};
constexpr GRGB kBarColourB{255, 0, 255, 0};

struct TKnob {
    long id, parameter, x, y, style;
    bool fromCentre;
};

struct TToolTipOffset {
    long id, dx, dy;
};

}  // namespace

void CZellFilterbankShell::BuildEditor() {
    GZellCreate factory(this);
    GView* background = CreateBackground(kBackground, 1, 0, 0);
    factory.SetParent(background);

    factory.CreateRangeSlider(kRangeSlider, P::kLowFrequency, P::kHighFrequency, 100, 22, 229, 22);
    factory.CreateValueText(kLowFrequencyText, P::kLowFrequency, 113, 46, 55, 12, 0, 10.0f, 1);
    factory.CreateValueText(kHighFrequencyText, P::kHighFrequency, 257, 46, 55, 12, 0, 10.0f, 1);
    CreateWaveformButtons(factory);

    factory.CreateKnob50(kFormantKnob, P::kFormantShift, 49, 56, 1)->SetOriginAngle(kCentreAngle, 0);
    const TKnob knobs[] = {
        {kResonanceKnob, P::kResonance, 53, 141, 1, false}, {kBoostAKnob, P::kBoostA, 322, 63, 0, true},
        {kBoostBKnob, P::kBoostB, 322, 144, 1, true},       {kLfo1RateKnob, P::kLfo1Rate, 147, 219, 2, true},
        {kLfo2RateKnob, P::kLfo2Rate, 233, 219, 2, true},   {kStereoKnob, P::kStereo, 407, 194, 2, false},
    };
    for (const TKnob& k : knobs) {
        GClickZoneKnob* knob = factory.CreateKnob42(k.id, k.parameter, k.x, k.y, k.style);
        if (k.fromCentre) knob->SetOriginAngle(kCentreAngle, 0);
    }

    factory.CreateSlider(kLfoToFormantSlider, P::kLfoToFormant, 68, 244, 80, 16, "zell_thumb_04", "zell_lin_02", {0, 0},
                         {63, 0}, {0, 0});
    factory.CreateSlider(kLfoToCrossfadeSlider, P::kLfoToCrossfade, 279, 244, 80, 16, "zell_thumb_04", "zell_lin_02",
                         {0, 0}, {63, 0}, {0, 0});
    factory.CreateVerticalLineSlider(kOutputSlider, P::kOutputLevel, 422, 46, 0);
    factory.CreateKnobControl(kCrossfadeArc, P::kCrossfade, 370, 56, 45, 143, "zell_thumb_04", nullptr, {5, 5},
                              {-48, 70}, 83, 48, 312, 0);
    factory.CreateValueText(kBandsText, P::kBandCount, 38, 117, 16, 12, 1, 10.0f, 1);
    factory.CreateValueText(kLfo1RateText, P::kLfo1Rate, 149, 265, 38, 12, 2, 9.0f, 1);
    factory.CreateValueText(kLfo2RateText, P::kLfo2Rate, 235, 265, 38, 12, 2, 9.0f, 1);
    factory.SetSize(kMenuTextSize);
    factory.CreatePopUpField(kStereoModeMenu, P::kStereoMode, 406, 167, 44, 12, 0, 0, 44, 12, 0, 0);
    factory.CreatePopUpField(kSlopeMenu, P::kSlope, 371, 117, 16, 12, 0, 0, 16, 12, 0, 0);
    // Two-state parameters: a click switches them, so the buttons toggle.
    // The low band's button too: a momentary one sets its parameter to on
    // at each press and so could never switch the mode off again.
    factory.CreateButton(kLowBandButton, P::kLowBandMode, 75, 117, "zell_button_03", 0, GButton::kToggle);
    factory.CreateButton(kHighBandButton, P::kHighBandMode, 332, 117, "zell_button_03", 0, GButton::kToggle);
    factory.CreateButton(kDistortionButton, P::kDistortion, 421, 16, "zell_button_01", 0, GButton::kToggle);

    CreateBandSlider(factory, kBandSliderA, 108, 60, kBarColourA, "zell_graph_04");
    CreateBandSlider(factory, kBandSliderB, 108, 135, kBarColourB, "zell_graph_03");

    // Tool tips that stay put, clear of the pointer.
    for (long id : {kLfoToFormantSlider, kLfoToCrossfadeSlider, kOutputSlider, kCrossfadeArc, kFormantKnob,
                    kResonanceKnob, kBoostAKnob, kBoostBKnob, kStereoKnob})
        GetControl(id)->SetToolTip(true, false, 0);
    const TToolTipOffset offsets[] = {{kOutputSlider, -65, 0}, {kCrossfadeArc, 0, -12}, {kFormantKnob, 4, -10},
                                      {kResonanceKnob, 0, -16}, {kBoostAKnob, 0, -16},  {kBoostBKnob, 0, -16},
                                      {kStereoKnob, 0, -16}};
    for (const TToolTipOffset& o : offsets) GetControl(o.id)->SetToolTipOffset(o.dx, o.dy);

    factory.CreateScaleZones(kFormantKnob, 49, 56, kFormantZoneStep);
    // The small zones above the boost knobs put them back to 0 dB.
    factory.CreateLinkedControl(0, kBoostAKnob, kBoostMiddle, 337, 51, 12, 12, GButton::kMomentary);
    factory.CreateLinkedControl(0, kBoostBKnob, kBoostMiddle, 337, 133, 12, 12, GButton::kMomentary);

    // The band sliders are bound by the next refresh.
    ControlsUpdated(P::kBandCount, 0);
}

void CZellFilterbankShell::CreateWaveformButtons(GZellCreate& factory) {
    // The buttons speak only through their groups.
    factory.SetBindToShell(false);
    for (long column : {0L, 1L}) {
        const long firstId = column == 0 ? kLfo1FirstWaveButton : kLfo2FirstWaveButton;
        const long x = column == 0 ? 196 : 218;
        for (long k = 0; k < kWaveforms; ++k) {
            // Momentary: a press picks the waveform, and the group keeps the
            // picked one lit; there is nothing to switch off.
            GImageButton* button = factory.CreateButton(firstId + k, 0, x, kWaveButtonTop + kWaveButtonPitch * k,
                                                        kWaveButton, 0, GButton::kMomentary);
            GView::Rect hit = button->GetFrame();
            hit.left += kWaveHotSpotReach;
            button->SetHitRect(hit);
        }
    }
    factory.SetBindToShell(true);
    factory.CreateRemoteGroup(kLfo1WaveGroup, P::kLfo1Waveform, {31, 32, 33, 34, 35, 36, 37});
    factory.CreateRemoteGroup(kLfo2WaveGroup, P::kLfo2Waveform, {39, 40, 41, 42, 43, 44, 45});
}

void CZellFilterbankShell::CreateBandSlider(GZellCreate& factory, long id, long x, long y, const GRGB& colour,
                                            const char* image) {
    GView::TInfo info;
    info.Set(id, x, y, kBandSliderWidth, kBandSliderHeight, true, true, true, true, false, false);
    auto* slider = new GZELLMultiSlider(factory.GetParent(), info, id, colour);
    slider->SetImageByName(0, image, 0, false);
    factory.RegisterControl(slider, id);
}

void CZellFilterbankShell::ControlsUpdated(long index, long) {
    if (index == P::kBandCount) MarkEditorLayoutStale();
}

void CZellFilterbankShell::IdleHook() {
    if (!IsEditorLayoutStale() || !HasRootView()) return;
    layoutStale_.store(false, std::memory_order_relaxed);
    RebindBandSliders();
}

void CZellFilterbankShell::RebindBandSliders() {
    CCTRLController* bands = GetController(P::kBandCount);
    if (!bands) return;
    const long countA = static_cast<long>(bands->GetValue());
    // The step and the value agree: the band count moves in whole bands.
    const long step = bands->GetStep();
    const long countB = 5 + (step < 0 ? 0 : step);
    if (!RebindBandSlider(kBandSliderA, P::kLevelA1, countA)) return;
    if (!RebindBandSlider(kBandSliderB, P::kLevelB1, countB)) return;
    // The shell's refresh must know the new bindings.
    BindControls();
}

bool CZellFilterbankShell::RebindBandSlider(long id, long firstLevel, long count) {
    GView* view = nullptr;
    if (!GetRootView()->FindViewById(id, view) || !view) return false;
    auto* slider = dynamic_cast<GZELLMultiSlider*>(view);
    if (!slider) return false;
    for (long valueId : slider->GetValueIds()) slider->RemoveValue(valueId);
    for (long i = 0; i < count && i < kBands; ++i) {
        slider->SetValueRange(0, 0, 0, i);
        fx_controls::BindControlToParameter(this, slider, this, firstLevel + i, i);
    }
    slider->SetBandCount(count);
    slider->Invalidate();
    return true;
}
