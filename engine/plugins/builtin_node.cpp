#include "engine/plugins/builtin_node.h"

#include <cstring>

#include "engine/buffer.h"
#include "engine/catalogue.h"
#include "engine/engine_globals.h"
#include "engine/engine_interface.h"
#include "engine/plugins/host_tables.h"
#include "engine/plugins/loader.h"
#include "platform/foundation/property_list.h"

namespace {

double EngineRate() {
  const int32_t rate = EngineGlobals().engineSampleRate.load(std::memory_order_relaxed);
  return rate > 0 ? rate : 44100.0;
}

bool InputUnusable(const CZEPTBuffer* b) {
  return !b || b->view.type == kBufferVirtual || b->view.type == kBufferGraphInput;
}

bool OutputUnusable(const CZEPTBuffer* b) {
  return !b || b->view.type == kBufferVirtual || b->view.type == kBufferGraphOutput;
}

}  // namespace

CZEPTDSPLibProcessor::CZEPTDSPLibProcessor(CDSPLibInstance* instance, CKestinPlugInDescriptor* descriptor,
                                           CIdleScheduler* scheduler)
    : CZEPTPlugInProcessor(descriptor ? descriptor->NumIns() : 2, descriptor ? descriptor->NumOuts() : 2, 0),
      instance_(instance),
      descriptor_(descriptor),
      scheduler_(scheduler ? scheduler : &CIdleScheduler::Global()) {
  scheduler_->Add(this);
  if (!scheduler) scheduler_->StartThread();
}

CZEPTDSPLibProcessor::~CZEPTDSPLibProcessor() {
  scheduler_->Remove(this);
  delete instance_;
}

int CZEPTDSPLibProcessor::Prepare() {
  CZEPTPlugInProcessor::Prepare();
  // The net prepares its chains again whenever it is built.
  if (prepared_) return 1;
  instance_->SetHost(this);
  const bool ok = instance_ && instance_->Prepare(descriptor_ ? descriptor_->GetConfigurationIndex() : -1);
  if (ok) {
    for (int32_t i = 1; i < instance_->GetParameterCount(); ++i)
      if (instance_->GetParameterMaxStep(i) > 0) AddFader(new CCTRLDSP(i, this));
    numIns_ = descriptor_->NumIns();
    numOuts_ = descriptor_->NumOuts();
    prepared_ = true;
  }
  scheduler_->Enable(this, true);
  return ok ? 1 : 0;
}

bool CZEPTDSPLibProcessor::Reset() {
  CZEPTPlugInProcessor::Reset();
  if (!instance_ || !prepared_) return false;
  // The idle thread stays away meanwhile, as it does while a block runs;
  // the plug-in resets for the rate it is about to render at.
  scheduler_->ClaimForProcessing(this);
  instance_->SetSampleRate(static_cast<float>(EngineRate()));
  const bool reset = instance_->Reset();
  scheduler_->Release(this);
  return reset;
}

void CZEPTDSPLibProcessor::FinishPendingWork() {
  if (!instance_ || !prepared_) return;
  // The idle thread stays away meanwhile, as it does while a block runs.
  scheduler_->ClaimForProcessing(this);
  instance_->FinishPendingWork();
  scheduler_->Release(this);
}

int32_t CZEPTDSPLibProcessor::Latency() const { return Bypassed() ? 0 : instance_->GetLatency(); }

// As Process decides: a bypass change waits for a slice that runs, a
// bypassed plug-in passes silence on, and one whose tail has ended skips
// slices without input.
bool CZEPTDSPLibProcessor::IdleWhileSilent() const {
  if (Parameter(0)->GetValue() != (Bypassed() ? 1 : 0)) return false;
  if (!instance_ || !prepared_ || Bypassed()) return true;
  return !TailActive();
}

void CZEPTDSPLibProcessor::Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  if (Parameter(0)->GetValue() != (Bypassed() ? 1 : 0)) UpdateBypass();
  // A plug-in that could not be prepared passes its input on untouched.
  if (!instance_ || !prepared_ || Bypassed()) {
    ProcessBypassed(inputs, outputs);
    return;
  }
  // The delayed signal, then the plug-in's own ring-out, run on after the input stops.
  SetTail(instance_->GetLatency() + instance_->GetTailFrames(), 0.0f);
  SEngineGlobals& g = EngineGlobals();
  const int32_t frames = g.sliceLength.load(std::memory_order_relaxed);
  const int32_t position = g.position.load(std::memory_order_relaxed);
  const bool direct = inputs[0] && inputs[0]->view.data && (InputCount() < 2 || (inputs[1] && inputs[1]->view.data));
  if (direct) {
    NoteDirectBlock();
  } else if (!TailRunning()) {
    return;
  }
  bool usable = true;
  const SSampleView* silence = SharedSilence();
  for (int32_t i = 0; i < numIns_ && usable; ++i) {
    if (InputUnusable(inputs[i])) {
      usable = false;
      break;
    }
    void* data = inputs[i]->view.data ? inputs[i]->view.data : (silence ? silence->data : nullptr);
    inputPointers_[i] = inputPointers_[i + numIns_] = static_cast<float*>(data);
  }
  for (int32_t i = 0; i < numOuts_ && usable; ++i) {
    if (OutputUnusable(outputs[i])) {
      usable = false;
      break;
    }
    outputs[i]->view.data = outputs[i]->view.base;
    outputPointers_[i] = static_cast<float*>(outputs[i]->view.base);
  }
  if (usable) {
    TBufferList record;
    record.blockPosition = position;
    record.frameCount = frames;
    record.inputs = inputPointers_;
    record.outputs = outputPointers_;
    instance_->SetSampleRate(static_cast<float>(EngineRate()));
    scheduler_->ClaimForProcessing(this);
    instance_->Process(record);
    scheduler_->Release(this);
  }
  if (!direct) AfterProcess(frames);
}

bool CZEPTDSPLibProcessor::OpenEditor(void* parentView) {
  // Without a window system the editor opens at its own size.
  return instance_->OpenEditor(parentView, 0);
}

bool CZEPTDSPLibProcessor::CloseEditor() { return instance_->CloseEditor(); }

int32_t CZEPTDSPLibProcessor::ExportSetting(void* buffer) { return instance_->ExportSetting(buffer); }

bool CZEPTDSPLibProcessor::ImportSetting(const void* data, int32_t size) {
  if (!data || size <= 0) return false;
  if (instance_->ImportSetting(data, size)) return true;
  const auto list = platform::foundation::parsePropertyList(
      std::string_view(static_cast<const char*>(data), static_cast<size_t>(size)));
  const platform::foundation::PropertyList* entry = list ? list->find("data") : nullptr;
  const platform::foundation::PlistData* bytes = entry ? entry->asData() : nullptr;
  if (!bytes || bytes->empty()) return false;
  return instance_->ImportSetting(bytes->data(), static_cast<int32_t>(bytes->size()));
}

bool CZEPTDSPLibProcessor::AcceptsSetting(const void* data, int32_t size) const {
  return instance_->AcceptsSetting(data, size);
}

bool CZEPTDSPLibProcessor::SettingsChanged() const { return instance_->IsSettingModified(); }

void CZEPTDSPLibProcessor::Notify(long index, long) { InvokeParameterCallback(static_cast<int32_t>(index), Owner()); }

void CZEPTDSPLibProcessor::GetTempoInfo(long, long, int32_t* record) {
  if (!record) return;
  const STimeInfo info = ComputeTimeInfo(EngineRate(), EngineGlobals().tempo.load(std::memory_order_relaxed),
                                         EngineGlobals().position.load(std::memory_order_relaxed));
  record[kTempoMilliBpm] = info.milliBpm;
  record[kTempoNumerator] = info.numerator;
  record[kTempoDenominator] = info.denominator;
  record[kTempoNextTick] = info.tickStart;
  record[kTempoFramesToTick] = info.samplesToTick;
  record[kTempoTicksPerQuarter] = info.ticksPerQuarter;
}

float CZEPTDSPLibProcessor::GetChannelPosition(long layout, long channel) { return SpeakerAngle(layout, channel); }

int32_t CZEPTDSPLibProcessor::GetChannelRole(long layout, long channel) { return ChannelRole(layout, channel); }

int32_t CZEPTDSPLibProcessor::RunFileDialog(long, long, const char* prompt, int32_t a, int32_t b,
                                            std::filesystem::path* file) {
  const SFileFilter filter = FileFilterForPrompt(prompt);
  return KestinRunFileDialog(prompt, filter.types, filter.extensions, file, a, b, file);
}

bool CZEPTDSPLibProcessor::RevealFile(const std::filesystem::path& file) { return KestinRevealFile(file); }

void CZEPTDSPLibProcessor::Idle() { instance_->Idle(); }
