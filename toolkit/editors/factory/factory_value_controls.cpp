// The factory's sliders and knobs: each made on its track or ring geometry,
// given its images (a null name sets none), registered and bound, its first
// parameter to value 0 and a second to value 1.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_knob2.h"
#include "toolkit/editors/knobs/fx_radial_slider.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_double_linear2.h"
#include "toolkit/editors/sliders/fx_slider_linear2.h"
#include "toolkit/editors/sliders/fx_slider_linear3.h"
#include "toolkit/editors/sliders/fx_slider_linear_text.h"
#include "toolkit/editors/sliders/sa_slider.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear_pm.h"
#include "toolkit/views/controls/image_slider_linear.h"
#include "toolkit/views/controls/image_slider_radial.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

void SetNamedImage(GImageArrayMixin& images, long imageId, const char* name) {
    if (name) images.SetImageByName(imageId, name, 0, false);
}

}  // namespace

void GCreate::BindValues(GControl* control, std::initializer_list<long> parameters) {
    long valueId = 0;
    for (long parameter : parameters) BindControl(control, parameter, valueId++);
}

GFXSliderLinear* GCreate::CreateSlider(long id, long parameter, long x, long y, long w, long h,
                                       const char* thumbImage, const char* trackImage, const Point& trackStart,
                                       const Point& trackEnd, const Point& thumbOffset) {
    auto* slider = Make<GFXSliderLinear>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id),
                                         trackStart, trackEnd);
    SetNamedImage(*slider, GFXSliderLinear::kThumbImage, thumbImage);
    slider->SetThumbOffset(thumbOffset, 0);
    SetNamedImage(*slider, GFXSliderLinear::kBarImage, trackImage);
    RegisterControl(slider, id);
    BindValues(slider, {parameter});
    return slider;
}

GImageSliderLinear* GCreate::CreateImageSlider(long id, long parameter, long x, long y, long w, long h,
                                               const char* thumbImage, const char* image0, const char* image2,
                                               const Point& trackStart, const Point& trackEnd,
                                               const Point& thumbOffset) {
    auto* slider = Make<GImageSliderLinear>(parent_, WidgetInfo(id, x, y, w, h), id, trackStart, trackEnd);
    SetNamedImage(*slider, GImageSliderLinear::kThumbImage, thumbImage);
    slider->SetThumbOffset(thumbOffset, 0);
    SetNamedImage(*slider, GImageSliderLinear::kBackgroundImage, image0);
    SetNamedImage(*slider, GImageSliderLinear::kFillImage, image2);
    RegisterControl(slider, id);
    BindValues(slider, {parameter});
    return slider;
}

namespace {

// Both thumbs run on the one track; the second kind differs only in how it
// draws.
void DressDouble(GFXSliderDoubleLinear& slider, const char* image0, const char* image1, const char* image2,
                 const GGeoPoint<float>& trackStart, const GGeoPoint<float>& trackEnd,
                 const GGeoPoint<float>& thumbOffset0, const GGeoPoint<float>& thumbOffset1) {
    slider.AddGeometrie(trackStart, trackEnd, thumbOffset0, 0);
    slider.AddGeometrie(trackStart, trackEnd, thumbOffset1, 1);
    SetNamedImage(slider, GFXSliderDoubleLinear::kLowThumbImage, image0);
    SetNamedImage(slider, GFXSliderDoubleLinear::kHighThumbImage, image1);
    SetNamedImage(slider, GFXSliderDoubleLinear::kBarImage, image2);
}

}  // namespace

GFXSliderDoubleLinear* GCreate::CreateDoubleSlider(long id, long parameter1, long parameter2, long x, long y, long w,
                                                   long h, const char* image0, const char* image1,
                                                   const char* image2, const Point& trackStart,
                                                   const Point& trackEnd, const Point& thumbOffset0,
                                                   const Point& thumbOffset1) {
    auto* slider = Make<GFXSliderDoubleLinear>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id));
    DressDouble(*slider, image0, image1, image2, trackStart, trackEnd, thumbOffset0, thumbOffset1);
    RegisterControl(slider, id);
    BindValues(slider, {parameter1, parameter2});
    return slider;
}

namespace {

template <typename Mirror>
void DressMirror(Mirror& slider, const char* image0, const char* image1, const char* image2,
                 const GGeoPoint<float>& thumbOffset0, const GGeoPoint<float>& thumbOffset1) {
    if (image0) {
        slider.SetImageByName(GFXSliderMirrorLinear::kThumb0Image, image0, 0, false);
        slider.SetThumbOffset(thumbOffset0, 0);
    }
    if (image1) {
        slider.SetImageByName(GFXSliderMirrorLinear::kThumb1Image, image1, 0, false);
        slider.SetThumbOffset(thumbOffset1, 1);
    }
    SetNamedImage(slider, GFXSliderMirrorLinear::kBarImage, image2);
}

}  // namespace

GFXSliderMirrorLinear* GCreate::CreateMirrorSlider(long id, long parameter1, long parameter2, long x, long y, long w,
                                                   long h, const char* image0, const char* image1,
                                                   const char* image2, const Point& point1, const Point& point2,
                                                   const Point& thumbOffset0, const Point& thumbOffset1) {
    auto* slider = Make<GFXSliderMirrorLinear>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id),
                                               point1, point2);
    DressMirror(*slider, image0, image1, image2, thumbOffset0, thumbOffset1);
    RegisterControl(slider, id);
    BindValues(slider, {parameter1, parameter2});
    return slider;
}

GFXSliderMirrorLinearPM* GCreate::CreateMirrorSliderPM(long id, long parameter1, long parameter2, long x, long y,
                                                       long w, long h, const char* image0, const char* image1,
                                                       const char* image2, const Point& point1, const Point& point2,
                                                       const Point& thumbOffset0, const Point& thumbOffset1) {
    auto* slider = Make<GFXSliderMirrorLinearPM>(parent_, WidgetInfo(id, x, y, w, h),
                                                 static_cast<unsigned long>(id), point1, point2);
    DressMirror(*slider, image0, image1, image2, thumbOffset0, thumbOffset1);
    RegisterControl(slider, id);
    BindValues(slider, {parameter1, parameter2});
    return slider;
}

namespace {

template <typename Knob>
Knob* DressKnob(Knob* knob, const char* thumbImage, const char* bodyImage, const GGeoPoint<float>& thumbOffset) {
    SetNamedImage(*knob, 0, thumbImage);
    knob->GSliderRadial::SetThumbOffset(thumbOffset, 0);
    SetNamedImage(*knob, 2, bodyImage);
    return knob;
}

}  // namespace

GFXKnob* GCreate::CreateKnobControl(long id, long parameter, long x, long y, long w, long h, const char* thumbImage,
                                    const char* bodyImage, const Point& thumbOffset, const Point& centre,
                                    float radius, float startAngle, float endAngle, long direction) {
    auto* knob = DressKnob(Make<GFXKnob>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id), centre,
                                         radius, startAngle, endAngle, direction),
                           thumbImage, bodyImage, thumbOffset);
    RegisterControl(knob, id);
    BindValues(knob, {parameter});
    return knob;
}

GFXKnob2* GCreate::CreateKnobControl2(long id, long parameter, long x, long y, long w, long h,
                                      const char* thumbImage, const char* bodyImage, const Point& thumbOffset,
                                      const Point& centre, float radius, float startAngle, float endAngle,
                                      long direction) {
    auto* knob = DressKnob(Make<GFXKnob2>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id),
                                          centre, radius, startAngle, endAngle, direction),
                           thumbImage, bodyImage, thumbOffset);
    RegisterControl(knob, id);
    BindValues(knob, {parameter});
    return knob;
}

GFXRadialSlider* GCreate::CreateDualKnob(long id, long parameter1, long parameter2, long x, long y, long w, long h,
                                         const char* image0, const char* image1, const char* image2,
                                         const char* image3, const Point& thumbOffset0, const Point& thumbOffset1,
                                         const Point& centre, float radius0, float radius1, float startAngle0,
                                         float endAngle0, long direction0, float startAngle1, float endAngle1,
                                         long direction1) {
    auto* knob = Make<GFXRadialSlider>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id), centre,
                                       radius0, radius1, startAngle0, endAngle0, startAngle1, endAngle1,
                                       direction0, direction1);
    SetNamedImage(*knob, 0, image0);
    knob->GSliderRadial::SetThumbOffset(thumbOffset0, 0);
    SetNamedImage(*knob, 1, image1);
    knob->GSliderRadial::SetThumbOffset(thumbOffset1, 1);
    SetNamedImage(*knob, 2, image2);
    SetNamedImage(*knob, 3, image3);
    RegisterControl(knob, id);
    BindValues(knob, {parameter1, parameter2});
    return knob;
}

GImageSliderRadial* GCreate::CreateImageRadialSlider(long id, long parameter, long x, long y, long w, long h,
                                                     const char* thumbImage, const char* image2, const char* image4,
                                                     const Point& thumbOffset, const Point& point2,
                                                     const Point& point4, const Point& centre, float radius,
                                                     float radius2, float startAngle, float endAngle,
                                                     long direction) {
    auto* pot = Make<GImageSliderRadial>(parent_, WidgetInfo(id, x, y, w, h), id, centre, static_cast<long>(radius),
                                         startAngle, endAngle, direction);
    // The ring's radius may lie between whole pixels.
    pot->SetRadius(radius, 0);
    SetNamedImage(*pot, GImageSliderRadial::kCapImage, thumbImage);
    pot->GSliderRadial::SetThumbOffset(thumbOffset, 0);
    SetNamedImage(*pot, GImageSliderRadial::kRingImage, image2);
    SetNamedImage(*pot, GImageSliderRadial::kBackgroundImage, image4);
    // The ring is placed by the second offset, the background by the first.
    pot->GSliderRadial::SetImageOffset2({centre.x - point2.x, centre.y - point2.y}, 0);
    pot->GSliderRadial::SetImageOffset({centre.x - point4.x, centre.y - point4.y}, 0);
    pot->SetRadius2(radius2, 0);
    RegisterControl(pot, id);
    BindValues(pot, {parameter});
    return pot;
}

GFXSliderLinear2* GCreate::CreateSlider2(long id, long parameter1, long parameter2, long x, long y, long w, long h,
                                         const char* image0, const char* image1, const char* image2,
                                         const char* image3, const Point& start0, const Point& start1,
                                         const Point& end0, const Point& end1, const Point& thumbOffset0,
                                         const Point& thumbOffset1) {
    auto* slider = Make<GFXSliderLinear2>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id));
    slider->AddGeometrie(start0, end0, thumbOffset0, 0);
    slider->AddGeometrie(start1, end1, thumbOffset1, 1);
    long imageId = 0;
    for (const char* image : {image0, image1, image2, image3}) SetNamedImage(*slider, imageId++, image);
    RegisterControl(slider, id);
    BindValues(slider, {parameter1, parameter2});
    return slider;
}

GFXSliderLinear3* GCreate::CreateSlider3(long id, const std::array<long, 3>& parameters, long x, long y, long w,
                                         long h, const std::array<const char*, 6>& images,
                                         const std::array<Point, 3>& starts, const std::array<Point, 3>& ends,
                                         const std::array<Point, 3>& thumbOffsets) {
    auto* slider = Make<GFXSliderLinear3>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id));
    for (long part = 0; part < 3; ++part)
        slider->AddGeometrie(starts[size_t(part)], ends[size_t(part)], thumbOffsets[size_t(part)], part);
    for (long imageId = 0; imageId < 6; ++imageId) SetNamedImage(*slider, imageId, images[size_t(imageId)]);
    RegisterControl(slider, id);
    BindValues(slider, {parameters[0], parameters[1], parameters[2]});
    return slider;
}

GFXSliderDoubleLinear2* GCreate::CreateDoubleSlider2(long id, long parameter1, long parameter2, long x, long y,
                                                     long w, long h, const char* image0, const char* image1,
                                                     const char* image2, const Point& trackStart,
                                                     const Point& trackEnd, const Point& thumbOffset0,
                                                     const Point& thumbOffset1) {
    auto* slider = Make<GFXSliderDoubleLinear2>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id));
    DressDouble(*slider, image0, image1, image2, trackStart, trackEnd, thumbOffset0, thumbOffset1);
    RegisterControl(slider, id);
    BindValues(slider, {parameter1, parameter2});
    return slider;
}

GFXSliderLinearText* GCreate::CreateTextSlider(long id, long parameter, long x, long y, long w, long h,
                                               const char* thumbImage, const char* trackImage,
                                               const Point& trackStart, const Point& trackEnd,
                                               const Point& textOffset, const Point& thumbOffset) {
    auto* slider = Make<GFXSliderLinearText>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id),
                                             trackStart, trackEnd, textOffset);
    SetNamedImage(*slider, GFXSliderLinearText::kThumbImage, thumbImage);
    slider->SetThumbOffset(thumbOffset, 0);
    SetNamedImage(*slider, GFXSliderLinearText::kBarImage, trackImage);
    RegisterControl(slider, id);
    BindValues(slider, {parameter});
    return slider;
}

GSaSlider* GCreate::CreateSaSlider(long id, long parameter, long x, long y, long w, long h, const char* thumbImage,
                                   const char* trackImage, const Point& point1, const Point& point2,
                                   const Point& point3, const Point& thumbOffset) {
    auto* slider = Make<GSaSlider>(parent_, WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id), point1,
                                   point2, point3);
    SetNamedImage(*slider, GFXSliderLinear::kThumbImage, thumbImage);
    slider->SetThumbOffset(thumbOffset, 0);
    SetNamedImage(*slider, GFXSliderLinear::kBarImage, trackImage);
    RegisterControl(slider, id);
    BindValues(slider, {parameter});
    return slider;
}
