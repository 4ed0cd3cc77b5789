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
  std::string bundlePath;                 // the same folder on disk
  std::int64_t bundleModified = 0;        // as the folder was listed
  bool hasVersion = false;
  std::uint32_t version = 0;
  // The backend's plug-in record and the world that keeps it alive, made
  // from the plug-in's own folder when the first instance is opened.
  const void* plugin = nullptr;
  std::shared_ptr<PluginWorld> world;
};

// Loads the full description of the component's plug-in (its folder and the
// vocabularies, nothing else) unless it is loaded already; false, with the
// reason in `why`, when the plug-in is no longer where it was listed or its
// description cannot be made.
bool loadComponentDescription(Component component, std::shared_ptr<PluginWorld>* world, const void** plugin,
                              std::string* why = nullptr);

}  // namespace platform::audiounit
