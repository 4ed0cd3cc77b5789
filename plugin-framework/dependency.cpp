#include "plugin-framework/dependency.h"

#include "plugin-framework/controller.h"
#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/tempo_sync_controllers.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr uint32_t kWatchedAndDriven = kCtrlWatched | kCtrlDriven;

long StepOrMissing(CCTRLController* controller, float value) {
    long step = 0;
    return controller->ValueToStep(value, &step) ? step : -1;
}

}  // namespace

CDEPDependency::CDEPDependency(CPlugInShell* shell) : shell_(GCheckAlloc(shell)) {}

CDEPDependency::~CDEPDependency() {
    for (CCTRLController* controller : watched_) controller->RemoveDependency(this);
}

long CDEPDependency::BeforeChange(long, long step, long) { return step; }

void CDEPDependency::AfterChange(long, long, long) {}

bool CDEPDependency::Touch(long, bool) { return true; }

void CDEPDependency::DefaultChanged(long, float) {}

CCTRLController* CDEPDependency::GetShellControllerThrow(long index) const {
    return GCheckAlloc(shell_->GetController(index));
}

void CDEPDependency::Watch(CCTRLController* controller, unsigned long kinds) {
    watched_.push_back(controller);
    controller->AddDependency(this, kinds);
}

CDEPRandomizeOnStep::CDEPRandomizeOnStep(CPlugInShell* shell, long trigger, long fireStep, long resetStep,
                                         long amountIndex)
    : CDEPDependency(shell),
      trigger_(GetShellControllerThrow(trigger)),
      triggerIndex_(trigger),
      fireStep_(fireStep),
      resetStep_(resetStep),
      amount_(amountIndex == -1 ? nullptr : GetShellControllerThrow(amountIndex)) {
    trigger_->AddStateFlags(kCtrlWatched);
    Watch(trigger_, kDependAfterChange);
}

void CDEPRandomizeOnStep::AddController(CCTRLController* target) {
    if (target == nullptr) return;
    target->AddStateFlags(kCtrlDriven);
    targets_.push_back(target);
}

void CDEPRandomizeOnStep::AfterChange(long index, long step, long reason) {
    if (index != triggerIndex_ || step != fireStep_) return;
    const float amount = amount_ ? amount_->GetValue() : 100.0f;
    for (CCTRLController* target : targets_) target->Randomize(amount, reason);
    trigger_->SetStep(resetStep_, kReasonSilent, nullptr);
}

CDEPKeepOrder::CDEPKeepOrder(CPlugInShell* shell, long lower, long upper)
    : CDEPDependency(shell), lower_(lower), upper_(upper) {
    for (long index : {lower, upper}) {
        CCTRLController* controller = GetShellControllerThrow(index);
        controller->AddStateFlags(kWatchedAndDriven);
        Watch(controller, kDependAfterChange);
    }
}

void CDEPKeepOrder::AfterChange(long index, long step, long reason) {
    if (reason > kReasonCompleting) return;
    CCTRLController* lower = GetShellControllerThrow(lower_);
    CCTRLController* upper = GetShellControllerThrow(upper_);
    if (index == lower_ && step > upper->GetStep()) {
        upper->SetStep(step, reason, this);
    } else if (index == upper_ && step < lower->GetStep()) {
        lower->SetStep(step, reason, this);
    }
}

CDEPLinkValues::CDEPLinkValues(CPlugInShell* shell, long source, long target, bool oneWay)
    : CDEPDependency(shell), source_(source), target_(target), oneWay_(oneWay) {
    CCTRLController* sourceController = GetShellControllerThrow(source);
    CCTRLController* targetController = GetShellControllerThrow(target);
    sourceController->AddStateFlags(oneWay ? kCtrlWatched : kWatchedAndDriven);
    targetController->AddStateFlags(oneWay ? kCtrlDriven : kWatchedAndDriven);
    Watch(sourceController, kDependAfterChange);
    if (!oneWay) Watch(targetController, kDependAfterChange);
}

void CDEPLinkValues::AfterChange(long index, long, long reason) {
    if (index == source_) {
        GetShellControllerThrow(target_)->SetValue(GetShellControllerThrow(source_)->GetValue(), reason, this);
    } else if (index == target_ && !oneWay_ && reason <= kReasonCompleting) {
        GetShellControllerThrow(source_)->SetValue(GetShellControllerThrow(target_)->GetValue(), reason, this);
    }
}

CDEPMomentary::CDEPMomentary(CPlugInShell* shell, long index, float restValue, bool waitForRelease)
    : CDEPDependency(shell), index_(index), restStep_(-1), waitForRelease_(waitForRelease) {
    CCTRLController* controller = GetShellControllerThrow(index);
    restStep_ = StepOrMissing(controller, restValue);
    controller->AddStateFlags(kWatchedAndDriven | kCtrlNoSteps);
    Watch(controller, kDependAfterChange | kDependTouch);
}

void CDEPMomentary::AfterChange(long index, long step, long) {
    // Arriving at the rest step is the spring-back itself, not a new press.
    if (index != index_ || step == restStep_) return;
    CCTRLController* controller = GetShellControllerThrow(index_);
    if (waitForRelease_ && controller->IsTouched()) {
        pending_ = true;
    } else {
        controller->SetStep(restStep_, kReasonSpringBack, nullptr);
    }
}

bool CDEPMomentary::Touch(long index, bool touched) {
    if (index == index_ && !touched && waitForRelease_ && pending_) {
        pending_ = false;
        GetShellControllerThrow(index_)->SetStep(restStep_, kReasonSpringBack, nullptr);
    }
    return true;
}

CDEPMenuToRadioButton::CDEPMenuToRadioButton(CPlugInShell* shell, long menuIndex, float noneValue)
    : CDEPDependency(shell), menuIndex_(menuIndex), menu_(GetShellControllerThrow(menuIndex)) {
    noneStep_ = StepOrMissing(menu_, noneValue);
    menu_->AddStateFlags(0x180218);
    Watch(menu_, kDependAfterChange);
}

void CDEPMenuToRadioButton::AddButton(long buttonIndex, float menuValue) {
    CCTRLController* button = GetShell()->GetController(buttonIndex);
    if (button == nullptr) return;
    long menuStep = 0;
    if (!menu_->ValueToStep(menuValue, &menuStep)) return;
    buttons_.push_back({button, buttonIndex, menuStep});
    button->AddStateFlags(kWatchedAndDriven);
    Watch(button, kDependAfterChange);
}

void CDEPMenuToRadioButton::AfterChange(long index, long step, long reason) {
    if (index == menuIndex_) {
        for (const tButton& b : buttons_) b.button->SetStep(b.menuStep == step ? 1 : 0, kReasonSilent, this);
        return;
    }
    if (reason > kReasonCompleting) return;
    for (const tButton& changed : buttons_) {
        if (changed.index != index) continue;
        if (step == 1) {
            for (const tButton& other : buttons_) {
                if (&other != &changed) other.button->SetStep(0, kReasonSilent, this);
            }
            menu_->SetStep(changed.menuStep, reason, this);
        } else {
            for (const tButton& other : buttons_) {
                if (&other != &changed && other.button->GetCurrentStep() == 1) return;
            }
            menu_->SetStep(noneStep_, reason, this);
        }
        return;
    }
}

CDEPSwitchGroup::CDEPSwitchGroup(CPlugInShell* shell, long switchIndex)
    : CDEPDependency(shell), switch_(GetShellControllerThrow(switchIndex)), switchIndex_(switchIndex) {
    switch_->AddStateFlags(kCtrlWatched);
    Watch(switch_, kDependAfterChange);
}

void CDEPSwitchGroup::AddController(CCTRLPolySync* member) {
    if (member == nullptr) return;
    member->AddStateFlags(kCtrlDriven);
    members_.push_back(member);
}

void CDEPSwitchGroup::AfterChange(long index, long step, long reason) {
    if (index != switchIndex_) return;
    for (CCTRLPolySync* member : members_) member->SetSync(step != 0, reason > kReasonSpringBack);
}
