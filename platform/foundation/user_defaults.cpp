#include "platform/foundation/user_defaults.h"

#include "platform/foundation/atomic_file.h"

#include <cmath>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform::foundation {

namespace {

std::filesystem::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code code;
  if (!std::filesystem::exists(file_, code)) return;
  std::string error;
  auto stored = readPropertyListFile(file_, &error);
  if (stored && !stored->isDictionary()) error = file_.string() + ": not a dictionary";
  if (!error.empty()) {
    loadError_ = error;
    keepUnreadableFile_ = true;
    return;
  }
  values_ = std::move(*stored->asDictionary());
}

std::filesystem::path UserDefaults::standardFilePath() {
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
  else config = homeFolder() / ".config";
  return config / "senvola" / "preferences.plist";
}

UserDefaults& UserDefaults::standard() {
  static UserDefaults defaults(standardFilePath());
  return defaults;
}

std::string UserDefaults::loadError() const {
  std::lock_guard lock(mutex_);
  return loadError_;
}

void UserDefaults::registerDefaults(const PlistDictionary& defaults) {
  std::lock_guard lock(mutex_);
  for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

std::optional<PropertyList> UserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (const auto found = values_.find(key); found != values_.end()) return found->second;
  if (const auto found = registered_.find(key); found != registered_.end()) return found->second;
  return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key, bool fallback) const {
  const auto value = object(key);
  if (!value) return fallback;
  if (const bool* flag = value->asBoolean()) return *flag;
  if (const auto number = value->numberValue()) return *number != 0.0;
  return fallback;
}

std::int64_t UserDefaults::integerForKey(std::string_view key, std::int64_t fallback) const {
  const auto value = object(key);
  if (!value) return fallback;
  if (const auto* integer = value->asInteger()) return *integer;
  if (const bool* flag = value->asBoolean()) return *flag ? 1 : 0;
  // A real converts when it lies within 64 bits; truncated like a C cast.
  if (const double* real = value->asReal(); real && std::isfinite(*real) && *real > -9.2233720368547758e18 &&
                                            *real < 9.2233720368547758e18)
    return static_cast<std::int64_t>(*real);
  return fallback;
}

double UserDefaults::realForKey(std::string_view key, double fallback) const {
  const auto value = object(key);
  if (!value) return fallback;
  if (const auto number = value->numberValue()) return *number;
  if (const bool* flag = value->asBoolean()) return *flag ? 1.0 : 0.0;
  return fallback;
}

std::string UserDefaults::stringForKey(std::string_view key, std::string fallback) const {
  const auto value = object(key);
  const std::string* text = value ? value->asString() : nullptr;
  return text ? *text : fallback;
}

PlistArray UserDefaults::arrayForKey(std::string_view key) const {
  const auto value = object(key);
  const PlistArray* array = value ? value->asArray() : nullptr;
  return array ? *array : PlistArray{};
}

PlistDictionary UserDefaults::dictionaryForKey(std::string_view key) const {
  const auto value = object(key);
  const PlistDictionary* dictionary = value ? value->asDictionary() : nullptr;
  return dictionary ? *dictionary : PlistDictionary{};
}

PlistData UserDefaults::dataForKey(std::string_view key) const {
  const auto value = object(key);
  const PlistData* data = value ? value->asData() : nullptr;
  return data ? *data : PlistData{};
}

bool UserDefaults::setObject(std::string_view key, PropertyList value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::move(value));
  return writeLocked(nullptr);
}

bool UserDefaults::removeObject(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
  return writeLocked(nullptr);
}

bool UserDefaults::synchronize(std::string* error) {
  std::lock_guard lock(mutex_);
  return writeLocked(error);
}

bool UserDefaults::writeLocked(std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(file_.parent_path(), code);
  if (code) {
    if (error) *error = "cannot create " + file_.parent_path().string() + ": " + code.message();
    return false;
  }
  if (keepUnreadableFile_) {
    // The user may still want what the damaged file held.
    std::filesystem::path kept = file_;
    kept += ".unreadable";
    std::filesystem::rename(file_, kept, code);
    if (code && std::filesystem::exists(file_)) {
      if (error) *error = "cannot keep the unreadable " + file_.string() + ": " + code.message();
      return false;
    }
    keepUnreadableFile_ = false;
  }
  return writePropertyListFile(file_, PropertyList(values_), error);
}

}  // namespace platform::foundation
