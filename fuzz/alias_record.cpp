// Alias records: a record that decodes is encoded again and must decode to
// the same reference.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "platform/carbon/alias_record.h"

namespace carbon = platform::carbon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  carbon::AliasRecord record;
  if (carbon::AliasRecord::decode(std::span(data, size), record) != carbon::Status::ok) return 0;
  const std::vector<uint8_t> bytes = record.encode();
  carbon::AliasRecord again;
  fuzz::Require(carbon::AliasRecord::decode(bytes, again) == carbon::Status::ok, "the record written reads back");
  fuzz::Require(record == again, "the record written reads back as the same reference");
  return 0;
}
