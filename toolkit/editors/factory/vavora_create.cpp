#include "toolkit/editors/factory/vavora_create.h"

#include <utility>

#include "toolkit/drawing/attributes.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/vavora_controls.h"
#include "toolkit/editors/graphs/vavora_envelope_view.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/knobs/fx_knob2.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/special/edit_matrix.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace {

constexpr float kShortTextSize = 9.0f;
constexpr long kShortTextStyle = 5;
constexpr long kEnvelopeViewWidth = 354, kEnvelopeViewHeight = 184;
constexpr long kGraphFieldWidth = 64, kGraphFieldHeight = 40;

// The value a jump button gives its target: the middle of the range by
// integer division, or one of its ends.
long JumpValue(long kind, const GControl& target) {
    const long lo = target.GetMinValue(0), hi = target.GetMaxValue(0);
    switch (kind) {
        case 18: return hi;
        case 20: return lo;
        default: return lo + (hi - lo) / 2;
    }
}

}  // namespace

GVavoraCreate::GVavoraCreate(CEditorShellBasis* shell, GView* parent, const GRGB& textColour, float textSize,
                             long textStyle, bool toolTip, bool toolTipFollowsMouse)
    : GCreate(shell, parent, textColour, textSize, textStyle, toolTip, toolTipFollowsMouse) {}

GVavoraCreate::GVavoraCreate(CEditorShellBasis* shell) : GCreate(shell) {
    Text().SetFont(gDefaultText.GetTextFont());
    Text().SetSize(kShortTextSize);
    Text().SetAlignment(kShortTextStyle);
}

GImageButton* GVavoraCreate::CreateJumpButton(long kind, long id, long targetId, long x, long y) {
    GControl* target = GetControl(targetId);
    if (!target || kind < 16 || kind > 20) return nullptr;
    const std::string image = "vavora_button_" + std::to_string(kind);
    GImageButton* button = CreateButton(id, 0, x, y, image.c_str(), 0, 0);
    CreateValueChanger(id, targetId, JumpValue(kind, *target), 0);
    return button;
}

GFXSliderLinear* GVavoraCreate::CreateLongSlider(long id, long parameter, long x, long y) {
    return CreateSlider(id, parameter, x, y, 110, 20, "vavora_thumb_06__01", nullptr, {4, 11}, {103, 11}, {4, 1});
}

GFXSliderLinear* GVavoraCreate::CreateFlatSlider(long id, long parameter, long x, long y) {
    return CreateSlider(id, parameter, x, y, 114, 8, "vavora_thumb_06__02", nullptr, {3, 0}, {111, 0}, {3, 0});
}

GFXSliderLinear* GVavoraCreate::CreateFader(long id, long parameter, long x, long y) {
    const bool toolTip = GetToolTipOption(), follows = GetToolTipFollowsMouseOption();
    SetControlOptions(true, false);
    GFXSliderLinear* fader =
        CreateSlider(id, parameter, x, y, 17, 78, "vavora_thumb_02", nullptr, {9, 68}, {9, 7}, {8, 7});
    SetControlOptions(toolTip, follows);
    return fader;
}

// The body is a fixed picture centred under the turning thumb: the knob's
// own second image is a value arc, which would show only part of it.
GFXKnob* GVavoraCreate::MakeKnob(long id, long parameter, long x, long y, const TKnobLook& look) {
    if (look.body) {
        long width = 0, height = 0;
        GetImageSize(look.body, &width, &height);
        CreateImage(0, x + static_cast<long>(look.centre.x) - width / 2, y + static_cast<long>(look.centre.y) - height / 2,
                    look.body, 0, 0, 0);
    }
    GFXKnob* knob = CreateKnobControl(id, parameter, x, y, look.w, look.h, look.thumb, nullptr, look.thumbOffset,
                                      look.centre, look.radius, look.start, look.end, look.direction);
    knob->SetInnerRadius(look.inner, 0);
    knob->SetOuterRadius(look.outer, 0);
    return knob;
}

GFXKnob* GVavoraCreate::CreateSmallKnob(long id, long parameter, long x, long y) {
    return MakeKnob(id, parameter, x, y,
                    {57, 57, "vavora_thumb_05", "vavora_body_09", {28.5f, 28.5f}, {4, 4}, 8, 235, 305, 0, 15, 18});
}

GFXKnob* GVavoraCreate::CreateBigKnob(long id, long parameter, long x, long y) {
    return MakeKnob(id, parameter, x, y,
                    {106, 106, "vavora_thumb_04", "vavora_body_03", {53, 53}, {3, 3}, 12, 270, 90, 1, 15, 50});
}

// The centre lies outside the control: the thumb runs on a flat arc.
GFXKnob* GVavoraCreate::CreateArcSlider(long id, long parameter, long x, long y) {
    return MakeKnob(id, parameter, x, y,
                    {26, 97, "vavora_thumb_02", nullptr, {116, 48}, {7, 9}, 108, 201, 159, 0, 108, 120});
}

GFXKnob2* GVavoraCreate::CreateArcSlider2(long id, long parameter, long x, long y) {
    GFXKnob2* knob =
        CreateKnobControl2(id, parameter, x, y, 33, 71, "vavora_thumb_01", nullptr, {8, 5}, {87, 32}, 80, 162, 198, 1);
    knob->SetInnerRadius(70, 0);
    knob->SetOuterRadius(90, 0);
    return knob;
}

GFXKnob* GVavoraCreate::CreateLabeledKnob(long id, long labelId, long parameter, long x, long y) {
    const bool toolTip = GetToolTipOption(), follows = GetToolTipFollowsMouseOption();
    SetControlOptions(false, follows);
    GFXKnob* knob = MakeKnob(id, parameter, x, y,
                             {61, 43, "vavora_thumb_05", "vavora_body_10", {30.5f, 21}, {2.5f, 3.5f}, 8, 235, 305, 0,
                              15, 18});
    if (labelId != 0) CreateLabel(labelId, parameter, x + 12, y + 42, 42, 12, true);
    SetControlOptions(toolTip, follows);
    return knob;
}

GFXKnob* GVavoraCreate::CreateLevelKnob(long id, long parameter, long x, long y) {
    return MakeKnob(id, parameter, x, y, {86, 69, "vavora_thumb_02", nullptr, {8, 76}, {7, 6}, 70, 90, 18, 0, 50, 80});
}

GFXKnob* GVavoraCreate::CreateLevelKnob2(long id, long parameter, long x, long y) {
    return MakeKnob(id, parameter, x, y,
                    {86, 69, "vavora_thumb_02", nullptr, {10, -13}, {7, 6}, 70, 268, 342, 1, 50, 80});
}

// Level 0 the loading progress in red with its hold marker, level 1 the
// busy indication in grey-blue, both over 0 to 1.
GLevelMeterBar* GVavoraCreate::CreateProgressBar(long id, long x, long y) {
    GLevelMeterBar* bar = CreateMeter(id, x, y, 78, 4, 2, 0, false);
    if (!bar) return nullptr;
    bar->SetVertical(false);
    bar->SetRange(0.0f, 1.0f);
    bar->SetThreshold(1.0f);
    struct TLevelLook {
        GRGB colour;
        uint8_t highlight;
        bool hold;
    };
    const TLevelLook looks[2] = {{GRGB(255, 248, 60, 44), 100, true}, {GRGB(255, 130, 160, 170), 50, true}};
    for (long level = 0; level < 2; ++level) {
        const TLevelLook& look = looks[level];
        bar->SetLevelColor(level, look.colour);
        bar->SetLevelColor2(level, look.colour);
        bar->SetLevelColor3(level, look.colour);
        bar->SetLevelColor4(level, look.colour);
        bar->SetLevelHighlight(level, look.highlight);
        bar->SetShowHold(level, look.hold);
    }
    return bar;
}

GTextControl* GVavoraCreate::CreateValueText(long id, long parameter, long x, long y, long w, long h) {
    return CreateLabel(id, parameter, x, y, w, h, true);
}

GPopUpMenu* GVavoraCreate::CreateGraphField(long id, long parameter, long x, long y) {
    return CreateEditField(id, parameter, x, y, kGraphFieldWidth, kGraphFieldHeight, 0, 0, kGraphFieldWidth,
                           kGraphFieldHeight, 0, 0, "vavora_graph_05_a", 0);
}

GTextControl* GVavoraCreate::CreatePercentText(long id, long x, long y, long w, long h) {
    GTextControl* text = CreateValueText(id, 0, x, y, w, h);
    if (!text) return nullptr;
    text->SetValueRange(0, 0, 100, 0);
    return text;
}

GVavoraEnvelopeView* GVavoraCreate::CreateEnvelopeView(long id, const long (&parameters)[32], long x, long y) {
    auto* view = Make<GVavoraEnvelopeView>(GetParent(),
                                           WidgetInfo(id, x, y, kEnvelopeViewWidth, kEnvelopeViewHeight));
    RegisterControl(view, id);
    for (long k = 0; k < 32; ++k) BindControl(view, parameters[k], k);
    return view;
}

GVavoraTextControl* GVavoraCreate::CreateDragText(long id, long parameter, long x, long y, long w, long h,
                                                  float dragScale) {
    auto* text = Make<GVavoraTextControl>(GetParent(), WidgetInfo(id, x, y, w, h), id, GetTextFont(), true);
    text->SetTextInfo(Text(), 0, 0);
    text->SetDragScale(dragScale);
    RegisterControl(text, id);
    BindControl(text, parameter, 0);
    return text;
}

GVavoraImageButton* GVavoraCreate::CreateVavoraImageButton(long id, long parameter, long x, long y, const char* image,
                                                           long frame) {
    long width = 0, height = 0;
    GetImageSize(image, &width, &height);
    auto* button = Make<GVavoraImageButton>(GetParent(), WidgetInfo(id, x, y, width, height), id, 0);
    button->SetImageByName(0, image, 0, false);
    button->SetFrameIndex(frame);
    RegisterControl(button, id);
    BindControl2(button, id, parameter, 0);
    return button;
}

GEditMatrix* GVavoraCreate::CreateBandMatrix(long id, const long (&parameters)[15], long x, long y) {
    GEditMatrix* matrix = CreateEditMatrix(id, x, y, 70, 18, 4, 3);
    // Value 1, the selected band, is the graph's too and no parameter's.
    BindControl(matrix, parameters[0], 0);
    for (long k = 1; k < 15; ++k) BindControl(matrix, parameters[k], k + 1);
    matrix->SetValueRange(0, 0, 4, 1);
    matrix->SetArea({0, 0, 58, 17});
    matrix->SetCellGeometry({59, 4}, {59, 8});
    matrix->SetArrowMode(2);
    matrix->SetImageByName(0, "vavora_button_23", 0, false);
    matrix->SetImageByName(1, "vavora_button_24", 0, false);
    matrix->SetTextInfo(Text(), 0, 0);
    // Cells are see-through; the selected band and the hovered cell get a
    // faint wash. The styles are kept per column.
    const GRGB clear(0, 0, 0, 0), wash(40, 77, 92, 115);
    for (long column = 0; column < 4; ++column)
        for (long part : {1000L, 1001L, 1002L}) {
            matrix->SetLineWidth(0, part, column);
            matrix->SetLineColor(clear, part, column);
            matrix->SetFillColor(part == 1000 ? clear : wash, part, column);
        }
    for (const auto& [state, colour] : {std::pair{16L, GRGB(255, 0, 0, 0)}, std::pair{0L, GRGB(255, 77, 92, 115)},
                                        std::pair{1L, GRGB(100, 77, 92, 115)}}) {
        GIText text = Text();
        text.SetSize(9.0f);
        text.SetAlignment(4);
        text.SetColor(colour);
        matrix->SetTextInfo(text, 0, state);
    }
    // Frequencies in the first row, gains in the second, the two bells' Q
    // in the third.
    for (long column = 0; column < 4; ++column) {
        matrix->AddCell(column, 0, 6 + column, {0, 0});
        matrix->AddCell(column, 1, 10 + column, {0, 0});
    }
    matrix->AddCell(1, 2, 14, {0, 0});
    matrix->AddCell(2, 2, 15, {0, 0});
    return matrix;
}
