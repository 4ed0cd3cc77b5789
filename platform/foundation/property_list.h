#pragma once

// A property-list value: the tree of dictionaries, arrays, strings, data,
// integers, reals, booleans and dates in which preferences, documents and
// notifications carry their state. Strings are UTF-8.

#include <compare>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::foundation {

class PropertyList;

using PlistDictionary = std::map<std::string, PropertyList, std::less<>>;
using PlistArray = std::vector<PropertyList>;
using PlistData = std::vector<std::uint8_t>;

// A moment in time as property lists store it: seconds since
// 2001-01-01 00:00:00 UTC (negative before).
struct PlistDate {
  double secondsSince2001 = 0.0;

  // Seconds between the Unix epoch (1970) and 2001-01-01.
  static constexpr double kUnixSecondsAt2001 = 978307200.0;
  static PlistDate fromUnixSeconds(double unixSeconds) { return {unixSeconds - kUnixSecondsAt2001}; }
  double unixSeconds() const { return secondsSince2001 + kUnixSecondsAt2001; }

  friend bool operator==(const PlistDate&, const PlistDate&) = default;
};

enum class PlistType { Dictionary, Array, String, Data, Integer, Real, Boolean, Date };

class PropertyList {
 public:
  // An empty dictionary, the usual root of a property list.
  PropertyList() = default;

  PropertyList(PlistDictionary value) : value_(std::move(value)) {}
  PropertyList(PlistArray value) : value_(std::move(value)) {}
  PropertyList(std::string value) : value_(std::move(value)) {}
  PropertyList(std::string_view value) : value_(std::string(value)) {}
  PropertyList(const char* value) : value_(std::string(value)) {}
  PropertyList(PlistData value) : value_(std::move(value)) {}
  PropertyList(bool value) : value_(value) {}
  PropertyList(double value) : value_(value) {}
  PropertyList(float value) : value_(static_cast<double>(value)) {}
  PropertyList(PlistDate value) : value_(value) {}
  // Any integer type but bool becomes a 64-bit integer.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  PropertyList(T value) : value_(static_cast<std::int64_t>(value)) {}

  PlistType type() const { return static_cast<PlistType>(value_.index()); }
  bool isDictionary() const { return type() == PlistType::Dictionary; }
  bool isArray() const { return type() == PlistType::Array; }
  bool isString() const { return type() == PlistType::String; }
  bool isData() const { return type() == PlistType::Data; }
  bool isInteger() const { return type() == PlistType::Integer; }
  bool isReal() const { return type() == PlistType::Real; }
  bool isBoolean() const { return type() == PlistType::Boolean; }
  bool isDate() const { return type() == PlistType::Date; }

  // Each answers null when the value holds another type.
  const PlistDictionary* asDictionary() const { return std::get_if<PlistDictionary>(&value_); }
  PlistDictionary* asDictionary() { return std::get_if<PlistDictionary>(&value_); }
  const PlistArray* asArray() const { return std::get_if<PlistArray>(&value_); }
  PlistArray* asArray() { return std::get_if<PlistArray>(&value_); }
  const std::string* asString() const { return std::get_if<std::string>(&value_); }
  const PlistData* asData() const { return std::get_if<PlistData>(&value_); }
  const std::int64_t* asInteger() const { return std::get_if<std::int64_t>(&value_); }
  const double* asReal() const { return std::get_if<double>(&value_); }
  const bool* asBoolean() const { return std::get_if<bool>(&value_); }
  const PlistDate* asDate() const { return std::get_if<PlistDate>(&value_); }

  // An integer or a real as a double; nothing for any other type.
  std::optional<double> numberValue() const;

  // The value stored under `key` when this is a dictionary that has it.
  const PropertyList* find(std::string_view key) const;

  friend bool operator==(const PropertyList&, const PropertyList&) = default;

 private:
  // The order of the alternatives follows PlistType.
  std::variant<PlistDictionary, PlistArray, std::string, PlistData, std::int64_t, double, bool, PlistDate> value_;
};

// Largest property list, in bytes, that is read from memory or a file.
inline constexpr std::size_t kMaxPropertyListBytes = 256u * 1024u * 1024u;

// Reads an XML or a binary property list. Damaged, truncated or absurd input
// answers nothing and, when `error` is given, a message saying why.
std::optional<PropertyList> parsePropertyList(std::string_view bytes, std::string* error = nullptr);

// Writes an XML property list 1.0. Answers nothing (and a message) when the
// value cannot be written faithfully, for example a string that is not UTF-8
// or a date outside the range the format keeps.
std::optional<std::string> toXmlPropertyList(const PropertyList& value, std::string* error = nullptr);

// Reads a property list file (XML or binary).
std::optional<PropertyList> readPropertyListFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes an XML property list file atomically: a failed write leaves the old
// file as it was.
bool writePropertyListFile(const std::filesystem::path& path, const PropertyList& value, std::string* error = nullptr);

}  // namespace platform::foundation
