#include "app/playback/driver_prefs.h"

#include "platform/foundation/user_defaults.h"

using platform::foundation::PlistDictionary;
using platform::foundation::UserDefaults;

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

UserDefaults& SvPrefsSv2::defaults() const { return defaults_ ? *defaults_ : UserDefaults::standard(); }

std::optional<PlistDictionary> SvPrefsSv2::audioDriverPrefs() const {
  auto value = defaults().object(kSvPrefAudioDriverSettings);
  if (!value || !value->isDictionary()) return std::nullopt;
  return *value->asDictionary();
}

void SvPrefsSv2::setAudioDriverPrefs(const std::optional<PlistDictionary>& prefs) {
  defaults().setObject(kSvPrefAudioDriverSettings, prefs.value_or(PlistDictionary{}));
}

int64_t SvPrefsSv2::ditherMode() const { return defaults().integerForKey("sv_DitheringMode", 1); }
int64_t SvPrefsSv2::previewSecsBefore() const { return defaults().integerForKey("sv_PreviewBefore", 3); }
int64_t SvPrefsSv2::previewSecsAfter() const { return defaults().integerForKey("sv_PreviewAfter", 3); }
