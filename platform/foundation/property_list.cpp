#include "platform/foundation/property_list.h"

namespace platform::foundation {

std::optional<double> PropertyList::numberValue() const {
  if (const auto* integer = asInteger()) return static_cast<double>(*integer);
  if (const auto* real = asReal()) return *real;
  return std::nullopt;
}

const PropertyList* PropertyList::find(std::string_view key) const {
  const auto* dictionary = asDictionary();
  if (!dictionary) return nullptr;
  const auto found = dictionary->find(key);
  return found == dictionary->end() ? nullptr : &found->second;
}

}  // namespace platform::foundation
