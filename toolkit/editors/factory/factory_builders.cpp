// The factory's ready-made builders: a knob or slider with its value labels
// in one named colour, kept in a control table of the caller's.

#include "toolkit/editors/factory/factory_builder_parts.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/sliders/fx_slider_linear2.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"

using factory_views::Make;
using factory_views::WidgetInfo;
using factory_builders::Keep;
using factory_builders::kLabelWidth;
using factory_builders::Label;

namespace {

using Point = GGeoPoint<float>;

const Point kThumbCentre{11.5f, 11.5f};

long At(long base, float offset) { return base + static_cast<long>(offset); }

GFXKnob* Knob(GCreate& factory, const GCreate::TBuildPlace& place, long parameter, long id, long w, long h,
              const Point& centre, float radius, float startAngle, float endAngle, const char* body) {
    auto* knob = Make<GFXKnob>(place.view, WidgetInfo(id, place.x, place.y, w, h), static_cast<unsigned long>(id),
                               centre, radius, startAngle, endAngle, 0);
    knob->SetImageByName(0, "fx_thumb_01_00", 0, false);
    knob->GSliderRadial::SetThumbOffset(kThumbCentre, 0);
    knob->SetImageByName(2, body, 0, false);
    Keep(factory, place, knob, id, {parameter});
    return knob;
}

}  // namespace

GTextControl* GCreate::BuildValueLabel(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                       long width) {
    return Label(factory, place, parameter, id, place.x, place.y, width);
}

GFXKnob* GCreate::BuildKnob1(GCreate& factory, const TBuildPlace& place, long parameter, long id, long labelId,
                             const Point& labelOffset) {
    GFXKnob* knob = Knob(factory, place, parameter, id, 64, 64, {31, 31}, 20.0f, 250.0f, -70.0f, "fx_rad_02_00");
    if (labelId > 0)
        Label(factory, place, parameter, labelId, At(place.x, labelOffset.x), At(place.y, labelOffset.y),
              kLabelWidth);
    return knob;
}

GFXKnob* GCreate::BuildKnob2(GCreate& factory, const TBuildPlace& place, long parameter, long id, long labelId) {
    GFXKnob* knob = Knob(factory, place, parameter, id, 74, 73, {35, 35}, 24.0f, 270.0f, 270.0f, "fx_rad_03_00");
    if (labelId > 0) Label(factory, place, parameter, labelId, place.x + 10, place.y + 74, kLabelWidth);
    return knob;
}

GFXKnob* GCreate::BuildKnob3(GCreate& factory, const TBuildPlace& place, long parameter, long id, long labelId,
                             const Point& labelOffset) {
    GFXKnob* knob = Knob(factory, place, parameter, id, 74, 73, {35, 35}, 24.0f, 250.0f, -70.0f, "fx_rad_01_00");
    if (labelId > 0)
        Label(factory, place, parameter, labelId, At(place.x + 10, labelOffset.x), At(place.y + 74, labelOffset.y),
              52);
    return knob;
}

GFXSliderMirrorLinear* GCreate::BuildMirrorSlider(GCreate& factory, const TBuildPlace& place, long parameter1,
                                                  long parameter2, long id, long labelId) {
    auto* slider = Make<GFXSliderMirrorLinear>(place.view, WidgetInfo(id, place.x, place.y, 144, 25),
                                               static_cast<unsigned long>(id), Point{12, 12}, Point{131, 12});
    slider->SetImageByName(GFXSliderMirrorLinear::kThumb0Image, "fx_thumb_09_00", 0, false);
    slider->SetThumbOffset(kThumbCentre, 0);
    slider->SetImageByName(GFXSliderMirrorLinear::kThumb1Image, "fx_thumb_10_00", 0, false);
    slider->SetThumbOffset(kThumbCentre, 1);
    slider->SetImageByName(GFXSliderMirrorLinear::kBarImage, "fx_horiz_03_00", 0, false);
    Keep(factory, place, slider, id, {parameter1, parameter2});
    if (labelId > 0) Label(factory, place, parameter1, labelId, place.x + 90, place.y - 13, kLabelWidth);
    return slider;
}

namespace {

GFXSliderLinear2* DoubleSlider(GCreate& factory, const GCreate::TBuildPlace& place, long parameter1,
                               long parameter2, long id, long labelId1, long labelId2, float secondY) {
    auto* slider = Make<GFXSliderLinear2>(place.view, WidgetInfo(id, place.x, place.y, 144, 42),
                                          static_cast<unsigned long>(id));
    slider->AddGeometrie({12, 13}, {132, 13}, kThumbCentre, 0);
    slider->AddGeometrie({12, secondY}, {132, secondY}, kThumbCentre, 1);
    slider->SetImageByName(0, "fx_thumb_03_00", 0, false);
    slider->SetImageByName(1, "fx_thumb_04_00", 0, false);
    slider->SetImageByName(2, "fx_horiz_01_00", 0, false);
    slider->SetImageByName(5, "fx_horiz_02_00", 0, false);
    Keep(factory, place, slider, id, {parameter1, parameter2});
    if (labelId1 > 0) Label(factory, place, parameter1, labelId1, place.x + 90, place.y - 13, kLabelWidth);
    if (labelId2 > 0) Label(factory, place, parameter2, labelId2, place.x + 90, place.y + 49, kLabelWidth);
    return slider;
}

}  // namespace

GFXSliderLinear2* GCreate::BuildDoubleSlider1(GCreate& factory, const TBuildPlace& place, long parameter1,
                                              long parameter2, long id, long labelId1, long labelId2) {
    return DoubleSlider(factory, place, parameter1, parameter2, id, labelId1, labelId2, 34);
}

GFXSliderLinear2* GCreate::BuildDoubleSlider2(GCreate& factory, const TBuildPlace& place, long parameter1,
                                              long parameter2, long id, long labelId1, long labelId2) {
    return DoubleSlider(factory, place, parameter1, parameter2, id, labelId1, labelId2, 33);
}
