#pragma once
// Keyed archives: the stored form of property snapshots and of the hosts'
// user dictionaries.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct PLVArchiveValue;
using PLVArchiveArray = std::vector<PLVArchiveValue>;
using PLVArchiveDictionary = std::map<std::string, PLVArchiveValue>;
using PLVData = std::vector<std::uint8_t>;

// One archivable value: a number, text, bytes, or a list or dictionary of
// such values.
struct PLVArchiveValue {
  using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string, PLVData, PLVArchiveArray,
                               PLVArchiveDictionary>;
  Variant value;

  PLVArchiveValue() = default;
  template <typename T>
    requires std::is_constructible_v<Variant, T&&>
  PLVArchiveValue(T&& v) : value(std::forward<T>(v)) {}
  PLVArchiveValue(int v) : value(static_cast<std::int64_t>(v)) {}
  PLVArchiveValue(const char* v) : value(std::string(v)) {}

  bool operator==(const PLVArchiveValue&) const = default;
  template <typename T>
  const T* get() const {
    return std::get_if<T>(&value);
  }
};

// An archive holds one root dictionary under a class name.
PLVData PLVArchiveEncode(const std::string& className, const PLVArchiveDictionary& root);
// The root dictionary when the bytes are an intact archive of `className`.
std::optional<PLVArchiveDictionary> PLVArchiveDecode(const std::string& className, const PLVData& bytes);

// Plain text of a value for debug output.
std::string PLVArchiveDescription(const PLVArchiveValue& value);
