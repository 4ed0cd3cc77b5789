#pragma once
// The audio driver settings kept in the user's preferences: the dictionary
// stored under "sv_audioDriverSettings" with the driver's name and the
// input and output channel pairs.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/property_list.h"

namespace platform::foundation {
class UserDefaults;
}

inline constexpr const char* kSvPrefAudioDriverSettings = "sv_audioDriverSettings";
inline constexpr const char* kSvPrefAudioDriverName = "sv_audioDriverName";
inline constexpr const char* kSvPrefAudioDriverInput = "sv_audioDriverInput";
inline constexpr const char* kSvPrefAudioDriverOutput = "sv_audioDriverOutput";

// What the driver settings dictionary holds; a key that is missing or of
// another type reads as nothing.
struct SvAudioDriverPrefs {
  std::optional<std::string> driverName;
  std::optional<int64_t> audioInput;
  std::optional<int64_t> audioOutput;

  static SvAudioDriverPrefs fromDictionary(const platform::foundation::PlistDictionary& dictionary);
};

// The preferences the engine glue reads and writes. The defaults are the
// process-wide ones unless a test hands over its own.
class SvPrefsSv2 {
 public:
  explicit SvPrefsSv2(platform::foundation::UserDefaults* defaults = nullptr) : defaults_(defaults) {}

  // The stored dictionary; nothing when absent or not a dictionary.
  std::optional<platform::foundation::PlistDictionary> audioDriverPrefs() const;
  // Nothing stores an empty dictionary.
  void setAudioDriverPrefs(const std::optional<platform::foundation::PlistDictionary>& prefs);
  // "sv_DitheringMode", 1 when unset.
  int64_t ditherMode() const;
  // "sv_PreviewBefore" and "sv_PreviewAfter": whole seconds a preview plays
  // before a track's pause and after its start, 3 when unset.
  int64_t previewSecsBefore() const;
  int64_t previewSecsAfter() const;

 private:
  platform::foundation::UserDefaults& defaults() const;
  platform::foundation::UserDefaults* defaults_;
};
