// The "zell_" factory's operations.

#include "toolkit/editors/factory/zell_create.h"

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/remote_button.h"
#include "toolkit/editors/sliders/fx_slider_double_linear.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/editors/widgets/zell_slider_passive.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/special/click_zone_knob.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

// Pinkish white: the colour word ff b4 c8 ff in memory.
constexpr GRGB kTextColour{255, 180, 200, 255};
constexpr float kTextSize = 10.0f;
constexpr long kTextStyle = kAlignMiddleRight;
// Cyan, green and a yellowish green.
constexpr GRGB kFamilyColours[GZellCreate::kColourCount] = {
    {255, 0, 255, 252}, {255, 0, 255, 0}, {255, 211, 255, 0}};
constexpr long kClockwise = 0;
constexpr float kLineWidth = 2.0f;
constexpr const char* kLineThumb = "zell_thumb_04";
constexpr const char* kWideTrack = "zell_lin_12";
// An unbound wide or passive part: the middle of 0..200.
constexpr long kUnboundMax = 200;
constexpr long kUnboundValue = 100;
// The passive mark over the track, and the faint track line under it.
constexpr GRGB kPassiveMark{200, 200, 0, 0};
constexpr GRGB kPassiveTrack{50, 200, 200, 200};
constexpr float kPassiveMarkWidth = 1.5f;
constexpr long kGraphScaleMax = 480;

const char* StyleImage(long style, const char* style0, const char* style1, const char* style2) {
    switch (style) {
        case 0: return style0;
        case 1: return style1;
        case 2: return style2;
        default: return nullptr;
    }
}

void DrawValueAsLine(GFXSliderLinear& slider, long colourIndex) {
    slider.SetLineWidth(kLineWidth, GFXSliderLinear::kBarLine, 0);
    slider.SetLineColor(GZellCreate::FamilyColour(colourIndex), GFXSliderLinear::kBarLine, 0);
}

}  // namespace

struct GZellCreate::TKnobShape {
    long size;
    float radius;
    float startAngle, endAngle;
    float innerRadius, outerRadius;
};

const GRGB& GZellCreate::FamilyColour(long index) {
    return kFamilyColours[index >= 0 && index < kColourCount ? index : 0];
}

GZellCreate::GZellCreate(CEditorShellBasis* shell) : GCreate(shell) {
    GIText::SetColor(kTextColour);
    SetFont(gDefaultText.GetTextFont());
    SetSize(kTextSize);
    SetAlignment(kTextStyle);
    SetControlOptions(false, false);
}

void GZellCreate::RegisterAndBindValue(GControl* control, long id, long parameter) {
    RegisterControl(control, id);
    BindControl(control, parameter, 0);
}

GClickZoneKnob* GZellCreate::MakeKnob(long id, long parameter, long x, long y, const TKnobShape& shape,
                                      const char* image) {
    if (image) RequireImages({image});
    const float centre = static_cast<float>(shape.size) / 2.0f;
    auto* knob = Make<GClickZoneKnob>(GetParent(), WidgetInfo(id, x, y, shape.size, shape.size), id,
                                      GGeoPoint<float>{centre, centre}, shape.radius, shape.startAngle,
                                      shape.endAngle, kClockwise);
    if (image) knob->SetImageByName(GClickZoneKnob::kKnobImage, image, 0, false);
    knob->SetHitRadii(shape.innerRadius, shape.outerRadius);
    RegisterAndBindValue(knob, id, parameter);
    return knob;
}

GClickZoneKnob* GZellCreate::CreateKnob42(long id, long parameter, long x, long y, long style) {
    static constexpr TKnobShape kShape{42, 20.0f, 223.0f, -43.0f, 14.0f, 19.0f};
    return MakeKnob(id, parameter, x, y, kShape, StyleImage(style, "zell_rad_01", "zell_rad_02", "zell_rad_03"));
}

GClickZoneKnob* GZellCreate::CreateKnob50(long id, long parameter, long x, long y, long style) {
    static constexpr TKnobShape kShape{50, 20.0f, 230.0f, -50.0f, 14.0f, 19.0f};
    return MakeKnob(id, parameter, x, y, kShape, StyleImage(style, "zell_rad_06", "zell_rad_04", "zell_rad_07"));
}

GClickZoneKnob* GZellCreate::CreateKnob36(long id, long parameter, long x, long y) {
    static constexpr TKnobShape kShape{36, 20.0f, 223.0f, -43.0f, 11.0f, 17.0f};
    return MakeKnob(id, parameter, x, y, kShape, "zell_rad_05");
}

GTextControl* GZellCreate::CreateValueText(long id, long parameter, long x, long y, long w, long h,
                                           long colourIndex, float textSize, long textStyle) {
    TSaver saver(this);
    GIText::SetColor(FamilyColour(colourIndex));
    SetSize(textSize);
    SetAlignment(textStyle);
    return CreateLabel(id, parameter, x, y, w, h, true);
}

GFXSliderDoubleLinear* GZellCreate::CreateRangeSlider(long id, long parameterLow, long parameterHigh, long x, long y,
                                                      long w, long h) {
    RequireImages({"zell_thumb_01", "zell_thumb_02", "zell_lin_01"});
    return CreateDoubleSlider(id, parameterLow, parameterHigh, x, y, w, h, "zell_thumb_01", "zell_thumb_02",
                              "zell_lin_01", {9, 0}, {static_cast<float>(w - 10), 0}, {9, 0}, {1, 0});
}

GFXSliderLinear* GZellCreate::CreateLineSlider(long id, long parameter, long x, long y, long w, long colourIndex) {
    RequireImages({kLineThumb});
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y, w, 15, kLineThumb, nullptr, {6, 7},
                                           {static_cast<float>(w - 10), 7}, {5, 6});
    DrawValueAsLine(*slider, colourIndex);
    return slider;
}

GFXSliderLinear* GZellCreate::CreateVerticalLineSlider(long id, long parameter, long x, long y, long colourIndex) {
    RequireImages({kLineThumb});
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y, 16, 106, kLineThumb, nullptr, {6, 96}, {6, 7}, {6, 7});
    DrawValueAsLine(*slider, colourIndex);
    return slider;
}

GFXSliderLinear* GZellCreate::CreateWideSlider(long id, long parameter, long x, long y) {
    RequireImages({kWideTrack});
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y, 201, 7, nullptr, kWideTrack, {0, 7}, {201, 7}, {0, 0});
    slider->SetOriginPos({100, 0}, 0);
    slider->SetMaxValue(kUnboundMax, 0);
    return slider;
}

GZELLSliderLinear2Passive* GZellCreate::CreatePassiveSlider(long id, long parameter, long passiveParameter, long x,
                                                            long y) {
    RequireImages({kWideTrack});
    auto* slider = Make<GZELLSliderLinear2Passive>(GetParent(), WidgetInfo(id, x, y, 201, 7),
                                                   static_cast<unsigned long>(id), GGeoPoint<float>{0, 7},
                                                   GGeoPoint<float>{201, 7});
    slider->SetImageByName(GFXSliderLinear::kBarImage, kWideTrack, 0, false);
    RegisterControl(slider, id);
    const long parameters[] = {parameter, passiveParameter};
    for (long part : {GZELLSliderLinear2Passive::kSliderPart, GZELLSliderLinear2Passive::kPassivePart}) {
        slider->SetOriginPos({100, 0}, part);
        if (parameters[part] > 0) {
            BindControl(slider, parameters[part], part);
            continue;
        }
        slider->SetValueRange(kUnboundValue, 0, kUnboundMax, part);
        if (part == GZELLSliderLinear2Passive::kSliderPart && GetShell()) slider->AddListener(GetShell());
    }
    slider->SetLineColor(kPassiveTrack, GFXSliderLinear::kRestLine, 0);
    slider->SetMarkLine(kPassiveMark, kPassiveMarkWidth);
    return slider;
}

GFXSliderLinear* GZellCreate::CreateTrimSlider(long id, long parameter, long x, long y, long colourIndex) {
    RequireImages({kLineThumb});
    GFXSliderLinear* slider = CreateSlider(id, parameter, x, y, 116, 15, kLineThumb, nullptr, {6, 7}, {106, 7}, {5, 6});
    DrawValueAsLine(*slider, colourIndex);
    slider->SetOriginPos({41.5f, 7}, 0);
    return slider;
}

GFXSliderLinear* GZellCreate::CreateGraphSlider(long id, long passiveId, long parameter, long x, long y) {
    RequireImages({"zell_graph_larynthe", "zell_thumb_09"});
    GFXSliderLinear* scale = CreateSlider(passiveId, 0, x, y + 6, 147, 6, nullptr, "zell_graph_larynthe", {6, 3},
                                          {141, 3}, {2, 3});
    scale->SetMaxValue(kGraphScaleMax, 0);
    return CreateSlider(id, parameter, x, y, 147, 8, "zell_thumb_09", nullptr, {6, 3}, {141, 3}, {6, 3});
}

void GZellCreate::CreateScaleZones(long linkId, long x, long y, long step) {
    struct TZone {
        long dx, dy, w, h;
    };
    static constexpr TZone kZones[] = {{-9, 40, 19, 10}, {-9, 8, 14, 13}, {19, -8, 12, 14}, {43, 8, 15, 13},
                                       {38, 40, 19, 10}};
    long value = 0;
    for (const TZone& zone : kZones) {
        CreateLinkedControl(0, linkId, value, x + zone.dx, y + zone.dy, zone.w, zone.h, GButton::kMomentary);
        value += step;
    }
}

GRemoteButton* GZellCreate::CreateImageZone(long id, long linkId, long x, long y, long mode, long value) {
    constexpr const char* kZoneImage = "zell_button_15";
    long width = 0;
    long height = 0;
    GetImageSize(kZoneImage, &width, &height);
    return CreateLinkedControl(id, linkId, value, x, y, width, height, mode);
}
