#include "engine/plugins/unit_processor.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/buffer.h"
#include "engine/catalogue.h"
#include "engine/engine_globals.h"
#include "engine/plugins/unit_loader.h"
#include "platform/foundation/property_list.h"
#include "plugin-framework/parameter_fader.h"

namespace au = platform::audiounit;
namespace pf = platform::foundation;

namespace {

std::atomic<CZEPTAudioUnitProcessor::UnitOpener> g_opener{nullptr};

// Read in place of an input that has no data.
float g_zeroBlock[CZEPTAudioUnitProcessor::kZeroBlockFrames];

double EngineRate() {
  const int32_t rate = EngineGlobals().engineSampleRate.load(std::memory_order_relaxed);
  return rate > 0 ? rate : 44100.0;
}

// A unit's parameter as the fader algorithms see it.
class CUnitParameterSource : public CParameterSource {
 public:
  CUnitParameterSource(au::Instance* unit, au::ParameterInfo info) : unit_(unit), info_(std::move(info)) {}

  bool Describe(SParameterDescription* description) const override {
    description->name = info_.name;
    description->unit = static_cast<int32_t>(info_.unit);
    description->customUnitName = info_.customUnitName;
    description->minValue = info_.minValue;
    description->maxValue = info_.maxValue;
    description->defaultValue = info_.defaultValue;
    description->flags = kParameterFlagReadable | (info_.readOnly ? 0u : kParameterFlagWritable);
    return true;
  }
  bool ValueStrings(std::vector<std::string>* strings) const override {
    if (info_.valueStrings.empty()) return false;
    *strings = info_.valueStrings;
    return true;
  }
  float ReadValue() const override {
    return info_.readOnly ? unit_->outputValue(info_.id) : unit_->parameter(info_.id);
  }
  bool WriteValue(float value) override {
    return !info_.readOnly && unit_->setParameter(info_.id, value) == au::kNoError;
  }

 private:
  au::Instance* unit_;
  au::ParameterInfo info_;
};

// A unit parameter as an engine fader: steps, step texts and unit texts as
// the built-in parameters have them.
class CUnitParameterFader : public CZEPTFader {
 public:
  CUnitParameterFader(CZEPTAudioUnitProcessor* owner, au::Instance* unit, const au::ParameterInfo& info,
                      int32_t faderIndex)
      : CZEPTFader("", "", "", 0, owner, false),
        processor_(owner),
        source_(unit, info),
        fader_(&source_),
        faderIndex_(faderIndex) {
    SetCFName(fader_.Name());
  }

  int GetValue() const override { return static_cast<int>(fader_.GetStep()); }

  int SetValue(int value, bool) override {
    if (!fader_.SetStep(value)) return 0;
    processor_->ParameterChangedByFader(faderIndex_);
    return 1;
  }

  int GetMaximum() const override { return fader_.GetStepCount(); }
  bool IsHidden() const override { return fader_.IsHidden(); }
  bool IsReadOnly() const override { return fader_.IsReadOnly(); }

  int ValueText(char* buffer, size_t size, int value) override {
    return fader_.GetStepText(buffer, static_cast<long>(std::min<size_t>(size, LONG_MAX)), value);
  }

  // Step texts come trimmed from the fader algorithms; the base would walk
  // every step (up to 2^31 of them) to find the decimals they need.
  void FormatNumberText(const char*, char* buffer, size_t size) override {
    if (buffer && size > 0) buffer[0] = '\0';
  }

  void GetUnit(char* buffer, size_t size) const override {
    fader_.GetUnitText(buffer, static_cast<long>(std::min<size_t>(size, LONG_MAX)));
  }

 private:
  CZEPTAudioUnitProcessor* processor_;
  CUnitParameterSource source_;
  CParameterFader fader_;
  int32_t faderIndex_;
};

template <typename T>
bool ReadGlobal(const au::Instance& unit, au::PropertyID id, T* value) {
  uint32_t size = sizeof(T);
  return unit.getProperty(id, au::kScopeGlobal, 0, value, &size) == au::kNoError && size == sizeof(T);
}

std::optional<int32_t> IntegerEntry(const pf::PropertyList& dict, const char* key) {
  const pf::PropertyList* entry = dict.find(key);
  const int64_t* value = entry ? entry->asInteger() : nullptr;
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

}  // namespace

void CZEPTAudioUnitProcessor::SetUnitOpener(UnitOpener opener) { g_opener.store(opener); }

CZEPTAudioUnitProcessor::CZEPTAudioUnitProcessor(CAudioUnitsDescriptor* descriptor)
    : CZEPTPlugInProcessor(descriptor->NumIns(), descriptor->NumOuts(), 0),
      description_(descriptor->Description()),
      component_(descriptor->GetComponent()),
      numIns_(descriptor->NumIns()),
      numOuts_(descriptor->NumOuts()) {
  std::memset(g_zeroBlock, 0, sizeof g_zeroBlock);
}

CZEPTAudioUnitProcessor::~CZEPTAudioUnitProcessor() = default;

int CZEPTAudioUnitProcessor::Fail(const std::string& why) {
  lastError_ = why;
  return 0;
}

int CZEPTAudioUnitProcessor::Prepare() {
  CZEPTPlugInProcessor::Prepare();
  if (unit_) return 1;
  lastError_.clear();
  std::string error;
  const UnitOpener opener = g_opener.load();
  if (!opener && !component_) return Fail("the plug-in is no longer installed");
  // The unit joins the processor only once it is ready to render.
  std::unique_ptr<au::Instance> opened = opener ? opener(component_, &error) : au::Instance::open(component_, &error);
  if (!opened) return Fail(error.empty() ? "the plug-in could not be opened" : error);
  if (static_cast<int32_t>(opened->inputChannels()) != numIns_ ||
      static_cast<int32_t>(opened->outputChannels()) != numOuts_ || numIns_ > 2 || numOuts_ > 2)
    return Fail("the plug-in does not take two channels in and out");
  uint32_t maxFrames = 0;
  const uint32_t sliceFrames =
      ReadGlobal(*opened, kPropertyMaximumFramesPerSlice, &maxFrames) && maxFrames > 0 ? maxFrames : kDefaultMaxFrames;
  if (opened->initialize(EngineRate(), sliceFrames) != au::kNoError)
    return Fail("the plug-in refused the engine's sample rate");
  double tailSeconds = 0.0;
  const int32_t tail = ReadGlobal(*opened, kPropertyTailTime, &tailSeconds)
                           ? static_cast<int32_t>(EngineRate() * tailSeconds)
                           : 0;
  SetTail(tail, 0.0001f);
  // The settable parameters, then the meters.
  std::vector<au::ParameterInfo> parameters = opened->parameters();
  for (au::ParameterInfo& meter : opened->outputParameters()) parameters.push_back(std::move(meter));
  for (size_t i = 0; i < parameters.size(); ++i)
    AddFader(new CUnitParameterFader(this, opened.get(), parameters[i], static_cast<int32_t>(i) + 1));
  presetNames_ = opened->presetNames();
  maxFrames_ = sliceFrames;
  unit_ = std::move(opened);
  if (!presetNames_.empty()) SelectFactoryPreset(0);
  modified_ = false;
  return 1;
}

bool CZEPTAudioUnitProcessor::Reset() {
  CZEPTPlugInProcessor::Reset();
  if (!unit_) return true;
  // A changed engine rate opens the unit anew; the same rate keeps it.
  unit_->initialize(EngineRate(), maxFrames_);
  unit_->reset();
  return true;
}

int32_t CZEPTAudioUnitProcessor::Latency() const {
  if (Bypassed() || !unit_) return 0;
  double seconds = 0.0;
  return ReadGlobal(*unit_, kPropertyLatency, &seconds) ? static_cast<int32_t>(seconds * EngineRate()) : 0;
}

int32_t CZEPTAudioUnitProcessor::RenderCallback(void* reference, uint32_t frames, SUnitBufferList* list) {
  auto* self = static_cast<CZEPTAudioUnitProcessor*>(reference);
  if (!self || !list || static_cast<int32_t>(list->count) < self->numIns_) return kInvalidParameter;
  for (int32_t i = 0; i < self->numIns_; ++i) {
    SUnitBuffer& b = list->buffers[i];
    b.channels = 1;
    b.byteSize = frames * 4;
    b.data = self->inputPointers_[i] ? self->inputPointers_[i] : g_zeroBlock;
  }
  return 0;
}

// As Process decides: a bypass change waits for a slice that runs, a
// bypassed unit passes silence on, and one whose tail has ended skips
// slices without input.
bool CZEPTAudioUnitProcessor::IdleWhileSilent() const {
  if (Parameter(0)->GetValue() != (Bypassed() ? 1 : 0)) return false;
  if (Bypassed() || !unit_) return true;
  return !TailActive();
}

void CZEPTAudioUnitProcessor::Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  if (Parameter(0)->GetValue() != (Bypassed() ? 1 : 0)) UpdateBypass();
  // A unit that could not be prepared passes its input on untouched.
  if (Bypassed() || !unit_) {
    ProcessBypassed(inputs, outputs);
    return;
  }
  const int32_t n = EngineGlobals().sliceLength.load(std::memory_order_relaxed);
  const bool direct = inputs[0] && inputs[0]->view.data && inputs[1] && inputs[1]->view.data;
  if (direct) {
    NoteDirectBlock();
  } else if (!TailRunning()) {
    return;
  }
  float* out[2] = {};
  for (int32_t k = 0; k < numOuts_; ++k) {
    if (!outputs[k] || outputs[k]->view.type == kBufferVirtual || !outputs[k]->view.base) return;
    outputs[k]->view.data = outputs[k]->view.base;
    out[k] = static_cast<float*>(outputs[k]->view.base);
  }
  const SSampleView* silenceView = SharedSilence();
  float* silence = silenceView ? static_cast<float*>(silenceView->data) : nullptr;
  bool silenceUsed = false;
  for (int32_t i = 0; i < numIns_; ++i) {
    inputPointers_[i] = inputs[i] ? static_cast<float*>(inputs[i]->view.data) : nullptr;
    if (!inputPointers_[i]) {
      inputPointers_[i] = silence;
      silenceUsed = true;
    }
  }
  SUnitBufferList list;
  list.count = static_cast<uint32_t>(numIns_);
  uint32_t remaining = static_cast<uint32_t>(std::max(n, 0));
  while (remaining != 0) {
    const uint32_t slice = remaining <= maxFrames_ ? remaining : maxFrames_;
    remaining -= slice;
    RenderCallback(this, slice, &list);
    const float* in[2] = {list.buffers[0].data, list.buffers[1].data};
    unit_->render(in, out, slice);  // the result is ignored: the outputs keep what the unit wrote
    for (int32_t k = 0; k < numOuts_; ++k) out[k] += slice;
    for (int32_t i = 0; i < numIns_; ++i)
      if (inputPointers_[i] != silence) inputPointers_[i] += slice;
  }
  if (silenceUsed && silence) std::memset(silence, 0, static_cast<size_t>(silenceView->frames) * 4);
  if (!direct) AfterProcess(n);
}

int32_t CZEPTAudioUnitProcessor::ExportSetting(void* buffer) {
  if (!unit_) return 0;
  pf::PlistDictionary parameters;
  for (const auto& [id, value] : unit_->saveState()) parameters[std::to_string(id)] = pf::PropertyList(value);
  pf::PlistDictionary classInfo;
  classInfo["type"] = static_cast<int32_t>(description_.type);
  classInfo["subtype"] = static_cast<int32_t>(description_.subtype);
  classInfo["manufacturer"] = static_cast<int32_t>(description_.manufacturer);
  classInfo["version"] = 0;
  classInfo["name"] = "Untitled";
  classInfo["parameters"] = pf::PropertyList(std::move(parameters));
  const std::optional<std::string> xml = pf::toXmlPropertyList(pf::PropertyList(std::move(classInfo)));
  if (!xml) return 0;
  if (buffer) std::memcpy(buffer, xml->data(), xml->size());
  return static_cast<int32_t>(xml->size());
}

bool CZEPTAudioUnitProcessor::AcceptsSetting(const void* data, int32_t size) const {
  if (!data || size <= 0) return false;
  const auto list = pf::parsePropertyList(std::string_view(static_cast<const char*>(data), static_cast<size_t>(size)));
  if (!list || !list->isDictionary()) return false;
  const auto type = IntegerEntry(*list, "type");
  const auto subtype = IntegerEntry(*list, "subtype");
  const auto manufacturer = IntegerEntry(*list, "manufacturer");
  return type && subtype && manufacturer && *type == static_cast<int32_t>(description_.type) &&
         *subtype == static_cast<int32_t>(description_.subtype) &&
         *manufacturer == static_cast<int32_t>(description_.manufacturer);
}

bool CZEPTAudioUnitProcessor::ImportSetting(const void* data, int32_t size) {
  if (!data || size <= 0) return false;
  bool restored = false;
  // A setting of another unit is not applied, whatever the caller checked.
  if (unit_ && AcceptsSetting(data, size)) {
    const auto list = pf::parsePropertyList(std::string_view(static_cast<const char*>(data), static_cast<size_t>(size)));
    const pf::PropertyList* parameters = list->find("parameters");
    std::map<uint32_t, float> state;
    bool wellFormed = parameters && parameters->isDictionary();
    if (wellFormed) {
      for (const auto& [key, value] : *parameters->asDictionary()) {
        const std::optional<double> number = value.numberValue();
        char* end = nullptr;
        const unsigned long id = std::strtoul(key.c_str(), &end, 10);
        if (!number || key.empty() || *end != '\0') {
          wellFormed = false;
          break;
        }
        state[static_cast<uint32_t>(id)] = static_cast<float>(*number);
      }
    }
    restored = wellFormed && unit_->restoreState(state) == au::kNoError;
    if (!restored) {
      // Half a state is not the user's sound: the unit stays in the chain, bypassed.
      lastError_ = "the setting could not be restored";
      Parameter(0)->SetValue(1, true);
    }
  }
  modified_ = false;
  return restored;
}

const std::string& CZEPTAudioUnitProcessor::FactoryPresetName(int32_t index) const {
  if (index >= 0 && index < FactoryPresetCount()) return presetNames_[static_cast<size_t>(index)];
  return CZEPTPlugInProcessor::FactoryPresetName(index);
}

void CZEPTAudioUnitProcessor::SelectFactoryPreset(int32_t index) {
  if (index < 0 || index >= FactoryPresetCount() || !unit_) return;
  if (unit_->selectPreset(static_cast<uint32_t>(index)) != au::kNoError) return;
  currentPreset_ = index;
  for (int32_t i = 1; i < ParameterCount(); ++i) InvokeParameterCallback(i, Owner());
  modified_ = true;
}

void CZEPTAudioUnitProcessor::ParameterChangedByFader(int32_t faderIndex) {
  InvokeParameterCallback(faderIndex, Owner());
  modified_ = true;
}
