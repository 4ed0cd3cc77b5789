#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "plugin-framework/controller.h"
#include "plugin-framework/menu_controllers.h"
#include "plugin-framework/multi_tap_dependencies.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugin-framework/plugin_shell.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr long kTaps = multitap::kTapCount;
constexpr float kNoTap = -1.0f;
// The tail reported while feedback keeps the delay ringing.
constexpr long kEndlessTail = 2147483647;

const char* const kTapLabels[kTaps] = {
    "Tap A", "Tap B", "Tap C", "Tap D", "Tap E", "Tap F", "Tap G", "Tap H", "Tap I",
    "Tap J", "Tap K", "Tap L", "Tap M", "Tap N", "Tap O", "Tap P", "Tap Q", "Tap R",
    "Tap S", "Tap T", "Tap U", "Tap V", "Tap W", "Tap X", "Tap Y", "Tap Z"};

const char* const kOrdinals[kTaps] = {
    "1.",  "2.",  "3.",  "4.",  "5.",  "6.",  "7.",  "8.",  "9.",  "10.", "11.", "12.", "13.",
    "14.", "15.", "16.", "17.", "18.", "19.", "20.", "21.", "22.", "23.", "24.", "25.", "26."};

// The menus hold one entry per tap; a shorter menu would leave taps out.
CCTRLMenu* TapMenuThrow(CCTRLController* controller) {
    auto* menu = dynamic_cast<CCTRLMenu*>(controller);
    if (menu == nullptr || menu->GetEntryCount() < kTaps) throw GSysMemoryException();
    return menu;
}

long TapOfValue(float value) {
    if (!(value >= 0.0f)) return -1;
    const long tap = std::lround(value);
    return tap < kTaps ? tap : -1;
}

void ClearEntries(CCTRLMenu* menu, long from, const char* firstText) {
    for (long entry = from; entry < kTaps; ++entry) {
        menu->SetEntry(entry, entry == 0 ? firstText : "", kNoTap);
        menu->EnableEntry(entry, entry == 0);
    }
}

}  // namespace

const char* CDEPTapOrdering::GetTapLabel(long tap) {
    return tap >= 0 && tap < kTaps ? kTapLabels[tap] : "";
}

CDEPTapOrdering::CDEPTapOrdering(CPlugInShell* shell, std::function<bool()> isRecordingTaps)
    : CDEPDependency(shell),
      isRecordingTaps_(std::move(isRecordingTaps)),
      displayed_(GetShellControllerThrow(multitap::kDisplayedTap)),
      byName_(TapMenuThrow(GetShellControllerThrow(multitap::kTapByNameMenu))),
      byTime_(TapMenuThrow(GetShellControllerThrow(multitap::kTapByTimeMenu))),
      feedback_(TapMenuThrow(GetShellControllerThrow(multitap::kFeedbackTapMenu))),
      feedbackSwitch_(GetShellControllerThrow(multitap::kFeedbackSwitch)) {
    for (long tap = 0; tap < kTaps; ++tap) {
        activity_[tap] = GetShellControllerThrow(multitap::BlockController(tap, multitap::kActivityOffset));
        times_[tap] = GetShellControllerThrow(multitap::BlockController(tap, multitap::kTimeOffset));
        table_[tap] = {tap, 0.0};
        rank_[tap] = tap;
    }
    for (long tap = 0; tap < kTaps; ++tap) {
        for (CCTRLController* controller : {activity_[tap], times_[tap]}) {
            controller->AddStateFlags(kCtrlWatched);
            Watch(controller, kDependAfterChange);
        }
    }
    // Switching feedback on or off turns the tail endless or back to the
    // longest tap, whatever the taps do.
    feedbackSwitch_->AddStateFlags(kCtrlWatched);
    Watch(feedbackSwitch_, kDependAfterChange);
    for (CCTRLController* driven : {displayed_, static_cast<CCTRLController*>(byName_),
                                    static_cast<CCTRLController*>(byTime_), static_cast<CCTRLController*>(feedback_)}) {
        driven->AddStateFlags(kCtrlDriven);
    }
    ClearEntries(byName_, 0, "none");
    ClearEntries(byTime_, 0, "--");
    ClearEntries(feedback_, 0, "none");
}

long CDEPTapOrdering::GetRank(long tap) const { return tap >= 0 && tap < kTaps ? rank_[tap] : -1; }

// Active taps first, by time, equal times in tap order; inactive taps last.
bool CDEPTapOrdering::Before(const TTapTime& a, const TTapTime& b) const {
    if (active_[a.tap] != active_[b.tap]) return active_[a.tap];
    if (a.timeMs != b.timeMs) return a.timeMs < b.timeMs;
    return a.tap < b.tap;
}

// The table is in order but for `tap`'s entry, which moves to its place.
// No two taps are equal in the order, so this is the table a full sort
// would give; a setting read turns every tap on or off one by one, and each
// change costs a pass over the taps it passes rather than a sort.
void CDEPTapOrdering::Reposition(long tap) {
    long at = rank_[tap];
    for (; at > 0 && Before(table_[at], table_[at - 1]); --at) {
        std::swap(table_[at], table_[at - 1]);
        rank_[table_[at].tap] = at;
    }
    for (; at + 1 < kTaps && Before(table_[at + 1], table_[at]); ++at) {
        std::swap(table_[at], table_[at + 1]);
        rank_[table_[at].tap] = at;
    }
    rank_[tap] = at;
}

void CDEPTapOrdering::AfterChange(long index, long, long reason) {
    if (index == multitap::kFeedbackSwitch) {
        UpdateTail();
        return;
    }
    const long relative = index - multitap::kFirstBlockIndex;
    if (relative < 0) return;
    const long tap = relative / multitap::kBlockStride;
    const long offset = relative % multitap::kBlockStride;
    if (tap >= kTaps || (offset != multitap::kActivityOffset && offset != multitap::kTimeOffset)) return;

    const bool wasActive = active_[tap];
    const bool nowActive = activity_[tap]->GetStep() > 0;
    const bool wasLast = wasActive && LastTapByTime() == tap;
    const double oldTimeMs = table_[rank_[tap]].timeMs;
    const long displayedBefore = TapOfValue(displayed_->GetValue());
    long feedbackTap = TapOfValue(feedback_->GetValue());
    const std::array<long, kTaps> rankBefore = rank_;

    const long countBefore = activeCount_;
    active_[tap] = nowActive;
    activeCount_ += (nowActive ? 1 : 0) - (wasActive ? 1 : 0);
    table_[rank_[tap]].timeMs = nowActive ? times_[tap]->GetValue() : 0.0;
    Reposition(tap);

    const bool switchedOn = nowActive && !wasActive;
    const bool switchedOff = wasActive && !nowActive;
    if (switchedOn || switchedOff || rank_ != rankBefore) {
        if (switchedOn && countBefore == 0) byName_->SetDefault(0.0f, this);
        if (switchedOff && activeCount_ == 0) byName_->SetDefault(kNoTap, this);
        RebuildMenus();
        if (switchedOn) {
            displayed_->SetStep(tap, reason, this);
            if (isRecordingTaps_ && isRecordingTaps_()) {
                feedbackTap = LastTapByTime();
                feedback_->SetStep(activeCount_ - 1, kReasonUser, this);
            }
        }
        if (switchedOff) {
            if (activeCount_ == 0) {
                feedbackTap = -1;
                feedback_->SetStep(0, kReasonSilent, this);
                displayed_->SetValue(kNoTap, kReasonSilent, this);
            } else {
                if (displayedBefore == tap) {
                    displayed_->SetValue(static_cast<float>(NearestActiveTap(oldTimeMs)), kReasonSilent, this);
                }
                if (feedbackTap == tap) {
                    feedbackTap = LastTapByTime();
                    feedback_->SetValue(static_cast<float>(feedbackTap), kReasonSilent, this);
                }
            }
            ReturnTapToDefaults(tap);
        }
        FollowChange(reason, feedbackTap);
    }
    const bool isLast = nowActive && LastTapByTime() == tap;
    if (isLast || wasLast) UpdateTail();
}

void CDEPTapOrdering::RebuildMenus() {
    long entry = 0;
    for (long tap = 0; tap < kTaps; ++tap) {
        if (!active_[tap]) continue;
        byName_->SetEntry(entry, kTapLabels[tap], static_cast<float>(tap));
        byName_->EnableEntry(entry, true);
        ++entry;
    }
    for (long position = 0; position < activeCount_; ++position) {
        const long tap = table_[position].tap;
        byTime_->SetEntry(position, kOrdinals[position], static_cast<float>(tap));
        byTime_->EnableEntry(position, true);
        feedback_->SetEntry(position, kTapLabels[tap], static_cast<float>(tap));
        feedback_->EnableEntry(position, true);
    }
    ClearEntries(byName_, activeCount_, "none");
    ClearEntries(byTime_, activeCount_, "--");
    ClearEntries(feedback_, activeCount_, "none");
}

// Every controller of the tap's block goes back to its default, so that a
// tap switched on again starts fresh. The ordering already knows the tap is
// gone and does not need to hear of these changes.
void CDEPTapOrdering::ReturnTapToDefaults(long tap) {
    for (long offset = 0; offset < multitap::kBlockStride; ++offset) {
        CCTRLController* controller = GetShell()->GetController(multitap::BlockController(tap, offset));
        if (controller == nullptr) continue;
        if (controller->GetStepCount() <= 0) controller->SetStep(0, kReasonRestore, this);
        else controller->SetValue(controller->GetDefault(), kReasonRestore, this);
    }
}

// On equal distance the later tap in time order wins.
long CDEPTapOrdering::NearestActiveTap(double timeMs) const {
    long nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (long position = 0; position < activeCount_; ++position) {
        const double distance = std::fabs(table_[position].timeMs - timeMs);
        if (distance <= best) {
            best = distance;
            nearest = table_[position].tap;
        }
    }
    return nearest;
}

long CDEPTapOrdering::FirstTapByTime() const { return activeCount_ > 0 ? table_[0].tap : -1; }

long CDEPTapOrdering::LastTapByTime() const { return activeCount_ > 0 ? table_[activeCount_ - 1].tap : -1; }

void CDEPTapOrdering::FollowChange(long reason, long feedbackTap) {
    const float displayed = displayed_->GetValue();
    byName_->SetValue(displayed, reason, this);
    byTime_->SetValue(displayed, reason, this);
    byTime_->SetDefault(static_cast<float>(FirstTapByTime()), this);
    feedback_->SetDefault(static_cast<float>(LastTapByTime()), this);
    if (feedbackTap < 0) feedbackTap = FirstTapByTime();
    feedback_->SetValue(static_cast<float>(feedbackTap), reason, this);
    GetShell()->NotifyHost(-1, CPlugInShell::kNotifyTapOrderChanged);
}

void CDEPTapOrdering::UpdateTail() {
    // The taps ring on after the input stops; they never delay the signal,
    // so they are a tail and not a latency the host would make up for.
    if (tailSource_) {
        GetShell()->SetTailLength(tailSource_());
        return;
    }
    if (feedbackSwitch_->GetStep() > 0) {
        GetShell()->SetTailLength(kEndlessTail);
        return;
    }
    const double longestMs = activeCount_ > 0 ? table_[activeCount_ - 1].timeMs : 0.0;
    GetShell()->SetTailLength(std::lround(longestMs * GetShell()->GetSampleRate() * 0.001));
}
