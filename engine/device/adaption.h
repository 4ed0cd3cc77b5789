#pragma once
// The engine's side of one audio device: a descriptor that names a device
// (an output half and an input half with their stream formats) and the
// adaption that opens it, maps its buffers to per-channel sample views and
// calls the device node on every I/O cycle.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/buffer.h"
#include "engine/named_object.h"
#include "platform/coreaudio/audio_device.h"

class CPDALCallbacks;
class CAdaption;

// Sample format codes of device streams: 1 8-bit, 2 16-bit, 3 24-bit, 4 32-bit
// integer, 5 32-bit float. They coincide with the engine's sample types.
int32_t SampleFormatCode(const platform::coreaudio::StreamFormat& format);
// Full scale of a format code: 127, 32767, 8388607, 2^31 or 1.0.
float SampleFormatScale(int32_t code);

class CAdaptionDescriptor : public CNamedObject {
 public:
  CAdaptionDescriptor(platform::coreaudio::DevicePtr output, platform::coreaudio::DevicePtr input,
                      int32_t outputChannels, int32_t inputChannels, int32_t outputCode, int32_t inputCode,
                      const platform::coreaudio::StreamFormat& outputFormat,
                      const platform::coreaudio::StreamFormat& inputFormat);

  std::unique_ptr<CAdaption> Create(CPDALCallbacks* callbacks) const;

  platform::coreaudio::DevicePtr outputDevice;
  platform::coreaudio::DevicePtr inputDevice;  // the output device when there is no separate input
  int32_t outputChannels;
  int32_t inputChannels;
  int32_t outputCode;
  int32_t inputCode;
  platform::coreaudio::StreamFormat outputFormat;
  platform::coreaudio::StreamFormat inputFormat;
};

class CAdaption : public CNamedObject {
 public:
  enum Direction { kOutput = 0, kInput = 1 };
  enum Result { kOk = 0, kOpenFailed = 4, kStartFailed = 6 };

  CAdaption(const CAdaptionDescriptor& descriptor, CPDALCallbacks* callbacks);

  virtual int32_t ChannelCount(bool output) const = 0;
  virtual int32_t SampleRateCount() const { return 1; }
  virtual int32_t SampleRate(int32_t) const { return 44100; }
  virtual int32_t SelectSampleRate(int32_t) { return 1; }
  virtual int32_t CurrentSampleRate() const { return 44100; }
  // -1 when not open or while running.
  virtual int32_t SetPosition(int32_t frames) = 0;
  virtual int32_t Position() const = 0;
  virtual int32_t PositionOf(int32_t direction) const = 0;
  // The sample view of one channel for the current cycle, or null.
  virtual const SSampleView* ChannelView(int32_t direction, int32_t index) const = 0;
  virtual int32_t BufferFrames() const = 0;
  virtual int32_t Open() = 0;
  virtual void Close() = 0;
  virtual int32_t Prepare(bool outputEnabled, bool inputEnabled) = 0;
  virtual int32_t Start() = 0;
  virtual void Stop() = 0;
  virtual void WaitUntilStopped() = 0;

 protected:
  const CAdaptionDescriptor& descriptor_;
  CPDALCallbacks* callbacks_;
};

class CCoreAudioAdaption : public CAdaption {
 public:
  CCoreAudioAdaption(const CAdaptionDescriptor& descriptor, CPDALCallbacks* callbacks);
  ~CCoreAudioAdaption() override;

  int32_t ChannelCount(bool output) const override;
  int32_t CurrentSampleRate() const override { return rate_; }
  int32_t SetPosition(int32_t frames) override;
  int32_t Position() const override;
  int32_t PositionOf(int32_t direction) const override;
  const SSampleView* ChannelView(int32_t direction, int32_t index) const override;
  int32_t BufferFrames() const override;
  int32_t Open() override;
  void Close() override;
  int32_t Prepare(bool outputEnabled, bool inputEnabled) override;
  int32_t Start() override;
  void Stop() override;
  void WaitUntilStopped() override;

  bool IsOpen() const { return open_; }
  bool IsRunning() const { return running_.load(); }

 private:
  static void OutputProc(const platform::coreaudio::IoCycle& cycle, void* self);
  static void InputProc(const platform::coreaudio::IoCycle& cycle, void* self);
  static void RateChanged(void* self);
  void MapBuffers(const platform::coreaudio::IoBuffer* buffers, size_t count, std::vector<SSampleView>& views,
                  int32_t bytesPerSample);
  void CallNodeWhenPaired();
  bool SeparateInput() const;

  int32_t rate_ = 44100;
  int32_t bytesPerSample_ = 4;
  int32_t inputBytesPerSample_ = 4;
  std::vector<SSampleView> outputViews_;
  std::vector<SSampleView> inputViews_;
  std::vector<float> silence_;
  std::atomic<int64_t> outputTime_{0};
  std::atomic<int64_t> inputTime_{0};
  double outputStart_ = 0;
  double inputStart_ = 0;
  int32_t positionOffset_ = 0;
  bool open_ = false;
  std::atomic<bool> running_{false};
  bool outputEnabled_ = true;
  bool inputEnabled_ = false;
  std::atomic<bool> outputReady_{false};
  std::atomic<bool> inputReady_{false};
  bool firstOutput_ = true;
  bool firstInput_ = true;
};
