#pragma once
// An effect's answer to a wet-only request: its mix parameter, 0 (dry) to
// 100 (wet), goes to 100 as if the user had set it, so that the host and an
// open editor learn of the change.

#include "plugin-framework/controller.h"
#include "plugin-framework/plugin_shell.h"

inline bool SetMixFullyWet(CPlugInShell& shell, long mixIndex) {
    constexpr float kFullyWet = 100.0f;
    if (CCTRLController* mix = shell.GetController(mixIndex)) mix->SetValue(kFullyWet, kReasonUser, nullptr);
    return true;
}
