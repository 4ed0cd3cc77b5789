// Keyed archives of the plug-in cache: property snapshots and hosts' user
// dictionaries. Each kind that decodes is archived again and must decode to
// the same values; descriptions are made as the cache's debug output makes
// them.

#include <cstddef>
#include <cstdint>

#include "au-cache/archive.h"
#include "au-cache/properties_info.h"
#include "au-cache/user_dict.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckPropertiesInfo(const PLVData& bytes) {
  const auto info = PLVPropertiesInfo::unarchive(bytes);
  if (!info) return;
  (void)info->description();
  const PLVData first = info->archive();
  const auto again = PLVPropertiesInfo::unarchive(first);
  fuzz::Require(again != nullptr, "an archived snapshot reads back");
  fuzz::Require(again->archive() == first, "an archived snapshot reads back with the same values");
}

void CheckUserDict(const PLVData& bytes) {
  const auto proxy = PLVUserDictProxy::unarchive(bytes);
  if (!proxy) return;
  (void)proxy->description();
  // Text that is not UTF-8 cannot be stored, and is refused by the writer.
  const auto archived = proxy->archive();
  if (!archived) return;
  const auto again = PLVUserDictProxy::unarchive(*archived);
  fuzz::Require(again != nullptr, "an archived user dictionary reads back");
  fuzz::Require(fuzz::SameDictionary(proxy->dictionary(), again->dictionary()),
                "an archived user dictionary reads back with the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const PLVData bytes(data, data + size);
  CheckPropertiesInfo(bytes);
  CheckUserDict(bytes);
  return 0;
}
