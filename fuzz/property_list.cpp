// Binary and XML property lists: whatever is read is written back as XML and
// must read back as the same value.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/foundation/property_list.h"

namespace pf = platform::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto value = pf::parsePropertyList(fuzz::AsText(data, size), &error);
  if (!value) {
    fuzz::Require(!error.empty(), "a refused property list says why");
    return 0;
  }
  // A value that cannot be written faithfully is refused by the writer.
  const auto xml = pf::toXmlPropertyList(*value, &error);
  if (!xml) return 0;
  const auto again = pf::parsePropertyList(*xml, &error);
  fuzz::Require(again.has_value(), "the XML written reads back");
  fuzz::Require(fuzz::SameValue(*value, *again), "the XML written reads back as the same value");
  return 0;
}
