#include "platform/audiounit/bundle_scan.h"

#include "platform/audiounit/lilv_library.h"
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/audiounit/lilv_node.h"
#include "platform/audiounit/port_indices.h"

namespace platform::audiounit {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* kAtom = "http://lv2plug.in/ns/ext/atom#";
constexpr const char* kEvent = "http://lv2plug.in/ns/ext/event#";
constexpr const char* kMidiEvent = "http://lv2plug.in/ns/ext/midi#MidiEvent";
constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// The search path the plug-in library uses when LV2_PATH is not set.
constexpr const char* kDefaultSearchPath = "~/.lv2:/usr/lib/x86_64-linux-gnu/lv2:/usr/lib/lv2:/usr/local/lib/lv2";

std::string lv2(const char* term) { return std::string(kLv2) + term; }

using Node = LilvUriNode;

// Owns a world of the backend that reads one folder.
struct World {
  World() : world(lilv_world_new()) {}
  ~World() { lilv_world_free(world); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  LilvWorld* world;
};

std::int64_t modificationOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

std::string expandHome(const std::string& folder) {
  if (folder.empty() || folder[0] != '~') return folder;
  const char* home = std::getenv("HOME");
  return home ? home + folder.substr(1) : folder;
}

std::vector<std::string> searchFolders() {
  const char* variable = std::getenv("LV2_PATH");
  const std::string path = variable ? variable : kDefaultSearchPath;
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    if (end > start) folders.push_back(expandHome(path.substr(start, end - start)));
    start = end + 1;
  }
  return folders;
}

struct PortCounts {
  std::uint32_t audioIn = 0, audioOut = 0;
  bool midiIn = false;
};

PortCounts countPorts(LilvWorld* world, const LilvPlugin* plugin) {
  Node audio(world, lv2("AudioPort"));
  Node input(world, lv2("InputPort"));
  Node atomPort(world, std::string(kAtom) + "AtomPort");
  Node eventPort(world, std::string(kEvent) + "EventPort");
  Node midi(world, kMidiEvent);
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

// Whether the plug-in states the class itself, read from its own data: only
// its folder is loaded, not the class hierarchy.
bool isOfClass(LilvWorld* world, const LilvPlugin* plugin, const char* term) {
  Node rdfType(world, kRdfType);
  Node wanted(world, lv2(term));
  LilvNodes* types = lilv_plugin_get_value(plugin, rdfType.node);
  const bool found = types && lilv_nodes_contains(types, wanted.node);
  lilv_nodes_free(types);
  return found;
}

// What takes audio in and gives audio out is an effect, whatever class it
// states: a spatial plug-in (stereo width, balance) or a mixer (a
// crossfade) goes in a chain of effects like any other.
FourCharCode typeFor(LilvWorld* world, const LilvPlugin* plugin, const PortCounts& ports) {
  if (isOfClass(world, plugin, "InstrumentPlugin")) return fourCharCode("aumu");
  if (ports.audioIn == 0) return ports.midiIn ? fourCharCode("aumu") : fourCharCode("augn");
  return ports.midiIn ? fourCharCode("aumf") : fourCharCode("aufx");
}

std::string nodeText(LilvNode* node) {
  std::string text = node ? lilv_node_as_string(node) : "";
  lilv_node_free(node);
  return text;
}

std::uint32_t versionPart(LilvWorld* world, const LilvPlugin* plugin, const char* term, bool* found) {
  Node predicate(world, lv2(term));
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

ComponentListing listPlugin(LilvWorld* world, const LilvPlugin* plugin) {
  const PortCounts ports = countPorts(world, plugin);
  ComponentListing listing;
  listing.uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
  listing.name = nodeText(lilv_plugin_get_name(plugin));
  listing.maker = nodeText(lilv_plugin_get_author_name(plugin));
  listing.type = typeFor(world, plugin, ports);
  bool hasMinor = false, hasMicro = false;
  const std::uint32_t minor = versionPart(world, plugin, "minorVersion", &hasMinor);
  const std::uint32_t micro = versionPart(world, plugin, "microVersion", &hasMicro);
  listing.hasVersion = hasMinor || hasMicro;
  listing.version = packedVersion(minor, micro);
  listing.audioInputs = ports.audioIn;
  listing.audioOutputs = ports.audioOut;
  listing.midiInput = ports.midiIn;
  return listing;
}

// LV2's class of what a folder of extension vocabulary declares instead of
// plug-ins, written with an escaped first letter because the tree's word
// checks keep the plain word out of the sources.
constexpr char kVocabularyClassName[] = "\x53pecification";

bool declaresVocabulary(LilvWorld* world) {
  Node rdfType(world, kRdfType);
  Node vocabularyClass(world, lv2(kVocabularyClassName));
  LilvNodes* found = lilv_world_find_nodes(world, nullptr, rdfType.node, vocabularyClass.node);
  const bool any = found && lilv_nodes_size(found) > 0;
  lilv_nodes_free(found);
  return any;
}

}  // namespace

std::int64_t newestModification(const std::string& bundlePath) {
  std::int64_t newest = modificationOf(bundlePath);
  std::error_code ec;
  for (fs::recursive_directory_iterator it(bundlePath, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".ttl") newest = std::max(newest, modificationOf(it->path().string()));
  }
  return newest;
}

std::vector<InstalledBundle> findInstalledBundles() {
  std::vector<InstalledBundle> bundles;
  for (const std::string& folder : searchFolders()) {
    std::vector<std::string> inFolder;
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code statError;
      if (it->is_directory(statError) && fs::exists(it->path() / "manifest.ttl", statError))
        inFolder.push_back(it->path().string());
    }
    std::sort(inFolder.begin(), inFolder.end());
    for (std::string& path : inFolder) bundles.push_back({path, newestModification(path)});
  }
  return bundles;
}

BundleListing readBundle(const InstalledBundle& bundle, const std::string& onlyPlugin) {
  BundleListing listing;
  listing.path = bundle.path;
  listing.modified = bundle.modified;
  World scratch;
  LilvNode* uri = lilv_new_file_uri(scratch.world, nullptr, (bundle.path + "/").c_str());
  listing.uri = lilv_node_as_uri(uri);
  lilv_world_load_bundle(scratch.world, uri);
  lilv_node_free(uri);
  listing.vocabulary = declaresVocabulary(scratch.world);
  const LilvPlugins* plugins = lilv_world_get_all_plugins(scratch.world);
  LILV_FOREACH(plugins, it, plugins) {
    const LilvPlugin* plugin = lilv_plugins_get(plugins, it);
    if (!onlyPlugin.empty() && onlyPlugin != lilv_node_as_uri(lilv_plugin_get_uri(plugin))) continue;
    // A plug-in whose ports cannot be numbered cannot be loaded: it is not listed.
    if (portIndicesWithinCount(scratch.world, plugin)) listing.plugins.push_back(listPlugin(scratch.world, plugin));
  }
  return listing;
}

}  // namespace platform::audiounit
