#include "platform/audiounit/instance.h"

#include "platform/audiounit/lilv_library.h"
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/port-groups/port-groups.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/audiounit/component_entry.h"
#include "platform/audiounit/host_features.h"
#include "platform/audiounit/lilv_node.h"
#include "platform/audiounit/plugin_worker.h"

namespace platform::audiounit {

namespace {

constexpr const char* kLv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* kAtom = "http://lv2plug.in/ns/ext/atom#";
constexpr std::uint32_t kAtomBufferBytes = 8192;  // the least an atom port gets
// What an atom port's queue holds between two renders (or two looks of the
// editor): several buffers' worth, so that a burst is not lost, up to a
// megabyte; never less than one buffer, whose largest atom must fit.
constexpr std::size_t kAtomQueueBuffers = 8;
constexpr std::size_t kAtomQueueMostBytes = 1 << 20;
constexpr double kOpenSampleRateHz = 44100.0;
// The engine renders in slices of this many frames, so an instance opened
// for it need not start again when it is initialised.
constexpr std::uint32_t kOpenMaxFrames = 512;
constexpr const char* kStateUri = "urn:senvola:plug-in-state";

using Node = LilvUriNode;

enum class PortKind { AudioIn, SideChainIn, AudioOut, ControlIn, ControlOut, AtomIn, AtomOut, Other };

struct Port {
  PortKind kind = PortKind::Other;
  std::string name;
  std::string symbol;
  float minValue = 0, maxValue = 1, defaultValue = 0;
  // The range and default as the plug-in states them; a range marked
  // lv2:sampleRate is in multiples of the sample rate (its default is not).
  float statedMin = 0, statedMax = 1, statedDefault = 0;
  bool boundsInSampleRates = false;
  bool defaultClamped = false;
  float value = 0;
  bool toggled = false;
  ParameterUnit unit = kUnitGeneric;
  std::string customUnitName;
  std::vector<std::string> valueStrings;
  std::vector<std::uint64_t> atomBuffer;  // 8-byte aligned room for an atom sequence
  // Atoms on their way to the plug-in (an input) or from it (an output);
  // made with the port, so the render thread never allocates for them.
  std::unique_ptr<MessageRing> atomQueue;
  std::vector<float> scratch;             // for ports nobody reads
};

class Lv2Instance final : public Instance {
 public:
  Lv2Instance(std::shared_ptr<PluginWorld> world, const LilvPlugin* plugin, const OpenOptions& options)
      : world_(std::move(world)), plugin_(plugin), options_(options) {
    features_.setLogLoud(options.logToStandardError);
  }
  ~Lv2Instance() override { freeInstance(); }

  bool open(std::string* error) {
    if (std::string missing = missingFeature(); !missing.empty()) {
      if (error) *error = "the plug-in requires " + missing + ", which this host does not offer";
      return false;
    }
    describePorts();
    // Mapped now: mapping takes a lock, which rendering must not.
    sequenceType_ = mapUri(LV2_ATOM__Sequence);
    chunkType_ = mapUri(LV2_ATOM__Chunk);
    floatType_ = mapUri(LV2_ATOM__Float);
    if (!instantiate(kOpenSampleRateHz, kOpenMaxFrames)) {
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
    return controlPorts(PortKind::ControlIn);
  }

  std::vector<ParameterInfo> outputParameters() const override { return controlPorts(PortKind::ControlOut); }

  float parameter(std::uint32_t id) const override {
    return id < ports_.size() && ports_[id].kind == PortKind::ControlIn ? ports_[id].value : 0.0f;
  }

  Status setParameter(std::uint32_t id, float value) override {
    if (id >= ports_.size() || ports_[id].kind != PortKind::ControlIn || !std::isfinite(value)) return kInvalidArgument;
    ports_[id].value = std::clamp(value, ports_[id].minValue, ports_[id].maxValue);
    return kNoError;
  }

  PluginRecord pluginRecord() const override { return {plugin_, world_->world}; }

  float outputValue(std::uint32_t port) const override {
    return port < ports_.size() && ports_[port].kind == PortKind::ControlOut ? ports_[port].value : 0.0f;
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
      if (LilvState* state = lilv_state_new_from_world(world, uridMapFeatureData(), chosen)) {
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

  bool hasStateInterface() const override {
    Node stateInterface(static_cast<LilvWorld*>(world_->world), LV2_STATE__interface);
    return lilv_plugin_has_extension_data(plugin_, stateInterface.node);
  }

  Status saveStateText(std::string* text) override {
    if (!text || !instance_) return kInvalidArgument;
    LilvState* state = lilv_state_new_from_instance(plugin_, instance_, uridMapFeatureData(), nullptr, nullptr, nullptr,
                                                    nullptr, &Lv2Instance::portValue, this,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                                    features_.list(worker_.feature()));
    if (!state) return kCannotOpen;
    char* serialised = lilv_state_to_string(static_cast<LilvWorld*>(world_->world), uridMapFeatureData(),
                                            uridUnmapFeatureData(), state, kStateUri, nullptr);
    lilv_state_free(state);
    if (!serialised) return kCannotOpen;
    *text = serialised;
    lilv_free(serialised);
    return kNoError;
  }

  Status restoreStateText(const std::string& text) override {
    if (!instance_) return kInvalidArgument;
    LilvState* state =
        lilv_state_new_from_string(static_cast<LilvWorld*>(world_->world), uridMapFeatureData(), text.c_str());
    if (!state) return kInvalidArgument;
    lilv_state_restore(state, instance_, &Lv2Instance::setPortValue, this, 0, features_.list(worker_.feature()));
    lilv_state_free(state);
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
    if (type == mapUri(LV2_ATOM__Float) && size == sizeof(float)) {
      std::memcpy(&number, value, sizeof number);
    } else if (type == mapUri(LV2_ATOM__Double) && size == sizeof(double)) {
      double d = 0.0;
      std::memcpy(&d, value, sizeof d);
      number = static_cast<float>(d);
    } else if (type == mapUri(LV2_ATOM__Int) && size == sizeof(std::int32_t)) {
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
  std::uint32_t sideChainChannels() const override { return count(PortKind::SideChainIn); }
  std::uint32_t outputChannels() const override { return count(PortKind::AudioOut); }

  Status initialize(double sampleRateHz, std::uint32_t maxFrames) override {
    if (!(sampleRateHz > 0) || maxFrames == 0) return kInvalidArgument;
    // The block length is promised to the plug-in at instantiation.
    if ((sampleRateHz != sampleRateHz_ || maxFrames != instantiatedMaxFrames_) && !instantiate(sampleRateHz, maxFrames))
      return kCannotOpen;
    maxFrames_ = maxFrames;
    for (Port& port : ports_)
      if (port.kind == PortKind::Other || port.kind == PortKind::ControlOut || port.kind == PortKind::SideChainIn ||
          port.kind == PortKind::AudioIn)
        port.scratch.assign(maxFrames, 0.0f);
    return kNoError;
  }

  // The plug-in's documented reset: deactivated and activated again, it
  // starts as if just instantiated, with its control values kept.
  Status reset() override {
    if (!instance_) return kInvalidArgument;
    // Nothing else of the plug-in may run meanwhile: its worker neither.
    worker_.stop();
    lilv_instance_deactivate(instance_);
    lilv_instance_activate(instance_);
    const auto* workerInterface =
        static_cast<const LV2_Worker_Interface*>(lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
    worker_.start(lilv_instance_get_handle(instance_), workerInterface, options_.synchronousWork);
    return kNoError;
  }

  Status render(const float* const* inputs, float* const* outputs, std::uint32_t frames) override {
    return renderWithSideChain(inputs, nullptr, outputs, frames);
  }

  Status renderWithSideChain(const float* const* inputs, const float* const* sideChain, float* const* outputs,
                             std::uint32_t frames) override {
    if (!instance_ || maxFrames_ == 0 || frames > maxFrames_ || (!inputs && inputChannels() > 0) ||
        (!outputs && outputChannels() > 0))
      return kInvalidArgument;
    std::uint32_t in = 0, side = 0, out = 0;
    for (std::uint32_t i = 0; i < ports_.size(); ++i) {
      Port& port = ports_[i];
      void* where = nullptr;
      switch (port.kind) {
        case PortKind::AudioIn: where = inputBuffer(port, inputs[in++], outputs, frames); break;
        case PortKind::SideChainIn:
          where = sideChain && sideChain[side] ? inputBuffer(port, sideChain[side], outputs, frames)
                                               : silence(port, frames);
          ++side;
          break;
        case PortKind::AudioOut: where = outputs[out++]; break;
        case PortKind::ControlIn: where = &port.value; break;
        case PortKind::ControlOut: where = &port.value; break;
        case PortKind::AtomIn: where = inputSequence(port); break;
        case PortKind::AtomOut: where = emptyOutputSequence(port); break;
        case PortKind::Other: where = port.scratch.data(); break;
      }
      lilv_instance_connect_port(instance_, i, where);
    }
    // After the inputs that share an output's buffer were copied aside.
    if (options_.clearOutputs)
      for (std::uint32_t o = 0; o < out; ++o) std::fill(outputs[o], outputs[o] + frames, 0.0f);
    lilv_instance_run(instance_, frames);
    for (Port& port : ports_)
      if (port.kind == PortKind::AtomOut) queueOutputAtoms(port);
    worker_.deliverResponses();
    return kNoError;
  }

  bool sendAtom(std::uint32_t port, const void* atom, std::uint32_t size) override {
    if (port >= ports_.size() || ports_[port].kind != PortKind::AtomIn || !atom || size < sizeof(LV2_Atom))
      return false;
    LV2_Atom header;
    std::memcpy(&header, atom, sizeof header);
    if (sizeof(LV2_Atom) + std::uint64_t{header.size} != size) return false;
    // It must fit, as an event, into the sequence of one render.
    const std::uint64_t room = sequenceCapacity(ports_[port]) - sizeof(LV2_Atom_Sequence_Body);
    if (std::uint64_t{size} + sizeof(LV2_Atom_Event::time) > room) return false;
    return ports_[port].atomQueue->write(size, atom);
  }

  void takeAtoms(AtomReceiver receive, void* context) override {
    for (std::uint32_t i = 0; i < ports_.size(); ++i) {
      if (ports_[i].kind != PortKind::AtomOut) continue;
      while (ports_[i].atomQueue->read(takenAtom_))
        if (receive) receive(context, i, takenAtom_.data(), static_cast<std::uint32_t>(takenAtom_.size()));
    }
  }

 private:
  std::uint32_t count(PortKind kind) const {
    return static_cast<std::uint32_t>(std::count_if(ports_.begin(), ports_.end(), [&](const Port& p) { return p.kind == kind; }));
  }

  // The first required feature this host does not offer, or empty.
  std::string missingFeature() const {
    LilvNodes* required = lilv_plugin_get_required_features(plugin_);
    std::string missing;
    LILV_FOREACH(nodes, it, required) {
      const std::string uri = lilv_node_as_uri(lilv_nodes_get(required, it));
      if (!isOfferedFeature(uri)) {
        missing = uri;
        break;
      }
    }
    lilv_nodes_free(required);
    return missing;
  }

  // A caller's input, copied aside when it is also an output buffer: a
  // plug-in may write its outputs before it has read all of its inputs.
  void* inputBuffer(Port& port, const float* input, float* const* outputs, std::uint32_t frames) {
    for (std::uint32_t o = 0; o < outputChannels(); ++o)
      if (outputs && outputs[o] == input) {
        std::copy(input, input + frames, port.scratch.data());
        return port.scratch.data();
      }
    return const_cast<float*>(input);
  }

  // The room for a sequence's body in the port's buffer.
  static std::uint32_t sequenceCapacity(const Port& port) {
    return static_cast<std::uint32_t>(port.atomBuffer.size() * sizeof(std::uint64_t) - sizeof(LV2_Atom));
  }

  // The atoms queued for an input port since the last render, as events at
  // its first frame; an empty sequence when there are none. An atom that
  // does not fit after the others waits for the next render.
  LV2_Atom_Sequence* inputSequence(Port& port) {
    LV2_Atom_Sequence* sequence = emptyInputSequence(port);
    const std::uint32_t capacity = sequenceCapacity(port);
    auto* event = reinterpret_cast<LV2_Atom_Event*>(atomEvent_.data());
    const auto room = static_cast<std::uint32_t>(atomEvent_.size() * sizeof(std::uint64_t) - sizeof(event->time));
    std::uint32_t size = 0;
    while (port.atomQueue->peekSize(&size) &&
           capacity - sequence->atom.size >= sizeof(event->time) + std::uint64_t{size}) {
      if (!port.atomQueue->read(reinterpret_cast<std::uint8_t*>(&event->body), room, &size)) continue;
      event->time.frames = 0;
      lv2_atom_sequence_append_event(sequence, capacity, event);
    }
    return sequence;
  }

  LV2_Atom_Sequence* emptyInputSequence(Port& port) {
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(port.atomBuffer.data());
    sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
    sequence->atom.type = sequenceType_;
    sequence->body.unit = 0;
    sequence->body.pad = 0;
    return sequence;
  }

  // An output port's buffer, announced to the plug-in as free room.
  LV2_Atom_Sequence* emptyOutputSequence(Port& port) {
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(port.atomBuffer.data());
    sequence->atom.size = sequenceCapacity(port);
    sequence->atom.type = chunkType_;
    sequence->body.unit = 0;
    sequence->body.pad = 0;
    return sequence;
  }

  // Queues the atoms of the events the plug-in wrote to an output port. The
  // plug-in's sizes are not trusted past the buffer; when the queue is full
  // (nobody reads it), an atom is dropped as a meter drops a frame.
  void queueOutputAtoms(Port& port) {
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(port.atomBuffer.data());
    if (sequence->atom.type != sequenceType_) return;
    const std::uint64_t end = std::min(sequence->atom.size, sequenceCapacity(port));
    const auto* body = reinterpret_cast<const std::uint8_t*>(&sequence->body);
    std::uint64_t at = sizeof(LV2_Atom_Sequence_Body);
    while (at + sizeof(LV2_Atom_Event) <= end) {
      const auto* event = reinterpret_cast<const LV2_Atom_Event*>(body + at);
      const std::uint64_t atomBytes = sizeof(LV2_Atom) + std::uint64_t{event->body.size};
      if (at + sizeof(event->time) + atomBytes > end) return;
      port.atomQueue->write(static_cast<std::uint32_t>(atomBytes), &event->body);
      at += lv2_atom_pad_size(static_cast<std::uint32_t>(sizeof(event->time) + atomBytes));
    }
  }

  void* silence(Port& port, std::uint32_t frames) {
    std::fill(port.scratch.begin(), port.scratch.begin() + frames, 0.0f);
    return port.scratch.data();
  }

  // A port belongs to the side chain when it says so itself, or when its
  // port group is the side chain of another group.
  bool isSideChain(const LilvPort* port) const {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node sideChainProperty(world, LV2_CORE_PREFIX "isSideChain");
    if (lilv_port_has_property(plugin_, port, sideChainProperty.node)) return true;
    Node groupPredicate(world, LV2_PORT_GROUPS__group);
    Node sideChainOf(world, LV2_PORT_GROUPS__sideChainOf);
    LilvNodes* groups = lilv_port_get_value(plugin_, port, groupPredicate.node);
    bool found = false;
    LILV_FOREACH(nodes, it, groups) {
      if (lilv_world_ask(world, lilv_nodes_get(groups, it), sideChainOf.node, nullptr)) found = true;
    }
    lilv_nodes_free(groups);
    return found;
  }

  // The room an atom port needs: what the plug-in asks for, and never less
  // than the host's usual size.
  std::size_t atomBufferBytes(const LilvPort* port) const {
    Node minimumSize(static_cast<LilvWorld*>(world_->world), LV2_RESIZE_PORT__minimumSize);
    LilvNodes* sizes = lilv_port_get_value(plugin_, port, minimumSize.node);
    std::size_t bytes = kAtomBufferBytes;
    if (sizes && lilv_nodes_size(sizes) > 0) {
      const LilvNode* size = lilv_nodes_get_first(sizes);
      if (lilv_node_is_int(size) && lilv_node_as_int(size) > 0)
        bytes = std::max<std::size_t>(bytes, static_cast<std::size_t>(lilv_node_as_int(size)));
    }
    lilv_nodes_free(sizes);
    return bytes;
  }

  std::vector<ParameterInfo> controlPorts(PortKind kind) const {
    std::vector<ParameterInfo> list;
    for (std::uint32_t i = 0; i < ports_.size(); ++i) {
      const Port& port = ports_[i];
      if (port.kind != kind) continue;
      ParameterInfo info{i, port.name, port.minValue, port.maxValue, port.defaultValue, port.toggled};
      info.unit = port.unit;
      info.customUnitName = port.customUnitName;
      info.valueStrings = port.valueStrings;
      info.readOnly = kind == PortKind::ControlOut;
      info.defaultClamped = port.defaultClamped;
      list.push_back(std::move(info));
    }
    return list;
  }

  // A text the description gives `subject` under `predicate`; empty when
  // it gives none.
  std::string literal(const LilvNode* subject, const char* predicate) const {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node what(world, predicate);
    LilvNode* value = lilv_world_get(world, subject, what.node, nullptr);
    std::string text = value && lilv_node_is_literal(value) ? lilv_node_as_string(value) : "";
    lilv_node_free(value);
    return text;
  }

  // The unit a control port names: one of the vocabulary's, or the
  // plug-in's own, shown by its symbol (else its label).
  Lv2Unit unitOf(const LilvPort* port) const {
    Node unitPredicate(static_cast<LilvWorld*>(world_->world), LV2_UNITS__unit);
    LilvNodes* units = lilv_port_get_value(plugin_, port, unitPredicate.node);
    Lv2Unit unit;
    if (units && lilv_nodes_size(units) > 0) {
      const LilvNode* node = lilv_nodes_get_first(units);
      if (lilv_node_is_uri(node)) unit = unitOfLv2Uri(lilv_node_as_uri(node));
      if (unit.unit == kUnitGeneric && (lilv_node_is_uri(node) || lilv_node_is_blank(node))) {
        std::string own = literal(node, LV2_UNITS__symbol);
        if (own.empty()) own = literal(node, "http://www.w3.org/2000/01/rdf-schema#label");
        if (!own.empty()) unit = {kUnitCustom, std::move(own)};
      }
    }
    lilv_nodes_free(units);
    return unit;
  }

  // The labels of a choice's scale points in order of value. A fader's
  // steps are evenly spread over the range, so the labels are taken only
  // when the points are too, from the minimum to the maximum; else none.
  // The points are read here rather than through the library's scale point
  // list, which stops the process on a point without a value.
  std::vector<std::string> choiceLabels(const LilvPort* p, const Port& port) const {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node scalePoint(world, std::string(kLv2) + "scalePoint");
    std::vector<std::pair<float, std::string>> points;
    bool allNumbers = true;
    LilvNodes* nodes = lilv_port_get_value(plugin_, p, scalePoint.node);
    LILV_FOREACH(nodes, it, nodes) {
      const LilvNode* point = lilv_nodes_get(nodes, it);
      float number = 0.0f;
      allNumbers = allNumbers && pointValue(point, &number);
      points.emplace_back(number, literal(point, "http://www.w3.org/2000/01/rdf-schema#label"));
    }
    lilv_nodes_free(nodes);
    if (!allNumbers) return {};
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const double range = static_cast<double>(port.maxValue) - port.minValue;
    if (points.size() < 2 || !(range > 0.0) || !std::isfinite(range)) return {};
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double expected = port.minValue + range * static_cast<double>(i) / static_cast<double>(points.size() - 1);
      if (std::fabs(points[i].first - expected) > range * 1e-4) return {};
      labels.push_back(std::move(points[i].second));
    }
    return labels;
  }

  // A scale point's value; false when it has none or it is no finite number
  // (such a point is on no step, and could not be sorted).
  bool pointValue(const LilvNode* point, float* number) const {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node valuePredicate(world, "http://www.w3.org/1999/02/22-rdf-syntax-ns#value");
    LilvNode* value = lilv_world_get(world, point, valuePredicate.node, nullptr);
    const bool isNumber = value && (lilv_node_is_float(value) || lilv_node_is_int(value));
    if (isNumber) *number = lilv_node_as_float(value);
    lilv_node_free(value);
    return isNumber && std::isfinite(*number);
  }

  // What a control port's value counts: a switch, a choice among named
  // values, a unit, or whole numbers.
  void describeValues(const LilvPort* p, Port& port) const {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node enumeration(world, std::string(kLv2) + "enumeration");
    Node integer(world, std::string(kLv2) + "integer");
    if (port.toggled) {
      port.unit = kUnitBoolean;
      return;
    }
    if (lilv_port_has_property(plugin_, p, enumeration.node)) {
      port.valueStrings = choiceLabels(p, port);
      if (!port.valueStrings.empty()) {
        port.unit = kUnitIndexed;
        return;
      }
    }
    Lv2Unit unit = unitOf(p);
    if (unit.unit == kUnitGeneric && lilv_port_has_property(plugin_, p, integer.node)) unit.unit = kUnitIndexed;
    port.unit = unit.unit;
    port.customUnitName = std::move(unit.customName);
  }

  void describePorts() {
    LilvWorld* world = static_cast<LilvWorld*>(world_->world);
    Node audio(world, std::string(kLv2) + "AudioPort");
    Node control(world, std::string(kLv2) + "ControlPort");
    Node input(world, std::string(kLv2) + "InputPort");
    Node atom(world, std::string(kAtom) + "AtomPort");
    Node toggled(world, std::string(kLv2) + "toggled");
    Node sampleRate(world, std::string(kLv2) + "sampleRate");
    const std::uint32_t n = lilv_plugin_get_num_ports(plugin_);
    std::vector<float> mins(n), maxs(n), defaults(n);
    lilv_plugin_get_port_ranges_float(plugin_, mins.data(), maxs.data(), defaults.data());
    ports_.clear();
    ports_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      const LilvPort* p = lilv_plugin_get_port_by_index(plugin_, i);
      Port& port = ports_[i];
      const bool isInput = lilv_port_is_a(plugin_, p, input.node);
      if (lilv_port_is_a(plugin_, p, audio.node)) {
        port.kind = !isInput ? PortKind::AudioOut : isSideChain(p) ? PortKind::SideChainIn : PortKind::AudioIn;
      } else if (lilv_port_is_a(plugin_, p, control.node)) {
        port.kind = isInput ? PortKind::ControlIn : PortKind::ControlOut;
        port.statedMin = std::isnan(mins[i]) ? 0.0f : mins[i];
        port.statedMax = std::isnan(maxs[i]) ? 1.0f : maxs[i];
        port.statedDefault = std::isnan(defaults[i]) ? port.statedMin : defaults[i];
        port.boundsInSampleRates = lilv_port_has_property(plugin_, p, sampleRate.node);
        applyRange(port, kOpenSampleRateHz);
        port.value = port.defaultValue;
        port.toggled = lilv_port_has_property(plugin_, p, toggled.node);
        describeValues(p, port);
      } else if (lilv_port_is_a(plugin_, p, atom.node)) {
        port.kind = isInput ? PortKind::AtomIn : PortKind::AtomOut;
        const std::size_t words = (atomBufferBytes(p) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
        port.atomBuffer.assign(words, 0);
        const std::size_t bytes = words * sizeof(std::uint64_t);
        port.atomQueue = std::make_unique<MessageRing>(
            std::max(bytes + sizeof(std::uint32_t), std::min(kAtomQueueBuffers * bytes, kAtomQueueMostBytes)));
        // Room for the largest event any port's sequence holds.
        if (atomEvent_.size() < words) atomEvent_.assign(words, 0);
      }
      LilvNode* name = lilv_port_get_name(plugin_, p);
      port.name = name ? lilv_node_as_string(name) : "";
      lilv_node_free(name);
      port.symbol = lilv_node_as_string(lilv_port_get_symbol(plugin_, p));
    }
  }

  // A control's range at a sample rate, with its default inside it; the
  // value follows into the range.
  static void applyRange(Port& port, double sampleRateHz) {
    const double scale = port.boundsInSampleRates ? sampleRateHz : 1.0;
    port.minValue = static_cast<float>(port.statedMin * scale);
    port.maxValue = static_cast<float>(port.statedMax * scale);
    if (port.minValue > port.maxValue) std::swap(port.minValue, port.maxValue);
    port.defaultValue = std::clamp(port.statedDefault, port.minValue, port.maxValue);
    port.defaultClamped = port.defaultValue != port.statedDefault;
    port.value = std::clamp(port.value, port.minValue, port.maxValue);
  }

  // Every port gets somewhere to read and write before the plug-in is
  // activated: some plug-ins touch their buffers in activate. The audio
  // ports get scratch room until the first render connects the caller's.
  void connectEveryPort(std::uint32_t maxFrames) {
    for (std::uint32_t i = 0; i < ports_.size(); ++i) {
      Port& port = ports_[i];
      void* where = nullptr;
      switch (port.kind) {
        case PortKind::ControlIn:
        case PortKind::ControlOut: where = &port.value; break;
        case PortKind::AtomIn: where = emptyInputSequence(port); break;  // queued atoms wait for a render
        case PortKind::AtomOut: where = emptyOutputSequence(port); break;
        default:
          if (port.scratch.size() < maxFrames) port.scratch.assign(maxFrames, 0.0f);
          where = port.scratch.data();
          break;
      }
      lilv_instance_connect_port(instance_, i, where);
    }
  }

  bool instantiate(double sampleRateHz, std::uint32_t maxFrames) {
    freeInstance();
    for (Port& port : ports_)
      if (port.kind == PortKind::ControlIn || port.kind == PortKind::ControlOut) applyRange(port, sampleRateHz);
    features_.setBlockAndRate(maxFrames, sampleRateHz);
    instance_ = lilv_plugin_instantiate(plugin_, sampleRateHz, features_.list(worker_.feature()));
    if (!instance_) return false;
    sampleRateHz_ = sampleRateHz;
    instantiatedMaxFrames_ = maxFrames;
    const auto* workerInterface =
        static_cast<const LV2_Worker_Interface*>(lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
    worker_.start(lilv_instance_get_handle(instance_), workerInterface, options_.synchronousWork);
    connectEveryPort(maxFrames);
    lilv_instance_activate(instance_);
    return true;
  }

  void freeInstance() {
    if (!instance_) return;
    worker_.stop();
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
    instance_ = nullptr;
  }

  // The value of a control input, by symbol, for the plug-in's state.
  static const void* portValue(const char* symbol, void* self, std::uint32_t* size, std::uint32_t* type) {
    auto* instance = static_cast<Lv2Instance*>(self);
    for (const Port& port : instance->ports_)
      if (port.kind == PortKind::ControlIn && port.symbol == symbol) {
        *size = sizeof(float);
        *type = instance->floatType_;
        return &port.value;
      }
    *size = 0;
    *type = 0;
    return nullptr;
  }

  static void setPortValue(const char* symbol, void* self, const void* value, std::uint32_t size, std::uint32_t type) {
    auto* instance = static_cast<Lv2Instance*>(self);
    if (type != instance->floatType_ || size != sizeof(float)) return;
    float v = 0;
    std::memcpy(&v, value, sizeof v);
    for (std::uint32_t i = 0; i < instance->ports_.size(); ++i)
      if (instance->ports_[i].kind == PortKind::ControlIn && instance->ports_[i].symbol == symbol)
        instance->setParameter(i, v);
  }

  Status propertyBytes(PropertyID id, Scope scope, std::uint32_t element, std::vector<std::uint8_t>* bytes) const {
    auto put = [bytes](const void* data, std::size_t size) {
      const auto* p = static_cast<const std::uint8_t*>(data);
      bytes->insert(bytes->end(), p, p + size);
    };
    // Channels of each bus: the main input, the side chain, the output.
    const std::uint32_t inputBuses[2] = {inputChannels(), sideChainChannels()};
    const std::uint32_t inputBusCount = inputBuses[1] > 0 ? 2 : inputBuses[0] > 0 ? 1 : 0;
    const std::uint32_t outputBusCount = outputChannels() > 0 ? 1 : 0;
    switch (id) {
      case kPropertySupportedNumChannels: {
        if (scope != kScopeGlobal) return kInvalidArgument;
        ChannelConfiguration config{static_cast<std::int16_t>(inputChannels()),
                                    static_cast<std::int16_t>(outputChannels())};
        put(&config, sizeof config);
        return kNoError;
      }
      case kPropertyElementCount: {
        if (scope == kScopeGlobal) return kInvalidArgument;
        const std::uint32_t buses = scope == kScopeInput ? inputBusCount : outputBusCount;
        put(&buses, sizeof buses);
        return kNoError;
      }
      case kPropertyStreamFormat: {
        if (scope == kScopeGlobal) return kInvalidArgument;
        const std::uint32_t busCount = scope == kScopeInput ? inputBusCount : outputBusCount;
        if (element >= busCount) return kInvalidArgument;
        const std::uint32_t channels = scope == kScopeInput ? inputBuses[element] : outputChannels();
        StreamFormat format{sampleRateHz_, 0x6C70636D /* linear PCM */, 0, 4, 1, 4, channels, 32, 0};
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
  OpenOptions options_;
  HostFeatures features_;
  PluginWorker worker_;
  LilvInstance* instance_ = nullptr;
  double sampleRateHz_ = 0;
  std::uint32_t instantiatedMaxFrames_ = 0;
  std::uint32_t maxFrames_ = 0;
  std::vector<Port> ports_;
  LV2_URID sequenceType_ = 0;
  // One event on its way into an input sequence (render thread only).
  std::vector<std::uint64_t> atomEvent_;
  // The atom last taken from an output queue (the reader's thread only).
  std::vector<std::uint8_t> takenAtom_;
  LV2_URID chunkType_ = 0;
  LV2_URID floatType_ = 0;
};

}  // namespace

std::unique_ptr<Instance> Instance::open(Component component, std::string* error, const OpenOptions& options) {
  std::shared_ptr<PluginWorld> world;
  const void* plugin = nullptr;
  std::string why = "no such component";
  if (!component || !loadComponentDescription(component, &world, &plugin, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  auto instance = std::make_unique<Lv2Instance>(std::move(world), static_cast<const LilvPlugin*>(plugin), options);
  if (!instance->open(error)) return nullptr;
  return instance;
}

}  // namespace platform::audiounit
