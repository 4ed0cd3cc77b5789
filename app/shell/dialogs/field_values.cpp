#include "app/shell/dialogs/field_values.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/document/time_format.h"
#include "platform/appkit/application.h"
#include "platform/foundation/string_tables.h"

namespace {

std::function<void()>& beepHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

int64_t SvIntegerFromText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Accumulated as a negative number so that the smallest value fits too.
  int64_t value = 0;
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    if (value < (kMin + digit) / 10) {
      value = kMin;
      continue;
    }
    value = value * 10 - digit;
  }
  if (negative) return value;
  return value == kMin ? std::numeric_limits<int64_t>::max() : -value;
}

std::optional<double> SvNumberFromText(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return std::nullopt;
  return value;
}

std::string SvTextFromNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::optional<int64_t> SvFramesFromText(const std::string& text, bool canBeNegative) {
  bool blank = true;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
  if (blank) return std::nullopt;
  const SvFormatter::ParseResult parsed = SvSharedFormatter().getObjectValue(text);
  if (!parsed.ok) return std::nullopt;
  if (!canBeNegative && parsed.frames < 0) return std::nullopt;
  return parsed.frames;
}

std::string SvTextFromFrames(int64_t frames) { return SvStringFromAudioFrames(frames); }

void SvDialogBeep() {
  if (beepHandler())
    beepHandler()();
  else
    platform::appkit::Application::beep();
}

void SvSetDialogBeep(std::function<void()> beep) { beepHandler() = std::move(beep); }

std::string SvFillNumbers(const std::string& format, std::initializer_list<long long> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
      if (next != numbers.end()) out += std::to_string(*next++);
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string SvMessageWithNumbers(const char* key, std::initializer_list<long long> numbers) {
  return SvFillNumbers(platform::foundation::localizedString(key, platform::foundation::kStrMessages), numbers);
}
