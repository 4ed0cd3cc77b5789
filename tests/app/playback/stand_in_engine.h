#pragma once
// A stand-in driver list and catalogue behind the process's one engine, so
// that the engine glue can be driven without sound hardware. Free of any test
// framework: the fuzz targets use it too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/descriptor.h"
#include "engine/device_seam.h"
#include "engine/kestin_engine.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugin_processor.h"

namespace playback_test {

// What the stand-in devices were told, across all of them.
struct DeviceLog {
  std::vector<int32_t> clocks;  // every SetClock
  int starts = 0;
  int stops = 0;
};
// The tail of the last playlist handed to the engine, in seconds.
inline float& lastTailSeconds() {
  static float tail = -1.0f;
  return tail;
}

inline DeviceLog& deviceLog() {
  static DeviceLog log;
  return log;
}

class FakeDevice;
// The device opened last: tests move its clock by hand.
inline FakeDevice*& openDevice() {
  static FakeDevice* device = nullptr;
  return device;
}

class FakeDevice : public CKestinDevice {
 public:
  FakeDevice(int32_t outs, int32_t ins) : outs_(outs), ins_(ins) { openDevice() = this; }
  ~FakeDevice() override {
    if (openDevice() == this) openDevice() = nullptr;
  }
  int32_t ChannelCount(int direction) const override { return direction == 0 ? outs_ : ins_; }
  bool SelectSampleRate(int32_t) override { return true; }
  void SetEndMode(int) override {}
  void RouteInput(int32_t, int32_t, float) override {}
  int32_t Clock() const override { return clock_; }
  void SetClock(int32_t position) override {
    clock_ = position;
    deviceLog().clocks.push_back(position);
  }
  bool Start(uint32_t, uint32_t) override {
    ++deviceLog().starts;
    return true;
  }
  void Stop() override { ++deviceLog().stops; }
  void ResetRegionTracks() override {}
  void InstallProcessList(CZEPTProcessList*) override {}
  void Close() override {}

 private:
  int32_t outs_, ins_;
  int32_t clock_ = 0;
};

// Drivers by name and channel counts; a driver with no channels fails to open.
struct FakeDriver {
  std::string name;
  int32_t outs;
  int32_t ins;
};
inline std::vector<FakeDriver>& fakeDrivers() {
  static std::vector<FakeDriver> drivers;
  return drivers;
}
// Which driver indexes were asked to open, in order.
inline std::vector<int32_t>& openAttempts() {
  static std::vector<int32_t> attempts;
  return attempts;
}

class FakeDriverList : public CKestinDriverList {
 public:
  int32_t Count() const override { return static_cast<int32_t>(fakeDrivers().size()); }
  const std::string* Name(int32_t index) const override {
    if (index < 0 || index >= Count()) return nullptr;
    return &fakeDrivers()[static_cast<size_t>(index)].name;
  }
  std::unique_ptr<CKestinDevice> Open(int32_t index) override {
    openAttempts().push_back(index);
    if (index < 0 || index >= Count()) return nullptr;
    const FakeDriver& driver = fakeDrivers()[static_cast<size_t>(index)];
    if (driver.outs == 0) return nullptr;
    return std::make_unique<FakeDevice>(driver.outs, driver.ins);
  }
};

// Keeps no setting data when asked to (the way some third-party units do).
class PassPlugin : public CZEPTPlugInProcessor {
 public:
  PassPlugin(int32_t ins, int32_t outs, bool keepsSetting)
      : CZEPTPlugInProcessor(ins, outs, 0), keepsSetting_(keepsSetting) {}
  void Process(CZEPTBuffer** in, CZEPTBuffer** out) override { ProcessBypassed(in, out); }
  int32_t GetSettingData(void* buffer) override {
    return keepsSetting_ ? CZEPTPlugInProcessor::GetSettingData(buffer) : 0;
  }

 private:
  bool keepsSetting_;
};

struct FakeDescriptor : CKestinDescriptor {
  int32_t id, sub, ins, outs;
  FakeDescriptor(const char* name, int32_t id, int32_t sub, int32_t ins, int32_t outs)
      : id(id), sub(sub), ins(ins), outs(outs) {
    SetCFName(name);
  }
  int32_t UniqueID() const override { return id; }
  int32_t SubID() const override { return sub; }
  int32_t NumIns() const override { return ins; }
  int32_t NumOuts() const override { return outs; }
  // The plug-ins of sub ID 1 keep no setting data.
  CZEPTPlugInProcessor* CreateInstance(int32_t) override { return new PassPlugin(ins, outs, sub != 1); }
};

// The catalogue: two entries of unique ID 300 that differ in their sub ID
// only, with another plug-in between them so that they stay apart.
inline std::vector<CKestinDescriptor*> fakeCatalogue() {
  static FakeDescriptor first("Senvola:Dynamics:Squeeze", 300, 1, 2, 2);
  static FakeDescriptor other("Audio Units:Maker M:Unit U", 301, 0, 2, 2);
  static FakeDescriptor second("Senvola:Dynamics:Squeeze Two", 300, 2, 2, 2);
  return {&first, &other, &second};
}

// The stand-in driver list and catalogue as the engine's defaults; the
// engine itself is made by SvEngine_Init.
inline void installStandInEngine() {
  fakeDrivers() = {{"Alpha", 0, 0}, {"Beta", 4, 2}, {"Beta", 2, 2}, {"Gamma", 2, 2}};
  openAttempts().clear();
  deviceLog() = {};
  CKestinEngine::SetDefaultFactories([] { return std::make_unique<FakeDriverList>(); },
                                     [](const SNetRequest& request) {
                                       lastTailSeconds() = request.tailSeconds;
                                       return MakePlaybackNet(request);
                                     });
  SetCatalogueBuilder([] { return fakeCatalogue(); });
}

}  // namespace playback_test
