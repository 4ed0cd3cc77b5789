#include "engine/plugin_processor.h"

#include <cstring>
#include <mutex>

#include "engine/buffer.h"
#include "engine/engine_globals.h"
#include "engine/non_finite_scrub.h"
#include "engine/writer.h"

namespace {

std::mutex& SilenceMutex() {
  static std::mutex mutex;
  return mutex;
}

float* g_silenceBlock = nullptr;

// Copies a main input to an output; answers the frames copied.
int32_t CopyThrough(CZEPTBuffer* in, CZEPTBuffer* out) {
  if (!in || !in->view.data || !out || out->view.type == kBufferVirtual || !out->view.base) return 0;
  const int32_t frames = engine_writer::FramesHandled(in, out);
  out->view.data = out->view.base;
  float* dst = static_cast<float*>(out->view.base);
  const float* src = engine_writer::Samples(in);
  for (int32_t i = 0; i < frames; ++i) dst[i] = src[i * in->view.stride];
  return frames;
}

}  // namespace

CZEPTPlugInProcessor::CZEPTPlugInProcessor(int32_t mainInputs, int32_t outputs,
                                           int32_t sideChainInputs)
    : CZEPTProcessor(mainInputs + sideChainInputs, outputs), sideChainInputs_(sideChainInputs) {
  {
    std::lock_guard<std::mutex> lock(SilenceMutex());
    SEngineGlobals& g = EngineGlobals();
    if (g.pluginProcessorCount.fetch_add(1) == 0) {
      const int32_t frames = g.scratchLength.load();
      g_silenceBlock = new float[static_cast<size_t>(frames)]();
      g.sharedSilenceView = new SSampleView{g_silenceBlock, g_silenceBlock, 1, frames,
                                            kSampleFloat32, 1.0f};
    }
  }
  auto* bypass = new CZEPTFader("Bypass", "Bypass", "", 1, this, false);
  faders_.push_back(bypass);
  bypass->SetValue(0, false);
}

CZEPTPlugInProcessor::~CZEPTPlugInProcessor() {
  for (CZEPTFader* fader : faders_) delete fader;
  std::lock_guard<std::mutex> lock(SilenceMutex());
  SEngineGlobals& g = EngineGlobals();
  if (g.pluginProcessorCount.fetch_sub(1) == 1) {
    delete g.sharedSilenceView;
    g.sharedSilenceView = nullptr;
    delete[] g_silenceBlock;
    g_silenceBlock = nullptr;
  }
}

const SSampleView* CZEPTPlugInProcessor::SharedSilence() { return EngineGlobals().sharedSilenceView; }

int CZEPTPlugInProcessor::Prepare() {
  framesSinceStart_ = 0;
  tailActive_ = false;
  lastLoudPosition_ = 0;
  return 1;
}

bool CZEPTPlugInProcessor::Reset() {
  resetRequest_.store(false, std::memory_order_relaxed);
  framesSinceStart_ = 0;
  tailActive_ = false;
  lastLoudPosition_ = 0;
  return true;
}

void CZEPTPlugInProcessor::NoteDirectBlock() {
  tailActive_ = true;
  framesSinceStart_ = 0;
  lastLoudPosition_ = EngineGlobals().position.load(std::memory_order_relaxed);
}

void CZEPTPlugInProcessor::SetTail(int32_t mode, float threshold) {
  tailMode_ = mode;
  tailThreshold_ = threshold;
}

int32_t CZEPTPlugInProcessor::ProcessBypassed(CZEPTBuffer** inputs, CZEPTBuffer** outputs) {
  const int32_t mainInputs = (InputCount() != sideChainInputs_ + 1) ? 2 : 1;
  const int32_t outputCount = OutputCount();
  if (outputCount <= 0) return 0;
  if (mainInputs == 2 && outputCount == 1) {
    CZEPTBuffer* a = inputs[0];
    CZEPTBuffer* b = inputs[1];
    CZEPTBuffer* out = outputs[0];
    const bool aHas = a && a->view.data;
    const bool bHas = b && b->view.data;
    if (!aHas || !bHas || a->view.data == b->view.data) return CopyThrough(aHas ? a : b, out);
    if (!out || out->view.type == kBufferVirtual) return 0;
    // The output already names one input's samples: add the other in place.
    CZEPTBuffer* other = nullptr;
    if (out->view.data == a->view.data) {
      other = b;
    } else if (out->view.data == b->view.data) {
      other = a;
    } else {
      if (CopyThrough(a, out) == 0) return 0;
      other = b;
    }
    const int32_t frames = engine_writer::FramesHandled(other, out);
    float* dst = static_cast<float*>(out->view.data);
    const float* src = engine_writer::Samples(other);
    for (int32_t i = 0; i < frames; ++i) dst[i] += src[i * other->view.stride];
    return frames;
  }
  if (mainInputs == 2) {
    const int32_t left = CopyThrough(inputs[0], outputs[0]);
    const int32_t right = CopyThrough(inputs[1], outputs[1]);
    return std::min(left, right);
  }
  int32_t frames = CopyThrough(inputs[0], outputs[0]);
  if (outputCount >= 2) frames = std::min(frames, CopyThrough(inputs[0], outputs[1]));
  return frames;
}

bool CZEPTPlugInProcessor::TailRunning() {
  if (!tailActive_) return false;
  if (tailMode_ > 0) {
    if (framesSinceStart_ < tailMode_) return true;
    framesSinceStart_ = 0;
  } else if (tailMode_ < 0) {
    const int32_t now = EngineGlobals().position.load(std::memory_order_relaxed);
    if (now - lastLoudPosition_ < kLoudTailFrames) return true;
    lastLoudPosition_ = 0;
  }
  tailActive_ = false;
  return false;
}

void CZEPTPlugInProcessor::AfterProcess(int32_t frames) {
  if (!tailActive_) return;
  framesSinceStart_ += frames;
  if (tailMode_ >= 0 || !meter_) return;
  for (int32_t c = 0; c < OutputCount(); ++c) {
    if (meter_->Peak(c) >= tailThreshold_) lastLoudPosition_ = EngineGlobals().position.load();
  }
}

void CZEPTPlugInProcessor::SetPair(bool flag, int32_t value) {
  pairFlag_ = flag;
  pairValue_ = value;
}

int32_t CZEPTPlugInProcessor::GetSettingData(void* buffer) {
  if (buffer) {
    const int32_t value = faders_[0]->GetValue();
    std::memcpy(buffer, &value, sizeof value);
  }
  return 4;
}

int CZEPTPlugInProcessor::SetSettingData(const void* buffer, int32_t size) {
  if (!buffer || size < 4) return 0;
  int32_t value = 0;
  std::memcpy(&value, buffer, sizeof value);
  faders_[0]->SetValue(value, true);
  return 1;
}

CZEPTFader* CZEPTPlugInProcessor::Parameter(int32_t index) const {
  return (index >= 0 && index < ParameterCount()) ? faders_[static_cast<size_t>(index)] : nullptr;
}

void CZEPTPlugInProcessor::UpdateBypass() {
  const bool now = faders_[0]->GetValue() == 1;
  if (bypassed_.exchange(now) != now && callback_) callback_();
}

void CZEPTPlugInProcessor::CheckOutputs(CZEPTBuffer** outputs) {
  if (!outputs) return;
  const int32_t frames = EngineGlobals().sliceLength.load(std::memory_order_relaxed);
  int64_t replaced = 0;
  for (int32_t i = 0; i < OutputCount(); ++i) replaced += ScrubNonFinite(outputs[i], frames);
  if (replaced > 0 && !Bypassed()) nonFiniteSamples_.fetch_add(replaced, std::memory_order_relaxed);
}

int CZEPTPlugInProcessor::FaderChanged(CZEPTFader* fader, int, bool) {
  if (fader == faders_[0]) UpdateBypass();
  return 1;
}

SEngineEvent* CZEPTPlugInProcessor::CreateEvent(int (*function)(void*, void*), void* userData) {
  if (!function) return nullptr;
  return new SEngineEvent{function, userData};
}

void CZEPTPlugInProcessor::DeleteEvent(SEngineEvent* event) { delete event; }

int CZEPTPlugInProcessor::DispatchEvent(SEngineEvent* event, void* argument) {
  if (!event) return 0;
  return event->function(event->userData, argument) & 0xFF;
}

bool CZEPTPlugInProcessor::ImportSetting(const void*, int32_t) { return false; }

const std::string& CZEPTPlugInProcessor::FactoryPresetName(int32_t) const {
  static const std::string kNoName = "<no name>";
  return kNoName;
}
