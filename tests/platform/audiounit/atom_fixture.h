#pragma once
// A URI map of a test's own (each such map numbers URIs apart from the
// others and from the host's) and one atom that holds a URID in every place
// the atom vocabulary puts one, written by the LV2 forge in a given map's
// numbers, so that two maps' copies differ only in their numbers.

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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

// A message object: a URID value, a property with a context, a nested
// object holding a tuple (an int, a URID, a literal with datatype and
// language), a sequence in beats whose event is a blank object, and a vector
// of URIDs.
inline std::vector<std::uint8_t> forgeMessage(LV2_URID_Map* map) {
  auto uri = [map](const char* u) { return map->map(map->handle, u); };
  std::vector<std::uint64_t> room(256);
  LV2_Atom_Forge forge;
  lv2_atom_forge_init(&forge, map);
  lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(room.data()), room.size() * 8);
  LV2_Atom_Forge_Frame message, inner, tuple, sequence, event;
  lv2_atom_forge_object(&forge, &message, uri("urn:fixture:message-1"), uri("urn:fixture:Message"));
  lv2_atom_forge_key(&forge, uri("urn:fixture:target"));
  lv2_atom_forge_urid(&forge, uri("urn:fixture:thing"));
  lv2_atom_forge_property_head(&forge, uri("urn:fixture:gain"), uri("urn:fixture:context"));
  lv2_atom_forge_float(&forge, -6.5f);
  lv2_atom_forge_key(&forge, uri("urn:fixture:inner"));
  lv2_atom_forge_object(&forge, &inner, 0, uri("urn:fixture:Inner"));
  lv2_atom_forge_key(&forge, uri("urn:fixture:items"));
  lv2_atom_forge_tuple(&forge, &tuple);
  lv2_atom_forge_int(&forge, 3);
  lv2_atom_forge_urid(&forge, uri("urn:fixture:in-tuple"));
  lv2_atom_forge_literal(&forge, "hallo", 5, uri("urn:fixture:Greeting"), uri("http://lexvo.org/id/iso639-3/deu"));
  lv2_atom_forge_pop(&forge, &tuple);
  lv2_atom_forge_pop(&forge, &inner);
  lv2_atom_forge_key(&forge, uri("urn:fixture:events"));
  lv2_atom_forge_sequence_head(&forge, &sequence, uri(LV2_ATOM__beatTime));
  lv2_atom_forge_beat_time(&forge, 1.5);
  lv2_atom_forge_object(&forge, &event, 0, uri("urn:fixture:Note"));
  lv2_atom_forge_key(&forge, uri("urn:fixture:pitch"));
  lv2_atom_forge_int(&forge, 60);
  lv2_atom_forge_pop(&forge, &event);
  lv2_atom_forge_pop(&forge, &sequence);
  lv2_atom_forge_key(&forge, uri("urn:fixture:list"));
  const std::uint32_t list[] = {uri("urn:fixture:first"), uri("urn:fixture:second")};
  lv2_atom_forge_vector(&forge, sizeof list[0], uri(LV2_ATOM__URID), 2, list);
  lv2_atom_forge_pop(&forge, &message);
  const auto* atom = reinterpret_cast<const LV2_Atom*>(room.data());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(atom);
  return std::vector<std::uint8_t>(bytes, bytes + sizeof(LV2_Atom) + atom->size);
}

}  // namespace atomfixture
