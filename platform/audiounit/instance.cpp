#include "platform/audiounit/instance.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/audiounit/component_entry.h"

namespace platform::audiounit {

namespace {

constexpr const char* kLv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* kAtom = "http://lv2plug.in/ns/ext/atom#";
constexpr std::uint32_t kAtomBufferBytes = 8192;
constexpr double kOpenSampleRateHz = 44100.0;

struct Node {
  Node(LilvWorld* world, const std::string& uri) : node(lilv_new_uri(world, uri.c_str())) {}
  ~Node() { lilv_node_free(node); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  LilvNode* node;
};

// Hands out the numbers plug-ins use in place of URIs; one table for the
// process, so that a URI keeps its number across instances.
class UridTable {
 public:
  LV2_URID map(const char* uri) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1));
    return it->second;
  }
  static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<UridTable*>(handle)->map(uri);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, LV2_URID> ids_;
};

UridTable& uridTable() {
  static UridTable table;
  return table;
}

enum class PortKind { AudioIn, AudioOut, ControlIn, ControlOut, AtomIn, AtomOut, Other };

struct Port {
  PortKind kind = PortKind::Other;
  std::string name;
  float minValue = 0, maxValue = 1, defaultValue = 0;
  float value = 0;
  std::vector<std::uint64_t> atomBuffer;  // 8-byte aligned room for an atom sequence
  std::vector<float> scratch;             // for ports nobody reads
};

class Lv2Instance final : public Instance {
 public:
  Lv2Instance(std::shared_ptr<PluginWorld> world, const LilvPlugin* plugin) : world_(std::move(world)), plugin_(plugin) {}
  ~Lv2Instance() override { freeInstance(); }

  bool open(std::string* error) {
    describePorts();
    uridMap_ = {&uridTable(), &UridTable::mapCallback};
    uridFeature_ = {LV2_URID__map, &uridMap_};
    // Mapped now: mapping takes a lock, which rendering must not.
    sequenceType_ = uridTable().map(LV2_ATOM__Sequence);
    chunkType_ = uridTable().map(LV2_ATOM__Chunk);
    if (!instantiate(kOpenSampleRateHz)) {
      if (error) *error = "the plug-in could not be started";
      return false;
    }
    return true;
  }

  Status getPropertyInfo(PropertyID id, Scope scope, std::uint32_t element, std::uint32_t* size,
                         bool* writable) const override {
    std::vector<std::uint8_t> bytes;
    Status status = propertyBytes(id, scope, element, &bytes);
    if (status != kNoError) return status;
    if (size) *size = static_cast<std::uint32_t>(bytes.size());
    if (writable) *writable = false;
    return kNoError;
  }

  Status getProperty(PropertyID id, Scope scope, std::uint32_t element, void* data,
                     std::uint32_t* size) const override {
    if (!data || !size) return kInvalidArgument;
    std::vector<std::uint8_t> bytes;
    Status status = propertyBytes(id, scope, element, &bytes);
    if (status != kNoError) return status;
    const std::uint32_t n = std::min<std::uint32_t>(*size, static_cast<std::uint32_t>(bytes.size()));
    std::memcpy(data, bytes.data(), n);
    *size = n;
    return kNoError;
  }

  std::vector<ParameterInfo> parameters() const override {
    std::vector<ParameterInfo> list;
    for (std::uint32_t i = 0; i < ports_.size(); ++i)
      if (ports_[i].kind == PortKind::ControlIn)
        list.push_back({i, ports_[i].name, ports_[i].minValue, ports_[i].maxValue, ports_[i].defaultValue});
    return list;
  }

  float parameter(std::uint32_t id) const override {
    return id < ports_.size() && ports_[id].kind == PortKind::ControlIn ? ports_[id].value : 0.0f;
  }

  Status setParameter(std::uint32_t id, float value) override {
    if (id >= ports_.size() || ports_[id].kind != PortKind::ControlIn || !std::isfinite(value)) return kInvalidArgument;
    ports_[id].value = std::clamp(value, ports_[id].minValue, ports_[id].maxValue);
    return kNoError;
  }

  std::vector<std::string> presetNames() const override {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node presetClass(world, "http://lv2plug.in/ns/ext/presets#Preset");
    Node label(world, "http://www.w3.org/2000/01/rdf-schema#label");
    std::vector<std::string> names;
    LilvNodes* presets = lilv_plugin_get_related(plugin_, presetClass.node);
    LILV_FOREACH(nodes, it, presets) {
      const LilvNode* preset = lilv_nodes_get(presets, it);
      lilv_world_load_resource(world, preset);
      LilvNodes* labels = lilv_world_find_nodes(world, preset, label.node, nullptr);
      if (labels && lilv_nodes_size(labels) > 0) names.push_back(lilv_node_as_string(lilv_nodes_get_first(labels)));
      lilv_nodes_free(labels);
    }
    lilv_nodes_free(presets);
    return names;
  }

  Status selectPreset(std::uint32_t index) override {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node presetClass(world, "http://lv2plug.in/ns/ext/presets#Preset");
    Node label(world, "http://www.w3.org/2000/01/rdf-schema#label");
    LilvNodes* presets = lilv_plugin_get_related(plugin_, presetClass.node);
    // The presets counted as presetNames() counts them: those with a label.
    const LilvNode* chosen = nullptr;
    std::uint32_t at = 0;
    LILV_FOREACH(nodes, it, presets) {
      const LilvNode* preset = lilv_nodes_get(presets, it);
      lilv_world_load_resource(world, preset);
      LilvNodes* labels = lilv_world_find_nodes(world, preset, label.node, nullptr);
      const bool named = labels && lilv_nodes_size(labels) > 0;
      lilv_nodes_free(labels);
      if (named && at++ == index) {
        chosen = preset;
        break;
      }
    }
    Status status = kInvalidArgument;
    if (chosen) {
      LV2_URID_Map map{&uridTable(), &UridTable::mapCallback};
      if (LilvState* state = lilv_state_new_from_world(world, &map, chosen)) {
        PresetValues values{this, kNoError};
        lilv_state_emit_port_values(state, &Lv2Instance::presetValue, &values);
        lilv_state_free(state);
        status = values.status;
      }
    }
    lilv_nodes_free(presets);
    return status;
  }

  std::map<std::uint32_t, float> saveState() const override {
    std::map<std::uint32_t, float> state;
    for (std::uint32_t i = 0; i < ports_.size(); ++i)
      if (ports_[i].kind == PortKind::ControlIn) state[i] = ports_[i].value;
    return state;
  }

  Status restoreState(const std::map<std::uint32_t, float>& state) override {
    for (const auto& [id, value] : state)
      if (setParameter(id, value) != kNoError) return kInvalidArgument;
    return kNoError;
  }

  struct PresetValues {
    Lv2Instance* instance;
    Status status;
  };

  // One control value of a preset, by port symbol; numbers of other types
  // than float are converted.
  static void presetValue(const char* symbol, void* user, const void* value, std::uint32_t size, std::uint32_t type) {
    auto* values = static_cast<PresetValues*>(user);
    Lv2Instance* self = values->instance;
    float number = 0.0f;
    if (type == uridTable().map(LV2_ATOM__Float) && size == sizeof(float)) {
      std::memcpy(&number, value, sizeof number);
    } else if (type == uridTable().map(LV2_ATOM__Double) && size == sizeof(double)) {
      double d = 0.0;
      std::memcpy(&d, value, sizeof d);
      number = static_cast<float>(d);
    } else if (type == uridTable().map(LV2_ATOM__Int) && size == sizeof(std::int32_t)) {
      std::int32_t i = 0;
      std::memcpy(&i, value, sizeof i);
      number = static_cast<float>(i);
    } else {
      values->status = kInvalidArgument;
      return;
    }
    LilvWorld* world = static_cast<LilvWorld*>(self->world_->world);
    LilvNode* name = lilv_new_string(world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(self->plugin_, name);
    lilv_node_free(name);
    if (!port || self->setParameter(lilv_port_get_index(self->plugin_, port), number) != kNoError)
      values->status = kInvalidArgument;
  }

  std::uint32_t inputChannels() const override { return count(PortKind::AudioIn); }
  std::uint32_t outputChannels() const override { return count(PortKind::AudioOut); }

  Status initialize(double sampleRateHz, std::uint32_t maxFrames) override {
    if (!(sampleRateHz > 0) || maxFrames == 0) return kInvalidArgument;
    if (sampleRateHz != sampleRateHz_ && !instantiate(sampleRateHz)) return kCannotOpen;
    maxFrames_ = maxFrames;
    for (Port& port : ports_)
      if (port.kind == PortKind::Other || port.kind == PortKind::ControlOut) port.scratch.assign(maxFrames, 0.0f);
    return kNoError;
  }

  Status render(const float* const* inputs, float* const* outputs, std::uint32_t frames) override {
    if (!instance_ || maxFrames_ == 0 || frames > maxFrames_ || (!inputs && inputChannels() > 0) ||
        (!outputs && outputChannels() > 0))
      return kInvalidArgument;
    std::uint32_t in = 0, out = 0;
    for (std::uint32_t i = 0; i < ports_.size(); ++i) {
      Port& port = ports_[i];
      void* where = nullptr;
      switch (port.kind) {
        case PortKind::AudioIn: where = const_cast<float*>(inputs[in++]); break;
        case PortKind::AudioOut: where = outputs[out++]; break;
        case PortKind::ControlIn: where = &port.value; break;
        case PortKind::ControlOut: where = &port.value; break;
        case PortKind::AtomIn:
        case PortKind::AtomOut: {
          auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(port.atomBuffer.data());
          const bool input = port.kind == PortKind::AtomIn;
          sequence->atom.size = input ? sizeof(LV2_Atom_Sequence_Body) : kAtomBufferBytes - sizeof(LV2_Atom);
          sequence->atom.type = input ? sequenceType_ : chunkType_;
          sequence->body.unit = 0;
          sequence->body.pad = 0;
          where = sequence;
          break;
        }
        case PortKind::Other: where = port.scratch.data(); break;
      }
      lilv_instance_connect_port(instance_, i, where);
    }
    lilv_instance_run(instance_, frames);
    return kNoError;
  }

 private:
  std::uint32_t count(PortKind kind) const {
    return static_cast<std::uint32_t>(std::count_if(ports_.begin(), ports_.end(), [&](const Port& p) { return p.kind == kind; }));
  }

  void describePorts() {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node audio(world, std::string(kLv2) + "AudioPort");
    Node control(world, std::string(kLv2) + "ControlPort");
    Node input(world, std::string(kLv2) + "InputPort");
    Node atom(world, std::string(kAtom) + "AtomPort");
    const std::uint32_t n = lilv_plugin_get_num_ports(plugin_);
    std::vector<float> mins(n), maxs(n), defaults(n);
    lilv_plugin_get_port_ranges_float(plugin_, mins.data(), maxs.data(), defaults.data());
    ports_.assign(n, Port{});
    for (std::uint32_t i = 0; i < n; ++i) {
      const LilvPort* p = lilv_plugin_get_port_by_index(plugin_, i);
      Port& port = ports_[i];
      const bool isInput = lilv_port_is_a(plugin_, p, input.node);
      if (lilv_port_is_a(plugin_, p, audio.node)) {
        port.kind = isInput ? PortKind::AudioIn : PortKind::AudioOut;
      } else if (lilv_port_is_a(plugin_, p, control.node)) {
        port.kind = isInput ? PortKind::ControlIn : PortKind::ControlOut;
        port.minValue = std::isnan(mins[i]) ? 0.0f : mins[i];
        port.maxValue = std::isnan(maxs[i]) ? 1.0f : maxs[i];
        port.defaultValue = std::isnan(defaults[i]) ? port.minValue : defaults[i];
        port.value = port.defaultValue;
      } else if (lilv_port_is_a(plugin_, p, atom.node)) {
        port.kind = isInput ? PortKind::AtomIn : PortKind::AtomOut;
        port.atomBuffer.assign(kAtomBufferBytes / sizeof(std::uint64_t), 0);
      }
      LilvNode* name = lilv_port_get_name(plugin_, p);
      port.name = name ? lilv_node_as_string(name) : "";
      lilv_node_free(name);
    }
  }

  bool instantiate(double sampleRateHz) {
    freeInstance();
    const LV2_Feature* features[] = {&uridFeature_, nullptr};
    instance_ = lilv_plugin_instantiate(plugin_, sampleRateHz, features);
    if (!instance_) return false;
    sampleRateHz_ = sampleRateHz;
    lilv_instance_activate(instance_);
    return true;
  }

  void freeInstance() {
    if (!instance_) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
    instance_ = nullptr;
  }

  Status propertyBytes(PropertyID id, Scope scope, std::uint32_t element, std::vector<std::uint8_t>* bytes) const {
    auto put = [bytes](const void* data, std::size_t size) {
      const auto* p = static_cast<const std::uint8_t*>(data);
      bytes->insert(bytes->end(), p, p + size);
    };
    const std::uint32_t channels[3] = {0, inputChannels(), outputChannels()};
    switch (id) {
      case kPropertySupportedNumChannels: {
        if (scope != kScopeGlobal) return kInvalidArgument;
        ChannelConfiguration config{static_cast<std::int16_t>(channels[1]), static_cast<std::int16_t>(channels[2])};
        put(&config, sizeof config);
        return kNoError;
      }
      case kPropertyElementCount: {
        if (scope == kScopeGlobal) return kInvalidArgument;
        const std::uint32_t buses = channels[scope] > 0 ? 1 : 0;
        put(&buses, sizeof buses);
        return kNoError;
      }
      case kPropertyStreamFormat: {
        if (scope == kScopeGlobal || element != 0 || channels[scope] == 0) return kInvalidArgument;
        StreamFormat format{sampleRateHz_, 0x6C70636D /* linear PCM */, 0, 4, 1, 4, channels[scope], 32, 0};
        put(&format, sizeof format);
        return kNoError;
      }
      case kPropertyEditorClasses: {
        if (scope != kScopeGlobal) return kInvalidArgument;
        LilvUIs* uis = lilv_plugin_get_uis(plugin_);
        const std::uint32_t editors = uis ? lilv_uis_size(uis) : 0;
        lilv_uis_free(uis);
        if (editors == 0) return kPropertyNotProvided;
        bytes->assign(4 + 4 * editors, 0);
        return kNoError;
      }
      default:
        return kPropertyNotProvided;
    }
  }

  std::shared_ptr<PluginWorld> world_;
  const LilvPlugin* plugin_;
  LilvInstance* instance_ = nullptr;
  double sampleRateHz_ = 0;
  std::uint32_t maxFrames_ = 0;
  std::vector<Port> ports_;
  LV2_URID_Map uridMap_{};
  LV2_URID sequenceType_ = 0;
  LV2_URID chunkType_ = 0;
  LV2_Feature uridFeature_{};
};

}  // namespace

std::unique_ptr<Instance> Instance::open(Component component, std::string* error) {
  if (!component || !component->plugin || !component->world) {
    if (error) *error = "no such component";
    return nullptr;
  }
  auto instance = std::make_unique<Lv2Instance>(component->world, static_cast<const LilvPlugin*>(component->plugin));
  if (!instance->open(error)) return nullptr;
  return instance;
}

}  // namespace platform::audiounit
