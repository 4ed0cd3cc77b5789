#include "plugins/delay/multitap/tap_recorder.h"

#include <chrono>

#include "plugin-framework/controller.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugin-framework/plugin_shell.h"

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CTapRecorder::CTapRecorder(CPlugInShell* shell, Clock clock)
    : shell_(shell), clock_(clock ? std::move(clock) : Clock(&SteadySeconds)), recordingTime_(clock_()) {}

double CTapRecorder::GetElapsed() const { return IsRecording() ? clock_() - recordingTime_ : 0.0; }

double CTapRecorder::GetSecondsSinceRecordingTime() const { return clock_() - recordingTime_; }

void CTapRecorder::RecordPressed() {
    if (!IsRecording()) {
        if (clock_() - recordingTime_ > kGuardSeconds) Start();
        return;
    }
    PlaceNextTap();
    if (index_ >= multitap::kTapCount) Finish(kEndedFull);
}

void CTapRecorder::LastTapPressed() {
    if (!IsRecording()) return;
    PlaceNextTap();
    Finish(kEndedByLastTap);
}

void CTapRecorder::FeedbackChanged() {
    if (IsRecording() && !settingFeedback_) restoreFeedback_ = false;
}

void CTapRecorder::Idle() {
    if (IsRecording() && clock_() - recordingTime_ > kLimitSeconds) Finish(kEndedByTime);
}

void CTapRecorder::Start() {
    recordingTime_ = clock_();
    // The rhythm is laid down without echoes of echoes.
    CCTRLController* feedback = shell_->GetController(multitap::kFeedbackSwitch);
    if (feedback && feedback->GetStep() > 0) {
        settingFeedback_ = true;
        feedback->SetStep(0, kReasonSpringBack, nullptr);
        settingFeedback_ = false;
        restoreFeedback_ = true;
    }
    index_ = 0;
    // Every tap starts over; the edit block is left as it is.
    for (long index = multitap::BlockController(0, 0); index < multitap::BlockController(multitap::kTapCount, 0);
         ++index) {
        CCTRLController* controller = shell_->GetController(index);
        if (controller) controller->SetValue(controller->GetDefault(), kReasonSpringBack, nullptr);
    }
    if (hooks_.lastTapEnabled) hooks_.lastTapEnabled(true);
    // The graph shows the whole range while taps arrive.
    if (CCTRLController* autoZoom = shell_->GetController(multitap::kAutoZoom))
        autoZoom->SetStep(0, kReasonSpringBack, nullptr);
    if (CCTRLController* zoom = shell_->GetController(multitap::kGraphicalZoom))
        zoom->SetValue(1.0f, kReasonSpringBack, nullptr);
}

void CTapRecorder::PlaceNextTap() {
    const long tap = index_++;
    // Every tap is timed from the first press, not from the one before.
    const float ms = static_cast<float>(clock_() - recordingTime_) * 1000.0f;
    if (CCTRLController* time = shell_->GetController(multitap::BlockController(tap, multitap::kTimeOffset)))
        time->SetValue(ms, kReasonSpringBack, nullptr);
    if (CCTRLController* use = shell_->GetController(multitap::BlockController(tap, multitap::kActivityOffset)))
        use->SetStep(1, kReasonSpringBack, nullptr);
    if (CCTRLController* displayed = shell_->GetController(multitap::kDisplayedTap))
        displayed->SetStep(tap, kReasonSpringBack, nullptr);
}

void CTapRecorder::Finish(End end) {
    index_ = -1;
    // Feedback comes back only when the user ended the rhythm on purpose.
    if (restoreFeedback_ && end == kEndedByLastTap) {
        if (CCTRLController* feedback = shell_->GetController(multitap::kFeedbackSwitch)) {
            settingFeedback_ = true;
            feedback->SetStep(1, kReasonSpringBack, nullptr);
            settingFeedback_ = false;
        }
    }
    restoreFeedback_ = false;
    if (end == kEndedFull) {
        recordingTime_ = clock_();
        if (hooks_.recordButtonDisabled) hooks_.recordButtonDisabled();
    }
    if (hooks_.lastTapEnabled) hooks_.lastTapEnabled(false);
    if (CCTRLController* autoZoom = shell_->GetController(multitap::kAutoZoom))
        autoZoom->SetStep(1, kReasonSpringBack, nullptr);
    if (hooks_.recordTimeCleared) hooks_.recordTimeCleared();
}
