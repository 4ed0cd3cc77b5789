// The render cycle must never allocate: every allocation made while a
// device cycle runs on this thread is counted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/files/async_io.h"
#include "platform/coreaudio/offline_device.h"
#include "tests/engine/playback/demo_playlist.h"

namespace {
thread_local bool t_counting = false;
thread_local int t_allocations = 0;

void* Allocate(std::size_t size) {
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using platform::coreaudio::OfflineDevice;
using platform::coreaudio::StreamFormat;

struct Counting {
  Counting() {
    t_allocations = 0;
    t_counting = true;
  }
  ~Counting() { t_counting = false; }
};

std::shared_ptr<OfflineDevice> MakeOfflineDevice() {
  StreamFormat f;
  f.rateHz = 44100;
  f.channelsPerFrame = 2;
  f.isFloat = true;
  f.bitsPerChannel = 32;
  f.bytesPerFrame = 8;
  return std::make_shared<OfflineDevice>("Offline test device", std::vector<StreamFormat>{f});
}

TEST(RenderCycle, DeviceCyclesNeverAllocate) {
  const std::filesystem::path dir = playback_test::MakeTempDir();
  ASSERT_TRUE(playback_test::MakeSourceFiles(dir));
  auto device = MakeOfflineDevice();
  platform::coreaudio::addDevice(device);
  {
    playback_test::EngineWithPlaylist setup;
    setup.deviceName = "Offline test device";
    ASSERT_TRUE(setup.Build(dir, 0));
    // Start inside region 1, where fades, gains and two tracks are at work,
    // and run long enough for the read-ahead to ask for new blocks.
    ASSERT_TRUE(KestinStart(setup.engine, 44100 + 22050 - 1000, 0, 0));
    CZEPTAsyncIO::WaitForEmptyQueue();  // the read-ahead's first blocks are in
    device->runCycle(512);
    float loudest = 0.0f;
    {
      Counting counting;
      for (int cycle = 0; cycle < 200; ++cycle) {
        device->runCycle(512);
        const auto& bytes = device->outputBytes();
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
          float v;
          std::memcpy(&v, bytes.data() + i, 4);
          loudest = std::max(loudest, std::fabs(v));
        }
      }
      EXPECT_EQ(t_allocations, 0) << "allocations during 200 device cycles";
    }
    EXPECT_GT(loudest, 0.1f) << "the cycles rendered the playlist";
    ASSERT_TRUE(KestinStop(setup.engine));

  }
  platform::coreaudio::removeDevice(device);
}

}  // namespace
