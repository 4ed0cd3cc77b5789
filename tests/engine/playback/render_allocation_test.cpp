// The render cycle must never allocate: every allocation made while a
// device cycle runs on this thread is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>

#include "engine/files/async_io.h"
#include "platform/coreaudio/offline_device.h"
#include "tests/engine/playback/demo_playlist.h"
#include "tests/allocation_counter.h"

namespace {

using platform::coreaudio::OfflineDevice;
using platform::coreaudio::StreamFormat;

struct Counting {
  Counting() {
    allocation_counter::Start();
  }
  ~Counting() { allocation_counter::Stop(); }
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
      EXPECT_EQ(allocation_counter::Count(), 0) << "allocations during 200 device cycles";
    }
    EXPECT_GT(loudest, 0.1f) << "the cycles rendered the playlist";
    ASSERT_TRUE(KestinStop(setup.engine));

  }
  platform::coreaudio::removeDevice(device);
}

// Counts its completions; the I/O thread writes, the test reads after the
// queue drained.
class CountingIo : public CZEPTAsyncIO {
 public:
  explicit CountingIo(int32_t inFlight) : CZEPTAsyncIO(inFlight) {}
  void Completion(void*, bool, bool ok) override { completed += ok ? 1 : 0; }
  std::atomic<int> completed{0};
};

// Offline renders read synchronously, and the read-ahead queues reads, from
// the render thread: neither may allocate once the I/O object exists.
TEST(RenderCycle, QueuedAndSynchronousReadsNeverAllocate) {
  const std::filesystem::path dir = playback_test::MakeTempDir();
  const std::filesystem::path file = dir / "blocks.raw";
  {
    std::ofstream out(file, std::ios::binary);
    std::vector<char> bytes(64 * 1024, 7);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  constexpr int32_t kInFlight = 8;
  auto* io = new CountingIo(kInFlight);
  ASSERT_TRUE(io->OpenFork(file, true));
  std::vector<std::vector<uint8_t>> buffers(kInFlight, std::vector<uint8_t>(4096));
  std::vector<uint8_t> syncBuffer(4096);
  {
    Counting counting;
    for (int round = 0; round < 3; ++round) {
      for (int32_t i = 0; i < kInFlight; ++i)
        ASSERT_TRUE(io->Submit(buffers[static_cast<size_t>(i)].data(), 4096 * i, 4096, true, true, nullptr));
      ASSERT_TRUE(io->Submit(syncBuffer.data(), 0, 4096, true, false, nullptr));
    }
    EXPECT_EQ(allocation_counter::Count(), 0) << "allocations while submitting reads";
  }
  CZEPTAsyncIO::WaitForEmptyQueue();
  EXPECT_EQ(io->completed.load(), 3 * (kInFlight + 1));
  EXPECT_EQ(syncBuffer[4095], 7);
  io->CloseFork();
  io->Release();
}

}  // namespace
