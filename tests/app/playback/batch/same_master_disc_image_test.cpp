// The same document always gives the same master: a document whose region
// chains hold the tape echo and the two-band reverb and whose mix chain
// holds the multiband compressor is saved as a disc image through the
// program's own render four times (freshly opened, straight again, after
// playback on the null audio device, after a second playback), and the
// four images hold the same samples to the bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/document/document.h"
#include "app/document/document_object_services.h"
#include "app/document/region.h"
#include "app/playback/batch/batch_convert.h"
#include "app/playback/player.h"
#include "platform/documents/document_controller.h"
#include "platform/foundation/run_loop.h"
#include "plugins/delay/delay_family.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/reverb/reverb_family.h"
#include "tests/app/playback/batch/builtin_family_fixture.h"
#include "tests/app/playback/fake_player_controller.h"
#include "tests/support/same_samples.h"
#include "tests/support/sound_file.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTapeEcho = 147;
constexpr uint32_t kTwoBandReverb = 151;
constexpr uint32_t kMultibandCompressor = 194;
constexpr int64_t kPause = 88200;
constexpr int64_t kSineFrames = 66150, kBurstFrames = 44100;

using platform::documents::SaveOperation;

class SameMasterDiscImage : public batch_test::BuiltInFamilyTest {
 protected:
  SameMasterDiscImage()
      : BuiltInFamilyTest([] {
          const bool delays = RegisterDelayPlugIns(&CPlugTab::RegisterFactory);
          const bool reverbs = RegisterReverbPlugIns(&CPlugTab::RegisterFactory);
          const bool dynamics = RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory);
          return delays && reverbs && dynamics;
        }) {}

  void SetUp() override {
    BuiltInFamilyTest::SetUp();
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) savedCache_ = cache;
    ::setenv("XDG_CACHE_HOME", (outDir / "cache").c_str(), 1);
    SvSetDocumentServices(&services_);
    platform::foundation::setMainRunLoop(&loop_);
  }
  void TearDown() override {
    SvPlayer::stopPlaying();
    platform::foundation::setMainRunLoop(nullptr);
    platform::documents::DocumentController::shared().closeAllDocuments();
    SvSetDocumentServices(nullptr);
    if (savedCache_) ::setenv("XDG_CACHE_HOME", savedCache_->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    BuiltInFamilyTest::TearDown();
  }

  // A sine at -6 dB through the tape echo, then a 10 ms burst through the
  // reverb, back to back after the disc's pause; the compressor on the mix.
  void build(SvDocument& document) {
    SvDocData& doc = document.docData();
    const fs::path sine = dir_ / "sine.wav";
    ASSERT_EQ(std::system(("sox -n -r 44100 -b 16 -c 2 '" + sine.string() + "' synth " +
                           std::to_string(kSineFrames) + "s sine 440 gain -6 2>/dev/null")
                              .c_str()),
              0);
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(SvRegion::fileRegionWithPathArray({sine.string()}, &doc, kPause));
    regions.push_back(makePulseRegion(doc, kBurstFrames, 0, 16000, 0, 441));
    ASSERT_NE(regions[0], nullptr);
    ASSERT_NE(regions[1], nullptr);
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
    const std::pair<SvPluginChainOwner*, uint32_t> placed[] = {
        {&SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[0]), kTapeEcho},
        {&SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[1]), kTwoBandReverb},
        {&SvPluginChainRegistry::shared().mixChain(doc), kMultibandCompressor}};
    for (auto [chain, id] : placed) {
      const SvPiID piId{id, CDSPLibDescriptor::kMakerCode, 2, 2};
      auto plugin = SvPluginInstance::piWithID(&piId, chain);
      ASSERT_NE(plugin, nullptr) << id;
      ASSERT_TRUE(chain->addPluginAtEnd(std::move(plugin))) << id;
    }
  }

  // Save To a disc image package; answers the samples of its audio.
  std::vector<float> saveDiscImage(SvDocument& document) {
    const fs::path package = outDir / ("Image" + std::to_string(++images_) + ".sv3");
    EXPECT_TRUE(document.saveToFile(package.string(), SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr));
    return sound_file::ReadInterleaved(package / "Audio" / "bouncedAudio");
  }

  // Plays the sine's first 0.7 s through the null device.
  void play(SvDocument& document) {
    playback_test::FakeController controller;
    controller.cursor = 0;
    auto player = SvPlayer::create(&document.docData(), &controller);
    ASSERT_NE(player, nullptr);
    controller.cursor = kPause;
    player->doPlayStart();
    ASSERT_TRUE(player->isPlaying());
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(700)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      loop_.advance(std::chrono::milliseconds(50));
    }
    EXPECT_GT(controller.cursor, kPause + 4410) << "the device pulled audio";
    SvPlayer::stopPlaying();
  }

  SvBatchDocumentServices services_;
  platform::foundation::ManualRunLoop loop_;
  std::optional<std::string> savedCache_;
  int images_ = 0;
};

TEST_F(SameMasterDiscImage, DiscImagesAreEqualFreshAgainAndAfterPlayback) {
  SvDocument document;
  build(document);
  if (HasFatalFailure()) return;
  const std::vector<float> fresh = saveDiscImage(document);
  ASSERT_FALSE(fresh.empty());
  ASSERT_EQ(fresh.size() % 2, 0u);
  // The burst's last half second is silent dry: what sounds there, well
  // above the dither's last bit, is the tails of the echo and the reverb.
  const size_t tail = 2 * 22050;
  ASSERT_GT(fresh.size(), tail);
  float tailPeak = 0.0f;
  for (size_t i = fresh.size() - tail; i < fresh.size(); ++i) tailPeak = std::max(tailPeak, std::abs(fresh[i]));
  EXPECT_GT(tailPeak, 1e-3f) << "the chains' tails reach the image";

  const std::vector<float> again = saveDiscImage(document);
  play(document);
  const std::vector<float> afterPlayback = saveDiscImage(document);
  play(document);
  const std::vector<float> afterSecondPlayback = saveDiscImage(document);
  same_samples::ExpectEqualToTheFirst<float>(
      fresh, {{"straight after", &again}, {"after playback", &afterPlayback}, {"after a second playback", &afterSecondPlayback}});
}

}  // namespace
