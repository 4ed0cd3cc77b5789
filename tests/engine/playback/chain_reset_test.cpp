// The same document always renders the same samples: a bounce and a CD
// render of a playlist whose chains hold a tape echo, a two-band reverb and
// a multiband compressor come out equal to the bit whether they run on a
// freshly opened document, straight after another render or after
// playback, and a distortion whose output fader moved starts its render at
// the new level rather than gliding from the old one. A timeline of a
// hundred regions, whose idle processors sit out the slices they are
// silent in, renders the same samples as with every processor run in every
// slice.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/catalogue.h"
#include "engine/engine_globals.h"
#include "plugins/delay/delay_family.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/reverb/reverb_family.h"
#include "tests/engine/playback/demo_playlist.h"
#include "tests/engine/plugins/builtin_fixture.h"
#include "tests/support/same_samples.h"
#include "tests/support/sound_file.h"

namespace {

constexpr int32_t kTapeEcho = 147;
constexpr int32_t kTwoBandReverb = 151;
constexpr int32_t kMultibandCompressor = 194;
constexpr int32_t kDistortion = 164;
constexpr int32_t kBounceMode = 1, kBurnMode = 2, kPlayMode = 0;

class SameDocumentSameSamples;
void ExpectAHundredRegionsAsThePlainPath(SameDocumentSameSamples& test, bool withChains);

class SameDocumentSameSamples : public builtin_test::TestTable {
  friend void ExpectAHundredRegionsAsThePlainPath(SameDocumentSameSamples& test, bool withChains);

 protected:
  void SetUp() override {
    dir_ = playback_test::MakeTempDir();
    ASSERT_TRUE(playback_test::MakeSourceFiles(dir_));
    UseRows({{nullptr, kTapeEcho, 0}, {nullptr, kTwoBandReverb, 0}, {nullptr, kMultibandCompressor, 0},
             {nullptr, kDistortion, 0}});
    // The families answer false for the rows this table leaves out.
    RegisterDelayPlugIns(&CPlugTab::RegisterFactory);
    RegisterReverbPlugIns(&CPlugTab::RegisterFactory);
    RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory);
    RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory);
    ASSERT_EQ(StartCatalogue(), 4);
  }
  void TearDown() override {
    for (SKestinPlugin* p : plugins_) KestinReleasePlugin(p);
    for (SKestinPluginChain* c : chains_) KestinDeletePluginChain(c);
    EndCatalogue();
    CPlugTab::ClearFactories();
    builtin_test::TestTable::TearDown();
  }

  SKestinPlugin* NewPlugin(SKestinEngine* engine, int32_t id) {
    for (int32_t i = 0; i < KestinGetCatalogueCount(engine); ++i) {
      SKestinDescriptor* d = KestinGetCatalogueEntry(engine, i);
      if (KestinGetDescriptorUniqueID(d) != id) continue;
      SKestinPlugin* plugin = KestinCreatePlugin(d);
      EXPECT_TRUE(KestinPreparePlugin(plugin, 0)) << id;
      plugins_.push_back(plugin);
      return plugin;
    }
    ADD_FAILURE() << "no plug-in " << id;
    return nullptr;
  }

  // The tape echo on the first region, the reverb on the mono second one,
  // the compressor on the mix.
  void BuildChains(playback_test::EngineWithPlaylist& setup) {
    const int32_t regionPlugIns[2] = {kTapeEcho, kTwoBandReverb};
    for (int r = 0; r < 2; ++r) {
      SKestinPluginChain* chain = KestinNewPluginChain();
      chains_.push_back(chain);
      KestinPluginChainAppend(chain, NewPlugin(setup.engine, regionPlugIns[r]));
      KestinRegionSetChain(setup.regions[static_cast<size_t>(r)], chain);
    }
    KestinPluginChainAppend(setup.mixChain, NewPlugin(setup.engine, kMultibandCompressor));
  }

  // The whole playlist as a 24-bit stereo file without dither, read back.
  std::vector<float> Bounce(playback_test::EngineWithPlaylist& setup,
                            int64_t frames = playback_test::kPlaylistFrames) {
    EXPECT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, kBounceMode));
    const std::filesystem::path out = dir_ / ("bounce" + std::to_string(bounces_++) + ".wav");
    const char* specs[2] = {out.c_str(), nullptr};
    KestinSetDitherMode(setup.engine, 0);
    EXPECT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 3, specs, 0));
    for (int64_t at = 0; at < frames; at += 16384)
      EXPECT_TRUE(KestinBounceBlock(setup.engine, at, std::min<int64_t>(16384, frames - at)));
    EXPECT_TRUE(KestinFinishBounce(setup.engine));
    return sound_file::ReadInterleaved(out);
  }

  // The playlist as the disc gets it, fetched in sectors' worth of frames.
  std::vector<int16_t> RenderCd(playback_test::EngineWithPlaylist& setup) {
    EXPECT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, kBurnMode));
    KestinSetDitherMode(setup.engine, 0);
    std::vector<int16_t> cd(2 * static_cast<size_t>(playback_test::kPlaylistFrames));
    for (int64_t at = 0; at < playback_test::kPlaylistFrames; at += 588 * 20) {
      const int64_t n = std::min<int64_t>(588 * 20, playback_test::kPlaylistFrames - at);
      EXPECT_TRUE(KestinRenderCdda(setup.engine, cd.data() + 2 * at, at, n));
    }
    return cd;
  }

  // Plays the start of the playlist through the null device.
  void Play(playback_test::EngineWithPlaylist& setup) {
    ASSERT_TRUE(KestinSetPlaylist(setup.engine, setup.playlist, setup.mixChain, 0.0f, false, kPlayMode));
    ASSERT_TRUE(KestinStart(setup.engine, 0, 0, 0));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_GT(KestinGetPlayPosition(setup.engine), 4410);
    ASSERT_TRUE(KestinStop(setup.engine));
  }

  // Renders four ways: fresh, straight again, after playback, after a
  // second playback.
  template <typename Render>
  void ExpectFourEqualRenders(Render render) {
    playback_test::EngineWithPlaylist setup;
    ASSERT_TRUE(setup.Build(dir_, kBounceMode));
    BuildChains(setup);
    const auto fresh = render(setup);
    ASSERT_EQ(fresh.size(), 2 * static_cast<size_t>(playback_test::kPlaylistFrames));
    const auto again = render(setup);
    Play(setup);
    const auto afterPlayback = render(setup);
    Play(setup);
    const auto afterSecondPlayback = render(setup);
    same_samples::ExpectEqualToTheFirst<typename std::decay_t<decltype(fresh)>::value_type>(
        fresh, {{"straight after", &again}, {"after playback", &afterPlayback}, {"after a second playback", &afterSecondPlayback}});
  }

  std::filesystem::path dir_;
  std::vector<SKestinPlugin*> plugins_;
  std::vector<SKestinPluginChain*> chains_;
  int bounces_ = 0;
};

TEST_F(SameDocumentSameSamples, BouncesAreEqualFreshAgainAndAfterPlayback) {
  ExpectFourEqualRenders([this](playback_test::EngineWithPlaylist& setup) { return Bounce(setup); });
}

TEST_F(SameDocumentSameSamples, CdRendersAreEqualFreshAgainAndAfterPlayback) {
  ExpectFourEqualRenders([this](playback_test::EngineWithPlaylist& setup) { return RenderCd(setup); });
}

// The distortion's Output (-40 .. 20 dB in 120 steps): step 40 is -20 dB.
TEST_F(SameDocumentSameSamples, AMovedOutputFaderRendersAtItsNewLevelFromTheFirstFrame) {
  constexpr uint32_t kMinus20dB = 40;
  std::vector<float> setBeforeTheFirstBounce, movedBetweenBounces;
  {
    playback_test::EngineWithPlaylist setup;
    ASSERT_TRUE(setup.Build(dir_, kBounceMode));
    SKestinPlugin* distortion = NewPlugin(setup.engine, kDistortion);
    KestinPluginChainAppend(setup.mixChain, distortion);
    SKestinParameter* output = KestinGetPluginParameter(distortion, 3);
    ASSERT_EQ(KestinGetParameterCFName(output), "Output");
    ASSERT_TRUE(KestinSetParameterValue(output, kMinus20dB));
    setBeforeTheFirstBounce = Bounce(setup);
  }
  {
    playback_test::EngineWithPlaylist setup;
    ASSERT_TRUE(setup.Build(dir_, kBounceMode));
    SKestinPlugin* distortion = NewPlugin(setup.engine, kDistortion);
    KestinPluginChainAppend(setup.mixChain, distortion);
    Bounce(setup);  // at 0 dB
    ASSERT_TRUE(KestinSetParameterValue(KestinGetPluginParameter(distortion, 3), kMinus20dB));
    movedBetweenBounces = Bounce(setup);
  }
  ASSERT_EQ(movedBetweenBounces.size(), setBeforeTheFirstBounce.size());
  ASSERT_FALSE(setBeforeTheFirstBounce.empty());
  for (size_t i = 0; i < setBeforeTheFirstBounce.size(); ++i)
    ASSERT_EQ(movedBetweenBounces[i], setBeforeTheFirstBounce[i]) << "frame " << i / 2;
}

// A hundred short regions with gaps after every third, every fourth from
// the mono file, the compressor on the mix, bounced with silent groups
// sitting out and with every processor run in every slice: the two equal
// to the bit. With chains, every tenth region has the tape echo (whose
// tail rings into the gaps and the next regions' time) and every tenth but
// five the reverb; without, the switches feed groups that are only looked
// at when fed.
void ExpectAHundredRegionsAsThePlainPath(SameDocumentSameSamples& test, bool withChains) {
  constexpr int32_t kRegions = 100, kLength = 2205, kStep = 2646, kGap = 441;
  playback_test::EngineWithPlaylist setup;
  setup.only = 2;
  ASSERT_TRUE(setup.Build(test.dir_, kBounceMode));
  int64_t end = 0;
  for (int32_t i = 0; i < kRegions; ++i) {
    SRegion* region = i < 2 ? setup.regions[static_cast<size_t>(i)] : KestinNewRegion();
    const int64_t start = static_cast<int64_t>(i) * kStep + (i / 3) * kGap;
    const bool mono = i % 4 == 1;
    KestinRegionSetPosition(region, start, mono ? (i * 131) % 20000 : (i * 397) % 40000, kLength, 1.0f);
    if (i >= 2) {
      KestinRegionSetFile(region, setup.files[mono ? 1 : 0]);
      KestinRegionSetGains(region, 0.5f + 0.005f * static_cast<float>(i), 0.9f);
      KestinPlaylistAppend(setup.playlist, region);
      setup.regions.push_back(region);
    }
    end = start + kLength;
  }
  for (int32_t i = 0; withChains && i < kRegions; ++i) {
    if (i % 10 != 0 && i % 10 != 5) continue;
    SKestinPluginChain* chain = KestinNewPluginChain();
    test.chains_.push_back(chain);
    KestinPluginChainAppend(chain, test.NewPlugin(setup.engine, i % 10 == 0 ? kTapeEcho : kTwoBandReverb));
    KestinRegionSetChain(setup.regions[static_cast<size_t>(i)], chain);
  }
  KestinPluginChainAppend(setup.mixChain, test.NewPlugin(setup.engine, kMultibandCompressor));
  const int64_t frames = end + 44100;
  const std::vector<float> gated = test.Bounce(setup, frames);
  EngineGlobals().gatedProcessLists.store(false);
  const std::vector<float> plain = test.Bounce(setup, frames);
  EngineGlobals().gatedProcessLists.store(true);
  ASSERT_EQ(gated.size(), 2 * static_cast<size_t>(frames));
  ASSERT_EQ(plain.size(), gated.size());
  float peak = 0.0f;
  for (size_t i = 0; i < gated.size(); ++i) {
    ASSERT_EQ(gated[i], plain[i]) << "frame " << i / 2;
    peak = std::max(peak, std::abs(gated[i]));
  }
  EXPECT_GT(peak, 0.05f);
}

TEST_F(SameDocumentSameSamples, AHundredRegionsWithChainsRenderAsWithEveryProcessorRunInEverySlice) {
  ExpectAHundredRegionsAsThePlainPath(*this, true);
}

TEST_F(SameDocumentSameSamples, AHundredRegionsWithoutChainsRenderAsWithEveryProcessorRunInEverySlice) {
  ExpectAHundredRegionsAsThePlainPath(*this, false);
}

}  // namespace
