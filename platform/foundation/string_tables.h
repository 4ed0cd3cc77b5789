#pragma once

// Localised string tables, looked up by their English key. The application
// ships each table as "<table>.strings", lines of the form
//   "key" = "value";
// with /* */ and // comments and the escapes \" \\ \n \t \r.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

inline constexpr std::string_view kStrMessages = "StrMessages";      // alerts
inline constexpr std::string_view kStrNavigation = "StrNavigation";  // panels and dialogs
inline constexpr std::string_view kStrLocalized = "StrLocalized";    // labels

class StringTable {
 public:
  // Parses the text of a strings file. Answers nothing (and a message with
  // the line number) when the text is malformed.
  static std::optional<StringTable> parse(std::string_view text, std::string* error = nullptr);

  const std::string* find(std::string_view key) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

class StringTables {
 public:
  // The process-wide tables.
  static StringTables& shared();

  // Replaces the table `name`.
  void setTable(std::string_view name, StringTable table);
  bool loadTable(std::string_view name, std::string_view text, std::string* error = nullptr);
  bool loadTableFile(std::string_view name, const std::filesystem::path& file, std::string* error = nullptr);
  // Loads every "<name>.strings" file of `folder` as the table <name>.
  // Answers false when the folder or any file could not be read; the tables
  // that could be read are loaded all the same.
  bool loadFolder(const std::filesystem::path& folder, std::string* error = nullptr);

  // The text for `key` in `table`. A key the table lacks (or a table never
  // loaded) answers `defaultValue` when it is not empty, else the key itself.
  std::string localizedString(std::string_view key, std::string_view table, std::string_view defaultValue = {}) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, StringTable, std::less<>> tables_;
};

// Shorthand for StringTables::shared().localizedString(key, table).
std::string localizedString(std::string_view key, std::string_view table, std::string_view defaultValue = {});

}  // namespace platform::foundation
