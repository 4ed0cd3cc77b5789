#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/kestin_engine.h"
#include "engine/process.h"

namespace {

// A device whose clock the test moves by hand.
struct ClockedDevice : CKestinDevice {
  int32_t outputs = 2, inputs = 2;
  int32_t clock = 0;
  int starts = 0, stops = 0;
  uint32_t lastMask = 0;
  std::vector<std::pair<int32_t, int32_t>> routes;
  int32_t ChannelCount(int direction) const override { return direction == 0 ? outputs : inputs; }
  bool SelectSampleRate(int32_t) override { return true; }
  void SetEndMode(int) override {}
  void RouteInput(int32_t in, int32_t out, float) override { routes.emplace_back(in, out); }
  int32_t Clock() const override { return clock; }
  void SetClock(int32_t position) override { clock = position; }
  bool Start(uint32_t mask, uint32_t) override {
    ++starts;
    lastMask = mask;
    return true;
  }
  void Stop() override { ++stops; }
  void ResetRegionTracks() override {}
  void InstallProcessList(CZEPTProcessList* list) override {
    if (list) list->Release();
  }
  void Close() override {}
};

struct OneDriver : CKestinDriverList {
  ClockedDevice** opened;
  std::string name = "Test device";
  explicit OneDriver(ClockedDevice** opened) : opened(opened) {}
  int32_t Count() const override { return 1; }
  const std::string* Name(int32_t index) const override { return index == 0 ? &name : nullptr; }
  std::unique_ptr<CKestinDevice> Open(int32_t index) override {
    if (index != 0) return nullptr;
    auto device = std::make_unique<ClockedDevice>();
    *opened = device.get();
    return device;
  }
};

struct FixedNet : CKestinPlaylistNet {
  int64_t length;
  int mode;
  explicit FixedNet(int64_t length, int mode) : length(length), mode(mode) {}
  int64_t Length() const override { return length; }
  int Mode() const override { return mode; }
  void Reset() override {}
  int64_t Prepare(int64_t, int64_t, int64_t) override { return CKestinEngine::kNoEvent; }
  void RefreshProcessing() override {}
  void SetOutputGain(int, float) override {}
  void SetDitherMode(int) override {}
  CZEPTProcessList* TakeProcessList() override { return new CZEPTProcessList; }
  bool IsRawCopyable(int32_t) const override { return false; }
};

// An engine with an opened device and a playlist of the given length and mode.
struct Rig {
  ClockedDevice* device = nullptr;
  std::unique_ptr<CKestinEngine> engine;
  std::vector<SRegion*> playlist;
  std::vector<CZEPTPlugInProcessor*> chain;

  explicit Rig(int64_t length = 10000000, int mode = 0) {
    engine = std::make_unique<CKestinEngine>(
        std::make_unique<OneDriver>(&device),
        [length](const SNetRequest& r) { return std::make_unique<FixedNet>(length, r.mode); });
    EXPECT_TRUE(engine->SelectDriver(0));
    EXPECT_TRUE(engine->SetPlaylist(&playlist, &chain, 0.0f, false, mode));
  }
};

TEST(EngineTransport, StartInALoopMapsThePositionIntoTheRange) {
  Rig rig;
  ASSERT_TRUE(rig.engine->Start(100000, 44100, 44100));
  EXPECT_EQ(rig.device->clock, 11800);
  EXPECT_EQ(rig.engine->GetPlayPosition(), 55900);
  EXPECT_EQ(EngineGlobals().loopStart.load(), 44100);
  EXPECT_EQ(EngineGlobals().loopLength.load(), 44100);
  // Playing already: nothing moves, the device is not restarted.
  rig.device->clock = 20000;
  EXPECT_TRUE(rig.engine->Start(0, 0, 0));
  EXPECT_EQ(rig.device->starts, 1);
  EXPECT_EQ(rig.engine->GetPlayPosition(), 44100 + 20000);
  // The loop wraps from its last frame back to its start.
  rig.device->clock = 44099;
  EXPECT_EQ(rig.engine->GetPlayPosition(), 44100 + 44099);
  rig.device->clock = 44100;
  EXPECT_EQ(rig.engine->GetPlayPosition(), 44100);
  EXPECT_EQ(rig.device->lastMask, 0b11u);
}

TEST(EngineTransport, FastModesMapDevicePositionsBySixfoldSteps) {
  struct Case {
    int mode;
    int64_t length;
    int32_t device;
    int64_t position;
  } cases[] = {
      {4, 10000000, 8819, 26460}, {4, 10000000, 4409, 0},   {5, 264600, 0, 264600},
      {5, 264600, 4410, 238140},  {5, 264600, 100000, 0},   {0, 50000, 60000, 50000},
  };
  for (const Case& c : cases) {
    Rig rig(c.length, c.mode);
    ASSERT_TRUE(rig.engine->Start(0, 0, 0));
    rig.device->clock = c.device;
    EXPECT_EQ(rig.engine->GetPlayPosition(), c.position) << "mode " << c.mode << " device " << c.device;
  }
  // Starting fast: mode 4 from 60000 starts the device at 2 * 4410; mode 5
  // starts one step in from the end.
  Rig forward(10000000, 4);
  forward.engine->Start(60000, 0, 0);
  EXPECT_EQ(forward.device->clock, 8820);
  Rig rewind(264600, 5);
  rewind.engine->Start(264600, 0, 0);
  EXPECT_EQ(rewind.device->clock, 4410);
}

TEST(EngineTransport, SetPlayRangeContinuesInsideTheNewRangeOrRestartsAtItsStart) {
  struct Case {
    int64_t start, length;
    int64_t position;
  } cases[] = {
      {200000, 200000, 300000},  // offset 100000 lies inside
      {350000, 100000, 350000},  // outside: restart at the range start
      {0, 0, 0},                 // an empty range holds no offset: position 0
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.engine->Start(0, 0, 0);
    rig.device->clock = 300000;
    rig.engine->SetPlayRange(c.start, c.length);
    EXPECT_EQ(rig.engine->GetPlayPosition(), c.position) << c.start << "+" << c.length;
    EXPECT_EQ(rig.device->starts, 2);
  }
}

TEST(EngineTransport, SetPlayRangeDoesNothingWhenPausedOrFast) {
  Rig paused;
  paused.engine->SetPlayRange(1000, 1000);
  EXPECT_EQ(paused.device->starts, 0);
  Rig fast(10000000, 4);
  fast.engine->Start(0, 0, 0);
  fast.engine->SetPlayRange(1000, 1000);
  EXPECT_EQ(fast.device->starts, 1);
}

TEST(EngineTransport, DriversChannelsAndTheirAbsence) {
  Rig rig;
  EXPECT_EQ(rig.engine->DriverCount(), 1);
  EXPECT_EQ(rig.engine->GetDriverName(0), "Test device");
  EXPECT_EQ(rig.engine->GetDriverName(3), "<unknown>");
  EXPECT_EQ(rig.engine->ChannelCount(0), 1);
  EXPECT_EQ(rig.engine->ChannelName(0, 0), "1-2");
  EXPECT_TRUE(rig.engine->SelectChannel(0, 0));
  EXPECT_FALSE(rig.engine->SelectChannel(0, 1));
  EXPECT_FALSE(rig.engine->SelectChannel(0, -1));
  EXPECT_TRUE(rig.engine->SelectDriver(-1));
  EXPECT_FALSE(rig.engine->Start(0, 0, 0));
  EXPECT_FALSE(rig.engine->Stop());
  EXPECT_EQ(rig.engine->GetPlayPosition(), 0);
  EXPECT_FALSE(rig.engine->SetPlaylist(&rig.playlist, &rig.chain, 0.0f, false, 0));
  EXPECT_FALSE(rig.engine->SelectDriver(5));
}

TEST(EngineTransport, ChannelPairsAreNamedFromTheirChannelNumbers) {
  ClockedDevice* device = nullptr;
  struct EightOut : OneDriver {
    using OneDriver::OneDriver;
    std::unique_ptr<CKestinDevice> Open(int32_t index) override {
      auto d = OneDriver::Open(index);
      static_cast<ClockedDevice*>(d.get())->outputs = 8;
      return d;
    }
  };
  CKestinEngine engine(std::make_unique<EightOut>(&device), nullptr);
  ASSERT_TRUE(engine.SelectDriver(0));
  EXPECT_EQ(engine.ChannelCount(0), 4);
  EXPECT_EQ(engine.ChannelName(0, 3), "7-8");
  EXPECT_TRUE(engine.SelectChannel(0, 2));
  EXPECT_EQ(device->routes.back(), (std::pair<int32_t, int32_t>{1, 5}));
}

TEST(EngineTransport, StopAndDitherModes) {
  Rig rig;
  EXPECT_TRUE(rig.engine->Stop());  // not playing: nothing to do
  EXPECT_EQ(rig.device->stops, 0);
  rig.engine->Start(0, 0, 0);
  EXPECT_TRUE(rig.engine->Stop());
  EXPECT_EQ(rig.device->stops, 1);
  rig.engine->SetDitherMode(2);
  EXPECT_EQ(rig.engine->DitherMode(), 2);
  rig.engine->SetDitherMode(7);
  EXPECT_EQ(rig.engine->DitherMode(), 0);
}

// Processors are reset when playback starts from a stopped transport, and
// only while the device is stopped: never while a hand-over, a second start
// or a range change meets a running device.
struct ResetCountingNet : FixedNet {
  struct Log {
    ClockedDevice** device = nullptr;
    int resets = 0;
    int whileRunning = 0;
  };
  Log* log;
  ResetCountingNet(int64_t length, int mode, Log* log) : FixedNet(length, mode), log(log) {}
  void ResetProcessors() override {
    ++log->resets;
    const ClockedDevice* d = *log->device;
    if (d && d->starts > d->stops) ++log->whileRunning;
  }
};

TEST(EngineTransport, AStartFromStoppedResetsTheChainsBeforeTheDeviceRuns) {
  ClockedDevice* device = nullptr;
  ResetCountingNet::Log log{&device};
  CKestinEngine engine(std::make_unique<OneDriver>(&device), [&log](const SNetRequest& r) {
    return std::make_unique<ResetCountingNet>(10000000, r.mode, &log);
  });
  std::vector<SRegion*> playlist;
  std::vector<CZEPTPlugInProcessor*> chain;
  ASSERT_TRUE(engine.SelectDriver(0));
  ASSERT_TRUE(engine.SetPlaylist(&playlist, &chain, 0.0f, false, 0));
  EXPECT_EQ(log.resets, 0);
  ASSERT_TRUE(engine.Start(0, 0, 0));
  EXPECT_EQ(log.resets, 1);
  EXPECT_TRUE(engine.Start(0, 0, 0));  // playing already
  ASSERT_TRUE(engine.SetPlaylist(&playlist, &chain, 0.0f, false, 0));  // a hand-over while playing
  engine.SetPlayRange(0, 44100);
  EXPECT_EQ(log.resets, 1);
  ASSERT_TRUE(engine.Stop());
  ASSERT_TRUE(engine.Start(0, 0, 0));
  EXPECT_EQ(log.resets, 2);
  EXPECT_EQ(log.whileRunning, 0);
}

// Nets whose building the test holds up, to see the order of hand-overs.
struct Gate {
  std::mutex mutex;
  std::vector<int> built;
  std::atomic<bool> building{false};
  std::atomic<bool> release{false};
};

TEST(EngineTransport, HandOversFromSeveralThreadsAreServedFirstInFirstOut) {
  ClockedDevice* device = nullptr;
  Gate gate;
  CKestinEngine engine(std::make_unique<OneDriver>(&device), [&gate](const SNetRequest& r) {
    if (r.mode == 1) gate.building = true;
    if (r.mode == 1)  // the first hand-over waits until the second has queued
      while (!gate.release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.built.push_back(r.mode);
    return std::make_unique<FixedNet>(1000, r.mode);
  });
  ASSERT_TRUE(engine.SelectDriver(0));
  std::vector<SRegion*> playlist;
  std::vector<CZEPTPlugInProcessor*> chain;
  std::thread first([&] { engine.SetPlaylist(&playlist, &chain, 0.0f, false, 1); });
  while (!gate.building.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::thread second([&] { engine.SetPlaylist(&playlist, &chain, 0.0f, false, 3); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  {
    std::lock_guard<std::mutex> lock(gate.mutex);
    EXPECT_TRUE(gate.built.empty());  // the second waits its turn
  }
  gate.release = true;
  first.join();
  second.join();
  EXPECT_EQ(gate.built, (std::vector<int>{1, 3}));
}

TEST(EngineTransport, PositionPollingGoesOnWhileAHandOverBuildsItsNet) {
  ClockedDevice* device = nullptr;
  Gate gate;
  CKestinEngine engine(std::make_unique<OneDriver>(&device), [&gate](const SNetRequest& r) {
    if (r.mode == 1) {
      gate.building = true;
      while (!gate.release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::make_unique<FixedNet>(500000, r.mode);
  });
  ASSERT_TRUE(engine.SelectDriver(0));
  std::vector<SRegion*> playlist;
  std::vector<CZEPTPlugInProcessor*> chain;
  ASSERT_TRUE(engine.SetPlaylist(&playlist, &chain, 0.0f, false, 0));
  ASSERT_TRUE(engine.Start(0, 0, 0));
  device->clock = 1234;

  std::thread handOver([&] { EXPECT_TRUE(engine.SetPlaylist(&playlist, &chain, 0.0f, false, 1)); });
  while (!gate.building.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The poll runs on its own thread so that a poll stuck behind the build
  // fails the test instead of hanging it.
  std::atomic<bool> polled{false};
  std::atomic<int64_t> position{-1};
  std::thread poll([&] {
    position = engine.GetPlayPosition();
    polled = true;
  });
  for (int i = 0; i < 5000 && !polled.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(polled.load()) << "the poll waited for the net being built";
  gate.release = true;
  poll.join();
  handOver.join();
  EXPECT_EQ(position.load(), 1234) << "the old net answered while the new one was built";
  EXPECT_EQ(engine.GetPlaylistLength(), 500000);
  engine.Stop();
}

}  // namespace
