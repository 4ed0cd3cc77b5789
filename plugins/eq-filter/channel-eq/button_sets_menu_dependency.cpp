#include "plugins/eq-filter/channel-eq/button_sets_menu_dependency.h"

#include "plugin-framework/controller.h"
#include "plugin-framework/plugin_shell.h"

CDEPButtonOnSetsMenu::CDEPButtonOnSetsMenu(CPlugInShell* shell, long menuIndex, float menuValue)
    : CDEPDependency(shell), menu_(GetShellControllerThrow(menuIndex)) {
    if (!menu_->ValueToStep(menuValue, &menuStep_)) menuStep_ = 0;
    menu_->AddStateFlags(kCtrlDriven);
}

void CDEPButtonOnSetsMenu::AddButton(long buttonIndex, float buttonValue) {
    CCTRLController* button = GetShell()->GetController(buttonIndex);
    if (button == nullptr) return;
    long step = 0;
    if (!button->ValueToStep(buttonValue, &step)) return;
    buttons_.push_back({button, buttonIndex, step});
    button->AddStateFlags(kCtrlWatched);
    Watch(button, kDependAfterChange);
}

// Restored settings and parameter resets (reasons above 4) leave the menu
// alone: it has its own stored value.
void CDEPButtonOnSetsMenu::AfterChange(long index, long step, long reason) {
    if (reason > kReasonCompleting) return;
    for (const tButton& b : buttons_) {
        if (b.index == index && b.step == step) {
            menu_->SetStep(menuStep_, kReasonUser, this);
            return;
        }
    }
}
