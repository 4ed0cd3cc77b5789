#pragma once
// A built-in plug-in inside the engine: the instance owns the plug-in shell
// and offers the engine-side operations, each answering a safe default when
// no shell was made (an ID that no table row has). Each visible, stepped
// controller is an engine fader whose value is the controller's step.

#include <cstdint>
#include <string>

#include "engine/named_object.h"
#include "plugin-framework/buffer_list.h"
#include "plugin-framework/plugin_shell.h"

class CHost;

class CDSPLibInstance {
 public:
  static constexpr float kInitialRate = 44100.0f;
  static constexpr float kInitialTempo = 120.0f;
  static constexpr uint32_t kHiddenFlag = 0x200;
  static constexpr uint32_t kAbsentFlags = 0x40310;
  static constexpr uint32_t kModifiedState = 0x4000000;

  explicit CDSPLibInstance(int32_t id);
  ~CDSPLibInstance();
  CDSPLibInstance(const CDSPLibInstance&) = delete;
  CDSPLibInstance& operator=(const CDSPLibInstance&) = delete;

  CPlugInShell* Shell() const { return shell_; }
  float SampleRate() const { return sampleRate_; }

  bool SetSampleRate(float rate);
  bool Prepare(int32_t configuration);
  bool Reset();
  void Process(TBufferList& record);
  void SetHost(CHost* host);
  void Idle();
  void FinishPendingWork();
  int32_t GetLatency() const;
  // Frames of output after the input stops, beyond the latency; an endless
  // tail counts as 120 s.
  int32_t GetTailFrames() const;
  float GetLatencySeconds() const;
  bool OpenEditor(void* parentView, long flag);
  bool CloseEditor();
  TEditorSize GetEditorSize();
  int32_t GetParameterCount();
  // The name, "" for a hidden or absent controller, null without a shell.
  const char* GetParameterName(int32_t index);
  bool IsParameterHidden(int32_t index);
  const char* GetParameterUnit(int32_t index);
  bool GetParameterStepText(int32_t index, char* buffer, size_t size, int32_t step);
  int32_t GetParameterMaxStep(int32_t index);
  bool GetParameter(int32_t index, float* value);
  bool SetParameter(int32_t index, float value);
  bool ResetToDefaults();
  int32_t GetParameterDefaultStep(int32_t index);
  bool AcceptsSetting(const void* data, int32_t size);
  int32_t ExportSetting(void* buffer);
  bool ImportSetting(const void* data, int32_t size);
  bool IsSettingModified() const;

 private:
  CPlugInShell* shell_ = nullptr;
  float sampleRate_ = kInitialRate;
  // Per instance, so that two instances never overwrite each other's text.
  char name_[128] = {};
  char unit_[128] = {};
};

class CZEPTDSPLibProcessor;

class CCTRLDSP : public CZEPTFader {
 public:
  static constexpr long kNotifyReason = 3;

  CCTRLDSP(int32_t index, CZEPTDSPLibProcessor* node);

  int32_t Index() const { return index_; }
  int SetValueFromFloat(float value, bool notify) override;
  int GetValue() const override;
  int SetValue(int value, bool notify) override;
  bool IsHidden() const override;
  int ValueText(char* buffer, size_t size, int value) override;

 private:
  CZEPTDSPLibProcessor* node_;
  int32_t index_;
};
