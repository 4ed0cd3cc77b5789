#pragma once
// Base of every processor that wraps a plug-in: the Bypass fader at
// parameter index 0, the pass-through used while bypassed, and the tail that
// keeps a processor running after its input has ended.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/named_object.h"
#include "engine/zept_object.h"

struct SSampleView;

// What the tail test needs of a level meter: the peak of an output channel.
class CZEPTLevelMeter {
 public:
  virtual ~CZEPTLevelMeter() = default;
  virtual float Peak(int32_t channel) const = 0;
};

// A function with user data that a hosted plug-in can call back through.
struct SEngineEvent {
  int (*function)(void* userData, void* argument);
  void* userData;
};

class CZEPTPlugInProcessor : public CZEPTProcessor, public CFaderOwner {
 public:
  static constexpr int32_t kLoudTailFrames = 220500;  // 5 s at 44.1 kHz

  CZEPTPlugInProcessor(int32_t mainInputs, int32_t outputs, int32_t sideChainInputs);
  ~CZEPTPlugInProcessor() override;

  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override = 0;

  virtual int Initialise() { return 1; }
  virtual int Prepare();
  virtual int32_t Latency() const { return 0; }
  virtual void SetTail(int32_t mode, float threshold);
  // Passes the main inputs straight to the outputs; answers the frames handled.
  virtual int32_t ProcessBypassed(CZEPTBuffer** inputs, CZEPTBuffer** outputs);
  virtual bool TailRunning();
  virtual void AfterProcess(int32_t frames);
  virtual void SetMeter(CZEPTLevelMeter* meter) { meter_ = meter; }
  virtual bool PairFlag() const { return pairFlag_; }
  virtual int32_t PairValue() const { return pairValue_; }
  virtual void SetPair(bool flag, int32_t value);
  // Writes the Bypass value (4 bytes) when a buffer is given; answers 4.
  virtual int32_t GetSettingData(void* buffer);
  virtual int SetSettingData(const void* buffer, int32_t size);
  virtual int32_t ParameterCount() const { return static_cast<int32_t>(faders_.size()); }
  virtual CZEPTFader* Parameter(int32_t index) const;
  virtual void RequestReset() { resetRequest_.store(true, std::memory_order_relaxed); }
  // Off the render thread, while no block of this processor runs: it forgets
  // what it heard and starts the next block from its settings alone, with
  // every glide at its target. The base clears its tail and any reset
  // request; answers false when the plug-in could not be reset.
  virtual bool Reset();
  virtual void UpdateBypass();
  // Before an offline render, with no audio running: work the plug-in left
  // to its idle time is done now.
  virtual void FinishPendingWork() {}

  int FaderChanged(CZEPTFader* fader, int requestedValue, bool notify) override;

  // Silences the non-finite samples the slice left in the outputs, so that
  // none reaches the next stage, and counts them as this plug-in's (not
  // while bypassed: then they came from before it).
  void CheckOutputs(CZEPTBuffer** outputs) override;
  // The non-finite samples counted since the last call, which then start
  // again from 0; any thread may take them.
  int64_t TakeNonFiniteSamples() { return nonFiniteSamples_.exchange(0, std::memory_order_relaxed); }

  // Hosted plug-ins override these; the base has no presets, editor or
  // foreign settings.
  virtual bool ImportSetting(const void* data, int32_t size);
  // Whether ImportSetting would take the data; changes nothing.
  virtual bool AcceptsSetting(const void*, int32_t) const { return false; }
  virtual bool SettingsChanged() const { return false; }
  virtual int32_t FactoryPresetCount() const { return 0; }
  virtual const std::string& FactoryPresetName(int32_t index) const;
  virtual void SelectFactoryPreset(int32_t) {}
  virtual bool OpenEditor(void*) { return false; }
  virtual bool CloseEditor() { return false; }

  // The application's object that parameter callbacks name.
  void SetOwner(void* owner) { owner_ = owner; }
  void* Owner() const { return owner_; }

  // The hook called when the bypass state changes (the engine's chain-change hook).
  void SetCallback(void (*callback)()) { callback_ = callback; }
  bool Bypassed() const { return bypassed_.load(std::memory_order_relaxed); }
  void SetTailActive(bool active) { tailActive_ = active; }
  bool TailActive() const { return tailActive_; }
  // The block had input: the tail starts again after it.
  void NoteDirectBlock();
  int32_t SideChainInputs() const { return sideChainInputs_; }

  SEngineEvent* CreateEvent(int (*function)(void*, void*), void* userData);
  void DeleteEvent(SEngineEvent* event);
  int DispatchEvent(SEngineEvent* event, void* argument);

  // Silence that hosted processors read in place of an input without data.
  static const SSampleView* SharedSilence();

 protected:
  void AddFader(CZEPTFader* fader) { faders_.push_back(fader); }

 private:
  void (*callback_)() = nullptr;
  void* owner_ = nullptr;
  std::vector<CZEPTFader*> faders_;
  std::atomic<bool> resetRequest_{false};
  std::atomic<bool> bypassed_{false};
  std::atomic<int64_t> nonFiniteSamples_{0};
  float tailThreshold_ = 0.0f;
  int32_t tailMode_ = 0;
  int32_t framesSinceStart_ = 0;
  bool tailActive_ = false;
  int32_t lastLoudPosition_ = 0;
  CZEPTLevelMeter* meter_ = nullptr;
  int32_t sideChainInputs_;
  bool pairFlag_ = true;
  int32_t pairValue_ = -1;
};
