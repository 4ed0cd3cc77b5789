// The two plain couplings of the multi-tap delay's edit block: a section
// switched on by editing it, and a setting shown from both ends.

#include "plugin-framework/controller.h"
#include "plugin-framework/multi_tap_dependencies.h"

namespace {

constexpr uint32_t kSwitchFlags = kCtrlDriven;                                        // 0x100000
constexpr uint32_t kWatchedFlags = kCtrlWatched;                                      // 0x80000
constexpr uint32_t kMirrorAFlags = kCtrlWatched | kCtrlDriven | kCtrlEngineReported;  // 0x180200
constexpr uint32_t kMirrorBFlags = kCtrlWatched | kCtrlDriven | kCtrlQuietHostCode;   // 0x180010

}  // namespace

CDEPEnableOnEdit::CDEPEnableOnEdit(CPlugInShell* shell, long switchIndex, long offStep, long onStep,
                                   std::initializer_list<long> watched)
    : CDEPDependency(shell),
      switch_(GetShellControllerThrow(switchIndex)),
      switchIndex_(switchIndex),
      offStep_(offStep),
      onStep_(onStep) {
    switch_->AddStateFlags(kSwitchFlags);
    Watch(switch_, kDependAfterChange);
    for (long index : watched) {
        CCTRLController* controller = GetShellControllerThrow(index);
        controller->AddStateFlags(kWatchedFlags);
        Watch(controller, kDependAfterChange);
        watched_.push_back(controller);
    }
    // Armed while the switch starts anywhere but on.
    long defaultStep = 0;
    switch_->ValueToStep(switch_->GetDefault(), &defaultStep);
    armed_ = defaultStep != onStep_;
}

void CDEPEnableOnEdit::AfterChange(long index, long step, long reason) {
    if (index == switchIndex_) {
        // The user's own choice, or a setting that comes in off, decides.
        if (reason == kReasonUser || reason == kReasonRestore) armed_ = reason == kReasonRestore && step == offStep_;
        return;
    }
    if (!armed_ || reason != kReasonUser) return;
    for (CCTRLController* controller : watched_) {
        // Only a gesture of the user's on the setting itself switches.
        if (controller->GetIndex() != index || !controller->IsTouched()) continue;
        armed_ = false;
        switch_->SetStep(onStep_, kReasonSpringBack, this);
        return;
    }
}

CDEPMirrorSteps::CDEPMirrorSteps(CPlugInShell* shell, long a, long b)
    : CDEPDependency(shell),
      aIndex_(a),
      bIndex_(b),
      a_(GetShellControllerThrow(a)),
      b_(GetShellControllerThrow(b)) {
    a_->AddStateFlags(kMirrorAFlags);
    b_->AddStateFlags(kMirrorBFlags);
    Watch(a_, kDependAfterChange);
    Watch(b_, kDependAfterChange | kDependTouch);
}

void CDEPMirrorSteps::AfterChange(long index, long step, long reason) {
    if (reason > kReasonCompleting) return;
    if (index == aIndex_) b_->SetStep(b_->GetStepCount() - step, reason, this);
    else if (index == bIndex_) a_->SetStep(a_->GetStepCount() - step, reason, this);
}

// A gesture on the mirror is a gesture on the setting itself.
bool CDEPMirrorSteps::Touch(long index, bool touched) {
    if (index != bIndex_) return true;
    a_->SetTouched(touched, this);
    return false;
}
