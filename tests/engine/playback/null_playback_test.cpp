// The demo playlist played through the null device in real time: the play
// position advances steadily and the end of the playlist is reported once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/device/adaption_loader.h"
#include "engine/device/device_node.h"
#include "engine/kestin_engine.h"
#include "tests/engine/playback/demo_playlist.h"

namespace {

std::atomic<int> g_ends{0};
std::atomic<int> g_lastReason{-1};

void CountEnd(int32_t reason, void*) {
  g_lastReason = reason;
  g_ends.fetch_add(1);
}

// The system's driver list, hooking the end callback of the node it opens.
class HookedDrivers : public CKestinDriverList {
 public:
  int32_t Count() const override { return loader_.Count(); }
  const std::string* Name(int32_t index) const override { return loader_.Name(index); }
  std::unique_ptr<CKestinDevice> Open(int32_t index) override {
    std::unique_ptr<CKestinDevice> device = loader_.Open(index);
    if (auto* node = dynamic_cast<CZEPTDeviceNode*>(device.get())) node->SetEndCallback(CountEnd, nullptr);
    return device;
  }

 private:
  CAdaptionLoader loader_;
};

TEST(NullDevicePlayback, PositionAdvancesInRealTimeAndTheEndIsReportedOnce) {
  const std::filesystem::path dir = playback_test::MakeTempDir();
  ASSERT_TRUE(playback_test::MakeSourceFiles(dir));
  playback_test::EngineWithPlaylist setup;
  platform::coreaudio::setSystemDevicesHidden(true);
  CKestinEngine::SetDefaultFactories([] { return std::make_unique<HookedDrivers>(); }, MakePlaybackNet);
  ASSERT_TRUE(setup.Build(dir, 0, /*useDefaults=*/false));
  g_ends = 0;

  // Start 1.5 s before the end, so that the end falls inside two seconds.
  const int64_t from = playback_test::kPlaylistFrames - 66150;
  using Clock = std::chrono::steady_clock;
  ASSERT_TRUE(KestinStart(setup.engine, from, 0, 0));
  const auto started = Clock::now();
  int64_t last = KestinGetPlayPosition(setup.engine);
  EXPECT_GE(last, from);
  int endsBeforeTheEnd = -1;
  while (Clock::now() - started < std::chrono::seconds(2)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    const int64_t position = KestinGetPlayPosition(setup.engine);
    ASSERT_GE(position, last) << "at " << elapsed << " s";
    last = position;
    if (elapsed < 1.3) {
      // About real time: within the device's buffer and scheduling slack.
      EXPECT_NEAR(static_cast<double>(position - from), elapsed * 44100, 0.2 * 44100) << "at " << elapsed << " s";
      endsBeforeTheEnd = g_ends.load();
    }
  }
  EXPECT_EQ(endsBeforeTheEnd, 0);
  EXPECT_EQ(last, playback_test::kPlaylistFrames);
  EXPECT_EQ(g_ends.load(), 1);
  EXPECT_EQ(g_lastReason.load(), CZEPTDeviceNode::kPlaylistFinished);
  EXPECT_TRUE(KestinStop(setup.engine));
}

}  // namespace
