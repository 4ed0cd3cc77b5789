// The standard factory's knobs and pots. All turn in direction 0, in which
// the span from 244 to 296 degrees is 308 degrees.

#include <cmath>

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_radial_slider.h"
#include "toolkit/views/controls/image_slider_radial.h"
#include "toolkit/views/controls/text_control.h"

namespace {

constexpr const char* kKnobThumb = "uv_ruk5_thumb_15_00";
constexpr const char* kSurroundThumb = "uv_ruk5_thumb_01_surrcomp";
constexpr float kCentreAngle = 90.0f;
// Almost a full turn from the bottom.
constexpr float kCentreStart = 269.95f;
constexpr float kCentreEnd = 270.05f;
constexpr GRGB kAmpLine{255, 255, 136, 0};
constexpr GRGB kSurroundLine{255, 142, 215, 245};

void SetHitRadii(GSliderRadial& knob, float inner, float outer, long ring) {
    knob.SetInnerRadius(inner, ring);
    knob.SetOuterRadius(outer, ring);
}

}  // namespace

GFXKnob* GFXCreate::StandardKnob(long id, long parameter, long x, long y, const char* knobImage, float startAngle,
                                 float endAngle) {
    GFXKnob* knob = CreateKnobControl(id, parameter, x, y, 74, 73, kKnobThumb, knobImage, {2, 2}, {36, 36}, 11.5f,
                                      startAngle, endAngle, 0);
    SetHitRadii(*knob, 20, 28, 0);
    return knob;
}

GFXKnob* GFXCreate::CreateKnob(long id, long valueId, long parameter, long x, long y) {
    GFXKnob* knob = StandardKnob(id, parameter, x, y, "uv_fx_rad_01_00", 244, 296);
    CreateValueField50(valueId, parameter, x + 10, y + 71);
    return knob;
}

GFXKnob* GFXCreate::CreateBareKnob(long id, long parameter, long x, long y) {
    return StandardKnob(id, parameter, x, y, "uv_fx_rad_01_00", 244, 296);
}

GFXKnob* GFXCreate::CreateKnob07(long id, long valueId, long parameter, long x, long y) {
    GFXKnob* knob = StandardKnob(id, parameter, x, y, "uv_fx_rad_07_00", 244, 296);
    CreateValueField50(valueId, parameter, x + 10, y + 71);
    return knob;
}

GFXKnob* GFXCreate::CreateKnob08(long id, long valueId, long parameter, long x, long y) {
    GFXKnob* knob = StandardKnob(id, parameter, x, y, "uv_fx_rad_08_00", 244, 296);
    CreateValueField50(valueId, parameter, x + 10, y + 71);
    return knob;
}

GFXKnob* GFXCreate::CreateCenterKnob(long id, long valueId, long parameter, long x, long y) {
    GFXKnob* knob = StandardKnob(id, parameter, x, y, "uv_fx_rad_06_00", kCentreStart, kCentreEnd);
    // The binding has given the knob the controller's range by now.
    const double minimum = knob->GetMinValue(0);
    const double middle = std::floor(minimum + knob->GetValueRange(0) * 0.5 + 0.5);
    knob->SetAuxAngle(kCentreAngle, static_cast<long>(middle), 0);
    CreateValueField50(valueId, parameter, x + 10, y + 71);
    return knob;
}

GFXKnob* GFXCreate::CreateCenterKnob2(long id, long valueId, long parameter, long x, long y) {
    GFXKnob* knob = StandardKnob(id, parameter, x, y, "uv_fx_rad_01_00", 244, 296);
    const auto halfRange = static_cast<long>(static_cast<unsigned long>(knob->GetValueRange(0)) >> 1);
    knob->SetAuxAngle(kCentreAngle, knob->GetMinValue(0) + halfRange, 0);
    CreateValueField50(valueId, parameter, x + 10, y + 71);
    return knob;
}

GFXKnob* GFXCreate::CreateCenterKnobValueRight(long id, long valueId, long parameter, long x, long y) {
    GFXKnob* knob = StandardKnob(id, parameter, x, y + 2, "uv_fx_rad_06_00", kCentreStart, kCentreEnd);
    knob->SetAuxAngle(kCentreAngle, 9, 0);
    CreateValueField50(valueId, parameter, x + 65, y);
    return knob;
}

GFXKnob* GFXCreate::CreateSurroundCompKnob(long id, long valueId, long parameter, long x, long y) {
    GFXKnob* knob = CreateKnobControl(id, parameter, x + 3, y, 36, 36, kSurroundThumb, "uv_ruk5_rad_surrcomp",
                                      {1, 0}, {18, 18}, 6, 250, 290, 0);
    SetHitRadii(*knob, 12, 18, 0);
    ValueLabel(valueId, parameter, x, y + 43, 42, 9);
    return knob;
}

GFXRadialSlider* GFXCreate::CreateDualKnob(long id, long parameter0, long parameter1, long x, long y) {
    GFXRadialSlider* knob = GCreate::CreateDualKnob(id, parameter0, parameter1, x, y, 107, 107, kKnobThumb,
                                                    kKnobThumb, "uv_fx_rad_05_00", "uv_fx_rad_04_00", {2, 2}, {2, 2},
                                                    {54, 54}, 32, 10, 180, 0, 0, kCentreStart, kCentreEnd, 0);
    SetHitRadii(*knob, 38, 46, 0);
    SetHitRadii(*knob, 18, 26, 1);
    return knob;
}

GImageSliderRadial* GFXCreate::CreateColorPot(long id, long parameter, long x, long y, long colourIndex) {
    GImageSliderRadial* pot = CreateImageRadialSlider(id, parameter, x, y, 74, 73, "fx_thumb_01_00", "fx_rad_01_00",
                                                      nullptr, {11.5f, 11.5f}, {35, 35}, {0, 0}, {35, 35}, 24, 24,
                                                      250, 290, 0);
    if (colourIndex != 0) ApplyColourScheme(*pot, colourIndex);
    return pot;
}

GImageSliderRadial* GFXCreate::CreateAmpPot39(long id, long parameter, long x, long y) {
    GImageSliderRadial* pot = CreateImageRadialSlider(id, parameter, x, y, 39, 35, "fx_thumb_amp02", nullptr,
                                                      nullptr, {1, 1}, {33, 33}, {0, 0}, {19.25f, 18.5f}, 12.75f,
                                                      16.75f, 225, 315, 0);
    SetHitRadii(*pot, 13.5f, 23, 0);
    pot->SetLineColor(kAmpLine, 0, 0);
    pot->SetLineWidth(1.75f, 0, 0);
    pot->SetToolTip(true, false, 0);
    pot->SetToolTipOffset(-4, -18);
    return pot;
}

GImageSliderRadial* GFXCreate::CreateAmpPot41(long id, long parameter, long x, long y) {
    GImageSliderRadial* pot = CreateImageRadialSlider(id, parameter, x, y, 41, 41, "fx_thumb_amp02", nullptr,
                                                      nullptr, {1, 1}, {33, 33}, {0, 0}, {21, 20}, 12, 18, 225, 315,
                                                      0);
    SetHitRadii(*pot, 14, 28, 0);
    pot->SetLineColor(kAmpLine, 0, 0);
    pot->SetLineWidth(3.5f, 0, 0);
    pot->SetToolTip(true, false, 0);
    pot->SetToolTipOffset(-1, -16);
    return pot;
}

GImageSliderRadial* GFXCreate::CreateSurroundCompPot(long id, long valueId, long parameter, long x, long y) {
    GImageSliderRadial* pot = CreateImageRadialSlider(id, parameter, x + 3, y, 36, 36, kSurroundThumb, nullptr,
                                                      nullptr, {1, 0}, {18, 18}, {18, 18}, {18, 18}, 6, 14, 250, 290,
                                                      0);
    SetHitRadii(*pot, 12, 18, 0);
    pot->SetLineWidth(4.0f, 0, 0);
    pot->SetLineColor(kSurroundLine, 0, 0);
    ValueLabel(valueId, parameter, x, y + 43, 42, 9);
    return pot;
}
