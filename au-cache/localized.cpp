#include "au-cache/localized.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_map>

namespace {

// Translations of the English keys. The library ships English only; another
// language adds its table here.
const std::unordered_map<std::string, std::string>& translations() {
  static const std::unordered_map<std::string, std::string> table;
  return table;
}

}  // namespace

std::string PLVLocalized(const std::string& englishKey) {
  auto it = translations().find(englishKey);
  std::string text = it == translations().end() ? englishKey : it->second;
  // Keys write typographic quotes as escapes; the user sees the marks.
  static const std::pair<const char*, const char*> kEscapes[] = {{"\\U201C", "\u201C"}, {"\\U201D", "\u201D"}};
  for (const auto& [escape, mark] : kEscapes)
    for (std::size_t at; (at = text.find(escape)) != std::string::npos;) text.replace(at, 6, mark);
  return text;
}

std::string PLVReplaceHostName(std::string text, const std::string& hostName) {
  for (std::size_t at = text.find("^P"); at != std::string::npos; at = text.find("^P", at + hostName.size()))
    text.replace(at, 2, hostName);
  return text;
}

std::string PLVFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(args);
  return out;
}
