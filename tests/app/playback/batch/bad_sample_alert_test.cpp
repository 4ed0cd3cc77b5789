// A plug-in in a document's mix chain that puts NaNs into its output, block
// after block: the bounce holds silence where they were, and the user is
// told once per run, by the document's alert, which plug-in made them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/document/document_services.h"
#include "app/playback/bad_sample_watch.h"
#include "app/playback/player.h"
#include "platform/foundation/run_loop.h"
#include "tests/app/playback/fake_player_controller.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"
#include "tests/plugin-framework/gain_test_plugin.h"

namespace {

constexpr int32_t kBrokenId = 183;
std::atomic<bool> g_broken{false};

// The stereo test gain, with the first sample of each block it writes made
// not a number while g_broken is set.
class CNaNEveryBlockShell : public CGainTestShell {
 public:
  long ProcessBuffers(TBufferList& list) override {
    const long n = CGainTestShell::ProcessBuffers(list);
    if (g_broken.load() && list.frameCount > 0 && list.outputs[0]) list.outputs[0][0] = std::nanf("");
    return n;
  }
};

CPlugInShell* MakeNaNEveryBlock(int32_t) { return new CNaNEveryBlockShell; }

struct RecordedAlerts : SvAlerts {
  void showForFile(const std::string&, const std::string&) override {}
  bool askOpenAsMono(const std::string&, const std::string&) override { return false; }
  bool askContinueLoading(const std::string&) override { return true; }
  void showMessage(const std::string& message, const std::string& informative) override {
    shown.push_back(message + "\n" + informative);
  }
  std::vector<std::string> shown;
};

class BadSampleAlert : public batch_test::BuiltInFamilyTest {
 protected:
  BadSampleAlert()
      : BuiltInFamilyTest([] {
          CPlugTab::ReplaceRows({{MakeNaNEveryBlock, kBrokenId, 0}});
          return true;
        }) {}
  void SetUp() override {
    BuiltInFamilyTest::SetUp();
    SvSetAlerts(&alerts);
  }
  void TearDown() override {
    SvSetAlerts(nullptr);
    g_broken = false;
    BuiltInFamilyTest::TearDown();
    CPlugTab::ReplaceRows({});
  }

  // Runs one batch of two mix bounces; answers the first bounce's samples.
  std::vector<float> RunTwoBounces(SvDocData& doc, int run) {
    SvBatchList list(nullptr);
    for (int i = 0; i < 2; ++i) {
      auto destination = SvNavAudioDescr::withFormat(2, 1, 3, false);
      destination->setFilePath_forDiscImage((outDir / ("run" + std::to_string(run) + "-" + std::to_string(i) + ".wav")).string());
      list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    }
    list.runAllCalculations();
    for (const auto& element : list.batchElems()) EXPECT_EQ(element->result(), kSvBatchOk);
    return sound_file::ReadInterleaved(outDir / ("run" + std::to_string(run) + "-0.wav"));
  }

  RecordedAlerts alerts;
};

TEST_F(BadSampleAlert, TheAlertNamesThePlugInOncePerRun) {
  SvDocData doc;
  fill(doc, {{44100, 0}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID piId{kBrokenId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto plugin = SvPluginInstance::piWithID(&piId, &chain);
  ASSERT_NE(plugin, nullptr);
  const std::string name = plugin->name();
  ASSERT_FALSE(name.empty());
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(plugin)));

  // A clean run says nothing.
  const std::vector<float> clean = RunTwoBounces(doc, 0);
  EXPECT_TRUE(alerts.shown.empty());

  // Two bounces, each with a NaN in every block: one alert, naming the plug-in.
  g_broken = true;
  const std::vector<float> broken = RunTwoBounces(doc, 1);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_NE(alerts.shown[0].find("\"" + name + "\""), std::string::npos) << alerts.shown[0];
  ASSERT_EQ(broken.size(), clean.size());
  size_t silenced = 0;
  for (size_t i = 0; i < clean.size(); ++i) {
    ASSERT_TRUE(std::isfinite(broken[i])) << i;
    if (broken[i] != clean[i]) {
      ++silenced;
      EXPECT_EQ(broken[i], 0.0f) << "sample " << i << " is silence, not full scale";
      EXPECT_EQ(i % 2, 0u) << "only the left channel was broken";
    }
  }
  EXPECT_GT(silenced, 0u);

  // The next run is told again, once.
  RunTwoBounces(doc, 2);
  EXPECT_EQ(alerts.shown.size(), 2u);
}

// Playing: the player looks at the counts every tick of its cursor timer,
// and still says it once, until the next start.
TEST_F(BadSampleAlert, PlaybackSaysItOnceThoughEveryTickFindsMore) {
  platform::foundation::ManualRunLoop loop;
  platform::foundation::setMainRunLoop(&loop);
  SvDocData doc;
  fill(doc, {{44100, 0}});
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID piId{kBrokenId, CDSPLibDescriptor::kMakerCode, 2, 2};
  ASSERT_TRUE(chain.addPluginAtEnd(SvPluginInstance::piWithID(&piId, &chain)));
  g_broken = true;
  playback_test::FakeController controller;
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  for (size_t run = 1; run <= 2; ++run) {
    // Into the region, past the disc's two seconds of lead-in.
    controller.cursor = 88200;
    player->doPlayStart();
    ASSERT_TRUE(player->isPlaying());
    for (int tick = 0; tick < 8; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(67));
      loop.advance(std::chrono::milliseconds(67));
    }
    EXPECT_GT(controller.cursor, 88200) << "the engine played";
    player->doPlayStop();
    EXPECT_EQ(alerts.shown.size(), run) << "run " << run;
  }
  player.reset();
  SvPlayer::stopPlaying();
  platform::foundation::setMainRunLoop(nullptr);
}

}  // namespace
