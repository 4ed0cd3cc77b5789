#include "engine/device/adaption.h"

#include <algorithm>

#include "engine/device/pdal_callbacks.h"

using platform::coreaudio::Direction;
using platform::coreaudio::IoBuffer;
using platform::coreaudio::IoCycle;
using platform::coreaudio::StreamFormat;

namespace {
// Output descriptors point at this much silence between prepare and the
// first cycle.
constexpr int32_t kSilentFrames = 512;
}  // namespace

int32_t SampleFormatCode(const StreamFormat& format) {
  if (format.isFloat) return format.bitsPerChannel == 32 && format.bytesPerSample() == 4 ? 5 : 0;
  const int32_t bytes = format.bytesPerSample();
  return bytes >= 1 && bytes <= 4 ? bytes : 0;
}

float SampleFormatScale(int32_t code) {
  switch (code) {
    case 1: return 127.0f;
    case 2: return 32767.0f;
    case 3: return 8388607.0f;
    case 4: return 2147483648.0f;
    default: return 1.0f;
  }
}

CAdaptionDescriptor::CAdaptionDescriptor(platform::coreaudio::DevicePtr output, platform::coreaudio::DevicePtr input,
                                         int32_t outputChannels, int32_t inputChannels, int32_t outputCode,
                                         int32_t inputCode, const StreamFormat& outputFormat,
                                         const StreamFormat& inputFormat)
    : outputDevice(std::move(output)),
      inputDevice(input ? std::move(input) : outputDevice),
      outputChannels(outputChannels),
      inputChannels(inputChannels),
      outputCode(outputCode),
      inputCode(inputCode),
      outputFormat(outputFormat),
      inputFormat(inputFormat) {
  if (outputDevice) SetCFName(outputDevice->name());
}

std::unique_ptr<CAdaption> CAdaptionDescriptor::Create(CPDALCallbacks* callbacks) const {
  return std::make_unique<CCoreAudioAdaption>(*this, callbacks);
}

CAdaption::CAdaption(const CAdaptionDescriptor& descriptor, CPDALCallbacks* callbacks)
    : descriptor_(descriptor), callbacks_(callbacks) {}

CCoreAudioAdaption::CCoreAudioAdaption(const CAdaptionDescriptor& descriptor, CPDALCallbacks* callbacks)
    : CAdaption(descriptor, callbacks) {
  SetCFName(descriptor.GetCFName());
}

CCoreAudioAdaption::~CCoreAudioAdaption() { Close(); }

bool CCoreAudioAdaption::SeparateInput() const {
  return descriptor_.inputDevice && descriptor_.inputDevice != descriptor_.outputDevice;
}

int32_t CCoreAudioAdaption::ChannelCount(bool output) const {
  return output ? descriptor_.outputChannels : descriptor_.inputChannels;
}

int32_t CCoreAudioAdaption::SetPosition(int32_t frames) {
  if (!open_ || running_) return -1;
  positionOffset_ = frames;
  return 0;
}

int32_t CCoreAudioAdaption::Position() const {
  if (!running_) return positionOffset_;
  return positionOffset_ + static_cast<int32_t>(outputTime_.load(std::memory_order_relaxed));
}

int32_t CCoreAudioAdaption::PositionOf(int32_t direction) const {
  const int64_t time = direction == kOutput ? outputTime_.load(std::memory_order_relaxed)
                                            : inputTime_.load(std::memory_order_relaxed);
  return positionOffset_ + static_cast<int32_t>(time);
}

const SSampleView* CCoreAudioAdaption::ChannelView(int32_t direction, int32_t index) const {
  if (direction != kInput) {
    return index >= 0 && index < static_cast<int32_t>(outputViews_.size()) ? &outputViews_[index] : nullptr;
  }
  if (!inputEnabled_ || index < 0 || index >= static_cast<int32_t>(inputViews_.size())) return nullptr;
  return &inputViews_[index];
}

int32_t CCoreAudioAdaption::BufferFrames() const { return outputViews_.empty() ? 0 : outputViews_[0].frames; }

int32_t CCoreAudioAdaption::Open() {
  if (open_) return kOk;
  auto& output = descriptor_.outputDevice;
  if (!output) return kOpenFailed;
  const int32_t code = descriptor_.outputCode;
  bytesPerSample_ = code == 5 ? 4 : std::clamp(code, 1, 4);
  inputBytesPerSample_ = descriptor_.inputCode == 5 ? 4 : std::clamp(descriptor_.inputCode, 1, 4);
  // Both sides run at the engine's rate.
  StreamFormat out = descriptor_.outputFormat;
  out.rateHz = rate_;
  output->setStreamFormat(platform::coreaudio::Direction::output, out);
  if (descriptor_.inputChannels > 0 && descriptor_.inputDevice) {
    StreamFormat in = descriptor_.inputFormat;
    in.rateHz = rate_;
    descriptor_.inputDevice->setStreamFormat(platform::coreaudio::Direction::input, in);
  }
  if (!output->setIoProc(&CCoreAudioAdaption::OutputProc, this)) return kOpenFailed;
  if (SeparateInput() && descriptor_.inputChannels > 0 &&
      !descriptor_.inputDevice->setIoProc(&CCoreAudioAdaption::InputProc, this)) {
    output->setIoProc(nullptr, nullptr);
    return kOpenFailed;
  }
  open_ = true;
  SSampleView blank;
  blank.type = descriptor_.outputCode;
  blank.scale = SampleFormatScale(descriptor_.outputCode);
  outputViews_.assign(static_cast<size_t>(descriptor_.outputChannels), blank);
  blank.type = descriptor_.inputCode;
  blank.scale = SampleFormatScale(descriptor_.inputCode);
  inputViews_.assign(static_cast<size_t>(std::max(descriptor_.inputChannels, 0)), blank);
  silence_.assign(kSilentFrames * 2, 0.0f);  // room for 8 bytes a sample at most
  output->setRateListener(&CCoreAudioAdaption::RateChanged, this);
  return kOk;
}

void CCoreAudioAdaption::Close() {
  if (!open_) return;
  Stop();
  WaitUntilStopped();
  descriptor_.outputDevice->setRateListener(nullptr, nullptr);
  descriptor_.outputDevice->setIoProc(nullptr, nullptr);
  if (SeparateInput()) descriptor_.inputDevice->setIoProc(nullptr, nullptr);
  outputViews_.clear();
  inputViews_.clear();
  open_ = false;
  bytesPerSample_ = 4;
}

int32_t CCoreAudioAdaption::Prepare(bool outputEnabled, bool inputEnabled) {
  outputEnabled_ = outputEnabled;
  inputEnabled_ = inputEnabled && descriptor_.inputChannels > 0;
  outputTime_ = 0;
  inputTime_ = 0;
  positionOffset_ = 0;
  for (SSampleView& view : outputViews_) {
    view.data = view.base = silence_.data();
    view.stride = 1;
    view.frames = kSilentFrames;
  }
  if (callbacks_) callbacks_->State();
  return kOk;
}

int32_t CCoreAudioAdaption::Start() {
  if (!open_ || running_) return open_ ? kOk : kStartFailed;
  outputReady_ = false;
  inputReady_ = false;
  firstOutput_ = true;
  firstInput_ = true;
  running_ = true;  // before the devices start, so their first cycle already counts
  bool started = descriptor_.outputDevice->start();
  if (started && inputEnabled_ && SeparateInput()) {
    started = descriptor_.inputDevice->start();
    if (!started) descriptor_.outputDevice->stop();
  }
  if (!started) {
    running_ = false;
    return kStartFailed;
  }
  return kOk;
}

void CCoreAudioAdaption::Stop() {
  if (!open_) return;
  descriptor_.outputDevice->stop();
  if (inputEnabled_ && SeparateInput()) descriptor_.inputDevice->stop();
}

void CCoreAudioAdaption::WaitUntilStopped() {
  // The devices' stop returns once their I/O thread has left, so the wait is
  // a check rather than a poll.
  if (open_) {
    descriptor_.outputDevice->stop();
    if (SeparateInput()) descriptor_.inputDevice->stop();
  }
  running_ = false;
}

void CCoreAudioAdaption::MapBuffers(const IoBuffer* buffers, size_t count, std::vector<SSampleView>& views,
                                    int32_t bytesPerSample) {
  size_t channel = 0;
  for (size_t b = 0; b < count && channel < views.size(); ++b) {
    const IoBuffer& buffer = buffers[b];
    if (buffer.channels == 0) continue;
    const int32_t frames = static_cast<int32_t>(buffer.byteSize / static_cast<uint32_t>(bytesPerSample) / buffer.channels);
    for (uint32_t l = 0; l < buffer.channels && channel < views.size(); ++l, ++channel) {
      SSampleView& view = views[channel];
      view.data = view.base = static_cast<uint8_t*>(buffer.data) + static_cast<size_t>(l) * bytesPerSample;
      view.stride = static_cast<int32_t>(buffer.channels);
      view.frames = frames;
    }
  }
}

void CCoreAudioAdaption::OutputProc(const IoCycle& cycle, void* context) {
  auto* self = static_cast<CCoreAudioAdaption*>(context);
  if (!self->running_.load(std::memory_order_relaxed)) return;
  if (self->firstOutput_) {
    self->outputStart_ = cycle.outputSampleTime;
    self->firstOutput_ = false;
  }
  self->outputTime_.store(static_cast<int64_t>(cycle.outputSampleTime - self->outputStart_), std::memory_order_relaxed);
  self->MapBuffers(cycle.output, cycle.outputCount, self->outputViews_, self->bytesPerSample_);
  self->outputReady_.store(true);
  if (!self->SeparateInput() && self->inputEnabled_) InputProc(cycle, context);
  self->CallNodeWhenPaired();
}

void CCoreAudioAdaption::InputProc(const IoCycle& cycle, void* context) {
  auto* self = static_cast<CCoreAudioAdaption*>(context);
  if (!self->running_.load(std::memory_order_relaxed)) return;
  if (self->firstInput_) {
    self->inputStart_ = cycle.inputSampleTime;
    self->firstInput_ = false;
  }
  self->inputTime_.store(static_cast<int64_t>(cycle.inputSampleTime - self->inputStart_), std::memory_order_relaxed);
  self->MapBuffers(cycle.input, cycle.inputCount, self->inputViews_, self->inputBytesPerSample_);
  self->inputReady_.store(true);
  if (self->SeparateInput()) self->CallNodeWhenPaired();
}

// With separate input and output devices, whichever procedure completes the
// pair runs the node.
void CCoreAudioAdaption::CallNodeWhenPaired() {
  if (!outputReady_.load() || (inputEnabled_ && !inputReady_.load())) return;
  bool expected = true;
  if (!outputReady_.compare_exchange_strong(expected, false)) return;
  inputReady_.store(false);
  if (callbacks_) {
    callbacks_->Process(0);
    callbacks_->Monitor(1);
  }
}

// Another program changed the device's rate: stop, and set our rate back.
void CCoreAudioAdaption::RateChanged(void* context) {
  auto* self = static_cast<CCoreAudioAdaption*>(context);
  auto& device = self->descriptor_.outputDevice;
  if (static_cast<int32_t>(device->nominalRate()) == self->rate_) return;
  self->Stop();
  self->WaitUntilStopped();
  device->setNominalRate(self->rate_);
}
