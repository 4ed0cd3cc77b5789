#pragma once
// A built-in plug-in as a processor of the engine's net. The node owns the
// plug-in's instance, is the host the plug-in talks to, and is a client of
// the idle scheduler, which never serves it while it processes a block.

#include <cstdint>

#include "engine/plugin_processor.h"
#include "engine/plugins/builtin_instance.h"
#include "engine/plugins/idle_scheduler.h"
#include "plugin-framework/host.h"

class CKestinPlugInDescriptor;

class CZEPTDSPLibProcessor : public CZEPTPlugInProcessor, public CHost, public CIdleClient {
 public:
  // Takes ownership of `instance`; `scheduler` null means the process-wide one.
  CZEPTDSPLibProcessor(CDSPLibInstance* instance, CKestinPlugInDescriptor* descriptor,
                       CIdleScheduler* scheduler = nullptr);
  ~CZEPTDSPLibProcessor() override;

  CDSPLibInstance* Instance() const { return instance_; }

  // Processor operations.
  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override;
  bool IdleWhileSilent() const override;
  int Prepare() override;
  bool Reset() override;
  void FinishPendingWork() override;
  int32_t Latency() const override;
  bool OpenEditor(void* parentView) override;
  bool CloseEditor() override;
  int32_t ExportSetting(void* buffer);
  // The plug-in's own state is the setting data the application stores.
  int32_t GetSettingData(void* buffer) override { return ExportSetting(buffer); }
  int SetSettingData(const void* data, int32_t size) override { return ImportSetting(data, size) ? 1 : 0; }
  // Also takes a property list whose "data" entry holds the setting.
  bool ImportSetting(const void* data, int32_t size) override;
  bool AcceptsSetting(const void* data, int32_t size) const override;
  bool SettingsChanged() const override;

  // Host operations.
  void Notify(long index, long code) override;
  void GetTempoInfo(long position, long frames, int32_t* record) override;
  float GetChannelPosition(long layout, long channel) override;
  const char* GetHostName() override { return "<no name>"; }
  int32_t GetChannelRole(long layout, long channel) override;
  int32_t RunFileDialog(long w1, long w2, const char* prompt, int32_t a, int32_t b,
                        std::filesystem::path* file) override;
  bool RevealFile(const std::filesystem::path& file) override;

  // Idle client.
  void Idle() override;

 private:
  CDSPLibInstance* instance_;
  CKestinPlugInDescriptor* descriptor_;
  CIdleScheduler* scheduler_;
  int32_t numIns_ = 0;
  int32_t numOuts_ = 0;
  bool prepared_ = false;
  float* inputPointers_[4] = {};
  float* outputPointers_[2] = {};
};
