#include "plugin-framework/menu_controllers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "plugin-framework/c_locale_numbers.h"
#include "plugin-framework/step_math.h"

namespace {

bool EqualsIgnoringCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

bool ContainsIgnoringCase(const char* haystack, const char* needle) {
    if (haystack == nullptr) return false;
    const size_t length = std::strlen(needle);
    for (const char* p = haystack; *p; ++p) {
        size_t i = 0;
        while (i < length && p[i] &&
               std::tolower(static_cast<unsigned char>(p[i])) == std::tolower(static_cast<unsigned char>(needle[i])))
            ++i;
        if (i == length) return true;
    }
    return length == 0;
}

}  // namespace

CCTRLMenu::CCTRLMenu(const char* name, const char* shortName, const char* unit, long entryCount,
                     CPlugInShell* shell, unsigned long stateFlags, bool ownsTexts)
    : CCTRLController(name, shortName, unit, entryCount > 0 ? entryCount - 1 : 0, shell, 0, "%f", 0),
      entries_(static_cast<size_t>(GetStepCount() + 1)),
      ownsTexts_(ownsTexts) {
    // Entry texts are shown as they are, never through the number format.
    SetFormatFlags(GetFormatFlags() & ~kFormatAutoDecimals);
    SetStateFlags(static_cast<uint32_t>(stateFlags) | kCtrlMenu);
    SetDefault(0.0f, nullptr);
}

CCTRLMenu::~CCTRLMenu() = default;

bool CCTRLMenu::IsStepEnabled(long step) { return IsEntry(step) && entries_[step].enabled; }

bool CCTRLMenu::StepToValue(long step, float* value) {
    *value = entries_[std::clamp(step, 0L, GetEntryCount() - 1)].value;
    return true;
}

bool CCTRLMenu::ValueToStep(float value, long* step) {
    for (long i = 0; i < GetEntryCount(); ++i) {
        if (entries_[i].value == value) {
            *step = i;
            return true;
        }
    }
    const float whole = static_cast<float>(RoundToStep(value));
    for (long i = 0; i < GetEntryCount(); ++i) {
        if (entries_[i].value == whole) {
            *step = i;
            return true;
        }
    }
    *step = 0;
    return false;
}

bool CCTRLMenu::TextToStep(const char* text, long* step) {
    *step = 0;
    if (text == nullptr) return false;
    for (long i = 0; i < GetEntryCount(); ++i) {
        if (EqualsIgnoringCase(entries_[i].text, text) || EqualsIgnoringCase(entries_[i].shortText, text)) {
            *step = i;
            return true;
        }
    }
    for (long i = 0; i < GetEntryCount(); ++i) {
        if (ContainsIgnoringCase(entries_[i].text, text) || ContainsIgnoringCase(entries_[i].shortText, text)) {
            *step = i;
            return true;
        }
    }
    return false;
}

bool CCTRLMenu::StepToText(char* text, long size, long step) {
    if (!IsEntry(step)) {
        CopyText(text, size, "");
        return false;
    }
    if (entries_[step].text) {
        CopyText(text, size, entries_[step].text);
    } else if (text && size > 0) {
        std::snprintf(text, static_cast<size_t>(size), "(noname %li)", step);
    }
    return true;
}

const char* CCTRLMenu::GetStepShortText(long step) { return IsEntry(step) ? entries_[step].shortText : nullptr; }

const char* CCTRLMenu::GetEntryText(long index) const { return IsEntry(index) ? entries_[index].text : nullptr; }

void CCTRLMenu::StoreTexts(Entry& entry, const char* text, const char* shortText) {
    if (!ownsTexts_) {
        entry.text = text;
        entry.shortText = shortText;
        return;
    }
    // Make the new copies before the old ones go, so that a caller may pass
    // an entry's own text back.
    auto copy = [](const char* s) { return s ? std::make_unique<std::string>(s) : nullptr; };
    auto newText = copy(text);
    auto newShort = copy(shortText);
    entry.ownedText = std::move(newText);
    entry.ownedShortText = std::move(newShort);
    entry.text = entry.ownedText ? entry.ownedText->c_str() : nullptr;
    entry.shortText = entry.ownedShortText ? entry.ownedShortText->c_str() : nullptr;
}

void CCTRLMenu::SetEntry(long index, const char* text, const char* shortText, float value) {
    if (!IsEntry(index)) return;
    Entry& entry = entries_[index];
    StoreTexts(entry, text, text ? shortText : nullptr);
    entry.value = value;
    InvalidateValueCache();
    SetChanged(true);
}

void CCTRLMenu::SetEntry(long index, const char* text, float value) {
    if (!IsEntry(index)) return;
    Entry& entry = entries_[index];
    StoreTexts(entry, text, text ? entry.shortText : nullptr);
    entry.value = value;
    InvalidateValueCache();
    SetChanged(true);
}

void CCTRLMenu::SetEntryValue(long index, float value) {
    if (!IsEntry(index) || entries_[index].value == value) return;
    entries_[index].value = value;
    InvalidateValueCache();
    SetChanged(true);
}

void CCTRLMenu::EnableEntry(long index, bool enabled) {
    if (!IsEntry(index) || entries_[index].enabled == enabled) return;
    entries_[index].enabled = enabled;
    SetChanged(true);
}

bool CCTRLMenu::EnableEntryByValue(float value, bool enabled) {
    for (Entry& entry : entries_) {
        if (entry.value != value) continue;
        if (entry.enabled != enabled) SetChanged(true);
        entry.enabled = enabled;
        return true;
    }
    return false;
}

CCTRLMenuOnOff::CCTRLMenuOnOff(const char* name, const char* shortName, CPlugInShell* shell, long stateFlags)
    : CCTRLMenuOnOff(name, shortName, 0.0f, 1.0f, shell, stateFlags) {}

CCTRLMenuOnOff::CCTRLMenuOnOff(const char* name, const char* shortName, float offValue, float onValue,
                               CPlugInShell* shell, long stateFlags)
    : CCTRLMenu(name, shortName, "", 2, shell, static_cast<unsigned long>(stateFlags), false) {
    SetEntry(0, "Off", offValue);
    SetEntry(1, "On", onValue);
}

CCTRLMenuToggle::CCTRLMenuToggle(const char* name, const char* shortName, CPlugInShell* shell, const char* text0,
                                 const char* text1, long stateFlags)
    : CCTRLMenuToggle(name, shortName, shell, text0, 0.0f, text1, 1.0f, stateFlags) {}

CCTRLMenuToggle::CCTRLMenuToggle(const char* name, const char* shortName, CPlugInShell* shell, const char* text0,
                                 float value0, const char* text1, float value1, long stateFlags)
    : CCTRLMenu(name, shortName, "", 2, shell, static_cast<unsigned long>(stateFlags), false) {
    SetEntry(0, text0, text0 ? value0 : -1.0f);
    SetEntry(1, text1, text1 ? value1 : -1.0f);
}

CCTRLMenuSync::CCTRLMenuSync(const char* name, const char* shortName, CPlugInShell* shell, long stateFlags)
    : CCTRLMenu(name, shortName, "", 2, shell, static_cast<unsigned long>(stateFlags), false) {
    SetEntry(0, "Free", 0.0f);
    SetEntry(1, "Sync", 1.0f);
}
