#pragma once
// A URI map of a test's own (each such map numbers URIs apart from the
// others and from the host's) and the fixture's message atom in a given
// map's numbers.

#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/audiounit/atom_fixture_message.h"

namespace atomfixture {

class UriMap {
 public:
  // Numbers start at `first`, so that two maps disagree.
  explicit UriMap(std::uint32_t first) : next_(first) {}
  std::uint32_t map(const char* uri) {
    if (!uri) return 0;
    auto [it, added] = numbers_.emplace(uri, next_);
    if (added) names_[next_++] = uri;
    return it->second;
  }
  const char* unmap(std::uint32_t urid) const {
    const auto it = names_.find(urid);
    return it == names_.end() ? nullptr : it->second.c_str();
  }
  LV2_URID_Map* feature() { return &feature_; }

 private:
  static LV2_URID mapOf(LV2_URID_Map_Handle handle, const char* uri) { return static_cast<UriMap*>(handle)->map(uri); }
  std::uint32_t next_;
  std::map<std::string, std::uint32_t> numbers_;
  std::map<std::uint32_t, std::string> names_;
  LV2_URID_Map feature_{this, &UriMap::mapOf};
};

// The fixture's message (see atom_fixture_message.h) in `map`'s numbers.
inline std::vector<std::uint8_t> forgeMessage(LV2_URID_Map* map) {
  std::vector<std::uint64_t> room(256);
  const std::uint32_t size = atom_fixture_forge_message(map, room.data(), static_cast<std::uint32_t>(room.size() * 8));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(room.data());
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace atomfixture
