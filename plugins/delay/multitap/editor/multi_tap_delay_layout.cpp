// Tappolin's editor: the tap recorder at the left, the Tap Param tabs and
// the five tap graphs in the middle, the displayed tap's strip of fields
// along the bottom, the pan fields (or, for surround outputs, the
// surround panner) at the lower right and the output section at the right.

#include <memory>
#include <vector>

#include "plugin-framework/controller.h"
#include "plugin-framework/host.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_controls.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_editor.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/tools/grid_tool.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/sync_control_value.h"
#include "toolkit/views/controls/text_control.h"

using namespace multitap;

namespace {

constexpr GRGB kTextColour{255, 103, 121, 144};
constexpr GRGB kMetreTextColour{255, 129, 148, 170};
constexpr float kTextSize = 9.0f;
constexpr long kTextStyle = 4;
constexpr long kGraphX = 113, kGraphY = 68;
constexpr const char* kParamButtons = "wendrisk_button_07";
constexpr const char* kStepUp = "wendrisk_button_09up";
constexpr const char* kStepDown = "wendrisk_button_09dn";
// Parameters of the displayed tap: the block from 675 stands for it.
constexpr long Displayed(long offset) { return 675 + offset; }
constexpr long kTapParam = 11;

struct TChannels {
    long inputs, outputs, outputLayout;
    // The output speakers' directions in degrees, as the host places them.
    std::vector<float> speakerAngles;
    // "Diversity", or 0 where the instance has none.
    long diversity = 0;
    bool MonoOrStereoOut() const { return outputLayout == 1 || outputLayout == 2; }
};

void SetTextLook(GCreate& factory, const GRGB& colour) {
    factory.Text().SetColor(colour);
    factory.Text().SetSize(kTextSize);
    factory.Text().SetAlignment(kTextStyle);
}

// A value label with its up and down step buttons beside it.
void CreateStepField(GMultiTapDelayCreate& f, long labelId, long parameter, long x, long width, long stepX) {
    f.CreateLabel(labelId, parameter, x, 323, width, 12, true);
    f.CreateStepButton(labelId + 1, parameter, stepX, 324, kStepUp, 1, 0);
    f.CreateStepButton(labelId + 2, parameter, stepX, 329, kStepDown, -1, 0);
}

void CreateTapRecorder(GMultiTapDelayCreate& f) {
    f.CreateButton(kSyncButton, 0, 42, 74, "wendrisk_button_01", 0, GButton::kToggle)->Disable(false);
    f.CreateEditField2(kMetreField, 0, 30, 111, 46, 12)->Disable(false);
    f.CreateLabel(kMetreLabel, 0, 30, 140, 46, 12, true)->Disable(false);
    f.CreateLightButton(kTapRecordButton, 1, 22, 165, "wendrisk_button_02", 0, GButton::kMomentary);
    f.CreateLightButton(kLastTapButton, 2, 22, 207, "wendrisk_button_02", 1, GButton::kMomentary);
}

void CreateTabs(GMultiTapDelayCreate& f) {
    f.CreateImageControl(kParameterLabel, 0, 114, 54, "wendrisk_graph_01", true);
    struct Tab {
        long id, x, frame;
    };
    for (const Tab& t : {Tab{kCutoffTab, 213, 0}, Tab{kResonanceTab, 275, 1}, Tab{kPitchTab, 337, 2},
                         Tab{kPanTab, 399, 3}, Tab{kLevelTab, 461, 4}})
        f.CreateButton(t.id, 0, t.x, 45, "wendrisk_button_04", t.frame, GButton::kToggle);
    f.CreateRemoteGroup(kTapParamGroup, kTapParam, {kLevelTab, kPanTab, kCutoffTab, kResonanceTab, kPitchTab});
    f.CreateButton(kAutoZoomButton, 13, 568, 52, "wendrisk_button_05", 0, GButton::kToggle);
}

// The metre labels lie inside their frame, in a lighter text.
GImageView* CreateMetreLabels(GMultiTapDelayCreate& f) {
    GImageView* frame = f.CreateImage(0, 98, 237, "wendrisk_graph_08", 1, 0, 0);
    GCreate::TSaver saver(&f);
    f.SetParent(frame);
    SetTextLook(f, kMetreTextColour);
    f.CreateLabel(kMetreHiLabel, 708, 0, 0, 13, 9, false);
    f.CreateLabel(kMetreLoLabel, 709, 0, 10, 13, 9, false);
    return frame;
}

std::unique_ptr<GSyncControlValue> CreateTapGraphs(GMultiTapDelayCreate& f, const TChannels& c) {
    GRP<ZUZToGrid> grid;
    const TTapGraphKind kinds[] = {{"Level", kLevelGraph, kLevelMenu, 3, -1, -1, 4},
                                   {"Freq", kFreqGraph, kFreqMenu, 15, 14, -1, 16},
                                   {"Reso", kResoGraph, kResoMenu, 17, -1, -1, 18},
                                   {"Pitch", kPitchGraph, kPitchMenu, 19, -1, -1, 20}};
    for (const TTapGraphKind& kind : kinds) f.CreateTapGraph(kind, kGraphX, kGraphY, c.inputs, c.outputs, grid);
    if (c.inputs != 1 || c.outputs != 1)
        f.CreateTapGraph(PanGraphKind(c.outputs), kGraphX, kGraphY, c.inputs, c.outputs, grid);
    constexpr long kScrollLeft = ZUZGraphMultiTapDelay::kValueScrollLeft;
    const long both = GSyncControlValue::kFollows | GSyncControlValue::kLeads;
    return GCreate::CreateSyncControlValue({{f.GetControl(kLevelGraph), kScrollLeft, both},
                                            {f.GetControl(kPanGraph), kScrollLeft, both},
                                            {f.GetControl(kFreqGraph), kScrollLeft, both},
                                            {f.GetControl(kResoGraph), kScrollLeft, both},
                                            {f.GetControl(kPitchGraph), kScrollLeft, both}});
}

void CreateFilterAndTimeStrip(GMultiTapDelayCreate& f) {
    f.CreateParamButton(kFilterButton, Displayed(16), kTapParam, 36, 324, kParamButtons, 0, kTabCutoff, kFreqGraph);
    CreateStepField(f, 39, Displayed(14), 65, 43, 108);
    CreateStepField(f, 36, Displayed(15), 130, 43, 173);
    f.CreateParamButton(kSlope6Button, 0, kTapParam, 202, 324, kParamButtons, 3, kTabResonance, kResoGraph);
    f.CreateParamButton(kSlope12Button, 0, kTapParam, 238, 324, kParamButtons, 2, kTabResonance, kResoGraph);
    f.CreateRemoteGroup(kSlopeGroup, Displayed(18), {kSlope6Button, kSlope12Button});
    CreateStepField(f, 30, Displayed(17), 269, 28, 297);
    f.CreateTapTimeDisplay(kTapTimeDisplay, 17, 346, 305)->SetResetRequestEnabled(true);
    f.CreateTapNameMenu(kTapNameMenu, 16, 370, 305)->SetResetRequestEnabled(true);
    f.CreateStepButton(kTapUpButton, 17, 335, 305, "wendrisk_button_13up", 1, 0);
    f.CreateStepButton(kTapDownButton, 17, 335, 310, "wendrisk_button_13dn", -1, 0);
    f.CreateValueField(kTapTimeField, Displayed(1), 3, 339, 323, 56, 12);
    f.CreateParamButton(kPitchButton, Displayed(20), kTapParam, 430, 324, kParamButtons, 0, kTabPitch, kPitchGraph);
    CreateStepField(f, 23, 706, 450, 22, 472);
    CreateStepField(f, 26, 707, 477, 22, 499);
}

// Fields for mono and stereo outputs; the surround frame and panner for any
// other output layout.
GImageView* CreatePanArea(GMultiTapDelayCreate& f, const TChannels& c) {
    GImageView* surroundFrame = nullptr;
    if (c.MonoOrStereoOut()) {
        if (c.outputs >= 2) CreateStepField(f, kPanAmountLabel, Displayed(5), 561, 27, 588);
        if (c.inputs >= 2) CreateStepField(f, kPanSpreadLabel, Displayed(6), 601, 27, 628);
        // Plates cover the places of the fields this layout has not.
        if (c.inputs == 1) {
            if (c.outputs == 1) {
                f.CreateImage(0, 526, 322, "wendrisk_graph_05", 1, 0, 0);
                f.CreateImage(0, 563, 322, "wendrisk_graph_05", 1, 0, 0);
            }
            f.CreateImage(0, 601, 322, "wendrisk_graph_05", 1, 0, 0);
        }
    } else {
        surroundFrame = f.CreateImage(kSurroundFrame, 561, 287, "wendrisk_graph_03", 1, 0, 0);
        // A stereo input shows its two spread points.
        f.CreateSurroundPanGraph(kSurroundPanner, Displayed(9), Displayed(7), Displayed(8), c.diversity,
                                 c.speakerAngles.data(), static_cast<long>(c.speakerAngles.size()),
                                 c.inputs == 2 && c.outputs > 2, 571, 289);
    }
    if (c.outputs >= 2) {
        f.CreateParamButton(kFlipLeftButton, 0, kTapParam, 521, 324, kParamButtons, 4, kTabPan, kPanGraph);
        f.CreateParamButton(kFlipRightButton, 0, kTapParam, 540, 324, kParamButtons, 5, kTabPan, kPanGraph);
        f.CreateRemoteGroup(kFlipGroup, Displayed(12), {kFlipLeftButton, kFlipRightButton});
    }
    f.CreateParamButton(kMuteButton, Displayed(4), kTapParam, 648, 324, kParamButtons, 1, kTabLevel, kLevelGraph);
    CreateStepField(f, 52, Displayed(3), 671, 31, 702);
    return surroundFrame;
}

void CreateOutputSection(GMultiTapDelayCreate& f) {
    f.CreateButton(kFeedbackButton, 6, 650, 58, "wendrisk_button_12", 0, GButton::kToggle);
    f.CreateEditField2(kFeedbackTapField, 7, 657, 83, 46, 12)->SetResetRequestEnabled(true);
    f.CreateKnob(kFeedbackKnob, 8, 662, 99);
    f.CreateLabel(kFeedbackLabel, 8, 657, 140, 46, 12, true);
    f.SetControlOptions(true, false);
    f.CreateFaderA(kDryFader, 9, 665, 177);
    f.CreateFaderB(kWetFader, 10, 683, 177);
    f.SetControlOptions(false, false);
}

}  // namespace

void CMultiTapDelayShell::BuildEditor() { BuildEditorForLayouts(GetInputLayout(0), GetOutputLayout(0)); }

void CMultiTapDelayShell::BuildEditorForLayouts(long inputLayout, long outputLayout) {
    scrollSync_.reset();
    GMultiTapDelayCreate f(this);
    f.SetParent(CreateBackground("wendrisk_background", 1, 0, 0));
    SetTextLook(f, kTextColour);
    f.SetControlOptions(false, false);
    TChannels c{ChannelsOfLayout(inputLayout), ChannelsOfLayout(outputLayout), outputLayout, {}};
    if (GetController(kDiversity)) c.diversity = kDiversity;
    for (long channel = 0; channel < c.outputs; ++channel)
        c.speakerAngles.push_back(GetHost() ? GetHost()->GetChannelPosition(outputLayout, channel)
                                            : CHost::kNoChannelPosition);

    CreateTapRecorder(f);
    CreateTabs(f);
    graphFrameImage_ = f.CreateImage(0, 102, 144, "wendrisk_graph_09", 1, 0, 0);
    metreImage_ = CreateMetreLabels(f);
    scrollSync_ = CreateTapGraphs(f, c);
    CreateFilterAndTimeStrip(f);
    panFrameImage_ = CreatePanArea(f, c);
    CreateOutputSection(f);
    if (auto* field = dynamic_cast<GMultiTapDelayTextControl*>(GetControl(kTapTimeField))) {
        field->SetStepText([this](long step) {
            CCTRLController* time = GetController(Displayed(1));
            char text[64] = {};
            if (time) time->StepToText(text, sizeof text, step);
            return std::string(text);
        });
    }
    UpdateTapTimeStep();
}
