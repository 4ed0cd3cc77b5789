#pragma once

// User defaults: the user's preferences as one property-list dictionary in a
// file under $XDG_CONFIG_HOME/senvola/ (or ~/.config/senvola/), read when the
// defaults are made and written atomically after every change. Registered
// defaults answer for keys the user never set; they are never written.

#include "platform/foundation/property_list.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

class UserDefaults {
 public:
  // Reads `file` when it exists. A file that cannot be read leaves the
  // defaults empty, with loadError() saying why; before it is first
  // overwritten it is kept beside as "<name>.unreadable".
  explicit UserDefaults(std::filesystem::path file);

  // The file of the process-wide defaults: "preferences.plist" in
  // $XDG_CONFIG_HOME/senvola/, or in ~/.config/senvola/ when that variable is
  // unset or not an absolute path.
  static std::filesystem::path standardFilePath();

  // The process-wide defaults, read from standardFilePath() on first use.
  static UserDefaults& standard();

  const std::filesystem::path& file() const { return file_; }
  std::string loadError() const;

  // Adds to the values that answer for keys the user has not set.
  void registerDefaults(const PlistDictionary& defaults);

  // The user's value, else the registered default, else nothing.
  std::optional<PropertyList> object(std::string_view key) const;
  bool hasObject(std::string_view key) const { return object(key).has_value(); }

  // Typed getters answer the fallback when the key is missing or holds a
  // value of another type. Booleans and numbers convert to each other.
  bool boolForKey(std::string_view key, bool fallback = false) const;
  std::int64_t integerForKey(std::string_view key, std::int64_t fallback = 0) const;
  double realForKey(std::string_view key, double fallback = 0.0) const;
  std::string stringForKey(std::string_view key, std::string fallback = {}) const;
  PlistArray arrayForKey(std::string_view key) const;
  PlistDictionary dictionaryForKey(std::string_view key) const;
  PlistData dataForKey(std::string_view key) const;

  // Each setter stores the value and writes the file; they answer false when
  // the write failed (the value stays set in memory; synchronize() retries).
  bool setObject(std::string_view key, PropertyList value);
  bool setBool(std::string_view key, bool value) { return setObject(key, value); }
  bool setInteger(std::string_view key, std::int64_t value) { return setObject(key, value); }
  bool setReal(std::string_view key, double value) { return setObject(key, value); }
  bool setString(std::string_view key, std::string value) { return setObject(key, std::move(value)); }
  bool setArray(std::string_view key, PlistArray value) { return setObject(key, std::move(value)); }
  bool setDictionary(std::string_view key, PlistDictionary value) { return setObject(key, std::move(value)); }
  bool setData(std::string_view key, PlistData value) { return setObject(key, std::move(value)); }
  bool removeObject(std::string_view key);

  // Writes the user's values to the file now.
  bool synchronize(std::string* error = nullptr);

 private:
  bool writeLocked(std::string* error);

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  PlistDictionary values_;
  PlistDictionary registered_;
  std::string loadError_;
  bool keepUnreadableFile_ = false;
};

}  // namespace platform::foundation
