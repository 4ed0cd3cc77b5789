// The "tkq4_" factory's operations. Every image a control names is looked
// up before the control is made, so a missing one leaves nothing half
// built.

#include "toolkit/editors/factory/tkq4_create.h"

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/knobs/fx_pot.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/three_thumb_slider.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr float kTextSize = 9.0f;
constexpr long kTextStyle = 5;
constexpr const char* kFieldImage = "tkq4_button_09";
// The field's text starts this far in from its left edge.
constexpr long kFieldTextLeft = 9;
constexpr long kEditFieldOption = 0;
constexpr long kTextDisplayOption = 1;
constexpr float kKnobStart = 228.0f;
constexpr float kKnobEnd = 312.0f;

}  // namespace

GTKQ4Create::GTKQ4Create(CEditorShellBasis* shell) : GCreate(shell) {
    SetFont(gDefaultText.GetTextFont());
    SetSize(kTextSize);
    SetAlignment(kTextStyle);
}

void GTKQ4Create::RegisterAndBindValue(GControl* control, long id, long parameter, long valueId) {
    if (valueId == 0) RegisterControl(control, id);
    BindControl2(control, id, parameter, valueId);
}

GPopUpMenu* GTKQ4Create::CreateEditField(long id, long parameter, long x, long y, long w, long h) {
    return GCreate::CreateEditField(id, parameter, x, y, w, h, kFieldTextLeft, 0, w - kFieldTextLeft, h, 0, 0,
                                    kFieldImage, kEditFieldOption);
}

GTextDisplay* GTKQ4Create::CreateTextDisplay(long id, long parameter, long x, long y, long w, long h) {
    return CreateImageTextDisplay(id, parameter, x, y, w, h, kFieldTextLeft, 0, w - kFieldTextLeft, h, kFieldImage,
                                  kTextDisplayOption);
}

GFXPot* GTKQ4Create::CreateKnob(long id, long parameter, long x, long y) {
    RequireImages({"tkq4_thumb_03", "tkq4_rad_01"});
    auto* pot = Make<GFXPot>(GetParent(), WidgetInfo(id, x, y, 34, 34), static_cast<unsigned long>(id),
                             Point{17, 17}, 0.0f, kKnobStart, kKnobEnd, 0);
    pot->SetImageByName(0, "tkq4_thumb_03", 0, false);
    pot->SetImageByName(2, "tkq4_rad_01", 0, false);
    pot->GSliderRadial::SetThumbOffset({16, 16}, 0);
    pot->SetInnerRadius(18, 0);
    pot->SetOuterRadius(30, 0);
    RegisterAndBindValue(pot, id, parameter, 0);
    return pot;
}

GFXSliderLinear* GTKQ4Create::CreateCentreSlider(long id, long parameter, long x, long y) {
    RequireImages({"tkq4_lin_01", "tkq4_thumb_01"});
    auto* slider = Make<GFXSliderLinear>(GetParent(), WidgetInfo(id, x, y, 89, 10), static_cast<unsigned long>(id),
                                         Point{7, 6}, Point{81, 6});
    slider->SetImageByName(GFXSliderLinear::kBarImage, "tkq4_lin_01", 0, false);
    slider->SetImageByName(GFXSliderLinear::kThumbImage, "tkq4_thumb_01", 0, false);
    slider->SetThumbOffset({7, 6}, 0);
    slider->SetOriginPos({44, 6}, 0);
    RegisterAndBindValue(slider, id, parameter, 0);
    return slider;
}

GTKQ4SliderLinear3* GTKQ4Create::CreatePedalSlider(long id, const std::array<long, 3>& parameters, long x, long y) {
    RequireImages({"tkq4_lin_04", "tkq4_lin_05", "tkq4_thumb_04", "tkq4_thumb_05", "tkq4_thumb_07"});
    auto* slider = Make<GTKQ4SliderLinear3>(GetParent(), WidgetInfo(id, x, y, 156, 16), static_cast<unsigned long>(id));
    slider->AddGeometrie({0, 0}, {132, 0}, {0, 0}, 0);
    slider->AddGeometrie({12, 0}, {144, 0}, {0, 0}, 1);
    slider->AddGeometrie({4, 0}, {140, 0}, {0, 0}, 2);
    slider->SetImageByName(GTKQ4SliderLinear3::kRangeBand, "tkq4_lin_04", 0, false);
    slider->SetImageByName(GTKQ4SliderLinear3::kPositionBand, "tkq4_lin_05", 0, false);
    slider->SetImageByName(GTKQ4SliderLinear3::kLowImage, "tkq4_thumb_04", 0, false);
    slider->SetImageByName(GTKQ4SliderLinear3::kHighImage, "tkq4_thumb_05", 0, false);
    slider->SetImageByName(GTKQ4SliderLinear3::kMiddleImage, "tkq4_thumb_07", 0, false);
    for (long part = 0; part < 3; ++part) RegisterAndBindValue(slider, id, parameters[part], part);
    return slider;
}
