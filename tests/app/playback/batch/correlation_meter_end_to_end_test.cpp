// The built-in Bindoral correlation meter in a document's mix chain, made
// through the program's registration and the real built-in loader, while
// the document plays in real time through the null audio device: the meter
// reads the correlation of the audio sox generated, +1 for the same sine on
// both channels and -1 when sox inverts the right one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/document/region.h"
#include "app/playback/player.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/foundation/run_loop.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"
#include "tests/app/playback/fake_player_controller.h"

namespace fs = std::filesystem;

namespace {

class CorrelationMeterEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  CorrelationMeterEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}
  void SetUp() override {
    BuiltInFamilyTest::SetUp();
    platform::foundation::setMainRunLoop(&loop_);
  }
  void TearDown() override {
    SvPlayer::stopPlaying();
    platform::foundation::setMainRunLoop(nullptr);
    BuiltInFamilyTest::TearDown();
  }

  // One region of a 440 Hz sine that sox writes with `remix` choosing the channels.
  void fillWithSine(SvDocData& doc, const std::string& remix) {
    const fs::path path = dir_ / ("sine" + std::to_string(++files_) + ".wav");
    const std::string command = "sox -n -r 44100 -b 16 -c 2 " + path.string() +
                                " synth 176400s sine 440 gain -6 remix " + remix + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(SvRegion::fileRegionWithPathArray({path.string()}, &doc, 0));
    ASSERT_NE(regions.back(), nullptr);
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
  }

  // Puts a new Bindoral at the end of the mix chain; answers its shell.
  CPhaseCorrelationShell* addMeter(SvDocData& doc) {
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
    const SvPiID id{CPhaseCorrelationShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto meter = SvPluginInstance::piWithID(&id, &chain);
    if (!meter) return nullptr;
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(meter->kestinPlugin()));
    auto* shell = node ? dynamic_cast<CPhaseCorrelationShell*>(node->Instance()->Shell()) : nullptr;
    return chain.addPluginAtEnd(std::move(meter)) ? shell : nullptr;
  }

  // Plays from the region's start, after the disc's 2 s pause, for about
  // `seconds` of real time.
  void play(SvDocData& doc, double seconds) {
    playback_test::FakeController controller;
    controller.cursor = 0;
    auto player = SvPlayer::create(&doc, &controller);
    ASSERT_NE(player, nullptr);
    controller.cursor = 88200;
    player->doPlayStart();
    ASSERT_TRUE(player->isPlaying());
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - started < std::chrono::duration<double>(seconds)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      loop_.advance(std::chrono::milliseconds(50));
    }
    EXPECT_GT(controller.cursor, 88200) << "the device pulled audio";
    SvPlayer::stopPlaying();
  }

  platform::foundation::ManualRunLoop loop_;
};

TEST_F(CorrelationMeterEndToEnd, ReadsTheCorrelationOfThePlayedMix) {
  struct Case {
    const char* remix;
    float correlation;
  };
  for (const Case& c : {Case{"1 1", 1.0f}, Case{"1 1v-1", -1.0f}}) {
    SvDocData doc;
    fillWithSine(doc, c.remix);
    CPhaseCorrelationShell* shell = addMeter(doc);
    ASSERT_NE(shell, nullptr) << c.remix;
    play(doc, 0.8);
    EXPECT_TRUE(shell->GetExchangeBool(CCorrelationDSP::kNewData, 0, 0)) << c.remix;
    EXPECT_NEAR(shell->GetExchangeFloat(CCorrelationDSP::kCorrelation, 0, 0), c.correlation, 2e-3) << c.remix;
    EXPECT_NEAR(shell->GetCorrelationDSP()->GetBalance(0), 0.0f, 1e-3) << c.remix;
    // The range the holds span reaches the value played.
    const float lowest = shell->GetExchangeFloat(CCorrelationDSP::kLowestHold, 0, 0);
    const float highest = shell->GetExchangeFloat(CCorrelationDSP::kHighestHold, 0, 0);
    EXPECT_NEAR(c.correlation < 0 ? lowest : highest, c.correlation, 2e-3) << c.remix;
    SvPluginChainRegistry::shared().mixChain(doc).deleteAllPlugins();
  }
}

}  // namespace
