#include "plugins/modulation-pitch/root_note_menu.h"

#include "plugin-framework/plugin_shell.h"

namespace {

constexpr const char* kNoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr float kChromaticValue = 1.0f;

}  // namespace

CRootNoteMenu::CRootNoteMenu(CPlugInShell* shell) : CCTRLMenu("Root Note", "Root", "", kEntries, shell, 0, false) {
    SetEntry(0, "none", 0.0f);
    for (long n = 1; n < kEntries; ++n) SetEntry(n, kNoteNames[n - 1], static_cast<float>(n));
}

bool CRootNoteMenu::IsStepEnabled(long step) { return CCTRLMenu::IsStepEnabled(step) || OpenToHost(step); }

bool CRootNoteMenu::OpenToHost(long step) const {
    const CPlugInShell* shell = GetShell();
    const bool fromHost = shell && (shell->GetStateFlags() & CPlugInShell::kStateHostSetting) != 0;
    return fromHost && step >= 1 && step < kEntries && scaleType_ && scaleType_->GetValue() == kChromaticValue;
}
