#include "plugin-framework/plugin_dependencies.h"

#include "plugin-framework/controller.h"
#include "toolkit/foundation/exceptions.h"

namespace {

constexpr uint32_t kMenuDrivenFlags = 0x180218;
constexpr uint32_t kMenuWatchedFlags = 0x80218;
constexpr uint32_t kWatchedAndDriven = kCtrlWatched | kCtrlDriven;
constexpr uint32_t kWatchedQuiet = kCtrlWatched | kCtrlQuietHostCode;

enum PhaseEntry : long { kPhaseNone = 0, kPhaseBoth = 1, kPhaseAOnly = 2, kPhaseBOnly = 3 };

// The menu entry after button A or B switched on or off.
long NextPhaseEntry(long entry, bool isA, bool on) {
    const bool a = entry == kPhaseBoth || entry == kPhaseAOnly;
    const bool b = entry == kPhaseBoth || entry == kPhaseBOnly;
    const bool newA = isA ? on : a;
    const bool newB = isA ? b : on;
    if (newA && newB) return kPhaseBoth;
    if (newA) return kPhaseAOnly;
    if (newB) return kPhaseBOnly;
    return kPhaseNone;
}

}  // namespace

CDEPPhaseReworked::CDEPPhaseReworked(CPlugInShell* shell, long menu, long buttonA, long buttonB, bool withB)
    : CDEPDependency(shell), menu_(menu), buttonA_(buttonA), buttonB_(buttonB), withB_(withB) {
    CCTRLController* menuController = GetShellControllerThrow(menu);
    menuController->AddStateFlags(kMenuDrivenFlags);
    Watch(menuController, kDependAfterChange);
    CCTRLController* a = GetShellControllerThrow(buttonA);
    a->AddStateFlags(kWatchedAndDriven);
    Watch(a, kDependAfterChange);
    if (withB) {
        CCTRLController* b = GetShellControllerThrow(buttonB);
        b->AddStateFlags(kWatchedAndDriven);
        Watch(b, kDependAfterChange);
    }
}

void CDEPPhaseReworked::AfterChange(long index, long step, long reason) {
    CCTRLController* menu = GetShellControllerThrow(menu_);
    if (index == menu_) {
        GetShellControllerThrow(buttonA_)->SetStep(step == kPhaseBoth || step == kPhaseAOnly ? 1 : 0, reason, this);
        if (withB_) {
            GetShellControllerThrow(buttonB_)->SetStep(step == kPhaseBoth || step == kPhaseBOnly ? 1 : 0, reason, this);
        }
        return;
    }
    if (reason > kReasonCompleting) return;
    const bool isA = index == buttonA_;
    if (!isA && !(withB_ && index == buttonB_)) return;
    menu->SetStep(NextPhaseEntry(menu->GetStep(), isA, step != 0), kReasonSilent, this);
}

CDEPOptionsReworked::CDEPOptionsReworked(CPlugInShell* shell, long menu, long buttonA, long buttonB)
    : CDEPDependency(shell), menu_(menu), buttonA_(buttonA), buttonB_(buttonB) {
    CCTRLController* menuController = GetShellControllerThrow(menu);
    menuController->AddStateFlags(kMenuWatchedFlags);
    Watch(menuController, kDependAfterChange);
    GetShellControllerThrow(buttonA)->AddStateFlags(kCtrlDriven);
    GetShellControllerThrow(buttonB)->AddStateFlags(kCtrlDriven);
}

void CDEPOptionsReworked::AfterChange(long index, long step, long reason) {
    if (index != menu_) return;
    GetShellControllerThrow(buttonA_)->SetStep(step == 1 ? 1 : 0, reason, this);
    GetShellControllerThrow(buttonB_)->SetStep(step == 2 ? 1 : 0, reason, this);
}

CDEPDelayMappping::CDEPDelayMappping(CPlugInShell* shell, CCTRLController* target, CCTRLController* a,
                                     CCTRLController* b)
    : CDEPDependency(shell), target_(GCheckAlloc(target)), a_(GCheckAlloc(a)), b_(GCheckAlloc(b)) {
    target_->AddStateFlags(kCtrlDriven);
    for (CCTRLController* watched : {a_, b_}) {
        watched->AddStateFlags(kWatchedQuiet);
        Watch(watched, kDependAfterChange);
    }
}

void CDEPDelayMappping::AfterChange(long, long, long reason) {
    target_->SetValue(a_->GetValue() + b_->GetValue(), reason, nullptr);
}

CDEPDelayDecayReworked::CDEPDelayDecayReworked(CPlugInShell* shell, long source, long target)
    : CDEPDependency(shell), source_(source), target_(target) {
    CCTRLController* sourceController = GetShellControllerThrow(source);
    sourceController->AddStateFlags(kWatchedQuiet);
    Watch(sourceController, kDependAfterChange);
    GetShellControllerThrow(target)->AddStateFlags(kCtrlDriven);
}

void CDEPDelayDecayReworked::AfterChange(long index, long, long reason) {
    if (index != source_) return;
    const float v = GetShellControllerThrow(source_)->GetValue();
    const float doubled = 2.0f * v;
    const float power = doubled * doubled * doubled * doubled;
    const float sign = v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f);
    GetShellControllerThrow(target_)->SetValue(sign * power * 0.00001f, reason, nullptr);
}
