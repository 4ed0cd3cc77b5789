// The easy view's factory: its frame and its three kinds of row.

#include "toolkit/editors/factory/macro_view_create.h"

#include <string>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/factory/control_group.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/fonts/font.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/drawing/text_info_mixin.h"

namespace {

constexpr GRGB kLightGrey{255, 210, 210, 210};
constexpr GRGB kRowBlue{255, 133, 210, 245};
constexpr GRGB kBlack{255, 0, 0, 0};
// Hovered and pressed texts are this much brighter than idle ones.
constexpr long kHighlight = 20;
constexpr long kHotSpotStates = 3;
constexpr long kBlue = 1;

constexpr float kViewTextSize = 12.0f;
constexpr float kCaptionTextSize = 11.0f;
constexpr float kScaleTextSize = 10.0f;
constexpr const char* kViewFont = "u004322t";

constexpr const char* kFrameTop = "fx_frame_easy_top";
constexpr const char* kFrameMiddle = "fx_frame_easy_mid";
constexpr const char* kFrameBottom = "fx_frame_easy_bottom";
// Frame pieces: the top and bottom each take 15 pixels, a middle piece 49.
constexpr long kFrameX = 10;
constexpr long kFrameEdge = 15;
constexpr long kMiddleHeight = 49;
constexpr long kExtraMiddleOffset = 12;

constexpr const char* kTrack = "fx_back_easyview_horiz";
constexpr const char* kThumb = "fx_thumb_01_00";
constexpr const char* kValueField = "fx_back_easyview_edit";
constexpr const char* kMenu = "fx_back_easyview_menu";
constexpr const char* kButton = "fx_button_01";
// Radio members are toggle buttons, the kind the group is made for; the
// group switches the others off.
constexpr long kButtonKind = GButton::kToggle;

// The names are cut to what the captions and labels can show.
constexpr long kCaptionChars = 20;
constexpr long kStepTextChars = 15;

// Fixed texts take no typing, and none but a linked scale text takes clicks:
// a drag on a caption must not move a value nobody reads.
void IgnoreMouse(GTextControl& text) {
    for (long valueId : text.GetValueIds()) text.SetValueEnabled(false, valueId);
}

void SetStateColours(GTextInfoMixin& text, const GRGB& idle) {
    text.SetTextColor(idle, 0, 0);
    for (long state = 1; state < kHotSpotStates; ++state) text.SetTextColor(idle.Brighter(kHighlight), 0, state);
}

constexpr long kCaptionWidth = 92;

// The width of a text in a font; 0 when the font cannot measure it, so that
// the text is kept as it is.
float TextWidth(long fontId, float size, const char* text) {
    GPortFont* font = GLookUpPortFont(fontId);
    if (!font) return 0.0f;
    GGeoPoint<float> extent{0, 0};
    const bool measured = font->MeasureText(text, size, extent);
    font->ReleaseFont();
    return measured ? extent.x : 0.0f;
}

// The whole editor height; 0 when the shell has no editor size yet.
long EditorHeight(CEditorShellBasis* shell) { return shell ? shell->GetEditorSize().height : 0; }

}  // namespace

GMacroViewCreate::GMacroViewCreate(CEditorShellBasis* shell) : GCreate(shell) {
    GIText::SetColor(kLightGrey);
    SetSize(kViewTextSize);
    SetAlignment(kAlignMiddleRight);
    long font = 0;
    GFont::LoadFromResource(kViewFont, font);
    // Without the Type 1 font the page still reads in the default font.
    if (font != 0) SetFont(font);
    SetControlOptions(false, false);
}

void GMacroViewCreate::CreateFrame(long firstId) {
    const long height = EditorHeight(GetShell());
    CreateImage(firstId + 2, kFrameX, kFrameX, kFrameTop, 1, 0, 0);
    // The middle pieces are stacked up from the bottom piece; what is left
    // over (r, below one piece's height) opens at the top and is closed by
    // one more piece laid over the first.
    const long count = (height - 2 * kFrameEdge) / kMiddleHeight;
    const long rest = (height - 2 * kFrameEdge) % kMiddleHeight;
    for (long i = 0; i < count; ++i)
        CreateImage(firstId + 3 + count - i, kFrameX, rest + kFrameEdge + i * kMiddleHeight, kFrameMiddle, 1, 0, 0);
    CreateImage(firstId + kExtraMiddleOffset, kFrameX, kFrameEdge, kFrameMiddle, 1, 0, 0);
    CreateImage(firstId + 3, kFrameX, height - kFrameEdge, kFrameBottom, 1, 0, 0);
}

GTextControl* GMacroViewCreate::CreateCaption(long id, long parameter, long x, long y) {
    GTextControl* caption = CreateLabel(id, 0, x, y, kCaptionWidth, 15, false);
    IgnoreMouse(*caption);
    char name[kCaptionChars] = {};
    GetShell()->GetParameterName(parameter, name, kCaptionChars);
    caption->SetTextStyle(kAlignMiddleRight, 0, 0);
    caption->SetTextSize(kCaptionTextSize, 0, 0);
    // A long name wider than the caption would lose its first letters; the
    // short name says it whole.
    const CCTRLController* controller = GetShell()->GetController(parameter);
    const char* shortName = controller ? controller->GetShortName() : nullptr;
    const long font = caption->GetTextInfo(0, 0).GetTextFont();
    const bool cut = TextWidth(font, kCaptionTextSize, name) > static_cast<float>(kCaptionWidth);
    caption->SetValueTextAndUnit(name[0] != '\0' && cut && shortName ? shortName : name, "", 0);
    return caption;
}

GTextControl* GMacroViewCreate::CreateWideValueLabel(long id, long parameter, long x, long y) {
    TSaver saver(this);
    SetSize(kViewTextSize);
    SetFont(gDefaultText.GetTextFont());
    GIText::SetColor(kBlack);
    GTextControl* label = CreateLabel(id, parameter, x, y, 230, 16, false);
    label->SetTextStyle(kAlignMiddleLeft, 0, 0);
    IgnoreMouse(*label);
    return label;
}

GTextControl* GMacroViewCreate::CreateScaleText(long id, long x, long y, const char* text, long style, long linkId,
                                                long linkValue) {
    GTextControl* label = CreateLabel(id, 0, x, y, 50, 12, false);
    label->SetTextStyle(style, 0, 0);
    label->SetValueTextAndUnit(text ? text : "", "", 0);
    label->SetTextSize(kScaleTextSize, 0, 0);
    label->SetTextColor(kBlack, 0, 0);
    if (linkId >= 0) CreateValueChanger(id, linkId, linkValue, 0);
    else IgnoreMouse(*label);
    return label;
}

GTextControl* GMacroViewCreate::CreateValueField(long, long id, long parameter, long x, long y, bool) {
    long width = 0;
    long height = 0;
    // A picture without a size is as unusable as a missing one.
    if (!GetImageSize(kValueField, &width, &height) || width <= 0 || height <= 0)
        throw GResException(kValueField);
    GTextControl* field =
        CreateImageLabel(id, parameter, x, y, width, height, 1, 0, width - 4, height, kValueField, 0, true);
    field->SetTextInfo(gDefaultText, 0, 0);
    field->SetTextStyle(kAlignMiddleRight, 0, 0);
    field->SetTextSize(kCaptionTextSize, 0, 0);
    SetStateColours(*field, kRowBlue);
    return field;
}

GFXSliderLinear* GMacroViewCreate::SliderWithCaption(long id, long parameter, long x, long y, const char* leftText,
                                                     const char* rightText, const GGeoPoint<float>* origin) {
    CreateImage(id + 1, x + 106, y + 14, kTrack, 0, 0, 0);
    GFXSliderLinear* slider =
        CreateSlider(id, parameter, x + 102, y + 10, 148, 25, kThumb, nullptr, {9, 12}, {130, 12}, {11, 12});
    slider->SetLineWidth(0.0f, 1, 0);
    slider->SetLineWidth(2.0f, 0, 0);
    for (long state = 1; state < kHotSpotStates; ++state) slider->SetLineWidth(3.0f, 0, state);
    if (origin) slider->SetOriginPos(*origin, 0);
    ApplyColourScheme(*slider, kBlue);
    for (long state = 0; state < kHotSpotStates; ++state) slider->SetLineColor(kRowBlue, 0, state);
    slider->SetTrackRect({16, 0, 123, 25});
    CreateValueField(id + 3, id + 2, parameter, x + 30, y + 16, false);
    CreateCaption(id + 7, parameter, x, y + 30);
    CreateScaleText(id + 4, x + 106, y + 32, leftText, kAlignMiddleLeft, -1, 0);
    CreateScaleText(id + 5, x + 190, y + 32, rightText, kAlignMiddleRight, -1, 0);
    return slider;
}

GFXSliderLinear* GMacroViewCreate::CreateSliderRow(long id, long parameter, long x, long y, const char* leftText,
                                                   const char* rightText, bool) {
    return SliderWithCaption(id, parameter, x, y, leftText, rightText, nullptr);
}

GFXSliderLinear* GMacroViewCreate::CreateSliderRowCentre(long id, long parameter, long x, long y,
                                                         const char* leftText, const char* middleText,
                                                         const char* rightText, const GGeoPoint<float>* origin,
                                                         long, bool) {
    GFXSliderLinear* slider = SliderWithCaption(id, parameter, x, y, leftText, rightText, origin);
    CreateScaleText(id + 6, x + 151, y + 32, middleText, kAlignCentre, id, slider->GetMaxValue(0) / 2);
    return slider;
}

GFXSliderLinear* GMacroViewCreate::CreateSliderRowMark(long id, long parameter, long x, long y, const char* leftText,
                                                       const char* middleText, const char* rightText,
                                                       const GGeoPoint<float>* markPos, long markValue, long,
                                                       bool) {
    GFXSliderLinear* slider = SliderWithCaption(id, parameter, x, y, leftText, rightText, nullptr);
    const long markX = markPos ? static_cast<long>(markPos->x) : 0;
    const long markY = markPos ? static_cast<long>(markPos->y) : 0;
    CreateScaleText(id + 6, x + 102 + markX, y + 10 + markY, middleText, kAlignCentre, id, markValue);
    return slider;
}

GPopUpMenu* GMacroViewCreate::CreateMenuRow(long id, long parameter, long x, long y) {
    GPopUpMenu* menu = CreateEditField(id, parameter, x + 105, y + 10, 148, 25, 3, 1, 118, 12, 0, 0, kMenu, 0);
    if (menu) {
        menu->SetTextStyle(kAlignCentre, 0, 0);
        SetStateColours(*menu, GetTextColor());
    }
    CreateCaption(id + 1, parameter, x, y + 10);
    return menu;
}

void GMacroViewCreate::CreateStepButton(long id, long parameter, long x, long y, long step, bool sideBySide) {
    const long buttonX = sideBySide ? x + 100 + 60 * step : x + 100;
    const long buttonY = sideBySide ? y + 7 : y + 7 + 22 * step;
    CreateButton(id + 2 + 2 * step, 0, buttonX, buttonY, kButton, 0, kButtonKind);
    const long labelX = sideBySide ? x + 126 + 60 * step : x + 128;
    const long labelWidth = sideBySide ? 50 : 80;
    GTextControl* label = CreateLabel(id + 3 + 2 * step, 0, labelX, buttonY + 1, labelWidth, 20, false);
    IgnoreMouse(*label);
    char text[kStepTextChars] = {};
    GetShell()->GetParameterStepText(parameter, text, kStepTextChars, step);
    label->SetValueTextAndUnit(text, "", 0);
    label->SetTextStyle(kAlignMiddleLeft, 0, 0);
}

GControlGroup* GMacroViewCreate::CreateButtonRow(long id, long parameter, long x, long y) {
    CreateCaption(id + 1, parameter, x, y + 10);
    const long steps = GetShell()->GetVisibleParameterMaxStep(parameter) + 1;
    {
        TSaver saver(this);
        SetSize(kCaptionTextSize);
        GIText::SetColor(kBlack);
        for (long step = 0; step < steps; ++step) CreateStepButton(id, parameter, x, y, step, steps == 2);
    }
    if (steps > kMaxButtonSteps) return nullptr;
    // Only this row's buttons join: the ids past them belong to other rows.
    // They join before the group is bound, so that it opens on the
    // parameter's step rather than on the first button.
    std::vector<long> members;
    for (long step = 0; step < steps; ++step) members.push_back(id + 2 + 2 * step);
    return CreateRemoteGroup(id, parameter, members);
}
