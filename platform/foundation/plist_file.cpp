#include "platform/foundation/atomic_file.h"
#include "platform/foundation/property_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::foundation {

std::optional<PropertyList> readPropertyListFile(const std::filesystem::path& path, std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<PropertyList> {
    if (error) *error = message;
    return std::nullopt;
  };
  std::error_code code;
  const auto size = std::filesystem::file_size(path, code);
  if (code) return fail("cannot read " + path.string() + ": " + code.message());
  if (size > kMaxPropertyListBytes) return fail("cannot read " + path.string() + ": property list too large");

  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || bytes.size() > kMaxPropertyListBytes) return fail("cannot read " + path.string());

  std::string message;
  auto value = parsePropertyList(bytes, &message);
  if (!value) return fail(path.string() + ": " + message);
  return value;
}

bool writePropertyListFile(const std::filesystem::path& path, const PropertyList& value, std::string* error) {
  std::string message;
  const auto xml = toXmlPropertyList(value, &message);
  if (!xml) {
    if (error) *error = path.string() + ": " + message;
    return false;
  }
  return writeFileAtomically(path, *xml, error);
}

}  // namespace platform::foundation
