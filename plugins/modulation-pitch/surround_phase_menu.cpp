#include "plugins/modulation-pitch/surround_phase_menu.h"

#include "plugin-framework/dependency.h"
#include "plugin-framework/plugin_shell.h"

CCTRLMenu* NewSurroundPhaseMenu(CPlugInShell* shell, bool surround) {
    auto* menu = new CCTRLMenu("Phase Mode", "Phase Mode", "", 6, shell, surround ? kCtrlQuietHostCode : kCtrlHidden,
                               false);
    menu->SetEntry(kCircular, "circular", 0.0f);
    menu->SetEntry(kLeftRight, "left<->right", "left-right", 2.0f);
    menu->SetEntry(kFrontRear, "front<->rear", "frnt-rear", 3.0f);
    menu->SetEntry(kRandom, "random", 1.0f);
    menu->SetEntry(kKeep, "-", 1000.0f);
    menu->SetEntry(kNewRandom, "new random", -1.0f);
    return menu;
}

void AddNewRandomSeedDependency(CPlugInShell& shell, long phaseMode, long seed) {
    auto* renew = new CDEPRandomizeOnStep(&shell, phaseMode, kNewRandom, kRandom, -1);
    renew->AddController(shell.GetController(seed));
    shell.AddDependency(renew);
}
