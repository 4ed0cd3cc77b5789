// Keeps Tappolin's open editor in step with its controllers: the graph of
// the Tap Param tab in front with its label, the tempo-sync controls, the
// displayed tap's strip, the recording buttons, and option+command holding
// the Level graph in front while they are held.

#include <algorithm>
#include <iterator>

#include "plugin-framework/host.h"
#include "plugin-framework/multi_tap_dependencies.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_controls.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_editor.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/shape-graph/core/tool.h"
#include "toolkit/shape-graph/tools/grid_tool.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/controls/light_button.h"
#include "toolkit/views/core/events.h"
#include "toolkit/views/core/root_view.h"

using namespace multitap;

namespace {

constexpr long kSyncToTempo = 3;
constexpr long kTapParamIndex = 11;
constexpr long kTapByTime = 17;
constexpr long kMetreNumerator = 708;
constexpr long kMetreDenominator = 709;
// The displayed tap's strip, hidden while no tap is used.
constexpr long kStripIds[] = {42, 39, 40, 41, 36, 37, 38, 33, 34, 30, 31, 32, 19, 20, 57, 29, 23, 24,
                              25, 26, 27, 28, 55, 52, 53, 54, 49, 50, 43, 44, 45, 46, 47, 48, 139};
constexpr long kModifierMask = GModifier::kShift | GModifier::kControl | GModifier::kOption | GModifier::kCommand;

bool IsAtMaximum(const GControl* control) {
    return control && control->GetValue(0) == control->GetMaxValue(0);
}

void ShowView(GView* view, bool shown) {
    if (!view) return;
    if (shown) view->Show(true);
    else view->Hide(true);
}

void EnableView(GView* view, bool enabled) {
    if (!view) return;
    if (enabled) view->Enable(true);
    else view->Disable(true);
}

// The tab a strip control belongs to; -1 for a control outside the strip.
long TabOfStripControl(long id) {
    if (id >= 23 && id <= 29) return kTabPitch;
    if ((id >= 30 && id <= 32) || id == 35) return kTabResonance;
    if (id >= 36 && id <= 42) return kTabCutoff;
    if ((id >= 43 && id <= 48) || id == 51 || id == 139) return kTabPan;
    if (id >= 52 && id <= 55) return kTabLevel;
    return -1;
}

}  // namespace

ZUZGraphMultiTapDelay* CMultiTapDelayShell::GetCurrentTapGraph() const {
    const GControl* group = GetControl(kTapParamGroup);
    if (!group) return nullptr;
    const long tab = group->GetValue(0);
    if (tab < kTabLevel || tab > kTabPitch) return nullptr;
    return dynamic_cast<ZUZGraphMultiTapDelay*>(GetControl(kLevelGraph + tab));
}

void CMultiTapDelayShell::ShowTapGraph(long index) {
    for (long id = kLevelGraph; id <= kPitchGraph; ++id) ShowView(GetControl(id), id == kLevelGraph + index);
    ShowView(graphFrameImage_, index == kTabPan);
}

void CMultiTapDelayShell::ShowParameterLabel(long tab) {
    // The label strip's rows: Cutoff, Resonance, Level, Pitch, Pan.
    constexpr long kRowOfTab[] = {2, 4, 0, 1, 3};
    GControl* label = GetControl(kParameterLabel);
    if (!label) return;
    const long row = tab >= 0 && tab < static_cast<long>(std::size(kRowOfTab)) ? kRowOfTab[tab] : 0;
    label->SetValue(row, true, false, false, 0, 0);
}

// The sync button has no parameter of its own: it shows "Sync To Tempo".
void CMultiTapDelayShell::ShowSyncMode() {
    GControl* button = GetControl(kSyncButton);
    if (!button) return;
    const bool on = Value(kSyncToTempo) != 0.0f;
    button->SetValue(on ? button->GetMaxValue(0) : button->GetMinValue(0), true, false, false, 0, 0);
    if (ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph()) ShowGridMode(*graph, IsAtMaximum(button));
    const bool metre = IsAtMaximum(button);
    EnableView(GetControl(kMetreField), metre);
    EnableView(GetControl(kMetreLabel), metre);
    ShowView(metreImage_, metre);
}

// The tempo grid in the graph's ruler, with time labels at both ends.
void CMultiTapDelayShell::ShowGridMode(ZUZGraphMultiTapDelay& graph, bool on) {
    const GRP<ZUZTool> grid = graph.GetGridTool();
    if (!grid) return;
    if (on) {
        ZUZGraphMultiTapDelay::TGeometry geometry = graph.GetGeometry();
        geometry.leftLabel = {6, 162, 60, 174};
        geometry.rightLabel = {447, 162, 502, 174};
        graph.SetGeometry(geometry);
    }
    if (!grid->SetVisible(on)) return;
    graph.UpdateOverlaps();
    graph.Invalidate();
}

void CMultiTapDelayShell::ShowDisplayedTapStrip() {
    long used = 0;
    for (long tap = 0; tap < CMultiTapDelayFX::kTaps; ++tap) used += Value(TapIndex(tap, 0)) != 0.0f ? 1 : 0;
    if (GControl* byTime = GetControl(kTapTimeDisplay)) byTime->SetMaxValue(std::max(0L, used - 1), 0);
    for (auto it = std::rbegin(kStripIds); it != std::rend(kStripIds); ++it) ShowView(GetControl(*it), used > 0);
}

void CMultiTapDelayShell::SelectTabOfStripControl(long controlId) {
    GControl* group = GetControl(kTapParamGroup);
    const long tab = TabOfStripControl(controlId);
    if (group && tab >= 0) group->SetValue(tab, true, true, true, 0, 0);
}

void CMultiTapDelayShell::UpdateTapTimeStep() {
    auto* field = dynamic_cast<GMultiTapDelayTextControl*>(GetControl(kTapTimeField));
    if (!field || !quantize_) return;
    // One grid unit in the time controller's 0.1 ms steps.
    field->SetStep(static_cast<long>(5.0 * quantize_->GetGridMs()));
}

// The tempo grid in the graphs' shared grid tool, drawn after the editor
// opens, on a new grid and at most every tenth of a second from the idle
// pass; only while the taps follow the tempo. The host's time signature is
// shown beside it and marks the bars.
void CMultiTapDelayShell::DrawTapGrid() {
    lastGridDrawing_ = std::chrono::steady_clock::now();
    if (Value(kSyncToTempo) == 0.0f || !quantize_) return;
    long numerator = Step(kMetreNumerator), denominator = Step(kMetreDenominator);
    if (CHost* host = GetHost()) {
        int32_t record[CHost::kTempoInfoWords] = {};
        host->GetTempoInfo(GetBlockPosition(), 1, record);
        if (record[CHost::kTempoNumerator] > 0 && record[CHost::kTempoDenominator] > 0) {
            numerator = record[CHost::kTempoNumerator];
            denominator = record[CHost::kTempoDenominator];
            if (Step(kMetreNumerator) != numerator) SetParameterStep(kMetreNumerator, numerator, 0);
            if (Step(kMetreDenominator) != denominator) SetParameterStep(kMetreDenominator, denominator, 0);
        }
    }
    ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph();
    const GRP<ZUZTool> tool = graph ? graph->GetGridTool() : GRP<ZUZTool>();
    auto* grid = dynamic_cast<ZUZToGrid*>(tool.Get());
    if (!grid) return;
    const double pair = quantize_->GetGridMs(), swing = quantize_->GetSwingMs();
    if (!gridCache_.Update(pair, swing, numerator, denominator)) return;
    const auto [a, b] = GetGridPair();
    multitap::DrawTapGrid(*grid, pair, swing, numerator, denominator, a, b);
    graph->Invalidate();
}

void CMultiTapDelayShell::EditorOpened() {
    for (long index : {kSyncToTempo, kTapByTime, kTapParamIndex, 13L, 6L}) ControlsUpdated(index, 0);
    DrawTapGrid();
    // Mono to mono has no Pan graph.
    if (GetInputChannels(0) == 1 && GetOutputChannels(0) == 1) EnableView(GetControl(kPanTab), false);
    ShowRecordingButtons();
}

void CMultiTapDelayShell::EditorClosing() { lastModifiers_ = 0; }

void CMultiTapDelayShell::ControlsUpdated(long index, long controlId) {
    if (index == 0) {
        SelectTabOfStripControl(controlId);
        if (controlId == kAutoZoomButton) {
            GControl* button = GetControl(kAutoZoomButton);
            ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph();
            if (button && graph && button->GetValue(0) == button->GetMinValue(0) && graph->PushManualWindow())
                graph->Invalidate();
        }
        return;
    }
    if (index == 1) ZoomOutForRecording();
    if (index == 2) ShowRecordingEnded();
    if (index == 1 || index == 2) ShowRecordingButtons();
    if (index == kTapParamIndex) {
        const long tab = GetControl(kTapParamGroup) ? GetControl(kTapParamGroup)->GetValue(0) : Step(index);
        ShowTapGraph(tab);
        ShowParameterLabel(tab);
        if (tabFromModifiers_) tabFromModifiers_ = false;
        else rememberedTab_ = tab;
    }
    if (ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph()) graph->HandleControllerEvent(index);
    if (index == kSyncToTempo || index == kTapParamIndex) ShowSyncMode();
    if (index == kTapByTime) ShowDisplayedTapStrip();
}

// Option+command (and neither shift nor control) hold the Level graph in
// front; letting go brings back the tab the user had.
void CMultiTapDelayShell::FollowModifiers(long modifiers) {
    GControl* group = GetControl(kTapParamGroup);
    if (!group) return;
    if (modifiers == (GModifier::kOption | GModifier::kCommand)) {
        rememberedTab_ = group->GetValue(0);
        tabFromModifiers_ = true;
        group->SetValue(kTabLevel, true, true, true, 0, 0);
    } else if (group->GetValue(0) != rememberedTab_) {
        tabFromModifiers_ = true;
        group->SetValue(rememberedTab_, true, true, true, 0, 0);
    }
}

// The host tells only the view under the pointer about modifier keys, and
// only while its window has the keyboard: the graph under the pointer
// learns of a change from the idle pass too, so its gesture mode and its
// cursor follow option and command at once.
void CMultiTapDelayShell::PassModifiersToTapGraph(const GModifier& modifiers) {
    GBaseView* root = GetRootView();
    ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph();
    if (!root || !graph || root->GetFocusView() != graph) return;
    graph->ProcessModifiers(modifiers);
    graph->SetCursorForHotSpot(graph->GetHoverHotSpot(), graph->IsTracking());
}

// What a setting read asked of the open editor: fit the view to the loaded
// taps, redraw the Level graph, and mark the taps that now lie too close.
void CMultiTapDelayShell::ServeEditorRequests() {
    if (zoomToFitRequested_.exchange(false)) {
        ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph();
        if (graph && graph->GetValue(ZUZGraphMultiTapDelay::kValueAutoZoom) == 1 && graph->AutoZoom())
            graph->Invalidate();
    }
    auto* level = dynamic_cast<ZUZGraphMultiTapDelay*>(GetControl(kLevelGraph));
    if (viewCheckRequested_.exchange(false) && level) level->Invalidate();
    if (overlapRefreshRequested_.exchange(false) && level && !level->UpdateOverlaps().IsEmpty()) level->Invalidate();
}

// Last Tap ends a recording: Tap Record's light goes out, and with
// automatic zoom on the Level graph closes in on the recorded taps.
void CMultiTapDelayShell::ShowRecordingEnded() {
    if (auto* record = dynamic_cast<GLightButton*>(GetControl(kTapRecordButton))) record->SetLight(false, true);
    auto* level = dynamic_cast<ZUZGraphMultiTapDelay*>(GetControl(kLevelGraph));
    if (level && level->GetValue(ZUZGraphMultiTapDelay::kValueAutoZoom) == 1 && level->AutoZoom()) level->Invalidate();
}

bool CMultiTapDelayShell::SetSelectionSync(bool on, long countdown) {
    ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph();
    if (!graph || !graph->SetValueSyncOn(on)) return false;
    if (!on) selectionSyncCountdown_ = countdown;
    return true;
}

// A paste is shown with the selection sync off: the request is taken
// before the pass refreshes the controls.
void CMultiTapDelayShell::EditorIdle() {
    if (selectionSyncHoldRequested_.exchange(false)) SetSelectionSync(false, 1);
    CEditorShellBasis::EditorIdle();
}

void CMultiTapDelayShell::IdleHook() {
    if (selectionSyncCountdown_ >= 0 && --selectionSyncCountdown_ == 0) {
        selectionSyncCountdown_ = -1;
        SetSelectionSync(true, -1);
    }
    FollowRecording();
    GBaseView* root = GetRootView();
    const GModifier held = root ? root->GetCurrentModifiers() : GModifier();
    const long modifiers = held.GetBits() & kModifierMask;
    const bool modifiersChanged = modifiers != lastModifiers_;
    if (modifiersChanged) FollowModifiers(modifiers);
    if (gridChanged_.exchange(false)) {
        UpdateTapTimeStep();
        DrawTapGrid();
    } else if (std::chrono::steady_clock::now() - lastGridDrawing_ > std::chrono::milliseconds(100)) {
        DrawTapGrid();
    }
    ServeEditorRequests();
    if (modifiersChanged) PassModifiersToTapGraph(held);
    lastModifiers_ = modifiers;
}

// The slope and flip buttons act only through their groups.
void CMultiTapDelayShell::OnControlMessage(GChangeMessage& message) {
    const auto grouped = [](long id, long sub) { return (id == 33 || id == 34 || id == 49 || id == 50) && sub == 0; };
    const long id = message.GetId();
    if (id >= 0 && grouped(id, message.GetValueId())) return;
    if ((id == GControl::kMouseEditBeginsMessage || id == GControl::kMouseEditEndsMessage) &&
        grouped(message.GetValueId(), message.GetValue()))
        return;
    CEditorShellBasis::OnControlMessage(message);
}
