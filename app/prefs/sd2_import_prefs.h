#pragma once
// The Sound Designer II import as the user set it up in the preferences:
// the runner reads the "SD2 Import" settings afresh at every import, so a
// change in the preferences dialog counts from the next file on.

#include <optional>

#include "app/document/sd2_import.h"

class SvPrefsSv2;

SvSd2ImportPreferences SvSd2ImportPrefsFrom(const SvPrefsSv2& prefs);

class SvSd2PrefsImportRunner : public SvSd2ResourceImportRunner {
public:
    explicit SvSd2PrefsImportRunner(const SvPrefsSv2& prefs) : m_userPrefs(prefs) {}
    std::optional<SvSd2ImportChoice> chooseRegions(const SvAudioFile& file) override;

private:
    const SvPrefsSv2& m_userPrefs;
};
