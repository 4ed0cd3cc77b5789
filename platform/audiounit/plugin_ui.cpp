#include "platform/audiounit/plugin_ui.h"

#include <dlfcn.h>
#include "platform/audiounit/lilv_library.h"
#include <lv2/atom/atom.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/audiounit/host_features.h"

namespace platform::audiounit {

namespace {

constexpr const char* kX11Ui = LV2_UI__X11UI;
constexpr const char* kRequiredFeature = LV2_CORE__requiredFeature;

// What an editor may require and this host gives it.
constexpr const char* kOfferedUiFeatures[] = {
    LV2_URID__map, LV2_URID__unmap, LV2_UI__parent, LV2_UI__resize, LV2_UI__idleInterface, LV2_UI__portMap,
};

struct Node {
  Node(LilvWorld* world, const char* uri) : node(lilv_new_uri(world, uri)) {}
  ~Node() { lilv_node_free(node); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  LilvNode* node;
};

// The plug-in's first X11 editor, or null. The list keeps the editor alive,
// so the caller frees it after use.
const LilvUI* firstX11Ui(LilvWorld* world, const LilvPlugin* plugin, LilvUIs** list) {
  *list = lilv_plugin_get_uis(plugin);
  Node x11(world, kX11Ui);
  LILV_FOREACH(uis, it, *list) {
    const LilvUI* ui = lilv_uis_get(*list, it);
    if (lilv_ui_is_a(ui, x11.node)) return ui;
  }
  return nullptr;
}

// The first feature the editor requires and this host does not offer.
std::string missingUiFeature(LilvWorld* world, const LilvUI* ui) {
  Node required(world, kRequiredFeature);
  LilvNodes* features = lilv_world_find_nodes(world, lilv_ui_get_uri(ui), required.node, nullptr);
  std::string missing;
  LILV_FOREACH(nodes, it, features) {
    const std::string uri = lilv_node_as_uri(lilv_nodes_get(features, it));
    bool offered = false;
    for (const char* feature : kOfferedUiFeatures) offered = offered || uri == feature;
    if (!offered) {
      missing = uri;
      break;
    }
  }
  lilv_nodes_free(features);
  return missing;
}

std::string filePath(const LilvNode* uri) {
  char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
  std::string text = path ? path : "";
  lilv_free(path);
  return text;
}

// The editor's code file, only when it lies inside the bundle the plug-in
// was installed in: a description must not make us load code from
// elsewhere. (The editor's own bundle is where its code file lies, so it
// cannot tell.)
std::string binaryInsideBundle(const LilvUI* ui, const std::string& bundle) {
  namespace fs = std::filesystem;
  const std::string binary = filePath(lilv_ui_get_binary_uri(ui));
  if (binary.empty() || bundle.empty()) return {};
  std::error_code error;
  const fs::path realBinary = fs::canonical(binary, error);
  if (error) return {};
  const fs::path realBundle = fs::canonical(bundle, error);
  if (error) return {};
  const auto [bundleEnd, binaryAt] = std::mismatch(realBundle.begin(), realBundle.end(), realBinary.begin(), realBinary.end());
  if (bundleEnd != realBundle.end() || binaryAt == realBinary.end()) return {};
  return realBinary.string();
}

}  // namespace

struct PluginUi::State {
  Instance* unit = nullptr;
  const LilvPlugin* plugin = nullptr;
  LilvWorld* world = nullptr;
  void* library = nullptr;
  const LV2UI_Descriptor* descriptor = nullptr;
  LV2UI_Handle handle = nullptr;
  LV2UI_Widget widget = nullptr;
  const LV2UI_Idle_Interface* idleInterface = nullptr;
  LV2UI_Resize resize{};
  LV2UI_Port_Map portMap{};
  std::vector<LV2_Feature> features;
  std::vector<const LV2_Feature*> featureList;
  std::vector<std::uint32_t> controlInputs, controlOutputs;
  std::vector<float> sent;  // per port; NaN until a value was sent
  // The number of the protocol atoms travel by between editor and plug-in.
  std::uint32_t eventTransfer = mapUri(LV2_ATOM__eventTransfer);
  int width = 0, height = 0;
  std::function<void(int, int)> resized;

  ~State() {
    // The editor goes before its code, and both while the parent exists.
    if (descriptor && handle && descriptor->cleanup) descriptor->cleanup(handle);
    if (library) dlclose(library);
  }

  static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t bufferSize, std::uint32_t protocol,
                    const void* buffer) {
    auto* state = static_cast<State*>(controller);
    if (!state || !buffer) return;
    // An atom for one of the plug-in's atom inputs goes in the next render.
    if (protocol == state->eventTransfer) {
      state->unit->sendAtom(port, buffer, bufferSize);
      return;
    }
    if (protocol != 0 || bufferSize != sizeof(float)) return;
    float value = 0;
    std::memcpy(&value, buffer, sizeof value);
    if (state->unit->setParameter(port, value) != kNoError) return;
    // The editor already shows what it wrote; only a value the unit kept
    // differently (clamped) goes back to it.
    if (port < state->sent.size()) state->sent[port] = value;
  }

  static int requestSize(LV2UI_Feature_Handle handle, int width, int height) {
    auto* state = static_cast<State*>(handle);
    if (width <= 0 || height <= 0) return 1;
    state->width = width;
    state->height = height;
    if (state->resized) state->resized(width, height);
    return 0;
  }

  static std::uint32_t portIndex(LV2UI_Feature_Handle handle, const char* symbol) {
    auto* state = static_cast<State*>(handle);
    if (!symbol) return LV2UI_INVALID_PORT_INDEX;
    LilvNode* name = lilv_new_string(state->world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(state->plugin, name);
    lilv_node_free(name);
    return port ? lilv_port_get_index(state->plugin, port) : LV2UI_INVALID_PORT_INDEX;
  }

  void describeControlPorts() {
    Node control(world, LV2_CORE__ControlPort);
    Node input(world, LV2_CORE__InputPort);
    const std::uint32_t n = lilv_plugin_get_num_ports(plugin);
    for (std::uint32_t i = 0; i < n; ++i) {
      const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
      if (!lilv_port_is_a(plugin, port, control.node)) continue;
      (lilv_port_is_a(plugin, port, input.node) ? controlInputs : controlOutputs).push_back(i);
    }
    sent.assign(n, std::numeric_limits<float>::quiet_NaN());
  }

  void buildFeatures(std::uintptr_t parentWindow) {
    resize = {this, &State::requestSize};
    portMap = {this, &State::portIndex};
    features = {
        {LV2_URID__map, uridMapFeatureData()},
        {LV2_URID__unmap, uridUnmapFeatureData()},
        {LV2_UI__parent, reinterpret_cast<void*>(parentWindow)},
        {LV2_UI__resize, &resize},
        {LV2_UI__idleInterface, nullptr},
        {LV2_UI__portMap, &portMap},
    };
    for (const LV2_Feature& feature : features) featureList.push_back(&feature);
    featureList.push_back(nullptr);
  }

  static void deliverAtom(void* context, std::uint32_t port, const void* atom, std::uint32_t size) {
    auto* state = static_cast<State*>(context);
    if (state->descriptor->port_event)
      state->descriptor->port_event(state->handle, port, size, state->eventTransfer, atom);
  }

  static void dropAtom(void*, std::uint32_t, const void*, std::uint32_t) {}

  void send(std::uint32_t port, float value) {
    if (sent[port] == value) return;
    sent[port] = value;
    if (descriptor->port_event) descriptor->port_event(handle, port, sizeof(float), 0, &value);
  }
};

bool PluginUi::isAvailable(const Instance& unit) {
  const PluginRecord record = unit.pluginRecord();
  if (!record.plugin || !record.world) return false;
  LilvUIs* list = nullptr;
  const bool found =
      firstX11Ui(static_cast<LilvWorld*>(record.world), static_cast<const LilvPlugin*>(record.plugin), &list);
  lilv_uis_free(list);
  return found;
}

std::unique_ptr<PluginUi> PluginUi::open(Instance& unit, std::uintptr_t parentWindow, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<PluginUi> {
    if (error) *error = why;
    return nullptr;
  };
  const PluginRecord record = unit.pluginRecord();
  if (!record.plugin || !record.world) return fail("the unit has no editor of its own");
  if (parentWindow == 0) return fail("there is no window to put the editor in");
  auto state = std::make_unique<State>();
  state->unit = &unit;
  state->world = static_cast<LilvWorld*>(record.world);
  state->plugin = static_cast<const LilvPlugin*>(record.plugin);
  LilvUIs* list = nullptr;
  const LilvUI* ui = firstX11Ui(state->world, state->plugin, &list);
  std::unique_ptr<LilvUIs, void (*)(LilvUIs*)> keepList(list, (::senvola_lazy::lilv_uis_free)());
  if (!ui) return fail("the plug-in offers no X11 editor");
  if (std::string missing = missingUiFeature(state->world, ui); !missing.empty())
    return fail("the editor requires " + missing + ", which this host does not offer");
  const std::string bundlePath = filePath(lilv_plugin_get_bundle_uri(state->plugin));
  const std::string binary = binaryInsideBundle(ui, bundlePath);
  if (binary.empty()) return fail("the editor's code is not inside its bundle");
  state->library = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!state->library) {
    const char* why = dlerror();
    return fail(std::string("the editor's code cannot be loaded: ") + (why ? why : binary));
  }
  auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(state->library, "lv2ui_descriptor"));
  if (!entry) return fail("the editor's code has no lv2ui_descriptor");
  const std::string uiUri = lilv_node_as_uri(lilv_ui_get_uri(ui));
  for (std::uint32_t i = 0; const LV2UI_Descriptor* d = entry(i); ++i)
    if (d->URI && uiUri == d->URI) {
      state->descriptor = d;
      break;
    }
  if (!state->descriptor || !state->descriptor->instantiate) return fail("the editor's code does not describe " + uiUri);
  state->describeControlPorts();
  state->buildFeatures(parentWindow);
  // What the plug-in said while no editor listened is stale for this one.
  unit.takeAtoms(&State::dropAtom, nullptr);
  const char* pluginUri = lilv_node_as_uri(lilv_plugin_get_uri(state->plugin));
  State* self = state.get();
  state->handle = state->descriptor->instantiate(state->descriptor, pluginUri, bundlePath.c_str(), &State::write, self,
                                                 &state->widget, state->featureList.data());
  if (!state->handle) return fail("the editor did not start");
  if (state->descriptor->extension_data)
    state->idleInterface =
        static_cast<const LV2UI_Idle_Interface*>(state->descriptor->extension_data(LV2_UI__idleInterface));
  return std::unique_ptr<PluginUi>(new PluginUi(std::move(state)));
}

PluginUi::PluginUi(std::unique_ptr<State> state) : state_(std::move(state)) {}
PluginUi::~PluginUi() = default;

std::uintptr_t PluginUi::editorWindow() const { return reinterpret_cast<std::uintptr_t>(state_->widget); }
int PluginUi::requestedWidth() const { return state_->width; }
int PluginUi::requestedHeight() const { return state_->height; }

void PluginUi::setResizeHandler(std::function<void(int width, int height)> handler) {
  state_->resized = std::move(handler);
}

bool PluginUi::idle() {
  for (std::uint32_t port : state_->controlInputs) state_->send(port, state_->unit->parameter(port));
  for (std::uint32_t port : state_->controlOutputs) state_->send(port, state_->unit->outputValue(port));
  state_->unit->takeAtoms(&State::deliverAtom, state_.get());
  if (!state_->idleInterface || !state_->idleInterface->idle) return true;
  return state_->idleInterface->idle(state_->handle) == 0;
}

float PluginUi::sentValue(std::uint32_t port) const {
  return port < state_->sent.size() ? state_->sent[port] : std::numeric_limits<float>::quiet_NaN();
}

void PluginUi::writeAsEditor(std::uint32_t port, float value) {
  State::write(state_.get(), port, sizeof value, 0, &value);
}

}  // namespace platform::audiounit
