#pragma once
// A third-party unit as a processor of the engine's net: opened for the
// engine's rate with two channels in and out, fed the engine's input
// buffers through a render callback and rendered into the output buffers in
// slices no longer than the unit's maximum. Its state travels as an XML
// property list naming the unit's type, subtype and manufacturer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/plugin_processor.h"
#include "platform/audiounit/instance.h"

class CAudioUnitsDescriptor;

// One channel buffer handed to a unit.
struct SUnitBuffer {
  uint32_t channels = 1;
  uint32_t byteSize = 0;
  float* data = nullptr;
};
struct SUnitBufferList {
  uint32_t count = 0;
  SUnitBuffer buffers[2];
};

class CZEPTAudioUnitProcessor : public CZEPTPlugInProcessor {
 public:
  // Opens a component's unit; tests put a unit of their own in its place.
  using UnitOpener = std::unique_ptr<platform::audiounit::Instance> (*)(platform::audiounit::Component,
                                                                        std::string* error);
  static void SetUnitOpener(UnitOpener opener);

  static constexpr int32_t kInvalidParameter = -10878;
  static constexpr uint32_t kDefaultMaxFrames = 512;
  static constexpr uint32_t kZeroBlockFrames = 512;
  static constexpr platform::audiounit::PropertyID kPropertyLatency = 12;
  static constexpr platform::audiounit::PropertyID kPropertyMaximumFramesPerSlice = 14;
  static constexpr platform::audiounit::PropertyID kPropertyTailTime = 20;

  explicit CZEPTAudioUnitProcessor(CAudioUnitsDescriptor* descriptor);
  ~CZEPTAudioUnitProcessor() override;

  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;
  bool IdleWhileSilent() const override;
  // Opens and initialises the unit; true (1) also when it is already open.
  int Prepare() override;
  // The unit's own reset: it forgets its history, keeps its parameters.
  bool Reset() override;
  int32_t Latency() const override;
  bool OpenEditor(void*) override { return false; }  // no editor views here
  bool CloseEditor() override { return true; }
  // The state as an XML property list; answers its size, 0 on failure.
  int32_t ExportSetting(void* buffer);
  // The plug-in's own state is the setting data the application stores.
  int32_t GetSettingData(void* buffer) override { return ExportSetting(buffer); }
  int SetSettingData(const void* data, int32_t size) override { return ImportSetting(data, size) ? 1 : 0; }
  bool ImportSetting(const void* data, int32_t size) override;
  bool AcceptsSetting(const void* data, int32_t size) const override;
  bool SettingsChanged() const override { return modified_; }
  int32_t FactoryPresetCount() const override { return static_cast<int32_t>(presetNames_.size()); }
  const std::string& FactoryPresetName(int32_t index) const override;
  void SelectFactoryPreset(int32_t index) override;
  int32_t CurrentFactoryPreset() const { return currentPreset_; }
  platform::audiounit::Instance* NativeUnit() const { return unit_.get(); }
  uint32_t MaxFrames() const { return maxFrames_; }
  // Why preparation failed; empty when it did not.
  const std::string& LastError() const { return lastError_; }

  // Hands the unit the current slice's input channels; the processing loop
  // moves the pointers on.
  static int32_t RenderCallback(void* reference, uint32_t frames, SUnitBufferList* list);

  // A parameter changed through its fader.
  void ParameterChangedByFader(int32_t faderIndex);

 private:
  int Fail(const std::string& why);

  platform::audiounit::ComponentDescription description_;
  platform::audiounit::Component component_;
  std::unique_ptr<platform::audiounit::Instance> unit_;
  std::vector<std::string> presetNames_;
  float* inputPointers_[2] = {};
  int32_t numIns_;
  int32_t numOuts_;
  uint32_t maxFrames_ = 0;
  int32_t currentPreset_ = 0;
  bool modified_ = false;
  std::string lastError_;
};
