#pragma once
// An opened component: its properties, parameters, presets, state and
// rendering.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"
#include "platform/audiounit/parameter_units.h"

namespace platform::audiounit {

using PropertyID = std::uint32_t;

enum Scope : std::uint32_t { kScopeGlobal = 0, kScopeInput = 1, kScopeOutput = 2 };

// Properties a host reads.
constexpr PropertyID kPropertyStreamFormat = 8;          // StreamFormat of one bus
constexpr PropertyID kPropertyElementCount = 11;         // uint32 bus count of a scope
constexpr PropertyID kPropertySupportedNumChannels = 13; // ChannelConfiguration pairs
constexpr PropertyID kPropertyUIComponentList = 18;      // 20-byte editor descriptions
constexpr PropertyID kPropertyEditorClasses = 31;        // 4 bytes, then 4 per editor
constexpr PropertyID kPropertySupportedChannelLayoutTags = 32;
constexpr PropertyID kPropertyMigrationList = 4000;

struct ChannelConfiguration {
  std::int16_t inputChannels;
  std::int16_t outputChannels;
};
static_assert(sizeof(ChannelConfiguration) == 4);

// The stream format of one bus, 40 bytes.
struct StreamFormat {
  double sampleRate;
  std::uint32_t formatID;
  std::uint32_t formatFlags;
  std::uint32_t bytesPerPacket;
  std::uint32_t framesPerPacket;
  std::uint32_t bytesPerFrame;
  std::uint32_t channelsPerFrame;
  std::uint32_t bitsPerChannel;
  std::uint32_t reserved;
};
static_assert(sizeof(StreamFormat) == 40);

struct ParameterInfo {
  std::uint32_t id;
  std::string name;
  float minValue;
  float maxValue;
  float defaultValue;
  // An on/off switch (0 off, anything else on).
  bool toggled = false;
  // What the value counts: kUnitBoolean for a switch, kUnitIndexed for
  // whole numbers and for a choice among named values.
  ParameterUnit unit = kUnitGeneric;
  std::string customUnitName{};  // the unit's own symbol, for kUnitCustom
  // A choice's names, in order of value; its values are evenly spread from
  // the minimum to the maximum.
  std::vector<std::string> valueStrings{};
  // A control output (a meter): read through outputValue, never set.
  bool readOnly = false;
  // The plug-in stated a default outside its range; defaultValue is the
  // nearest end of the range instead.
  bool defaultClamped = false;
};

// The backend's description of an opened plug-in and the world it was read
// into; both stay valid while the instance lives.
struct PluginRecord {
  const void* plugin = nullptr;
  void* world = nullptr;
};

// How an instance is run.
struct OpenOptions {
  // Work the plug-in schedules runs at once, inside its own call, rather
  // than on a thread of its own (for tools that render offline).
  bool synchronousWork = false;
  // The plug-in's log messages go to standard error rather than nowhere.
  bool logToStandardError = false;
  // Outputs are set to silence before each run, so that a plug-in that
  // leaves some of them alone on a block gives silence rather than whatever
  // the buffer held. A checking tool turns this off to see such outputs.
  bool clearOutputs = true;
};

class Instance {
 public:
  // Opens the component; null (with `error` filled) when its code cannot be
  // loaded or started, or when it requires a feature this host does not
  // offer (the error names it).
  static std::unique_ptr<Instance> open(Component component, std::string* error, const OpenOptions& options = {});
  virtual ~Instance() = default;

  virtual Status getPropertyInfo(PropertyID id, Scope scope, std::uint32_t element, std::uint32_t* size,
                                 bool* writable) const = 0;
  // `size` holds the room at `data` and receives the bytes written.
  virtual Status getProperty(PropertyID id, Scope scope, std::uint32_t element, void* data,
                             std::uint32_t* size) const = 0;

  virtual std::vector<ParameterInfo> parameters() const = 0;
  // The plug-in's control outputs (meters), each read-only.
  virtual std::vector<ParameterInfo> outputParameters() const { return {}; }
  virtual float parameter(std::uint32_t id) const = 0;
  virtual Status setParameter(std::uint32_t id, float value) = 0;
  virtual std::vector<std::string> presetNames() const = 0;
  // Applies the preset at `index` of presetNames(); kInvalidArgument when
  // there is none.
  virtual Status selectPreset(std::uint32_t /*index*/) { return kInvalidArgument; }

  // The unit's settings, to be given back later to restoreState.
  virtual std::map<std::uint32_t, float> saveState() const = 0;
  virtual Status restoreState(const std::map<std::uint32_t, float>& state) = 0;

  // Whether the plug-in keeps state of its own beyond its parameters.
  virtual bool hasStateInterface() const { return false; }
  // The plug-in's whole state (parameters and what it saves itself) as text,
  // through the plug-in's own save and restore.
  virtual Status saveStateText(std::string*) { return kPropertyNotProvided; }
  virtual Status restoreStateText(const std::string&) { return kPropertyNotProvided; }

  // Channels of the main input bus, of the side-chain input bus (the second
  // input bus; 0 when there is none) and of the output bus.
  virtual std::uint32_t inputChannels() const = 0;
  virtual std::uint32_t sideChainChannels() const { return 0; }
  virtual std::uint32_t outputChannels() const = 0;
  // Prepares rendering; may allocate.
  virtual Status initialize(double sampleRateHz, std::uint32_t maxFrames) = 0;
  // Clears what the plug-in kept of the audio it rendered (delay lines,
  // envelopes), keeping its parameters and state; not while it renders.
  virtual Status reset() { return kNoError; }
  // Renders `frames` (at most the initialised maximum) from one buffer per
  // input channel into one per output channel; never allocates.
  // The side chain hears silence.
  virtual Status render(const float* const* inputs, float* const* outputs, std::uint32_t frames) = 0;
  // The same with one buffer per side-chain channel (null: silence).
  virtual Status renderWithSideChain(const float* const* inputs, const float* const* /*sideChain*/,
                                     float* const* outputs, std::uint32_t frames) {
    return render(inputs, outputs, frames);
  }

  // The layer's record of the plug-in (what its own editor is found in);
  // empty for units the layer did not open.
  virtual PluginRecord pluginRecord() const { return {}; }
  // The value the plug-in last reported on an output control port (a
  // meter); 0 for any other port.
  virtual float outputValue(std::uint32_t /*port*/) const { return 0.0f; }

  // Messages to and from a plug-in's atom ports (its editor's notifications
  // and patch messages). Both calls come from one thread other than the
  // render thread, which meets them only through lock-free queues.
  //
  // Queues `atom` (its header, then `atom->size` body bytes; `size` covers
  // both) for the atom input `port`: it reaches the plug-in as an event of
  // the next render. False when the port takes no atoms, the atom is
  // malformed or larger than the port's buffer, or the queue is full.
  virtual bool sendAtom(std::uint32_t /*port*/, const void* /*atom*/, std::uint32_t /*size*/) { return false; }
  // Hands `receive` each atom the plug-in wrote to its atom outputs since the
  // last call, oldest first (header and body, `size` bytes in all).
  using AtomReceiver = void (*)(void* context, std::uint32_t port, const void* atom, std::uint32_t size);
  virtual void takeAtoms(AtomReceiver /*receive*/, void* /*context*/) {}

 protected:
  Instance() = default;
};

}  // namespace platform::audiounit
