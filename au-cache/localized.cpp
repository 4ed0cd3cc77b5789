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

// The keys name the plug-in format and the tools of the platform the texts
// were first written for; on this system the user meets LV2 plug-ins, the
// Plug-in Manager and our own plug-in validation. The keys stay as they are
// (translations are found by them), only the English text shown changes.
// Longer phrases come first, so that a shorter one never breaks them up.
const std::pair<const char*, const char*> kPlatformWords[] = {
    {"Orvane AU validation", "plug-in validation"},
    {"Audio Unit Validation Results", "Plug-in Validation Results"},
    {"Audio Unit Manager", "Plug-in Manager"},
    {"AU Manager", "Plug-in Manager"},
    {"Audio Unit compatibility", "plug-in compatibility"},
    {"Audio Unit cache", "plug-in cache"},
    {"This Audio Unit", "This plug-in"},
    {"Audio Unit plug-ins", "LV2 plug-ins"},
    {"Audio Unit plug-in", "LV2 plug-in"},
    {"Audio Unit(s)", "LV2 plug-in(s)"},
    {"Audio Units", "LV2 plug-ins"},
    {"Audio Unit", "LV2 plug-in"},
    {"AU plug-ins", "LV2 plug-ins"},
};

std::string inThisPlatformsWords(std::string text) {
  // A title that is nothing but the format's name is capitalised as a title.
  if (text == "Audio Units") return "LV2 Plug-ins";
  for (const auto& [word, ours] : kPlatformWords) {
    const std::string from(word), to(ours);
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string PLVLocalized(const std::string& englishKey) {
  auto it = translations().find(englishKey);
  std::string text = it == translations().end() ? inThisPlatformsWords(englishKey) : it->second;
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
