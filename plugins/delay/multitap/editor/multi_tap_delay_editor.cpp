#include "plugins/delay/multitap/editor/multi_tap_delay_editor.h"

#include "plugins/delay/multitap/editor/multi_tap_delay_controls.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_knob.h"
#include "plugins/delay/multitap/editor/surround_pan_graph_builder.h"
#include "plugins/delay/multitap/editor/tap_graph_builder.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/knobs/fx_knob.h"
#include "toolkit/editors/sliders/fx_slider_linear.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"

using factory_views::Make;
using factory_views::WidgetInfo;

namespace multitap {

long ChannelsOfLayout(long layoutCode) {
    switch (layoutCode) {
        case 1: return 1;
        case 2: return 2;
        case 3:
        case 4: return 4;
        case 5: return 6;
        case 6: return 7;
        case 7:
        case 8: return 8;
        default: return 0;
    }
}

TTapGraphKind PanGraphKind(long outputs) {
    return outputs < 3 ? TTapGraphKind{"Pan", kPanGraph, kPanMenu, 5, 6, 9, 12}
                       : TTapGraphKind{"Pan", kPanGraph, kPanMenu, 7, 8, 9, 12};
}

}  // namespace multitap

namespace {

constexpr GRGB kFaderLine{255, 236, 100, 92};
constexpr GRGB kKnobPointerLine{255, 236, 100, 92};

// The size of one frame of a strip; throws for a name no bundle holds.
GGeoPoint<long> FrameSize(const char* image) {
    long w = 0, h = 0;
    GCreate::GetImageSize(image, &w, &h);
    return {w, h};
}

}  // namespace

GFXKnob* GMultiTapDelayCreate::CreateKnob(long id, long parameter, long x, long y) {
    // The knob takes no tool tip or mouse-following option of its own.
    const bool toolTip = GetToolTipOption(), follows = GetToolTipFollowsMouseOption();
    SetControlOptions(false, false);
    GMultiTapDelayKnob* knob = nullptr;
    try {
        knob = Make<GMultiTapDelayKnob>(GetParent(), WidgetInfo(id, x, y, 36, 36), static_cast<unsigned long>(id),
                                        GGeoPoint<float>{18, 18.5f}, 7.0f, 230.0f, 310.0f, 0L);
        knob->SetImageByName(GMultiTapDelayKnob::kThumbImage, "wendrisk_thumb_01", 0, false);
        knob->SetImageByName(GMultiTapDelayKnob::kBodyImage, "wendrisk_body_01", 0, false);
        // The face and the body stand at this corner, the 32 px face round
        // the centre (18, 18.5).
        knob->GSliderRadial::SetThumbOffset({2, 2}, 0);
        RegisterControl(knob, id);
        BindControl(knob, parameter, 0);
    } catch (...) {
        SetControlOptions(toolTip, follows);
        throw;
    }
    SetControlOptions(toolTip, follows);
    knob->SetInnerRadius(12, 0);
    knob->SetOuterRadius(18, 0);
    knob->SetRadius2(14, 0);
    knob->SetLineColor(kKnobPointerLine, 0, 0);
    knob->SetLineWidth(1.5f, 0, 0);
    return knob;
}

GFXSliderLinear* GMultiTapDelayCreate::CreateFader(long id, long parameter, long x, long y, const char* thumb,
                                                   float thumbX) {
    GFXSliderLinear* fader = CreateSlider(id, parameter, x, y, 11, 73, thumb, nullptr, {6, 70}, {6, 5}, {thumbX, 4});
    fader->SetLineWidth(1.2f, GFXSliderLinear::kBarLine, 0);
    fader->SetLineColor(kFaderLine, GFXSliderLinear::kBarLine, 0);
    fader->SetToolTipOffset(0, 0);
    return fader;
}

GFXSliderLinear* GMultiTapDelayCreate::CreateFaderA(long id, long parameter, long x, long y) {
    return CreateFader(id, parameter, x, y, "wendrisk_thumb_02", 7);
}

GFXSliderLinear* GMultiTapDelayCreate::CreateFaderB(long id, long parameter, long x, long y) {
    return CreateFader(id, parameter, x, y, "wendrisk_thumb_03", 6);
}

GMultiTapDelayTextControl2* GMultiTapDelayCreate::CreateTapTimeDisplay(long id, long parameter, long x, long y) {
    constexpr const char* kImage = "wendrisk_graph_06";
    const GGeoPoint<long> size = FrameSize(kImage);
    auto* display = Make<GMultiTapDelayTextControl2>(GetParent(), WidgetInfo(id, x, y, size.x, size.y), id);
    display->SetImageByName(0, kImage, 0, false);
    RegisterControl(display, id);
    BindControl(display, parameter, 0);
    return display;
}

GMultiTapDelayPopUpMenu* GMultiTapDelayCreate::CreateTapNameMenu(long id, long parameter, long x, long y) {
    constexpr const char* kImage = "wendrisk_graph_07";
    const GGeoPoint<long> size = FrameSize(kImage);
    const GView::Rect text(0, 0, static_cast<float>(size.x), static_cast<float>(size.y));
    auto* menu = Make<GMultiTapDelayPopUpMenu>(GetParent(), WidgetInfo(id, x, y, size.x, size.y), id, text,
                                               GView::Point{0, static_cast<float>(size.y)});
    menu->SetImageByName(0, kImage, 0, false);
    RegisterControl(menu, id);
    BindPopUpMenu(menu, parameter, 0);
    return menu;
}

// The tap commands of a graph: the command is "CopyPasteAction", its tap
// "CopyPasteWhich".
GMultiTapDelayContextMenu* GMultiTapDelayCreate::CreateTapMenu(ZUZGraphMultiTapDelay& graph, long menuId) {
    auto* menu = Make<GMultiTapDelayContextMenu>(&graph, menuId, true, false, false);
    menu->SetLinkedGraph(&graph);
    RegisterControl(menu, menuId);
    BindContextMenu(menu, CMultiTapDelayShell::kCopyPasteAction, 0);
    BindControl(menu, CMultiTapDelayShell::kCopyPasteWhich, 2);
    return menu;
}

GMultiTapDelayImageButton* GMultiTapDelayCreate::CreateParamButton(long id, long parameterA, long parameterB, long x,
                                                                   long y, const char* image, long frame,
                                                                   long selection, long graphId) {
    const GGeoPoint<long> size = FrameSize(image);
    auto* button =
        Make<GMultiTapDelayImageButton>(GetParent(), WidgetInfo(id, x, y, size.x, size.y), id, GButton::kToggle);
    button->SetImageByName(0, image, 0, false);
    button->SetFrameIndex(frame);
    RegisterControl(button, id);
    BindControl(button, parameterA, 0);
    if (parameterB != 0) BindControl(button, parameterB, 1);
    if (button->GetSelection() != selection) button->SetSelection(selection);
    button->SetLinkedGraph(dynamic_cast<ZUZGraphMultiTapDelay*>(GetControl(graphId)));
    return button;
}

GMultiTapDelayTextControl* GMultiTapDelayCreate::CreateValueField(long id, long parameterA, long parameterB, long x,
                                                                 long y, long w, long h) {
    auto* field =
        Make<GMultiTapDelayTextControl>(GetParent(), WidgetInfo(id, x, y, w, h), id, GetTextFont(), true);
    field->SetTextInfo(Text(), 0, 0);
    RegisterControl(field, id);
    BindControl(field, parameterA, 0);
    BindControl(field, parameterB, 1);
    return field;
}

ZUZGraphMultiTapDelay* GMultiTapDelayCreate::CreateTapGraph(const multitap::TTapGraphKind& kind, long x, long y,
                                                            long inputs, long outputs, GRP<ZUZToGrid>& sharedGrid) {
    multitap::TTapGraphParameters parameters;
    parameters.mainOffset = kind.mainOffset;
    parameters.secondOffset = kind.secondOffset;
    parameters.thirdOffset = kind.thirdOffset;
    parameters.toggleOffset = kind.toggleOffset;
    ZUZGraphMultiTapDelay* graph = multitap::CreateTapGraph(
        GetParent(), kind.id, parameters, sharedGrid, static_cast<float>(x), static_cast<float>(y), inputs, outputs,
        kind.kind, [this](GControl& control, long valueId, long parameter) {
            BindControl(&control, parameter, valueId);
        });
    if (!graph) return nullptr;
    multitap::LoadTapGraphImages(*graph, kind.kind);
    RegisterControl(graph, kind.id);
    CreateTapMenu(*graph, kind.menuId);
    return graph;
}

ZUZCtSurroundPan* GMultiTapDelayCreate::CreateSurroundPanGraph(long id, long radius, long angle, long spread,
                                                               long diversity, const float* speakerAngles,
                                                               long speakerCount, bool stereo, long x, long y) {
    return multitap::CreateSurroundPanGraph(*this, id, radius, angle, spread, diversity, speakerAngles, speakerCount,
                                            stereo, static_cast<float>(x), static_cast<float>(y));
}
