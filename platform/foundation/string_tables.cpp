#include "platform/foundation/string_tables.h"

#include <fstream>
#include <iterator>

namespace platform::foundation {

namespace {

// Reads the text of a strings file token by token, counting lines for the
// error messages.
class StringsParser {
 public:
  explicit StringsParser(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  }

  bool parse(std::map<std::string, std::string, std::less<>>& entries, std::string& error) {
    for (;;) {
      if (!skipSpaceAndComments()) return failed(error);
      if (pos_ == text_.size()) return true;
      std::string key, value;
      if (!readQuoted(key) || !expect('=') || !readQuoted(value) || !expect(';')) return failed(error);
      entries.insert_or_assign(std::move(key), std::move(value));
    }
  }

 private:
  bool fail(std::string message) {
    if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + std::move(message);
    return false;
  }
  bool failed(std::string& error) {
    error = error_;
    return false;
  }

  void step() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }

  bool skipSpaceAndComments() {
    while (pos_ < text_.size()) {
      const std::string_view rest = text_.substr(pos_);
      if (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\r' || rest[0] == '\n') {
        step();
      } else if (rest.starts_with("//")) {
        while (pos_ < text_.size() && text_[pos_] != '\n') step();
      } else if (rest.starts_with("/*")) {
        const auto end = rest.find("*/", 2);
        if (end == std::string_view::npos) return fail("unterminated comment");
        for (const auto stop = pos_ + end + 2; pos_ < stop;) step();
      } else {
        break;
      }
    }
    return true;
  }

  bool expect(char wanted) {
    if (!skipSpaceAndComments()) return false;
    if (pos_ == text_.size() || text_[pos_] != wanted) return fail(std::string("expected '") + wanted + "'");
    step();
    return true;
  }

  bool readQuoted(std::string& out) {
    if (!skipSpaceAndComments()) return false;
    if (pos_ == text_.size() || text_[pos_] != '"') return fail("expected a quoted string");
    step();
    while (pos_ < text_.size() && text_[pos_] != '"') {
      if (text_[pos_] != '\\') {
        out += text_[pos_];
        step();
        continue;
      }
      step();
      if (pos_ == text_.size()) break;
      switch (text_[pos_]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: return fail(std::string("unknown escape \\") + text_[pos_]);
      }
      step();
    }
    if (pos_ == text_.size()) return fail("unterminated string");
    step();
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

}  // namespace

std::optional<StringTable> StringTable::parse(std::string_view text, std::string* error) {
  StringTable table;
  std::string message;
  if (!StringsParser(text).parse(table.entries_, message)) {
    if (error) *error = message;
    return std::nullopt;
  }
  return table;
}

const std::string* StringTable::find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

StringTables& StringTables::shared() {
  static StringTables tables;
  return tables;
}

void StringTables::setTable(std::string_view name, StringTable table) {
  std::lock_guard lock(mutex_);
  tables_.insert_or_assign(std::string(name), std::move(table));
}

bool StringTables::loadTable(std::string_view name, std::string_view text, std::string* error) {
  std::string message;
  auto table = StringTable::parse(text, &message);
  if (!table) {
    if (error) *error = std::string(name) + ": " + message;
    return false;
  }
  setTable(name, std::move(*table));
  return true;
}

bool StringTables::loadTableFile(std::string_view name, const std::filesystem::path& file, std::string* error) {
  // A strings file is a few kilobytes; anything near this size is not one.
  constexpr std::uintmax_t kMaxTableBytes = 16u * 1024u * 1024u;
  std::error_code code;
  const auto size = std::filesystem::file_size(file, code);
  if (code || size > kMaxTableBytes) {
    if (error) *error = "cannot read " + file.string() + (code ? ": " + code.message() : ": file too large");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  std::string message;
  if (!loadTable(name, text, &message)) {
    if (error) *error = file.string() + ": " + message;
    return false;
  }
  return true;
}

bool StringTables::loadFolder(const std::filesystem::path& folder, std::string* error) {
  std::error_code code;
  std::filesystem::directory_iterator entries(folder, code);
  if (code) {
    if (error) *error = "cannot read " + folder.string() + ": " + code.message();
    return false;
  }
  bool allLoaded = true;
  for (const auto& entry : entries) {
    if (entry.path().extension() != ".strings") continue;
    std::string message;
    if (!loadTableFile(entry.path().stem().string(), entry.path(), &message)) {
      if (error && allLoaded) *error = message;
      allLoaded = false;
    }
  }
  return allLoaded;
}

std::string StringTables::localizedString(std::string_view key, std::string_view table,
                                          std::string_view defaultValue) const {
  {
    std::lock_guard lock(mutex_);
    const auto found = tables_.find(table);
    if (found != tables_.end())
      if (const std::string* text = found->second.find(key)) return *text;
  }
  return std::string(defaultValue.empty() ? key : defaultValue);
}

std::string localizedString(std::string_view key, std::string_view table, std::string_view defaultValue) {
  return StringTables::shared().localizedString(key, table, defaultValue);
}

}  // namespace platform::foundation
