#include "platform/audiounit/port_indices.h"

#include "platform/audiounit/lilv_node.h"

namespace platform::audiounit {

namespace {

constexpr const char* kLv2Port = "http://lv2plug.in/ns/lv2core#port";
constexpr const char* kLv2Index = "http://lv2plug.in/ns/lv2core#index";

// Every integer index stated for the port lies in [0, count); an index that
// is not an integer is refused by the backend itself without sizing anything.
bool indicesBelow(LilvWorld* world, const LilvNode* port, const LilvNode* indexPredicate, unsigned count) {
  LilvNodes* indices = lilv_world_find_nodes(world, port, indexPredicate, nullptr);
  if (!indices) return true;
  bool within = true;
  LILV_FOREACH(nodes, it, indices) {
    const LilvNode* index = lilv_nodes_get(indices, it);
    if (!lilv_node_is_int(index)) continue;
    const int value = lilv_node_as_int(index);
    if (value < 0 || static_cast<unsigned>(value) >= count) within = false;
  }
  lilv_nodes_free(indices);
  return within;
}

}  // namespace

bool portIndicesWithinCount(LilvWorld* world, const LilvPlugin* plugin) {
  LilvUriNode portPredicate(world, kLv2Port);
  LilvUriNode indexPredicate(world, kLv2Index);
  LilvNodes* ports = lilv_plugin_get_value(plugin, portPredicate.node);
  if (!ports) return true;
  const unsigned count = lilv_nodes_size(ports);
  bool within = true;
  LILV_FOREACH(nodes, it, ports) {
    if (!indicesBelow(world, lilv_nodes_get(ports, it), indexPredicate.node, count)) within = false;
  }
  lilv_nodes_free(ports);
  return within;
}

}  // namespace platform::audiounit
