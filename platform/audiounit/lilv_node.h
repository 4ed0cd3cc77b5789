#pragma once
// A URI node of the plug-in description backend, freed with its scope.

#include "platform/audiounit/lilv_library.h"

#include <string>

namespace platform::audiounit {

struct LilvUriNode {
  LilvUriNode(LilvWorld* world, const std::string& uri) : node(lilv_new_uri(world, uri.c_str())) {}
  ~LilvUriNode() { lilv_node_free(node); }
  LilvUriNode(const LilvUriNode&) = delete;
  LilvUriNode& operator=(const LilvUriNode&) = delete;
  LilvNode* node;
};

}  // namespace platform::audiounit
