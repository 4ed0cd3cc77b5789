// Encoding of XML property lists 1.0. Values the format cannot carry
// faithfully are refused rather than written damaged.

#include "platform/foundation/binary_plist_check.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/xml_plist_check.h"

#include "platform/foundation/plist_library.h"

#include <cmath>
#include <memory>

namespace platform::foundation {

namespace {

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Strict UTF-8 (no overlong forms, no surrogates) of characters XML 1.0 allows.
bool isWritableText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t c;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07;
    } else {
      return false;
    }
    if (length > text.size() - i) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || !isXmlChar(c)) return false;
    i += length;
  }
  return true;
}

class XmlBuilder {
 public:
  PlistPtr build(const PropertyList& value, int depth) {
    if (depth > kMaxPlistDepth) return fail("nested too deeply");
    switch (value.type()) {
      case PlistType::Dictionary:
        return buildDictionary(*value.asDictionary(), depth);
      case PlistType::Array:
        return buildArray(*value.asArray(), depth);
      case PlistType::String:
        if (!isWritableText(*value.asString())) return fail("a string is not valid UTF-8 text for XML");
        return PlistPtr(plist_new_string(value.asString()->c_str()));
      case PlistType::Data: {
        const PlistData& data = *value.asData();
        const char* bytes = data.empty() ? "" : reinterpret_cast<const char*>(data.data());
        return PlistPtr(plist_new_data(bytes, data.size()));
      }
      case PlistType::Integer:
        return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(*value.asInteger())));
      case PlistType::Real:
        return PlistPtr(plist_new_real(*value.asReal()));
      case PlistType::Boolean:
        return PlistPtr(plist_new_bool(*value.asBoolean() ? 1 : 0));
      case PlistType::Date:
        return buildDate(*value.asDate());
    }
    return fail("unknown value type");
  }

  const std::string& error() const { return error_; }

 private:
  PlistPtr fail(std::string message) {
    if (error_.empty()) error_ = "cannot write property list: " + std::move(message);
    return nullptr;
  }

  PlistPtr buildDictionary(const PlistDictionary& dictionary, int depth) {
    PlistPtr node(plist_new_dict());
    for (const auto& [key, item] : dictionary) {
      if (!isWritableText(key)) return fail("a dictionary key is not valid UTF-8 text for XML");
      PlistPtr child = build(item, depth + 1);
      if (!child) return nullptr;
      plist_dict_set_item(static_cast<plist_t>(node.get()), key.c_str(), static_cast<plist_t>(child.release()));
    }
    return node;
  }

  PlistPtr buildArray(const PlistArray& array, int depth) {
    PlistPtr node(plist_new_array());
    for (const auto& item : array) {
      PlistPtr child = build(item, depth + 1);
      if (!child) return nullptr;
      plist_array_append_item(static_cast<plist_t>(node.get()), static_cast<plist_t>(child.release()));
    }
    return node;
  }

  // XML keeps dates to the whole second.
  PlistPtr buildDate(const PlistDate& date) {
    const double seconds = std::round(date.secondsSince2001);
    if (!std::isfinite(seconds) || seconds < static_cast<double>(kMinPlistDateSeconds) ||
        seconds > static_cast<double>(kMaxPlistDateSeconds))
      return fail("a date lies outside 1932-12-13 to 2069-01-19");
    return PlistPtr(plist_new_date(static_cast<std::int32_t>(seconds), 0));
  }

  std::string error_;
};

}  // namespace

std::optional<std::string> toXmlPropertyList(const PropertyList& value, std::string* error) {
  XmlBuilder builder;
  PlistPtr root = builder.build(value, 0);
  if (!root) {
    if (error) *error = builder.error();
    return std::nullopt;
  }
  char* xml = nullptr;
  std::uint32_t length = 0;
  plist_to_xml(static_cast<plist_t>(root.get()), &xml, &length);
  if (!xml) {
    if (error) *error = "cannot write property list";
    return std::nullopt;
  }
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return text;
}

}  // namespace platform::foundation
