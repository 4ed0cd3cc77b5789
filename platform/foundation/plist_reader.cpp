// Decoding of XML and binary property lists. Every input is checked first
// (binary_plist_check, xml_plist_check) so that the decoder never sees an
// offset, count or nesting it could mishandle.

#include "platform/foundation/binary_plist_check.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/xml_plist_check.h"

#include "platform/foundation/plist_library.h"

#include <cstdlib>
#include <memory>

namespace platform::foundation {

namespace {

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
  void operator()(char* text) const { std::free(text); }
};

bool convert(plist_t node, int depth, PropertyList& out, std::string& error);

bool convertArray(plist_t node, int depth, PropertyList& out, std::string& error) {
  PlistArray array;
  const std::uint32_t count = plist_array_get_size(node);
  array.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PropertyList item;
    if (!convert(plist_array_get_item(node, i), depth + 1, item, error)) return false;
    array.push_back(std::move(item));
  }
  out = PropertyList(std::move(array));
  return true;
}

bool convertDictionary(plist_t node, int depth, PropertyList& out, std::string& error) {
  PlistDictionary dictionary;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(node, &iter);
  std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
  for (;;) {
    char* rawKey = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node, iter, &rawKey, &value);
    std::unique_ptr<char, CFree> key(rawKey);
    if (!value) break;
    if (!key) {
      error = "damaged property list: dictionary key missing";
      return false;
    }
    PropertyList item;
    if (!convert(value, depth + 1, item, error)) return false;
    dictionary.insert_or_assign(std::string(key.get()), std::move(item));
  }
  out = PropertyList(std::move(dictionary));
  return true;
}

bool convert(plist_t node, int depth, PropertyList& out, std::string& error) {
  if (!node) {
    error = "damaged property list: missing value";
    return false;
  }
  if (depth > kMaxPlistDepth) {
    error = "damaged property list: nested too deeply";
    return false;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_DICT:
      return convertDictionary(node, depth, out, error);
    case PLIST_ARRAY:
      return convertArray(node, depth, out, error);
    case PLIST_STRING: {
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      out = PropertyList(text ? std::string(text, static_cast<std::size_t>(length)) : std::string());
      return true;
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
      out = PropertyList(bytes ? PlistData(bytes, bytes + length) : PlistData());
      return true;
    }
    case PLIST_UINT: {
      std::uint64_t value = 0;
      plist_get_uint_val(node, &value);
      out = PropertyList(static_cast<std::int64_t>(value));
      return true;
    }
    case PLIST_REAL: {
      double value = 0.0;
      plist_get_real_val(node, &value);
      out = PropertyList(value);
      return true;
    }
    case PLIST_BOOLEAN: {
      std::uint8_t value = 0;
      plist_get_bool_val(node, &value);
      out = PropertyList(value != 0);
      return true;
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0, microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      out = PropertyList(PlistDate{seconds + microseconds / 1e6});
      return true;
    }
    default:
      error = "unsupported property list value (only dictionaries, arrays, strings, data, numbers, booleans and dates)";
      return false;
  }
}

PlistPtr decodeBinary(const std::string& bytes, std::string& error) {
  if (!checkBinaryPropertyList(bytes, error)) return nullptr;
  plist_t root = nullptr;
  plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
  if (!root) error = "damaged binary property list";
  return PlistPtr(root);
}

PlistPtr decodeXml(const std::string& text, std::string& error) {
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || text[start] != '<') {
    error = "not a property list";
    return nullptr;
  }
  if (!checkXmlPropertyList(text, error)) return nullptr;
  plist_t root = nullptr;
  plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &root);
  if (!root) error = "damaged XML property list";
  return PlistPtr(root);
}

}  // namespace

std::optional<PropertyList> parsePropertyList(std::string_view bytes, std::string* error) {
  std::string message;
  auto fail = [&](std::string text) -> std::optional<PropertyList> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("empty property list");
  if (bytes.size() > kMaxPropertyListBytes) return fail("property list too large");
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());

  // The decoder reads from a terminated copy, never past the caller's bytes.
  const std::string copy(bytes);
  PlistPtr root = bytes.starts_with("bplist") ? decodeBinary(copy, message) : decodeXml(copy, message);
  if (!root) return fail(std::move(message));
  PropertyList value;
  if (!convert(static_cast<plist_t>(root.get()), 0, value, message)) return fail(std::move(message));
  return value;
}

}  // namespace platform::foundation
