// The organ-look factory's operations. Every image a control names is
// looked up before the control is made, so a missing one leaves nothing
// half built.

#include "toolkit/editors/factory/mpl5_create.h"

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/images/image.h"
#include "toolkit/editors/knobs/fx_pot.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/special/organ_wheel.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr float kTextSize = 9.0f;
constexpr long kTextStyle = 5;
constexpr const char* kFieldImage = "mpl5_button_08";
// The field's text starts this far in from its left edge.
constexpr long kFieldTextLeft = 9;
constexpr float kKnobStart = 228.0f;
constexpr float kKnobEnd = 312.0f;

}  // namespace

GMPL5Create::GMPL5Create(CEditorShellBasis* shell) : GCreate(shell) {
    SetFont(gDefaultText.GetTextFont());
    SetSize(kTextSize);
    SetAlignment(kTextStyle);
}

void GMPL5Create::RegisterAndBindValue(GControl* control, long id, long parameter) {
    RegisterControl(control, id);
    BindControl2(control, id, parameter, 0);
}

GPopUpMenu* GMPL5Create::CreateEditField(long id, long parameter, long x, long y, long w, long h) {
    return GCreate::CreateEditField(id, parameter, x, y, w, h, kFieldTextLeft, 0, w - kFieldTextLeft, h, 0, 0,
                                    kFieldImage, 0);
}

GPopUpMenu* GMPL5Create::CreateEditField2(long id, long parameter, long x, long y, long w, long h) {
    return CreateEditField(id, parameter, x, y, w, h);
}

GPopUpMenu* GMPL5Create::CreateEditField3(long id, long parameter, long x, long y, long w, long h) {
    return GCreate::CreateEditField(id, parameter, x, y, w, h, kFieldTextLeft, 0, w - kFieldTextLeft, h, 0, 0,
                                    kFieldImage, 3);
}

GTextDisplay* GMPL5Create::CreateTextDisplay(long id, long parameter, long x, long y, long w, long h) {
    return CreateImageTextDisplay(id, parameter, x, y, w, h, kFieldTextLeft, 0, w - kFieldTextLeft, h, kFieldImage,
                                  1);
}

GTextControl* GMPL5Create::CreateTextField(long id, long parameter, long x, long y, long w, long h) {
    return CreateImageTextField(id, parameter, x, y, w, h, kFieldTextLeft, 0, w - kFieldTextLeft, h, kFieldImage,
                                2);
}

GLightButton* GMPL5Create::CreateLightButton(long id, long parameter, long x, long y, const char* imageName,
                                             long row, long kind) {
    return GCreate::CreateLightButton(id, parameter, x, y, imageName, row, kind);
}

GLightButton* GMPL5Create::CreateLightButtonRes(long id, long parameter, long x, long y,
                                                const GResFormatImagePNG* record, long row, long kind) {
    if (!record) throw GResException("no image record");
    const GRP<GImage> image = GImage::CreateFromResource(record, 0);
    if (!image) throw GResException(record->GetName());
    long width = 0;
    long height = 0;
    GetImageSize(image, &width, &height);
    auto* button = Make<GLightButton>(GetParent(), WidgetInfo(id, x, y, width, height), id, kind);
    button->SetImage(0, image, 0);
    button->SetFrameIndex(row);
    RegisterAndBindValue(button, id, parameter);
    return button;
}

GFXPot* GMPL5Create::MakePot(long id, long parameter, long x, long y, long w, long h, const Point& centre,
                             const char* body) {
    RequireImages({"mpl5_thumb_03", body});
    auto* pot = Make<GFXPot>(GetParent(), WidgetInfo(id, x, y, w, h), static_cast<unsigned long>(id), centre, 0.0f,
                             kKnobStart, kKnobEnd, 0);
    pot->SetImageByName(0, "mpl5_thumb_03", 0, false);
    pot->SetImageByName(2, body, 0, false);
    pot->GSliderRadial::SetThumbOffset({16, 16}, 0);
    pot->SetInnerRadius(18, 0);
    pot->SetOuterRadius(30, 0);
    return pot;
}

GFXPot* GMPL5Create::CreateKnob(long id, long parameter, long x, long y) {
    GFXPot* pot = MakePot(id, parameter, x, y, 34, 34, {17, 17}, "mpl5_rad_01");
    RegisterAndBindValue(pot, id, parameter);
    return pot;
}

GFXPot* GMPL5Create::CreateKnob4(long id, long parameter, long x, long y) {
    GFXPot* pot = MakePot(id, parameter, x, y, 34, 34, {17, 17}, "mpl5_rad_04");
    RegisterAndBindValue(pot, id, parameter);
    return pot;
}

GFXPot* GMPL5Create::CreateSmallKnob(long id, long parameter, long x, long y) {
    GFXPot* pot = MakePot(id, parameter, x, y, 36, 30, {20, 16}, "mpl5_rad_02");
    pot->SetAuxAngle(180.0f, 1, 0);
    RegisterAndBindValue(pot, id, parameter);
    return pot;
}

GFXKnob* GMPL5Create::CreateBigKnob(long id, long parameter, long x, long y) {
    RequireImages({"mpl5_thumb_02", "mpl5_rad_03"});
    auto* knob = Make<GFXKnob>(GetParent(), WidgetInfo(id, x, y, 66, 58), static_cast<unsigned long>(id),
                               Point{32.5f, 31.5f}, 22.0f, 270.0f, -33.0f, 0);
    knob->SetImageByName(0, "mpl5_thumb_02", 0, false);
    knob->SetImageByName(2, "mpl5_rad_03", 0, false);
    knob->GSliderRadial::SetThumbOffset({28.5f, 32.5f}, 0);
    knob->SetInnerRadius(22, 0);
    knob->SetOuterRadius(35, 0);
    RegisterAndBindValue(knob, id, parameter);
    return knob;
}

GMPL5Wheel* GMPL5Create::MakeWheel(long id, long parameter, long x, long y, long w, long h, const Point& start,
                                   const Point& end, const char* image) {
    RequireImages({image});
    auto* wheel = Make<GMPL5Wheel>(GetParent(), WidgetInfo(id, x, y, w, h), id);
    wheel->AddGeometrie(start, end, {0, 0}, 0);
    wheel->SetImageByName(2, image, 0, false);
    RegisterAndBindValue(wheel, id, parameter);
    return wheel;
}

GMPL5Wheel* GMPL5Create::CreateWheel(long id, long parameter, long x, long y) {
    return MakeWheel(id, parameter, x, y, 12, 65, {0, 65}, {0, 0}, "mpl5_lin_03");
}

GMPL5Wheel* GMPL5Create::CreateWheel4(long id, long parameter, long x, long y) {
    return MakeWheel(id, parameter, x, y, 12, 65, {3, 65}, {3, 0}, "mpl5_lin_04");
}

GMPL5Wheel* GMPL5Create::CreateHorizontalWheel(long id, long parameter, long x, long y) {
    // The minimum lies at the right: the value rises as the thumb moves left.
    return MakeWheel(id, parameter, x, y, 53, 13, {52, 4}, {1, 4}, "mpl5_lin_05");
}

GFXSliderLinear* GMPL5Create::MakeFader(long id, long parameter, long x, long y, const char* track) {
    RequireImages({track, "mpl5_thumb_01"});
    auto* fader = Make<GFXSliderLinear>(GetParent(), WidgetInfo(id, x, y, 89, 10), static_cast<unsigned long>(id),
                                        Point{7, 6}, Point{81, 6});
    fader->SetImageByName(GFXSliderLinear::kBarImage, track, 0, false);
    fader->SetImageByName(GFXSliderLinear::kThumbImage, "mpl5_thumb_01", 0, false);
    fader->SetThumbOffset({7, 6}, 0);
    RegisterAndBindValue(fader, id, parameter);
    return fader;
}

GFXSliderLinear* GMPL5Create::CreateFader(long id, long parameter, long x, long y) {
    return MakeFader(id, parameter, x, y, "mpl5_lin_02");
}

GFXSliderLinear* GMPL5Create::CreateCentreFader(long id, long parameter, long x, long y) {
    return MakeFader(id, parameter, x, y, "mpl5_lin_01");
}
