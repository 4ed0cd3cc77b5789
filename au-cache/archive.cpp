#include "au-cache/archive.h"

#include <sstream>

namespace pf = platform::foundation;

namespace {

constexpr const char* kClassKey = "$class";
constexpr const char* kRootKey = "$root";

void describe(std::ostream& out, const PLVArchiveValue& value, int depth) {
  const std::string indent(4 * static_cast<std::size_t>(depth + 1), ' ');
  switch (value.type()) {
    case pf::PlistType::Dictionary:
      out << "{\n";
      for (const auto& [key, item] : *value.asDictionary()) {
        out << indent << key << " = ";
        describe(out, item, depth + 1);
        out << ";\n";
      }
      out << std::string(4 * static_cast<std::size_t>(depth), ' ') << '}';
      break;
    case pf::PlistType::Array: {
      out << '(';
      const auto& items = *value.asArray();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out << ", ";
        describe(out, items[i], depth + 1);
      }
      out << ')';
      break;
    }
    case pf::PlistType::String: out << *value.asString(); break;
    case pf::PlistType::Data: out << '<' << value.asData()->size() << " bytes>"; break;
    case pf::PlistType::Integer: out << *value.asInteger(); break;
    case pf::PlistType::Real: out << *value.asReal(); break;
    case pf::PlistType::Boolean: out << (*value.asBoolean() ? "1" : "0"); break;
    case pf::PlistType::Date: out << value.asDate()->secondsSince2001; break;
  }
}

}  // namespace

std::optional<PLVData> PLVArchiveEncode(const std::string& className, const PLVArchiveDictionary& root) {
  const PLVArchiveDictionary archive{{kClassKey, className}, {kRootKey, root}};
  auto text = pf::toXmlPropertyList(archive);
  if (!text) return std::nullopt;
  return PLVData(text->begin(), text->end());
}

std::optional<PLVArchiveDictionary> PLVArchiveDecode(const std::string& className, const PLVData& bytes) {
  auto archive = pf::parsePropertyList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!archive) return std::nullopt;
  const PLVArchiveValue* storedClass = archive->find(kClassKey);
  const PLVArchiveValue* root = archive->find(kRootKey);
  if (!storedClass || !storedClass->asString() || *storedClass->asString() != className || !root ||
      !root->asDictionary())
    return std::nullopt;
  return *root->asDictionary();
}

std::string PLVArchiveDescription(const PLVArchiveValue& value) {
  std::ostringstream out;
  describe(out, value, 0);
  return out.str();
}
