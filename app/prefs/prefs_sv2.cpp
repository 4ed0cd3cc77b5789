#include "app/prefs/prefs_sv2.h"

using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

SvPrefsSv2::SvPrefsSv2(platform::foundation::UserDefaults* defaults) : SvPrefsSaver(kSvPrefsSv2GroupKey, defaults) {
  registerGroupDefaults(defaultsFiller());
}

SvPrefsSv2& SvPrefsSv2::sharedPrefs_sv2() {
  static SvPrefsSv2* shared = new SvPrefsSv2();
  return *shared;
}

PlistDictionary SvPrefsSv2::defaultsFiller() {
  PlistDictionary d;
  sv::setLongLong(d, "sv_DefaultPause", 88200);  // 2 s
  sv::setLong(d, "sv_StartAction", 1);
  sv::setLong(d, "sv_DefaultFadeCurve", 0);
  sv::setLong(d, "sv_PreviewBefore", 3);
  sv::setLong(d, "sv_PreviewAfter", 3);
  sv::setBoolean(d, "sv_ReplaceBounce", true);
  sv::setLong(d, "sv_DitheringMode", 1);
  PlistDictionary driver;
  sv::setString(driver, kSvPrefAudioDriverName, "");
  sv::setLong(driver, kSvPrefAudioDriverInput, 0);
  sv::setLong(driver, kSvPrefAudioDriverOutput, 0);
  sv::setDict(d, kSvPrefAudioDriverSettings, driver);
  sv::setBoolean(d, "sv_WriteCdText", true);
  sv::setBoolean(d, "sv_WriteIndexes", true);
  sv::setBoolean(d, "sv_WriteUpcEan", true);
  sv::setBoolean(d, "sv_WriteIsrc", true);
  sv::setBoolean(d, "sv_WritePreEmphasis", false);
  sv::setBoolean(d, "sv_WriteScms", false);
  sv::setLong(d, "sv_BurnComplAction", 1);
  sv::setBoolean(d, "sv_Sd2ImportRegions", false);
  sv::setBoolean(d, "sv_Sd2ImportRegionsDontAsk", false);
  sv::setBoolean(d, "sv_Sd2ImportPauses", false);
  sv::setBoolean(d, "sv_Sd2ImportMarkers", false);
  sv::setBoolean(d, "sv_Sd2ImportAsTracks", false);
  sv::setBoolean(d, "sv_Sd2ShowDialog", true);
  sv::setBoolean(d, "sv_stopBounceAtClip", true);
  sv::setBoolean(d, "sv_ZoomAroundSpl", true);
  sv::setBoolean(d, "sv_TimeFormatSetGlobally", false);
  sv::setBoolean(d, "sv_OldStyleFades", false);
  sv::setBoolean(d, "sv_TextColStart", true);
  sv::setBoolean(d, "sv_TextColName", true);
  sv::setBoolean(d, "sv_TextColLength", true);
  sv::setBoolean(d, "sv_TextColStop", false);
  sv::setBoolean(d, "sv_TextColPause", true);
  sv::setBoolean(d, "sv_TextColCopy", false);
  sv::setBoolean(d, "sv_TextColEmph", false);
  sv::setBoolean(d, "sv_TextColIsrc", false);
  sv::setBoolean(d, "sv_TextColComm", false);
  sv::setBoolean(d, "sv_TextColIndexes", false);
  return d;
}

void SvPrefsSv2::resetToDefaults() {
  for (auto& [key, value] : defaultsFiller()) setPrefObj(value, key);
}

void SvPrefsSv2::synchronizeDefaults() { synchronizeUserDefaults(kSvPrefsSv2GroupKey); }

std::optional<PlistDictionary> SvPrefsSv2::audioDriverPrefs() const {
  const PropertyList* value = getPrefObjForKey(kSvPrefAudioDriverSettings);
  if (!value || !value->isDictionary()) return std::nullopt;
  return *value->asDictionary();
}

void SvPrefsSv2::setAudioDriverPrefs(const std::optional<PlistDictionary>& prefs) {
  setPrefObj(prefs.value_or(PlistDictionary{}), kSvPrefAudioDriverSettings);
}

SvAudioDriverPrefs SvAudioDriverPrefs::fromDictionary(const PlistDictionary& dictionary) {
  SvAudioDriverPrefs prefs;
  if (auto it = dictionary.find(kSvPrefAudioDriverName); it != dictionary.end() && it->second.isString())
    prefs.driverName = *it->second.asString();
  auto readIndex = [&](const char* key) -> std::optional<int64_t> {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return std::nullopt;
    if (const int64_t* value = it->second.asInteger()) return *value;
    return std::nullopt;
  };
  prefs.audioInput = readIndex(kSvPrefAudioDriverInput);
  prefs.audioOutput = readIndex(kSvPrefAudioDriverOutput);
  return prefs;
}
