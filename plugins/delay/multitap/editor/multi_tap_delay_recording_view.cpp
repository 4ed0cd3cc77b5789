// How Tappolin's open editor shows a tap recording: the Tap Record and
// Last Tap buttons' lights and states, the record bar of the graph in
// front, and Tap Record's two-second guard from a recording's start.

#include "plugin-framework/multi_tap_layout.h"
#include "plugins/delay/multitap/editor/multi_tap_delay_editor.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "toolkit/shape-graph/controls/multi_tap_graph.h"
#include "toolkit/views/controls/light_button.h"

using namespace multitap;

namespace {

constexpr double kRecordBarSeconds = 10.0;
constexpr long kZoomValue = 215;

bool GuardPassed(const CTapRecorder& recorder) {
    return recorder.GetSecondsSinceRecordingTime() > CTapRecorder::kGuardSeconds;
}

void Light(GControl* control, bool on) {
    if (auto* button = dynamic_cast<GLightButton*>(control)) button->SetLight(on, true);
}

void Enable(GControl* control, bool on) {
    if (!control) return;
    if (on) control->Enable(true);
    else control->Disable(true);
}

}  // namespace

void CMultiTapDelayShell::ShowRecordingButtons() {
    GControl* record = GetControl(kTapRecordButton);
    GControl* last = GetControl(kLastTapButton);
    const long index = recorder_ ? recorder_->GetRecordingIndex() : -1;
    if (index < 0) {
        // Not recording: Tap Record waits out the recorder's guard.
        Enable(record, recorder_ && GuardPassed(*recorder_));
        Enable(last, false);
        return;
    }
    Enable(record, true);
    Light(record, index < multitap::kTapCount - 1);
    Enable(last, index < multitap::kTapCount);
    Light(last, index == multitap::kTapCount - 1);
}

// A recording starts on the whole time axis.
void CMultiTapDelayShell::ZoomOutForRecording() {
    const long index = recorder_ ? recorder_->GetRecordingIndex() : -1;
    GControl* level = GetControl(kLevelGraph);
    if (index < 1 && level) level->SetValue(level->GetMinValue(kZoomValue), true, true, true, kZoomValue, 0);
}

void CMultiTapDelayShell::FollowRecording() {
    GControl* record = GetControl(kTapRecordButton);
    if (!recorder_ || !recorder_->IsRecording()) {
        if (recorder_ && record && !record->IsEnabled() && !record->IsTracking() && GuardPassed(*recorder_)) {
            Enable(record, true);
            Light(record, false);
        }
        if (GControl* last = GetControl(kLastTapButton); last && last->IsEnabled() && !last->IsTracking())
            Enable(last, false);
        // A recording that ran out of time or taps leaves no bar behind.
        ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph();
        if (graph && graph->SetRecordTime(0.0)) graph->Invalidate();
        return;
    }
    if (ZUZGraphMultiTapDelay* graph = GetCurrentTapGraph()) {
        const double elapsed = recorder_->GetElapsed();
        if (graph->SetRecordTime(elapsed > kRecordBarSeconds ? 0.0 : elapsed * 1000.0)) graph->Invalidate();
    }
}
