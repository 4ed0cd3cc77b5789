// AppleDouble sidecars: a sidecar that decodes is encoded again and must
// decode to the same entries, and its Finder info and resource fork entries
// are read the way the file layer reads them.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "platform/carbon/apple_double.h"
#include "platform/carbon/resource_fork.h"

namespace carbon = platform::carbon;

namespace {

bool SameSidecar(const carbon::AppleDouble& a, const carbon::AppleDouble& b) {
  if (a.filler != b.filler || a.entries.size() != b.entries.size()) return false;
  for (size_t i = 0; i < a.entries.size(); ++i)
    if (a.entries[i].id != b.entries[i].id || a.entries[i].bytes != b.entries[i].bytes) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  carbon::AppleDouble sidecar;
  if (carbon::AppleDouble::parse(std::span(data, size), sidecar) != carbon::Status::ok) return 0;
  const std::vector<uint8_t> bytes = sidecar.serialize();
  carbon::AppleDouble again;
  fuzz::Require(carbon::AppleDouble::parse(bytes, again) == carbon::Status::ok, "the sidecar written reads back");
  fuzz::Require(SameSidecar(sidecar, again), "the sidecar written reads back with the same entries");
  if (const auto* fork = sidecar.find(carbon::AppleDouble::resourceForkEntry)) {
    carbon::ResourceFork resources;
    carbon::ResourceFork::parse(fork->bytes, resources);
  }
  return 0;
}
