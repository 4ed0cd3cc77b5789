#include "app/prefs/sd2_import_prefs.h"

#include "app/prefs/prefs_sv2.h"

SvSd2ImportPreferences SvSd2ImportPrefsFrom(const SvPrefsSv2& prefs) {
    SvSd2ImportPreferences chosen;
    chosen.sd2ImportRegions = prefs.sd2ImportRegions();
    chosen.sd2ImportMarkers = prefs.sd2ImportMarkers();
    chosen.sd2ImportAsTracks = prefs.sd2ImportAsTracks();
    chosen.sd2ShowDialog = prefs.sd2ShowDialog();
    chosen.sd2ImportPauses = prefs.sd2ImportPauses();
    return chosen;
}

std::optional<SvSd2ImportChoice> SvSd2PrefsImportRunner::chooseRegions(const SvAudioFile& file) {
    setPreferences(SvSd2ImportPrefsFrom(m_userPrefs));
    return SvSd2ResourceImportRunner::chooseRegions(file);
}
