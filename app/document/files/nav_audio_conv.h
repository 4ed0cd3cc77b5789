#pragma once
// The accessory of the save panel that asks where a converted file goes: the
// panel must end its names in "aiff", and an "apply to all" check box, enabled
// only when the caller offers it, lets the user take the same folder for the
// remaining files. The application shows the panel and the check box; this
// object holds what they show and answer.

#include <string>

// The save panel as far as the accessory sets it up.
struct SvConvSavePanel {
    std::string requiredFileType;
    std::string accessoryNib;  // the accessory view shown in the panel
    bool hasDelegate = false;
};

class SvNavAudioConv {
public:
    static constexpr const char* kNibName = "NavAudioConv";
    static constexpr const char* kRequiredFileType = "aiff";

    // Starts with the check box off.
    SvNavAudioConv() = default;

    // Installs the accessory in the panel and asks for "aiff" names.
    void setPanel(SvConvSavePanel* panel);
    SvConvSavePanel* panel() const { return m_panel; }

    // With a flag: the check box is enabled and shows it. Null: off and
    // disabled.
    void setEnabled_applyToAll(const bool* applyToAll);
    bool applyToAllEnabled() const { return m_applyToAllEnabled; }
    // The user ticks or clears the box (ignored while it is disabled).
    void clickApplyToAll(bool on);
    bool applyToAll() const { return m_applyToAll; }

    // Every name the panel offers is taken.
    bool panel_isValidFilename(const std::string&) const { return true; }

private:
    SvConvSavePanel* m_panel = nullptr;
    bool m_applyToAll = false;
    bool m_applyToAllEnabled = false;
};

// The one accessory of the process, made on first use.
SvNavAudioConv& SvSharedNavAudioConv();
