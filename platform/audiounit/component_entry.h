#pragma once
// Private to the layer: what the registry knows of one installed plug-in.

#include <memory>
#include <string>

#include "platform/audiounit/component.h"

namespace platform::audiounit {

// The loaded plug-in descriptions, shared by the registry and every open
// instance so that neither outlives them.
struct PluginWorld {
  void* world = nullptr;
  PluginWorld() = default;
  PluginWorld(const PluginWorld&) = delete;
  PluginWorld& operator=(const PluginWorld&) = delete;
  ~PluginWorld();
};

struct ComponentEntry {
  ComponentDescription description;
  std::string name;
  std::string uri;
  std::string bundle;                     // URI of the folder it was installed in
  bool hasVersion = false;
  std::uint32_t version = 0;
  const void* plugin = nullptr;           // the backend's plug-in record
  std::shared_ptr<PluginWorld> world;     // keeps the record alive
};

}  // namespace platform::audiounit
