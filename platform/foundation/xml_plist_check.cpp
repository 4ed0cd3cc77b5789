#include "platform/foundation/xml_plist_check.h"

#include "platform/foundation/binary_plist_check.h"

#include <cstdint>
#include <limits>

namespace platform::foundation {

namespace {

// An XML property list has no shared objects, so its decoded size follows
// its length; this bounds the number of elements all the same.
constexpr std::uint64_t kMaxElements = 4'000'000;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal integer with an optional sign, within 64 signed bits.
bool isInt64Text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!isDigit(c)) return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
long long daysFromCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

bool readNumber(std::string_view text, std::size_t pos, std::size_t width, unsigned& value) {
  value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (!isDigit(text[i])) return false;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return true;
}

// "YYYY-MM-DDTHH:MM:SSZ", the form property lists write, within the range a
// date can hold.
bool isDateText(std::string_view text) {
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return false;
  unsigned year, month, day, hour, minute, second;
  if (!readNumber(text, 0, 4, year) || !readNumber(text, 5, 2, month) || !readNumber(text, 8, 2, day) ||
      !readNumber(text, 11, 2, hour) || !readNumber(text, 14, 2, minute) || !readNumber(text, 17, 2, second))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return false;
  const long long days = daysFromCivil(year, month, day) - daysFromCivil(2001, 1, 1);
  const long long seconds = days * 86400 + hour * 3600LL + minute * 60LL + second;
  return seconds >= kMinPlistDateSeconds && seconds <= kMaxPlistDateSeconds;
}

class XmlChecker {
 public:
  explicit XmlChecker(std::string_view text) : text_(text) {}

  bool run(std::string& error) {
    const bool ok = scan() && checkComplete();
    if (!ok) error = error_;
    return ok;
  }

 private:
  bool fail(std::string message) {
    error_ = "damaged XML property list: " + std::move(message);
    return false;
  }

  bool skipPast(std::size_t& pos, std::string_view end, const char* what) {
    const auto found = text_.find(end, pos);
    if (found == std::string_view::npos) return fail(std::string("unterminated ") + what);
    pos = found + end.size();
    return true;
  }

  // XML has no NUL character, and the decoder would take one inside a key
  // for the end of the key.
  bool checkNoNul() {
    if (text_.find('\0') != std::string_view::npos) return fail("NUL byte");
    for (auto pos = text_.find("&#"); pos != std::string_view::npos; pos = text_.find("&#", pos + 2)) {
      std::size_t digits = pos + 2;
      if (digits < text_.size() && (text_[digits] == 'x' || text_[digits] == 'X')) ++digits;
      while (digits < text_.size() && text_[digits] == '0') ++digits;
      if (digits < text_.size() && text_[digits] == ';' && digits > pos + 2 &&
          text_[digits - 1] == '0')
        return fail("character reference to NUL");
    }
    return true;
  }

  bool scan() {
    if (!checkNoNul()) return false;
    std::size_t pos = 0;
    while ((pos = text_.find('<', pos)) != std::string_view::npos) {
      const std::string_view rest = text_.substr(pos);
      if (rest.starts_with("<!--")) {
        if (!skipPast(pos, "-->", "comment")) return false;
      } else if (rest.starts_with("<![CDATA[")) {
        if (!skipPast(pos, "]]>", "CDATA section")) return false;
      } else if (rest.starts_with("<?")) {
        if (!skipPast(pos, "?>", "processing instruction")) return false;
      } else if (rest.starts_with("<!")) {
        if (!skipDeclaration(pos)) return false;
      } else if (!checkTag(pos)) {
        return false;
      }
    }
    return true;
  }

  // A list whose writer stopped early (a crash, a full disk) can end before
  // its closing tag and still decode; what is missing would be lost silently.
  bool checkComplete() {
    if (plistOpened_ && !plistClosed_) return fail("cut short before </plist>");
    return true;
  }

  bool skipDeclaration(std::size_t& pos) {
    const auto close = text_.find('>', pos);
    const auto subset = text_.find('[', pos);
    if (subset != std::string_view::npos && subset < close) pos = subset;
    if (subset != std::string_view::npos && subset < close && !skipPast(pos, "]", "declaration")) return false;
    return skipPast(pos, ">", "declaration");
  }

  bool checkTag(std::size_t& pos) {
    const auto close = text_.find('>', pos);
    if (close == std::string_view::npos) return fail("unterminated tag");
    std::string_view tag = text_.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    const bool closing = tag.starts_with('/');
    const bool empty = tag.ends_with('/');
    if (closing) tag.remove_prefix(1);
    const std::string_view name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
    if (closing) {
      if ((name == "array" || name == "dict") && depth_ > 0) --depth_;
      if (name == "plist") plistClosed_ = true;
      return true;
    }
    if (name == "plist") plistOpened_ = true;
    if (++elements_ > kMaxElements) return fail("too many elements");
    if (empty) return true;
    if (name == "array" || name == "dict") {
      if (++depth_ > kMaxPlistDepth) return fail("nested too deeply");
      return true;
    }
    if (name == "integer" || name == "date") return checkContent(pos, name);
    return true;
  }

  bool checkContent(std::size_t pos, std::string_view name) {
    const auto end = text_.find('<', pos);
    if (end == std::string_view::npos) return fail("unterminated element");
    const std::string_view content = trimmed(text_.substr(pos, end - pos));
    if (name == "integer" && !isInt64Text(content)) return fail("integer is malformed or beyond 64 bits");
    if (name == "date" && !isDateText(content)) return fail("date is malformed or out of range");
    return true;
  }

  std::string_view text_;
  std::string error_;
  int depth_ = 0;
  std::uint64_t elements_ = 0;
  bool plistOpened_ = false;
  bool plistClosed_ = false;
};

}  // namespace

bool checkXmlPropertyList(std::string_view text, std::string& error) {
  return XmlChecker(text).run(error);
}

}  // namespace platform::foundation
