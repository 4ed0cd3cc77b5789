#pragma once
// Parameters whose steps are named entries, each with its own value.
// Entries can be renamed, revalued and disabled while the plug-in runs; a
// disabled entry is skipped by SetStep like any disabled step.

#include <memory>
#include <string>
#include <vector>

#include "plugin-framework/controller.h"

class CCTRLMenu : public CCTRLController {
public:
    // With `ownsTexts` the menu keeps copies of the entry texts; otherwise it
    // keeps the callers' pointers (string constants).
    CCTRLMenu(const char* name, const char* shortName, const char* unit, long entryCount, CPlugInShell* shell,
              unsigned long stateFlags, bool ownsTexts);
    ~CCTRLMenu() override;

    bool IsStepEnabled(long step) override;
    bool StepToValue(long step, float* value) override;
    bool ValueToStep(float value, long* step) override;
    bool TextToStep(const char* text, long* step) override;
    bool StepToText(char* text, long size, long step) override;
    const char* GetStepShortText(long step) override;

    long GetEntryCount() const { return static_cast<long>(entries_.size()); }
    void SetEntry(long index, const char* text, const char* shortText, float value);
    void SetEntry(long index, const char* text, float value);
    void SetEntryValue(long index, float value);
    void EnableEntry(long index, bool enabled);
    bool EnableEntryByValue(float value, bool enabled);
    const char* GetEntryText(long index) const;

private:
    struct Entry {
        const char* text = nullptr;
        const char* shortText = nullptr;
        float value = -1.0f;
        bool enabled = true;
        std::unique_ptr<std::string> ownedText;
        std::unique_ptr<std::string> ownedShortText;
    };
    bool IsEntry(long index) const { return index >= 0 && index < GetEntryCount(); }
    void StoreTexts(Entry& entry, const char* text, const char* shortText);

    std::vector<Entry> entries_;
    bool ownsTexts_;
};

// "Off" and "On".
class CCTRLMenuOnOff : public CCTRLMenu {
public:
    CCTRLMenuOnOff(const char* name, const char* shortName, CPlugInShell* shell, long stateFlags);
    CCTRLMenuOnOff(const char* name, const char* shortName, float offValue, float onValue, CPlugInShell* shell,
                   long stateFlags);
};

// Two named entries; an entry without text carries -1.0.
class CCTRLMenuToggle : public CCTRLMenu {
public:
    CCTRLMenuToggle(const char* name, const char* shortName, CPlugInShell* shell, const char* text0,
                    const char* text1, long stateFlags);
    CCTRLMenuToggle(const char* name, const char* shortName, CPlugInShell* shell, const char* text0, float value0,
                    const char* text1, float value1, long stateFlags);
};

// "Free" and "Sync".
class CCTRLMenuSync : public CCTRLMenu {
public:
    CCTRLMenuSync(const char* name, const char* shortName, CPlugInShell* shell, long stateFlags);
};
