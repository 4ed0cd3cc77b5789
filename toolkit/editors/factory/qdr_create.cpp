// The ring modulator factory's operations. Every image a control names is
// looked up before the control is made, so a missing one leaves nothing
// half built.

#include "toolkit/editors/factory/qdr_create.h"

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/knobs/fx_pot.h"
#include "toolkit/editors/knobs/fx_pot_mode_zone.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/graph-layer/synth-editor/lfo_graph_view.h"
#include "toolkit/views/controls/text_control.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr float kTextSize = 13.0f;
constexpr long kTextStyle = 1;
constexpr GRGB kTextColour{255, 150, 150, 150};
constexpr const char* kValueRing = "qdr71_ring_zirkol01";
constexpr const char* kDialPointer = "qdr71_thumb_zirkol02";
constexpr const char* kSliderThumb = "qdr71_thumb_zirkol01";
constexpr long kLfoViewWidth = 116, kLfoViewHeight = 84;

}  // namespace

GQdrCreate::GQdrCreate(CEditorShellBasis* shell) : GCreate(shell) {
    Text().SetFont(gDefaultText.GetTextFont());
    Text().SetSize(kTextSize);
    Text().SetAlignment(kTextStyle);
    Text().SetColor(kTextColour);
    SetControlOptions(false, false);
}

GAGKessaLfoGraphView* GQdrCreate::CreateLfoCurveView(long id, long x, long y) {
    auto* view = Make<GAGKessaLfoGraphView>(GetParent(), WidgetInfo(id, x, y, kLfoViewWidth, kLfoViewHeight));
    RegisterControl(view, id);
    return view;
}

GFXPot* GQdrCreate::MakePot(long id, long parameter, long x, long y, const TPotLook& look) {
    RequireImages({look.body});
    if (look.ring) RequireImages({look.ring});
    auto* pot = Make<GFXPot>(GetParent(), WidgetInfo(id, x, y, look.w, look.h), static_cast<unsigned long>(id),
                             GView::Point{look.centreX, look.centreY}, look.radius, look.start, look.end,
                             look.direction);
    // The knob turns in place; its value ring, when it has one, lights up
    // to the value.
    pot->SetImageByName(GFXKnob::kThumbImage, look.body, 0, false);
    if (look.ring) pot->SetImageByName(GFXKnob::kArcImage, look.ring, 0, false);
    pot->GSliderRadial::SetThumbOffset({look.thumbX, look.thumbY}, 0);
    pot->SetInnerRadius(look.inner, 0);
    pot->SetOuterRadius(look.outer, 0);
    RegisterControl(pot, id);
    BindControl(pot, parameter, 0);
    return pot;
}

GFXPot* GQdrCreate::CreateSmallPot(long id, long parameter, long x, long y) {
    return MakePot(id, parameter, x, y,
                   {31, 31, 15.5f, 15.5f, 0.0f, 205.0f, 330.0f, 0, "qdr71_poti_02", nullptr, 15.5f, 15.5f, 10.0f, 30.0f});
}

GFXPot* GQdrCreate::CreateLargePot(long id, long parameter, long x, long y) {
    return MakePot(id, parameter, x, y,
                   {91, 91, 45.5f, 45.5f, 0.0f, 205.0f, 330.0f, 0, "qdr71_poti_03", nullptr, 45.5f, 45.5f, 45.0f, 45.0f});
}

GFXPotModeZone* GQdrCreate::CreateFrequencyDial(long id, long parameter, long modeParameter, long x, long y) {
    RequireImages({kDialPointer, "qdr71_rad_zirkol01", "qdr71_dial_zirkol01"});
    // The dial's body lies under the control, centred on its turning point.
    CreateImage(0, x + 36, y + 33, "qdr71_dial_zirkol01", 0, 0, 0);
    auto* dial = Make<GFXPotModeZone>(GetParent(), WidgetInfo(id, x, y, 193, 168), static_cast<unsigned long>(id),
                              GView::Point{95.5f, 93.0f}, 78.0f, 224.0f, 316.0f, 0);
    dial->SetImageByName(GFXKnob::kThumbImage, kDialPointer, 0, false);
    dial->SetImageByName(GFXKnob::kArcImage, "qdr71_rad_zirkol01", 0, false);
    dial->GSliderRadial::SetThumbOffset({6.5f, 6.5f}, 0);
    dial->SetInnerRadius(57.0f, 0);
    dial->SetOuterRadius(95.0f, 0);
    // The strip under the knob picks the mode.
    dial->SetModeZone(73.0f, 156.0f, 118.0f, 166.0f);
    RegisterControl(dial, id);
    BindControl(dial, parameter, 0);
    BindControl(dial, modeParameter, GFXPotModeZone::kModeValue);
    // The spot at the top of the dial sets it halfway, where the bound
    // range puts its middle and the pointer stands straight up.
    const long middle = dial->GetMinValue(0) + dial->GetValueRange(0) / 2;
    dial->SetAuxAngle(90.0f, middle, 0);
    CreateLinkedControl(0, id, middle, x + 91, y + 17, 7, 9, 0);
    return dial;
}

GTextControl* GQdrCreate::CreateValueText(long id, long parameter, long x, long y, long w, long h, float textSize,
                                          GView* parent) {
    TSaver keep(this);
    if (parent) SetParent(parent);
    Text().SetSize(textSize);
    return CreateLabel(id, parameter, x, y, w, h, true);
}

GFXSliderLinear* GQdrCreate::MakeSlider(long id, long parameter, long x, long y, long height,
                                        const TSliderLook& look) {
    RequireImages({kSliderThumb});
    const float h = static_cast<float>(height);
    auto* slider = Make<GFXSliderLinear>(GetParent(), WidgetInfo(id, x, y, 13, height), static_cast<unsigned long>(id),
                                         GView::Point{6.0f, h - look.thumbInset}, GView::Point{6.0f, look.topInset});
    const auto grey = static_cast<unsigned char>(look.lineGrey);
    slider->SetLineWidth(2.0f, GFXSliderLinear::kBarLine, 0);
    slider->SetLineColor(GRGB{255, grey, grey, grey}, GFXSliderLinear::kBarLine, 0);
    slider->SetImageByName(GFXSliderLinear::kThumbImage, kSliderThumb, 0, false);
    slider->SetThumbOffset({look.thumbX, look.thumbY}, 0);
    RegisterControl(slider, id);
    BindControl2(slider, id, parameter, 0);
    return slider;
}

GFXSliderLinear* GQdrCreate::CreateSlider(long id, long parameter, long x, long y, long textId, long height,
                                          bool withResetSpot) {
    GFXSliderLinear* slider = MakeSlider(id, parameter, x, y, height, {6.0f, 8.0f, 40.0f, 6.0f, 6.0f});
    if (withResetSpot) CreateLinkedControl(0, id, 0, x + 10, y + height / 2 - 3, 6, 8, 0);
    if (textId) CreateValueText(textId, parameter, x - 12, y + height + 1, 35, 12, Text().GetTextSize());
    return slider;
}

GFXSliderLinear* GQdrCreate::CreateSliderWide(long id, long parameter, long x, long y, long textId, long height) {
    GFXSliderLinear* slider = MakeSlider(id, parameter, x, y, height, {5.0f, 9.0f, 50.0f, 6.0f, 6.0f});
    CreateLinkedControl(0, id, 0, x + 11, y + height / 2 - 3, 6, 8, 0);
    if (textId) CreateValueText(textId, parameter, x - 11, y + height + 2, 35, 12, Text().GetTextSize());
    return slider;
}

GFXPot* GQdrCreate::CreateRingPot(long id, long parameter, long x, long y, long textId) {
    GFXPot* pot = MakePot(id, parameter, x, y,
                          {56, 55, 28.0f, 28.0f, 0.0f, 213.0f, 327.0f, 0, "qdr71_poti_zirkol01", kValueRing, 28.0f, 28.0f,
                           18.0f, 30.0f});
    if (textId) CreateValueText(textId, parameter, x + 10, y + 55, 37, 12, Text().GetTextSize());
    return pot;
}

GFXPot* GQdrCreate::CreatePot(long id, long parameter, long x, long y, long textId, bool reversed) {
    GFXPot* pot = MakePot(id, parameter, x + 1, y + 1,
                          {56, 55, 28.0f, 28.0f, 0.0f, reversed ? 327.0f : 213.0f, reversed ? 213.0f : 327.0f,
                           reversed ? 1 : 0, "qdr71_poti_01", kValueRing, 28.0f, 28.0f, 18.0f, 30.0f});
    if (textId) CreateValueText(textId, parameter, x + 12, y + 55, 37, 12, Text().GetTextSize());
    return pot;
}
