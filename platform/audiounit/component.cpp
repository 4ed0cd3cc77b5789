#include "platform/audiounit/component.h"

#include <lilv/lilv.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "platform/audiounit/component_entry.h"

namespace platform::audiounit {

namespace {

constexpr const char* kLv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* kAtom = "http://lv2plug.in/ns/ext/atom#";
constexpr const char* kEvent = "http://lv2plug.in/ns/ext/event#";
constexpr const char* kMidiEvent = "http://lv2plug.in/ns/ext/midi#MidiEvent";

std::string lv2(const char* term) { return std::string(kLv2) + term; }

// Owns one node of the backend.
struct Node {
  explicit Node(LilvNode* n) : node(n) {}
  ~Node() { lilv_node_free(node); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  LilvNode* node;
};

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

struct PortCounts {
  unsigned audioIn = 0, audioOut = 0;
  bool midiIn = false;
};

PortCounts countPorts(LilvWorld* world, const LilvPlugin* plugin) {
  Node audio(lilv_new_uri(world, lv2("AudioPort").c_str()));
  Node input(lilv_new_uri(world, lv2("InputPort").c_str()));
  Node output(lilv_new_uri(world, lv2("OutputPort").c_str()));
  Node atomPort(lilv_new_uri(world, (std::string(kAtom) + "AtomPort").c_str()));
  Node eventPort(lilv_new_uri(world, (std::string(kEvent) + "EventPort").c_str()));
  Node midi(lilv_new_uri(world, kMidiEvent));
  PortCounts counts;
  const std::uint32_t n = lilv_plugin_get_num_ports(plugin);
  for (std::uint32_t i = 0; i < n; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    const bool isInput = lilv_port_is_a(plugin, port, input.node);
    if (lilv_port_is_a(plugin, port, audio.node)) {
      (isInput ? counts.audioIn : counts.audioOut)++;
    } else if (isInput && (lilv_port_is_a(plugin, port, atomPort.node) || lilv_port_is_a(plugin, port, eventPort.node)) &&
               lilv_port_supports_event(plugin, port, midi.node)) {
      counts.midiIn = true;
    }
  }
  return counts;
}

// Whether the plug-in states the class itself, read from its own data so
// that the answer is the same when only its bundle is loaded.
bool isOfClass(LilvWorld* world, const LilvPlugin* plugin, const char* term) {
  Node rdfType(lilv_new_uri(world, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"));
  Node wanted(lilv_new_uri(world, lv2(term).c_str()));
  LilvNodes* types = lilv_plugin_get_value(plugin, rdfType.node);
  const bool found = types && lilv_nodes_contains(types, wanted.node);
  lilv_nodes_free(types);
  return found;
}

FourCharCode typeFor(LilvWorld* world, const LilvPlugin* plugin, const PortCounts& ports) {
  if (isOfClass(world, plugin, "InstrumentPlugin")) return fourCharCode("aumu");
  if (isOfClass(world, plugin, "MixerPlugin")) return fourCharCode("aumx");
  if (isOfClass(world, plugin, "SpatialPlugin")) return fourCharCode("aupn");
  if (ports.audioIn == 0) return ports.midiIn ? fourCharCode("aumu") : fourCharCode("augn");
  return ports.midiIn ? fourCharCode("aumf") : fourCharCode("aufx");
}

std::string nodeText(LilvNode* node) {
  std::string text = node ? lilv_node_as_string(node) : "";
  lilv_node_free(node);
  return text;
}

// The maker of a plug-in as codes are made from it: its author's name, else
// the host part of its URI.
std::string makerKey(const LilvPlugin* plugin, const std::string& uri, const std::string& author) {
  (void)plugin;
  if (!author.empty()) return author;
  const auto scheme = uri.find("://");
  const auto start = scheme == std::string::npos ? 0 : scheme + 3;
  return uri.substr(start, uri.find('/', start) - start);
}

std::uint32_t versionPart(const LilvPlugin* plugin, LilvWorld* world, const char* term, bool* found) {
  Node predicate(lilv_new_uri(world, lv2(term).c_str()));
  LilvNodes* values = lilv_plugin_get_value(plugin, predicate.node);
  std::uint32_t value = 0;
  if (values && lilv_nodes_size(values) > 0) {
    const LilvNode* v = lilv_nodes_get_first(values);
    if (lilv_node_is_int(v) && lilv_node_as_int(v) >= 0) {
      value = static_cast<std::uint32_t>(lilv_node_as_int(v));
      *found = true;
    }
  }
  lilv_nodes_free(values);
  return value;
}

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
  std::shared_ptr<PluginWorld> world;
  std::vector<std::unique_ptr<ComponentEntry>> entries;
};

std::mutex registryMutex;
Registry* currentRegistry = nullptr;

std::string onlyBundle;  // empty: every installed plug-in
std::string onlyPlugin;  // empty: every plug-in of the bundle

std::unique_ptr<Registry> loadRegistry() {
  auto registry = std::make_unique<Registry>();
  registry->world = std::make_shared<PluginWorld>();
  LilvWorld* world = lilv_world_new();
  registry->world->world = world;
  if (onlyBundle.empty()) {
    lilv_world_load_all(world);
  } else {
    Node bundle(lilv_new_uri(world, onlyBundle.c_str()));
    lilv_world_load_bundle(world, bundle.node);
  }

  struct Found {
    std::string uri, name, maker;
    FourCharCode type;
    const LilvPlugin* plugin;
    PortCounts ports;
  };
  std::vector<Found> found;
  const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
  LILV_FOREACH(plugins, it, plugins) {
    const LilvPlugin* plugin = lilv_plugins_get(plugins, it);
    if (!onlyPlugin.empty() && onlyPlugin != lilv_node_as_uri(lilv_plugin_get_uri(plugin))) continue;
    PortCounts ports = countPorts(world, plugin);
    if (ports.audioIn + ports.audioOut == 0) continue;
    const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    found.push_back({uri, nodeText(lilv_plugin_get_name(plugin)), nodeText(lilv_plugin_get_author_name(plugin)),
                     typeFor(world, plugin, ports), plugin, ports});
  }
  // Codes come from the URI and the maker alone; a rare clash is settled in
  // URI order, so the same set of plug-ins always gets the same codes.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.uri < b.uri; });
  std::set<std::tuple<FourCharCode, FourCharCode, FourCharCode>> taken;
  for (const Found& f : found) {
    auto entry = std::make_unique<ComponentEntry>();
    const FourCharCode manufacturer = printableCode(makerKey(f.plugin, f.uri, f.maker), 0);
    FourCharCode subtype = 0;
    for (std::uint32_t salt = 0;; ++salt) {
      subtype = printableCode(f.uri, salt);
      if (taken.insert({f.type, subtype, manufacturer}).second) break;
    }
    entry->description = {f.type, subtype, manufacturer, 0, 0};
    entry->name = f.maker.empty() ? f.name : f.maker + ": " + f.name;
    entry->uri = f.uri;
    bool hasMinor = false, hasMicro = false;
    const std::uint32_t minor = versionPart(f.plugin, world, "minorVersion", &hasMinor);
    const std::uint32_t micro = versionPart(f.plugin, world, "microVersion", &hasMicro);
    entry->hasVersion = hasMinor || hasMicro;
    entry->version = packedVersion(minor, micro);
    entry->bundle = lilv_node_as_uri(lilv_plugin_get_bundle_uri(f.plugin));
    entry->plugin = f.plugin;
    entry->world = registry->world;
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

}  // namespace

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

void reloadComponents() {
  std::lock_guard lock(registryMutex);
  delete currentRegistry;
  currentRegistry = nullptr;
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
  delete currentRegistry;
  currentRegistry = nullptr;
}

}  // namespace platform::audiounit
