// The standard factory's value boxes and pop-up fields.

#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/editors/factory/image_value_control.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"

namespace {

constexpr float kFXTextSize = 9.0f;
constexpr long kFXTextStyle = kAlignMiddleLeft;
constexpr float kAmpTextSize = 11.0f;
constexpr long kAmpTextStyle = kAlignCentre;
constexpr long kInsetTextStyle = kAlignMiddleRight;
// A value box's text has no second colour in any state.
constexpr GRGB kClearColour{0, 0, 0, 0};
constexpr long kHotSpotStates = 3;

void SetValueColours(GTextControl& box) {
    for (long state = 0; state < kHotSpotStates; ++state) box.SetTextColor2(kClearColour, 0, state);
}

}  // namespace

GFXCreate::GFXCreate(CEditorShellBasis* shell) : GCreate(shell) {
    SetSize(kFXTextSize);
    SetAlignment(kFXTextStyle);
    SetFont(gDefaultText.GetTextFont());
}

GTextControl* GFXCreate::ValueLabel(long id, long parameter, long x, long y, long w, long h) {
    GTextControl* label = CreateLabel(id, parameter, x, y, w, h, true);
    SetValueColours(*label);
    return label;
}

GTextControl* GFXCreate::ValueField(long id, long parameter, long x, long y, long w, const char* image) {
    // A one-pixel frame around a 12-pixel line of text.
    GTextControl* box = CreateImageLabel(id, parameter, x - 1, y - 1, w, 14, 1, 1, w - 2, 12, image, 0, true);
    SetValueColours(*box);
    return box;
}

GTextControl* GFXCreate::CreateValueLabel(long id, long parameter, long x, long y, long w, long h) {
    return ValueLabel(id, parameter, x, y, w, h);
}

GTextControl* GFXCreate::CreateValueField51(long id, long parameter, long x, long y) {
    return ValueField(id, parameter, x, y, 38, "uv_fx_button_51");
}

GTextControl* GFXCreate::CreateValueField49(long id, long parameter, long x, long y) {
    return ValueField(id, parameter, x, y, 50, "uv_fx_button_49");
}

GTextControl* GFXCreate::CreateValueField50(long id, long parameter, long x, long y) {
    return ValueField(id, parameter, x, y, 54, "uv_fx_button_50");
}

GTextControl* GFXCreate::CreateValueField52(long id, long parameter, long x, long y) {
    return ValueField(id, parameter, x, y, 69, "uv_fx_button_52");
}

GTextControl* GFXCreate::CreateValueDisplay52(long id, long x, long y) {
    GTextControl* box = CreateValueField52(id, 0, x, y);
    box->SetValueRange(box->GetValue(0), 0, 1000, 0);
    return box;
}

GTextControl* GFXCreate::CreateValueLabelInset(long id, long parameter, long x, long y, long w, long h) {
    GTextControl* label = CreateLabel(id, parameter, x, y, w, h, true);
    const GView::Rect bounds = label->GetBounds();
    label->SetTextRect({bounds.left + 3, bounds.top, bounds.right + 7, bounds.bottom});
    for (long state = 0; state < kHotSpotStates; ++state) label->SetTextStyle(kInsetTextStyle, 0, state);
    SetValueColours(*label);
    return label;
}

GImageValueControl* GFXCreate::CreateToggleImage09(long id, long x, long y) {
    GImageValueControl* toggle = CreateImageControl(id, 0, x, y, "uv_fx_button_09", true);
    toggle->SetValueRange(toggle->GetValue(0), 0, 1, 0);
    return toggle;
}

GPopUpMenu* GFXCreate::FramedEditField(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                       long tw, long th, long menuX, long menuY, const char* image) {
    return CreateEditField(id, parameter, x, y, w, h, tx, ty, tw, th, menuX, menuY, image, 0);
}

GPopUpMenu* GFXCreate::CreateEditField36(long id, long parameter, long x, long y) {
    return CreatePopUpField(id, parameter, x, y, 36, 16, 0, 0, 36, 16, 0, 0);
}

GPopUpMenu* GFXCreate::CreateEditField14W80(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 80, 16, 12, 0, 68, 16, 14, 0, "fx_button_14");
}

GPopUpMenu* GFXCreate::CreateEditField14W74(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 74, 16, 12, 0, 62, 16, 14, 0, "fx_button_14");
}

GPopUpMenu* GFXCreate::CreateEditField14W47(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 47, 16, 12, 0, 35, 16, 14, 0, "fx_button_14");
}

GPopUpMenu* GFXCreate::CreateAmpEditField03(long id, long parameter, long x, long y, long imageMode) {
    GPopUpMenu* field = CreateEditField(id, parameter, x, y, 89, 18, 0, 2, 75, 14, 5, 5, "fx_button_amp03", imageMode);
    field->SetTextSize(kAmpTextSize, 0, 0);
    field->SetTextStyle(kAmpTextStyle, 0, 0);
    return field;
}

GPopUpMenu* GFXCreate::CreateAmpEditField04(long id, long parameter, long x, long y) {
    GPopUpMenu* field = FramedEditField(id, parameter, x, y, 110, 22, 5, 4, 90, 14, 7, 7, "fx_button_amp04");
    field->SetTextSize(kAmpTextSize, 0, 0);
    field->SetTextStyle(kAmpTextStyle, 0, 0);
    return field;
}

GPopUpMenu* GFXCreate::CreateEditField46(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 76, 14, 0, 0, 68, 14, 0, 0, "uv_ruk5_button_46");
}

GPopUpMenu* GFXCreate::CreateEditField47(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 50, 14, 0, 0, 42, 14, 0, 0, "uv_ruk5_button_47");
}

GPopUpMenu* GFXCreate::CreateEditField47Raised(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 50, 14, 0, -1, 42, 14, 0, 0, "uv_ruk5_button_47");
}

GPopUpMenu* GFXCreate::CreateEditField48(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 57, 14, 0, 0, 49, 14, 0, 0, "uv_ruk5_button_48");
}

GPopUpMenu* GFXCreate::CreateEditField49(long id, long parameter, long x, long y) {
    return FramedEditField(id, parameter, x, y, 56, 14, 0, 0, 48, 14, 0, 0, "uv_ruk5_button_49");
}

GPopUpMenu* GFXCreate::CreateEditFieldFx49(long id, long parameter, long x, long y, bool stepping) {
    GPopUpMenu* field = FramedEditField(id, parameter, x - 1, y - 1, 48, 11, 1, 1, 48, 11, 0, 0, "uv_fx_button_49");
    field->SetStepOnClick(stepping);
    return field;
}

GPopUpMenu* GFXCreate::CreateEditFieldSized(long id, long parameter, long x, long y, long w, long h, bool stepping) {
    // The text takes the whole frame; the menu opens over the field.
    GPopUpMenu* field = CreateEditField(id, parameter, x, y, w, h, 0, 0, w, h, 0, 0, nullptr, 0);
    field->SetStepOnClick(stepping);
    return field;
}
