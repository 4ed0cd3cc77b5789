// A document whose mix chain holds the built-in Pindo, made through the
// program's registration and the real built-in loader, played in real time
// through the null audio device: the tuner names the note, the octave and
// the deviation of the tone the region was made of.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "app/document/region.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tuner_shell.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"
#include "tests/app/playback/player_fixture.h"

namespace {

constexpr long kDsp = 2;

class TunerMixChainEndToEnd : public batch_test::BuiltInFamilyTest {
 protected:
  TunerMixChainEndToEnd() : BuiltInFamilyTest([] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); }) {}
  void SetUp() override {
    BuiltInFamilyTest::SetUp();
    platform::foundation::setMainRunLoop(&loop_);
  }
  void TearDown() override {
    SvPlayer::stopPlaying();
    platform::foundation::setMainRunLoop(nullptr);
    BuiltInFamilyTest::TearDown();
  }
  // A region over a new stereo file of a sine made by sox.
  void fillWithTone(SvDocData& doc, double hz, double seconds) {
    const std::string path = (dir_ / "tone.wav").string();
    const std::string command = "sox -r 44100 -n -r 44100 -b 16 -c 2 " + path + " synth " +
                                std::to_string(seconds) + " sine " + std::to_string(hz) + " vol 0.5 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(SvRegion::fileRegionWithPathArray({path}, &doc, 88200));
    ASSERT_NE(regions.back(), nullptr);
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
  }
  static CTunerShell* shellOf(SvPluginInstance& pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi.kestinPlugin()));
    return node ? dynamic_cast<CTunerShell*>(node->Instance()->Shell()) : nullptr;
  }
  platform::foundation::ManualRunLoop loop_;
};

TEST_F(TunerMixChainEndToEnd, PlayedToneIsNamedWithItsDeviation) {
  // E4 (octave 3, semitone 4 with C = 0) raised by 10 cents.
  const double e4 = 440.0 * std::pow(2.0, -5.0 / 12.0);
  const double hz = e4 * std::pow(2.0, 10.0 / 1200.0);
  SvDocData doc;
  fillWithTone(doc, hz, 6.0);
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID id{CTunerShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto tuner = SvPluginInstance::piWithID(&id, &chain);
  ASSERT_NE(tuner, nullptr);
  CTunerShell* shell = shellOf(*tuner);
  ASSERT_NE(shell, nullptr) << "Pindo comes from the built-in loader";
  // No editor is open here: the host flag keeps the analysis running.
  shell->SetHostFlag(true);
  ASSERT_TRUE(chain.addPluginAtEnd(std::move(tuner)));

  playback_test::FakeController controller;
  controller.cursor = 88200;  // the region's start, after the disc's pause
  auto player = SvPlayer::create(&doc, &controller);
  ASSERT_NE(player, nullptr);
  player->doPlayStart();
  ASSERT_TRUE(player->isPlaying());
  const auto started = std::chrono::steady_clock::now();
  float cents = 0.0f;
  while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(2500)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(67));
    loop_.advance(std::chrono::milliseconds(67));
    if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(1500))
      cents = shell->GetExchangeFloat(CTunerFX::kMeanCents, 0, kDsp);  // the average since the last tick
  }
  ASSERT_TRUE(player->isPlaying());
  EXPECT_EQ(shell->GetExchangeLong(CTunerFX::kDetected, 0, kDsp), 1);
  EXPECT_LT(shell->GetExchangeFloat(CTunerFX::kSecondsSinceBlock, 0, kDsp), 0.5f);
  EXPECT_EQ(shell->GetExchangeFloat(CTunerFX::kOctave, 0, kDsp), 3.0f);
  EXPECT_EQ(shell->GetExchangeFloat(CTunerFX::kSemitone, 0, kDsp), 4.0f);
  EXPECT_NEAR(cents, 1200.0 * std::log2(hz / e4), 1.0);
  SvPlayer::stopPlaying();
}

}  // namespace
