// The ready-made sliders and faders: a slider with its value labels in one
// named colour, kept in a control table of the caller's. Horizontal tracks
// run from the left (the minimum), vertical ones from the bottom.

#include "toolkit/editors/factory/factory_builder_parts.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"

using factory_builders::Keep;
using factory_builders::kLabelWidth;
using factory_builders::Label;
using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

using Point = GGeoPoint<float>;

const Point kThumbCentre{11.5f, 11.5f};
constexpr long kSliderHeight = 25;
constexpr long kSliderWidth = 144;
// The thumb's centre keeps this far from either end of a track.
constexpr float kTrackInset = 12.0f;
constexpr long kWideLabel = 50;
constexpr long kNarrowLabel = 42;
// Labels of horizontal sliders sit on the line above the slider.
constexpr long kLabelAbove = -13;

struct TSliderLook {
    const char* thumb;
    const char* track;  // image 2, or null
    const char* rest;   // image 3, or null
};

void SetImageIfNamed(GImageArrayMixin& widget, long imageId, const char* name) {
    if (name) widget.SetImageByName(imageId, name, 0, false);
}

GFXSliderLinear* Slider(GCreate& factory, const GCreate::TBuildPlace& place, long parameter, long id, long w,
                        long h, const Point& start, const Point& end, const TSliderLook& look) {
    auto* slider =
        Make<GFXSliderLinear>(place.view, WidgetInfo(id, place.x, place.y, w, h), static_cast<unsigned long>(id),
                              start, end);
    slider->SetImageByName(GFXSliderLinear::kThumbImage, look.thumb, 0, false);
    slider->GSliderLinear::SetThumbOffset(kThumbCentre, 0);
    SetImageIfNamed(*slider, GFXSliderLinear::kBarImage, look.track);
    SetImageIfNamed(*slider, GFXSliderLinear::kRestImage, look.rest);
    Keep(factory, place, slider, id, {parameter});
    return slider;
}

GFXSliderLinear* HorizontalSlider(GCreate& factory, const GCreate::TBuildPlace& place, long parameter, long id,
                                  long width, const TSliderLook& look) {
    const float right = static_cast<float>(width) - kTrackInset - 1.0f;
    return Slider(factory, place, parameter, id, width, kSliderHeight, {kTrackInset, kTrackInset},
                  {right, kTrackInset}, look);
}

GFXSliderLinear* VerticalSlider(GCreate& factory, const GCreate::TBuildPlace& place, long parameter, long id,
                                long labelId, long height) {
    const float bottom = static_cast<float>(height) - kTrackInset - 1.0f;
    GFXSliderLinear* slider = Slider(factory, place, parameter, id, kSliderHeight, height, {kTrackInset, bottom},
                                     {kTrackInset, kTrackInset}, {"fx_thumb_01_00", "fx_vert_01_00", nullptr});
    // Centred under the slider.
    const long labelX = place.x + (kSliderHeight - kLabelWidth) / 2;
    if (labelId > 0) Label(factory, place, parameter, labelId, labelX, place.y + height, kLabelWidth);
    return slider;
}

// The value box ends at the fader's right edge, centred on the thumb.
GFXSliderLinearText* Fader(GCreate& factory, const GCreate::TBuildPlace& place, long parameter, long id, long w,
                           long h, const char* thumb, const char* bar) {
    const float bottom = static_cast<float>(h) - kTrackInset - 1.0f;
    const Point textOffset{static_cast<float>(w) - GFXSliderLinearText::kTextWidth - kTrackInset,
                           -GFXSliderLinearText::kTextHeight / 2.0f};
    auto* fader = Make<GFXSliderLinearText>(place.view, WidgetInfo(id, place.x, place.y, w, h),
                                            static_cast<unsigned long>(id), Point{kTrackInset, bottom},
                                            Point{kTrackInset, kTrackInset}, textOffset);
    fader->SetImageByName(GFXSliderLinearText::kThumbImage, thumb, 0, false);
    fader->SetThumbOffset(kThumbCentre, 0);
    SetImageIfNamed(*fader, GFXSliderLinearText::kBarImage, bar);
    Keep(factory, place, fader, id, {parameter});
    return fader;
}

constexpr const char* kFaderBar = "fx_vert_03_00";

}  // namespace

GFXSliderLinear* GCreate::BuildSlider1(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                       long labelId, const Point& labelPosition) {
    GFXSliderLinear* slider =
        HorizontalSlider(factory, place, parameter, id, kSliderWidth, {"fx_thumb_01_00", "fx_horiz_01_00", nullptr});
    if (labelId > 0)
        Label(factory, place, parameter, labelId, static_cast<long>(labelPosition.x),
              static_cast<long>(labelPosition.y), kWideLabel);
    return slider;
}

GFXSliderLinear* GCreate::BuildSlider2(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                       long labelId, long length) {
    const long width = length + 12;
    GFXSliderLinear* slider = HorizontalSlider(factory, place, parameter, id, width,
                                               {"fx_thumb_01_00", "fx_horiz_07_00", "fx_horiz_04_00"});
    if (labelId > 0)
        Label(factory, place, parameter, labelId, place.x + width - kWideLabel, place.y + kLabelAbove, kWideLabel);
    return slider;
}

GFXSliderLinear* GCreate::BuildSlider3(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                       long labelId1, long labelId2) {
    GFXSliderLinear* slider =
        HorizontalSlider(factory, place, parameter, id, kSliderWidth, {"fx_thumb_02_00", nullptr, nullptr});
    if (labelId1 > 0)
        Label(factory, place, parameter, labelId1, place.x + 3, place.y + kLabelAbove, kNarrowLabel);
    if (labelId2 > 0)
        Label(factory, place, parameter, labelId2, place.x + 99, place.y + kLabelAbove, kNarrowLabel);
    return slider;
}

GFXSliderLinear* GCreate::BuildSlider4(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                       long labelId, long labelShift) {
    GFXSliderLinear* slider =
        HorizontalSlider(factory, place, parameter, id, kSliderWidth, {"fx_thumb_01_00", "fx_horiz_01_00", nullptr});
    if (labelId > 0)
        Label(factory, place, parameter, labelId, place.x + labelShift - 41, place.y + kLabelAbove, kWideLabel);
    return slider;
}

GFXSliderLinearText* GCreate::BuildFader1(GCreate& factory, const TBuildPlace& place, long parameter, long id) {
    return Fader(factory, place, parameter, id, 56, 125, "fx_thumb_06_00", nullptr);
}

GFXSliderLinearText* GCreate::BuildFader2(GCreate& factory, const TBuildPlace& place, long parameter, long id) {
    return Fader(factory, place, parameter, id, 56, 158, "fx_thumb_08_00", kFaderBar);
}

GFXSliderLinearText* GCreate::BuildFader3(GCreate& factory, const TBuildPlace& place, long parameter, long id) {
    return Fader(factory, place, parameter, id, 54, 158, "fx_thumb_07_00", kFaderBar);
}

GFXSliderLinearText* GCreate::BuildFader4(GCreate& factory, const TBuildPlace& place, long parameter, long id) {
    return Fader(factory, place, parameter, id, 56, 158, "fx_thumb_06_00", kFaderBar);
}

GFXSliderLinearText* GCreate::BuildFader5(GCreate& factory, const TBuildPlace& place, long parameter, long id) {
    return Fader(factory, place, parameter, id, 56, 158, "fx_thumb_05_00", kFaderBar);
}

GFXSliderLinear* GCreate::BuildVerticalSlider1(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                               long labelId, long height) {
    return VerticalSlider(factory, place, parameter, id, labelId, height);
}

GFXSliderLinear* GCreate::BuildVerticalSlider2(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                               long labelId, long height) {
    return VerticalSlider(factory, place, parameter, id, labelId, height);
}
