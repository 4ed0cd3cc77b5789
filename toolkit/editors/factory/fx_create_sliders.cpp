// The standard factory's sliders and faders. A scale picture is made before
// its slider so that it lies behind it; value boxes come after.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear_pm.h"
#include "toolkit/views/controls/text_control.h"

namespace {

constexpr const char* kHorizontalScale = "uv_fx_graph_horiz";
constexpr const char* kVerticalScale = "uv_fx_graph_vert";
constexpr const char* kHorizontalThumb = "uv_fx_thumb_01_b";
constexpr const char* kVerticalThumb = "uv_fx_thumb_01_a";
constexpr const char* kHorizontalTrack = "uv_fx_horiz_01_00";
constexpr const char* kVerticalTrack = "uv_fx_vert_01_00";
constexpr const char* kSurroundThumb = "uv_ruk5_thumb_02_surrcomp";
const GGeoPoint<float> kThumbCentre{12, 12};

}  // namespace

GFXSliderLinear* GFXCreate::CreateHorizontalSlider(long id, long valueId, long parameter, long x, long y) {
    CreateImage(0, x + 7, y + 12, kHorizontalScale, 0, 0, 0);
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y + 12, 144, 25, kHorizontalThumb, kHorizontalTrack,
                                           {12, 12}, {131, 12}, kThumbCentre);
    CreateValueField50(valueId, parameter, x + 86, y);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateShortHorizontalSlider(long id, long valueId, long parameter, long x, long y) {
    CreateImage(0, x + 7, y + 12, kHorizontalScale, 0, 0, 0);
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y + 12, 121, 25, kHorizontalThumb, kHorizontalTrack,
                                           {12, 12}, {110, 12}, kThumbCentre);
    CreateValueField50(valueId, parameter, x + 66, y);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateThinHorizontalSlider(long id, long valueId, long parameter, long x, long y) {
    CreateImage(0, x + 2, y - 6, kHorizontalScale, 0, 0, 0);
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y + 1, 123, 10, "uv_sp_thumb_01", "uv_sp_horiz_02",
                                           {8, 6}, {115, 6}, {8, 6});
    CreateValueField50(valueId, parameter, x + 128, y);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateHorizontalSliderTwoValues(long id, long valueId0, long valueId1, long parameter,
                                                            long x, long y) {
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y + 13, 144, 25, kHorizontalThumb, kHorizontalTrack,
                                           {12, 12}, {131, 12}, kThumbCentre);
    // The bar grows from the middle of the track.
    slider->SetOriginPos({72, 12}, 0);
    CreateValueField51(valueId0, 0, x + 7, y + 1);
    CreateValueField51(valueId1, parameter, x + 102, y + 1);
    return slider;
}

GFXSliderLinear* GFXCreate::VerticalFader(long id, long valueId, long parameter, long x, long y, long faderX,
                                          long height, const char* track, long scaleY, long boxY) {
    if (scaleY >= 0) CreateImage(0, x + faderX, y + scaleY, kVerticalScale, 0, 0, 0);
    // Vertical tracks run from the bottom (minimum) to the top.
    const float bottom = static_cast<float>(height - 13);
    GFXSliderLinear* slider = CreateSlider(id, parameter, x + faderX, y, 25, height, kVerticalThumb, track,
                                           {12, bottom}, {12, 12}, kThumbCentre);
    CreateValueField49(valueId, parameter, x, y + boxY);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateVerticalFader(long id, long valueId, long parameter, long x, long y) {
    return VerticalFader(id, valueId, parameter, x, y, 12, 124, kVerticalTrack, 110, 124);
}

GFXSliderLinear* GFXCreate::CreateShortVerticalFader(long id, long valueId, long parameter, long x, long y) {
    return VerticalFader(id, valueId, parameter, x, y, 12, 116, kVerticalTrack, 102, 116);
}

GFXSliderLinear* GFXCreate::CreateVerticalFaderNoScale(long id, long valueId, long parameter, long x, long y) {
    GFXSliderLinear* slider = CreateSlider(id, parameter, x + 12, y, 25, 124, kVerticalThumb, kVerticalTrack,
                                           {12, 111}, {12, 12}, kThumbCentre);
    slider->SetOriginPos({12, 60}, 0);
    CreateValueField49(valueId, parameter, x, y + 124);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateVerticalFaderWide(long id, long valueId, long parameter, long x, long y) {
    return VerticalFader(id, valueId, parameter, x, y, 23, 124, kVerticalTrack, 110, 124);
}

GFXSliderLinear* GFXCreate::CreateTallVerticalFader(long id, long valueId, long parameter, long x, long y) {
    CreateImage(0, x + 12, y + 130, kVerticalScale, 0, 0, 0);
    GFXSliderLinear* slider = CreateSlider(id, parameter, x + 12, y, 25, 144, kVerticalThumb, "uv_fx_vert_03_00", {12, 130},
                          {12, 12}, kThumbCentre);
    CreateValueField49(valueId, parameter, x, y + 143);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateVerticalFaderTwoLabels(long id, long labelId, long valueId, long parameter, long x,
                                                         long y) {
    GFXSliderLinear* slider = CreateSlider(id, parameter, x + 12, y + 14, 25, 124, kVerticalThumb, kVerticalTrack,
                                           {12, 12}, {12, 111}, kThumbCentre);
    slider->SetOriginPos({12, 59}, 0);
    ValueLabel(labelId, 0, x, y + 1, 48, 11);
    ValueLabel(valueId, parameter, x, y + 138, 48, 11);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateSmallVerticalFader(long id, long parameter, long x, long y) {
    return CreateSlider(id, parameter, x, y, 30, 100, "fx_thumb_01_00", "fx_vert_01_00", {12, 88}, {12, 12},
                        {11.5f, 11.5f});
}

GFXSliderLinear* GFXCreate::CreateSurroundCompFader(long id, long valueId, long parameter, long x, long y) {
    GFXSliderLinear* slider =
        CreateSlider(id, parameter, x + 29, y, 7, 88, kSurroundThumb, nullptr, {1, 82}, {1, 4}, {1, 5});
    ValueLabel(valueId, parameter, x, y + 90, 36, 9);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateSurroundCompFader90(long id, long valueId, long parameter, long x, long y) {
    GFXSliderLinear* slider =
        CreateSlider(id, parameter, x + 29, y, 7, 90, kSurroundThumb, nullptr, {1, 82}, {1, 4}, {1, 5});
    ValueLabel(valueId, parameter, x, y + 90, 36, 9);
    return slider;
}

GFXSliderMirrorLinear* GFXCreate::CreateHorizontalDoubleSlider(long id, long valueId, long parameter, long x,
                                                               long y) {
    GFXSliderMirrorLinear* slider =
        CreateMirrorSlider(id, parameter, parameter, x, y + 12, 144, 25, kHorizontalThumb, kHorizontalThumb,
                           kHorizontalTrack, {12, 12}, {131, 12}, kThumbCentre, kThumbCentre);
    CreateValueField50(valueId, parameter, x + 86, y);
    return slider;
}

GFXSliderMirrorLinear* GFXCreate::CreateHorizontalDoubleSliderNear(long id, long valueId, long parameter, long x,
                                                                   long y) {
    GFXSliderMirrorLinear* slider =
        CreateMirrorSlider(id, parameter, parameter, x, y + 12, 144, 25, kHorizontalThumb, kHorizontalThumb,
                           kHorizontalTrack, {12, 12}, {131, 12}, kThumbCentre, kThumbCentre);
    CreateValueField50(valueId, parameter, x + 46, y);
    return slider;
}

GFXSliderMirrorLinearPM* GFXCreate::CreateHorizontalMirrorSlider(long id, long valueId, long parameter, long x,
                                                                 long y) {
    GFXSliderMirrorLinearPM* slider =
        CreateMirrorSliderPM(id, parameter, parameter, x, y + 12, 144, 25, kHorizontalThumb, kHorizontalThumb,
                             kHorizontalTrack, {12, 12}, {131, 12}, kThumbCentre, kThumbCentre);
    CreateValueField50(valueId, parameter, x + 86, y);
    return slider;
}

GFXSliderDoubleLinear* GFXCreate::CreateHorizontalDoubleSliderLabels(long id, long valueId0, long valueId1,
                                                                     long parameter1, long parameter0, long x,
                                                                     long y) {
    GFXSliderDoubleLinear* slider =
        CreateDoubleSlider(id, parameter0, parameter1, x - 7, y + 12, 144, 25, kHorizontalThumb, kHorizontalThumb,
                           kHorizontalTrack, {12, 12}, {131, 12}, kThumbCentre, kThumbCentre);
    ValueLabel(valueId0, parameter0, x, y, 52, 11);
    ValueLabel(valueId1, parameter1, x + 79, y, 52, 11);
    return slider;
}

GFXSliderDoubleLinear* GFXCreate::CreateWideDoubleSliderLabels(long id, long valueId0, long valueId1,
                                                               long parameter1, long parameter0, long x, long y) {
    GFXSliderDoubleLinear* slider =
        CreateDoubleSlider(id, parameter0, parameter1, x + 60, y + 1, 275, 10, kHorizontalThumb, kHorizontalThumb,
                           "uv_fx_horiz_04_00", {7, 5}, {266, 5}, kThumbCentre, kThumbCentre);
    ValueLabel(valueId0, parameter0, x, y, 52, 11);
    ValueLabel(valueId1, parameter1, x + 343, y, 52, 11);
    return slider;
}

GFXSliderDoubleLinear* GFXCreate::CreateVerticalDoubleFader(long id, long valueId0, long valueId1, long parameter0,
                                                            long parameter1, long x, long y) {
    GFXSliderDoubleLinear* slider =
        CreateDoubleSlider(id, parameter0, parameter1, x + 12, y + 15, 25, 124, kVerticalThumb, kVerticalThumb,
                           kVerticalTrack, {12, 110}, {12, 11}, kThumbCentre, kThumbCentre);
    CreateValueField49(valueId0, parameter0, x, y + 138);
    CreateValueField49(valueId1, parameter1, x, y);
    return slider;
}
