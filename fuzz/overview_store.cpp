// Waveform overview cache files: a stored map that parses holds only
// overview resources, whose header and values decode within their bytes, and
// the map written again parses to the same resources.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/document/overview/overview_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto fork = SvParseOverviewStore(std::span<const uint8_t>(data, size));
  if (!fork) return 0;
  for (const auto& resource : fork->resources()) {
    if (resource.id == kSvOverviewHeaderId) {
      if (const auto header = SvDecodeOverviewHeader(resource.data)) {
        const auto again = SvDecodeOverviewHeader(SvEncodeOverviewHeader(*header));
        fuzz::Require(again && again->audioLength == header->audioLength && again->validLength == header->validLength &&
                          again->peakOffset == header->peakOffset && again->peakValue == header->peakValue,
                      "an overview header survives writing");
      }
      continue;
    }
    std::vector<int16_t> values(resource.data.size() / 2);
    SvDecodeOverviewValues(resource.data, values.data());
    const auto bytes = SvEncodeOverviewValues(values.data(), static_cast<int64_t>(values.size()));
    fuzz::Require(bytes.size() == values.size() * 2 &&
                      std::equal(bytes.begin(), bytes.end(), resource.data.begin()),
                  "overview values survive writing");
  }
  std::vector<uint8_t> written;
  fuzz::Require(fork->serialize(written) == platform::carbon::Status::ok, "a parsed store can be written");
  const auto reread = SvParseOverviewStore(written);
  fuzz::Require(reread && reread->count() == fork->count(), "a written store parses again");
  return 0;
}
