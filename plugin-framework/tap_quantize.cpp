#include <algorithm>
#include <cmath>

#include "plugin-framework/controller.h"
#include "plugin-framework/multi_tap_dependencies.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugin-framework/plugin_shell.h"

namespace {

constexpr uint32_t kWatchedAndDriven = kCtrlWatched | kCtrlDriven;
constexpr double kMsPerWholeNoteAtOneBpm = 240000.0;
// A shell that has not heard a tempo yet counts as 120 beats per minute.
constexpr double kFallbackTempoBpm = 120.0;

double WholeNoteMs(float tempoBpm) {
    const double bpm = tempoBpm > 0.0f && std::isfinite(tempoBpm) ? tempoBpm : kFallbackTempoBpm;
    return kMsPerWholeNoteAtOneBpm / bpm;
}

}  // namespace

CDEPTapQuantize::CDEPTapQuantize(CPlugInShell* shell, std::function<void()> gridChanged)
    : CDEPDependency(shell),
      gridChanged_(std::move(gridChanged)),
      switch_(GetShellControllerThrow(multitap::kQuantizeSwitch)),
      grid_(GetShellControllerThrow(multitap::kGridValue)),
      swing_(GetShellControllerThrow(multitap::kSwing)),
      wholeNoteMs_(WholeNoteMs(shell->GetTempo())),
      gridMs_(wholeNoteMs_ / 2.0),
      swingMs_(wholeNoteMs_ / 4.0),
      restMs_(wholeNoteMs_ / 4.0) {
    for (long block = 0; block < multitap::kBlockCount; ++block) {
        activity_[block] = GetShellControllerThrow(multitap::BlockController(block, multitap::kActivityOffset));
        times_[block] = GetShellControllerThrow(multitap::BlockController(block, multitap::kTimeOffset));
        positions_[block] = GetShellControllerThrow(multitap::BlockController(block, multitap::kGridPositionOffset));
    }
    for (CCTRLController* controller : {switch_, grid_, swing_}) {
        controller->AddStateFlags(kCtrlWatched);
        Watch(controller, kDependAfterChange);
    }
    // The edit block follows its tap through the voice selection, so only
    // the taps themselves are watched.
    for (long tap = 0; tap < multitap::kTapCount; ++tap) {
        times_[tap]->AddStateFlags(kWatchedAndDriven);
        Watch(times_[tap], kDependBeforeChange | kDependAfterChange);
        positions_[tap]->AddStateFlags(kWatchedAndDriven);
        Watch(positions_[tap], kDependAfterChange | kDependTouch);
    }
}

bool CDEPTapQuantize::IsQuantizing() const { return switch_->GetStep() > 0; }

long CDEPTapQuantize::FindBlock(long index, long offset) const {
    const long relative = index - multitap::kFirstBlockIndex;
    if (relative < 0 || relative % multitap::kBlockStride != offset) return -1;
    const long block = relative / multitap::kBlockStride;
    return block < multitap::kTapCount ? block : -1;
}

void CDEPTapQuantize::SetWholeNoteDuration(double ms) {
    if (ms == wholeNoteMs_ || !(ms > 0.0) || !std::isfinite(ms)) return;
    wholeNoteMs_ = ms;
    UpdateDownBeatsDist();
    if (IsQuantizing()) UpdateAllTimesFromGrid(false, kReasonUser);
}

void CDEPTapQuantize::UpdateDownBeatsDist() {
    gridMs_ = grid_->GetValue() * 2.0 * wholeNoteMs_;
    if (gridChanged_) gridChanged_();
    const double swingShare = swing_->GetValue() * 0.01;
    swingMs_ = swingShare * gridMs_;
    restMs_ = (1.0 - swingShare) * gridMs_;
}

// Positions come in pairs: 2b on the b-th down-beat, 2b + 1 on the swung
// off-beat after it. A time exactly between two positions takes the even one.
long CDEPTapQuantize::TimeToGrid(double timeMs) const {
    if (!(gridMs_ > 0.0) || !std::isfinite(timeMs)) return kFirstPosition;
    // Beyond these pair numbers every position is limited anyway; bounding
    // them keeps the conversion to an integer defined.
    const double pairs = std::clamp(timeMs / gridMs_ + 0.5, -1.0, kLastPosition / 2.0 + 2.0);
    const long pair = static_cast<long>(pairs);
    const double base = pair * gridMs_;
    long position = 2 * pair;
    if (timeMs >= base) {
        if (timeMs - base > base + swingMs_ - timeMs) position = 2 * pair + 1;
    } else if (timeMs - base < base - restMs_ - timeMs) {
        position = 2 * pair - 1;
    }
    return std::clamp(position, kFirstPosition, kLastPosition);
}

double CDEPTapQuantize::GridToTime(long position) const {
    double time = (position / 2) * gridMs_;
    if (position % 2 != 0) time += swingMs_;
    return std::min(time, kLongestTimeMs);
}

void CDEPTapQuantize::UpdateGridsAndQuantizeAllTimes() {
    for (long block = 0; block < multitap::kBlockCount; ++block) {
        const long position = TimeToGrid(times_[block]->GetValue());
        positions_[block]->SetStep(position, kReasonUser, this);
        times_[block]->SetValue(static_cast<float>(GridToTime(position)), kReasonUser, this);
    }
}

void CDEPTapQuantize::UpdateAllTimesFromGrid(bool oddOnly, long reason) {
    for (long block = 0; block < multitap::kBlockCount; ++block) {
        if (activity_[block]->GetStep() <= 0) continue;
        const long position = positions_[block]->GetStep();
        if (oddOnly && position % 2 == 0) continue;
        times_[block]->SetValue(static_cast<float>(GridToTime(position)), reason, this);
    }
}

long CDEPTapQuantize::BeforeChange(long index, long step, long reason) {
    const long block = FindBlock(index, multitap::kTimeOffset);
    if (block < 0 || !IsQuantizing() || reason == kReasonRestore) return step;
    CCTRLController* time = times_[block];
    float proposedMs = 0.0f;
    time->StepToValue(step, &proposedMs);
    long snapped = step;
    if (!time->ValueToStep(static_cast<float>(GridToTime(TimeToGrid(proposedMs))), &snapped)) return step;
    return snapped;
}

void CDEPTapQuantize::AfterChange(long index, long step, long reason) {
    const bool quantizing = IsQuantizing();
    if (index == multitap::kGridValue) {
        UpdateDownBeatsDist();
        if (quantizing && reason != kReasonRestore) UpdateGridsAndQuantizeAllTimes();
    } else if (index == multitap::kSwing) {
        UpdateDownBeatsDist();
        if (quantizing && reason != kReasonRestore) UpdateAllTimesFromGrid(true, reason);
    } else if (index == multitap::kQuantizeSwitch) {
        // Times the grid moved do not count as the user's edits.
        if (step == 1) {
            if (reason != kReasonRestore) UpdateGridsAndQuantizeAllTimes();
            for (CCTRLController* time : times_) time->AddStateFlags(kCtrlNotModifying);
        } else {
            for (CCTRLController* time : times_) time->ClearStateFlags(kCtrlNotModifying);
        }
    } else if (const long block = FindBlock(index, multitap::kTimeOffset); block >= 0) {
        if (quantizing && reason != kReasonRestore) {
            positions_[block]->SetStep(TimeToGrid(times_[block]->GetValue()), kReasonSilent, this);
        }
    } else if (const long block = FindBlock(index, multitap::kGridPositionOffset); block >= 0) {
        if (quantizing) times_[block]->SetValue(static_cast<float>(GridToTime(step)), reason, this);
    }
}

// While quantising, a drag of the grid position is the host's gesture on
// the tap's time.
bool CDEPTapQuantize::Touch(long index, bool touched) {
    const long block = FindBlock(index, multitap::kGridPositionOffset);
    if (block < 0 || !IsQuantizing()) return true;
    times_[block]->SetTouched(touched, this);
    return false;
}
