#include "platform/audiounit/component.h"

#include "platform/audiounit/lilv_library.h"

#include <malloc.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "platform/audiounit/bundle_scan.h"
#include "platform/audiounit/component_entry.h"
#include "platform/audiounit/component_listing.h"
#include "platform/audiounit/lilv_node.h"
#include "platform/audiounit/port_indices.h"

namespace platform::audiounit {

namespace {

std::uint64_t hashText(const std::string& text, std::uint32_t salt) {
  std::uint64_t h = 1469598103934665603ull ^ salt;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Four letters or digits, so that the code reads as text wherever it is shown.
FourCharCode printableCode(const std::string& text, std::uint32_t salt) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uint64_t h = hashText(text, salt);
  FourCharCode code = 0;
  for (int i = 0; i < 4; ++i) {
    code = (code << 8) | static_cast<unsigned char>(kAlphabet[h % 62]);
    h /= 62;
  }
  return code;
}

// The maker of a plug-in as codes are made from it: its author's name, else
// the host part of its URI.
std::string makerKey(const std::string& uri, const std::string& author) {
  if (!author.empty()) return author;
  const auto scheme = uri.find("://");
  const auto start = scheme == std::string::npos ? 0 : scheme + 3;
  return uri.substr(start, uri.find('/', start) - start);
}

using Node = LilvUriNode;

}  // namespace

std::uint32_t packedVersion(std::uint32_t minor, std::uint32_t micro) {
  // LV2 has no major version: makers count releases in the minor number
  // (some past 2000), so its high part becomes the major version and every
  // real version survives packing.
  const std::uint32_t major = std::min<std::uint32_t>(minor / 256, 0x7FFF);
  return (major << 16) | ((minor % 256) << 8) | std::min<std::uint32_t>(micro, 0xFF);
}

PluginWorld::~PluginWorld() {
  if (world) lilv_world_free(static_cast<LilvWorld*>(world));
}

namespace {

struct Registry {
  std::vector<std::unique_ptr<ComponentEntry>> entries;
  std::vector<std::string> vocabularyUris;  // loaded with every plug-in made
  // One world per folder a plug-in was made from, shared by its instances.
  std::map<std::string, std::shared_ptr<PluginWorld>> worlds;
};

std::mutex registryMutex;
Registry* currentRegistry = nullptr;
ComponentListingStore* listingStore = nullptr;
std::vector<std::string> bundlesRead;  // since the last reload
bool deferringChangedFolders = false;
std::vector<InstalledBundle> pendingFolders;  // left unread by the last reading
std::vector<std::string> presentFolders;      // found by the last reading

std::string onlyBundle;  // empty: every installed plug-in
std::string onlyPlugin;  // empty: every plug-in of the bundle

// Reading a folder's description makes and frees many small blocks (a
// scratch world per folder); without a trim the heap keeps the pages they
// took, which after a first listing of every installed folder is tens of
// megabytes.
void returnFreedHeap() { ::malloc_trim(0); }

void forgetRegistry() {
  delete currentRegistry;
  currentRegistry = nullptr;
  bundlesRead.clear();
}

// The listing of every installed folder: from the store where the folder is
// unchanged, else read from its files (and kept in the store).
std::vector<BundleListing> listInstalledBundles() {
  std::vector<BundleListing> listings;
  presentFolders.clear();
  pendingFolders.clear();
  const std::size_t readBefore = bundlesRead.size();
  for (const InstalledBundle& bundle : findInstalledBundles()) {
    presentFolders.push_back(bundle.path);
    std::optional<BundleListing> stored = listingStore ? listingStore->find(bundle.path) : std::nullopt;
    if (stored && stored->modified == bundle.modified) {
      listings.push_back(std::move(*stored));
      continue;
    }
    // A new folder is read now: a document opened at start may name its
    // plug-ins, and a chain drops a plug-in it cannot find.
    if (stored && deferringChangedFolders) {
      pendingFolders.push_back(bundle);
      listings.push_back(std::move(*stored));
      continue;
    }
    bundlesRead.push_back(bundle.path);
    listings.push_back(readBundle(bundle));
    if (listingStore) listingStore->keep(listings.back());
  }
  if (listingStore) listingStore->finish(presentFolders);
  if (bundlesRead.size() != readBefore) returnFreedHeap();
  return listings;
}

// A tool that checks one plug-in reads only its folder, never the store.
std::vector<BundleListing> listOnlyBundle() {
  char* path = lilv_file_uri_parse(onlyBundle.c_str(), nullptr);
  std::string bundlePath = path ? path : "";
  lilv_free(path);
  while (bundlePath.size() > 1 && bundlePath.back() == '/') bundlePath.pop_back();
  bundlesRead.push_back(bundlePath);
  BundleListing listing = readBundle({bundlePath, newestModification(bundlePath)}, onlyPlugin);
  listing.uri = onlyBundle;
  return {listing};
}

struct Found {
  const ComponentListing* plugin;
  const BundleListing* bundle;
};

std::unique_ptr<Registry> loadRegistry() {
  auto registry = std::make_unique<Registry>();
  const std::vector<BundleListing> listings = onlyBundle.empty() ? listInstalledBundles() : listOnlyBundle();

  std::vector<Found> found;
  std::set<std::string> seen;  // a plug-in installed twice counts where it is found first
  for (const BundleListing& bundle : listings) {
    if (bundle.vocabulary) registry->vocabularyUris.push_back(bundle.uri);
    for (const ComponentListing& plugin : bundle.plugins) {
      if (!onlyPlugin.empty() && plugin.uri != onlyPlugin) continue;
      if (plugin.audioInputs + plugin.audioOutputs == 0) continue;
      if (seen.insert(plugin.uri).second) found.push_back({&plugin, &bundle});
    }
  }
  // Codes come from the URI and the maker alone; a rare clash is settled in
  // URI order, so the same set of plug-ins always gets the same codes,
  // whether their listings were read or kept.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.plugin->uri < b.plugin->uri; });
  std::set<std::tuple<FourCharCode, FourCharCode, FourCharCode>> taken;
  for (const Found& f : found) {
    const ComponentListing& plugin = *f.plugin;
    auto entry = std::make_unique<ComponentEntry>();
    const FourCharCode manufacturer = printableCode(makerKey(plugin.uri, plugin.maker), 0);
    FourCharCode subtype = 0;
    for (std::uint32_t salt = 0;; ++salt) {
      subtype = printableCode(plugin.uri, salt);
      if (taken.insert({plugin.type, subtype, manufacturer}).second) break;
    }
    entry->description = {plugin.type, subtype, manufacturer, 0, 0};
    entry->name = plugin.maker.empty() ? plugin.name : plugin.maker + ": " + plugin.name;
    entry->uri = plugin.uri;
    entry->hasVersion = plugin.hasVersion;
    entry->version = plugin.version;
    entry->bundle = f.bundle->uri;
    entry->bundlePath = f.bundle->path;
    entry->bundleModified = f.bundle->modified;
    registry->entries.push_back(std::move(entry));
  }
  return registry;
}

Registry& registry() {
  if (!currentRegistry) currentRegistry = loadRegistry().release();
  return *currentRegistry;
}

bool matches(const ComponentDescription& d, const ComponentDescription& mask) {
  return (mask.type == 0 || mask.type == d.type) && (mask.subtype == 0 || mask.subtype == d.subtype) &&
         (mask.manufacturer == 0 || mask.manufacturer == d.manufacturer);
}

ComponentEntry* liveEntry(Registry& r, Component component) {
  for (auto& entry : r.entries)
    if (entry.get() == component) return entry.get();
  return nullptr;
}

// A world with the LV2 vocabularies and one plug-in folder: what a plug-in
// needs to be made, without the descriptions of every other one.
std::shared_ptr<PluginWorld> worldForBundle(Registry& r, const ComponentEntry& entry) {
  auto& world = r.worlds[entry.bundle];
  if (world) return world;
  world = std::make_shared<PluginWorld>();
  LilvWorld* lilv = lilv_world_new();
  world->world = lilv;
  for (const std::string& uri : r.vocabularyUris) {
    Node vocabulary(lilv, uri);
    lilv_world_load_bundle(lilv, vocabulary.node);
  }
  lilv_world_load_specifications(lilv);
  lilv_world_load_plugin_classes(lilv);
  Node bundle(lilv, entry.bundle);
  lilv_world_load_bundle(lilv, bundle.node);
  bundlesRead.push_back(entry.bundlePath);
  return world;
}

}  // namespace

bool loadComponentDescription(Component component, std::shared_ptr<PluginWorld>* world, const void** plugin,
                              std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  std::lock_guard lock(registryMutex);
  ComponentEntry* entry = currentRegistry ? liveEntry(*currentRegistry, component) : nullptr;
  if (!entry) return refuse("no such component");
  if (!entry->plugin) {
    std::shared_ptr<PluginWorld> loaded = worldForBundle(*currentRegistry, *entry);
    LilvWorld* lilv = static_cast<LilvWorld*>(loaded->world);
    Node uri(lilv, entry->uri);
    const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lilv), uri.node);
    if (!found) return refuse("the plug-in is no longer described in its folder");
    if (!portIndicesWithinCount(lilv, found)) return refuse("the plug-in numbers a port past its number of ports");
    entry->plugin = found;
    entry->world = std::move(loaded);
  }
  *world = entry->world;
  *plugin = entry->plugin;
  return true;
}

Component findNextComponent(Component previous, const ComponentDescription& mask) {
  std::lock_guard lock(registryMutex);
  const auto& entries = registry().entries;
  std::size_t start = 0;
  if (previous) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == previous; });
    if (it == entries.end()) return nullptr;
    start = static_cast<std::size_t>(it - entries.begin()) + 1;
  }
  for (std::size_t i = start; i < entries.size(); ++i)
    if (matches(entries[i]->description, mask)) return entries[i].get();
  return nullptr;
}

Status getComponentInfo(Component component, ComponentDescription* description, std::string* name) {
  if (!component) return kInvalidArgument;
  if (description) *description = component->description;
  if (name) *name = component->name;
  return kNoError;
}

Status getComponentVersion(Component component, std::uint32_t* version) {
  if (!component || !version) return kInvalidArgument;
  if (!component->hasVersion) return kNoVersionResource;
  *version = component->version;
  return kNoError;
}

Status getComponentBundleModified(Component component, std::int64_t* modified) {
  if (!component || !modified) return kInvalidArgument;
  *modified = component->bundleModified;
  return kNoError;
}

void reloadComponents() {
  std::lock_guard lock(registryMutex);
  forgetRegistry();
}

Status getComponentBundle(Component component, std::string* bundleUri, std::string* pluginUri) {
  if (!component || !bundleUri) return kInvalidArgument;
  *bundleUri = component->bundle;
  if (pluginUri) *pluginUri = component->uri;
  return kNoError;
}

void limitComponentsToBundle(const std::string& bundleUri, const std::string& pluginUri) {
  std::lock_guard lock(registryMutex);
  onlyBundle = bundleUri;
  onlyPlugin = bundleUri.empty() ? std::string() : pluginUri;
  forgetRegistry();
}

void setComponentListingStore(ComponentListingStore* store) {
  std::lock_guard lock(registryMutex);
  listingStore = store;
  // A new store re-checks the installed folders against what it kept.
  if (store) forgetRegistry();
}

ComponentListingStore* componentListingStore() {
  std::lock_guard lock(registryMutex);
  return listingStore;
}

void deferChangedFolders(bool defer) {
  std::lock_guard lock(registryMutex);
  deferringChangedFolders = defer;
}

std::vector<InstalledBundle> changedFoldersPending() {
  std::lock_guard lock(registryMutex);
  return pendingFolders;
}

std::vector<BundleListing> readFolders(const std::vector<InstalledBundle>& folders) {
  std::vector<BundleListing> listings;
  for (const InstalledBundle& folder : folders) listings.push_back(readBundle(folder));
  if (!folders.empty()) returnFreedHeap();
  return listings;
}

void keepReadFolders(const std::vector<BundleListing>& listings) {
  std::lock_guard lock(registryMutex);
  for (const BundleListing& listing : listings) {
    bundlesRead.push_back(listing.path);
    std::erase_if(pendingFolders, [&](const InstalledBundle& b) { return b.path == listing.path; });
    if (listingStore) listingStore->keep(listing);
  }
  if (listingStore) listingStore->finish(presentFolders);
}

std::vector<std::string> bundlesReadSinceReload() {
  std::lock_guard lock(registryMutex);
  return bundlesRead;
}

std::size_t releaseUnusedDescriptions() {
  std::size_t dropped = 0;
  {
    std::lock_guard lock(registryMutex);
    if (!currentRegistry) return 0;
    Registry& r = *currentRegistry;
    for (auto it = r.worlds.begin(); it != r.worlds.end();) {
      // Held by the registry and its own entries only: no instance uses it.
      long holders = 1;
      for (const auto& entry : r.entries) holders += entry->world == it->second;
      if (it->second.use_count() > holders) {
        ++it;
        continue;
      }
      for (auto& entry : r.entries)
        if (entry->world == it->second) {
          entry->plugin = nullptr;
          entry->world.reset();
        }
      it = r.worlds.erase(it);
      ++dropped;
    }
  }
  // The descriptions are many small blocks; without a trim the heap keeps
  // the pages they freed.
  if (dropped) ::malloc_trim(0);
  return dropped;
}

std::size_t loadedDescriptionCount() {
  std::lock_guard lock(registryMutex);
  return currentRegistry ? currentRegistry->worlds.size() : 0;
}

}  // namespace platform::audiounit
