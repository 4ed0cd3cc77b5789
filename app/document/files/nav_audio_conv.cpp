#include "app/document/files/nav_audio_conv.h"

void SvNavAudioConv::setPanel(SvConvSavePanel* panel) {
    m_panel = panel;
    if (panel == nullptr) return;
    panel->accessoryNib = kNibName;
    panel->hasDelegate = true;
    panel->requiredFileType = kRequiredFileType;
}

void SvNavAudioConv::setEnabled_applyToAll(const bool* applyToAll) {
    m_applyToAllEnabled = applyToAll != nullptr;
    m_applyToAll = applyToAll != nullptr && *applyToAll;
}

void SvNavAudioConv::clickApplyToAll(bool on) {
    if (m_applyToAllEnabled) m_applyToAll = on;
}

SvNavAudioConv& SvSharedNavAudioConv() {
    static SvNavAudioConv shared;
    return shared;
}
