// Resource maps: a map that decodes is encoded again and must decode to the
// same resources in the same order.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "platform/carbon/resource_fork.h"

namespace carbon = platform::carbon;

namespace {

// The stored map lists each type once with its resources, so a map that
// names a type twice is written grouped: the order that must survive is the
// order of types and, within each type, of its resources.
bool SameResources(const carbon::ResourceFork& a, const carbon::ResourceFork& b) {
  if (a.mapAttributes() != b.mapAttributes() || a.count() != b.count() || a.types() != b.types()) return false;
  for (carbon::FourCharCode type : a.types()) {
    if (a.ids(type) != b.ids(type)) return false;
    for (int16_t id : a.ids(type)) {
      const carbon::Resource& x = *a.find(type, id);
      const carbon::Resource& y = *b.find(type, id);
      if (x.name != y.name || x.attributes != y.attributes || x.data != y.data) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  carbon::ResourceFork fork;
  if (carbon::ResourceFork::parse(std::span(data, size), fork) != carbon::Status::ok) {
    fuzz::Require(fork.empty(), "a refused map leaves nothing behind");
    return 0;
  }
  for (carbon::FourCharCode type : fork.types())
    for (int16_t id : fork.ids(type)) fuzz::Require(fork.find(type, id) != nullptr, "every listed resource is found");
  std::vector<uint8_t> bytes;
  if (fork.serialize(bytes) != carbon::Status::ok) return 0;
  carbon::ResourceFork again;
  fuzz::Require(carbon::ResourceFork::parse(bytes, again) == carbon::Status::ok, "the map written reads back");
  fuzz::Require(SameResources(fork, again), "the map written reads back with the same resources");
  return 0;
}
