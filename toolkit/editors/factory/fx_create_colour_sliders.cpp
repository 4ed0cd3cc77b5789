// The standard factory's coloured, line-drawn and pan sliders.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/sliders/fx_slider_mirror_linear_pm.h"
#include "toolkit/views/controls/image_slider_linear.h"
#include "toolkit/views/controls/text_control.h"

namespace {

constexpr long kBlue = 1;
constexpr float kColourLineWidth = 1.5f;
constexpr GRGB kPanLine{255, 66, 194, 196};
constexpr GRGB kPanLineActive{255, 0, 173, 179};
constexpr GRGB kScaledPanLine{255, 133, 210, 245};
const GGeoPoint<float> kFXThumbCentre{11.5f, 11.5f};

}  // namespace

GFXSliderLinear* GFXCreate::CreateBlueHorizontalSlider(long id, long parameter, long x, long y) {
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y, 144, 25, "fx_thumb_02_00", "fx_horiz_01_00",
                                           {12, 12}, {132, 12}, kFXThumbCentre);
    ApplyColourScheme(*slider, kBlue);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateAmpSlider(long id, long parameter, long x, long y) {
    GFXSliderLinear* slider =
        CreateSlider(id, parameter, x, y, 154, 18, "fx_thumb_amp01", nullptr, {10, 7}, {144, 7}, {10, 7});
    slider->SetLineWidth(kColourLineWidth, 0, 0);
    slider->SetLineColor(GetTextColor(), 0, 0);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateColorVerticalFader(long id, long parameter, long x, long y, long colourIndex) {
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y, 25, 122, "fx_thumb_01_00", "fx_vert_06_00",
                                           {12, 110}, {12, 12}, kFXThumbCentre);
    slider->SetLineWidth(kColourLineWidth, 0, 0);
    slider->SetLineColor(GetTextColor(), 0, 0);
    ApplyColourScheme(*slider, colourIndex);
    return slider;
}

GFXSliderLinear* GFXCreate::CreateColorFaderWithLabel(long id, long valueId, long parameter, long x, long y,
                                                      long colourIndex) {
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y, 25, 108, "fx_thumb_01_00", "fx_vert_02_00",
                                           {12, 96}, {12, 12}, kFXThumbCentre);
    ApplyColourScheme(*slider, colourIndex);
    if (valueId != 0) {
        GTextControl* label = CreateLabel(valueId, parameter, x - 12, y + 141, 48, 12, true);
        label->SetTextColor(GetTextColor(), 0, 0);
        label->SetTextSize(GetTextSize(), 0, 0);
        label->SetTextStyle(GetTextAlignment(), 0, 0);
    }
    return slider;
}

GFXSliderMirrorLinearPM* GFXCreate::CreateColorMirrorSlider(long id, long parameter0, long parameter1, long x, long y,
                                                            long colourIndex) {
    GFXSliderMirrorLinearPM* slider =
        CreateMirrorSliderPM(id, parameter0, parameter1, x, y, 144, 25, "fx_thumb_09_00", "fx_thumb_10_00",
                             "fx_horiz_03_00", {8, 11}, {134, 11}, kFXThumbCentre, kFXThumbCentre);
    ApplyColourScheme(*slider, colourIndex);
    return slider;
}

GFXSliderDoubleLinear* GFXCreate::CreateBlueVerticalDoubleFader(long id, long parameter0, long parameter1, long x,
                                                                long y) {
    GFXSliderDoubleLinear* slider =
        CreateDoubleSlider(id, parameter0, parameter1, x, y, 25, 123, "fx_thumb_12_00", "fx_thumb_11_00",
                           "fx_vert_01_00", {12, 110}, {12, 11}, {12, 11}, {12, 11});
    ApplyColourScheme(*slider, kBlue);
    return slider;
}

GFXSliderDoubleLinear* GFXCreate::CreateBrenzaraDoubleFader(long id, long parameter0, long parameter1, long x,
                                                            long y) {
    GFXSliderDoubleLinear* slider =
        CreateDoubleSlider(id, parameter0, parameter1, x, y, 24, 141, "uv_ruk5_thumb_02_brenzara",
                           "uv_ruk5_thumb_01_brenzara", nullptr, {12, 132}, {12, 5}, {0, 0}, {0, 5});
    slider->SetSpanDragEnabled(false);
    return slider;
}

GImageSliderLinear* GFXCreate::CreatePanSlider(long id, long parameter, long x, long y) {
    GImageSliderLinear* slider =
        CreateImageSlider(id, parameter, x, y, 132, 16, "sp_thumb_01", nullptr, nullptr, {9, 7.8f}, {123, 7.8f}, {7, 6});
    slider->SetLineWidth(2.5f, 0, 0);
    slider->SetLineColor(kPanLine, 0, 0);
    for (long state : {1L, 2L}) slider->SetLineColor(kPanLineActive, 0, state);
    return slider;
}

GImageSliderLinear* GFXCreate::CreatePanSliderBody(long id, long parameter, long x, long y) {
    GImageSliderLinear* slider = CreateImageSlider(id, parameter, x, y, 194, 16, "sp_thumb_01", "sp_body_01", nullptr,
                                           {71, 8.5f}, {187, 8.5f}, {7, 6});
    slider->SetLineWidth(2.5f, 0, 0);
    slider->SetLineColor(kPanLine, 0, 0);
    for (long state : {1L, 2L}) slider->SetLineColor(kPanLineActive, 0, state);
    return slider;
}

GImageSliderLinear* GFXCreate::CreatePanSliderScaled(long id, long valueId, long parameter, long x, long y) {
    CreateImage(0, x + 70, y - 6, "uv_fx_graph_horiz", 0, 0, 0);
    GImageSliderLinear* slider = CreateImageSlider(id, parameter, x, y, 191, 11, "uv_sp_thumb_01", "uv_sp_body_01",
                                           "uv_sp_horiz_01", {76, 6}, {183, 6}, {8, 5});
    slider->SetLineWidth(6.0f, 0, 0);
    slider->SetLineColor(kScaledPanLine, 0, 0);
    CreateValueField50(valueId, parameter, x + 197, y);
    return slider;
}
