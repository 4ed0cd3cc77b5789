#include <gtest/gtest.h>

#include <cstdlib>

#include "app/document/doc_data.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/region.h"
#include "app/playback/playlist.h"
#include "engine/region_entry.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "tests/app/playback/doc_fixture.h"

namespace {

using namespace playback_test;

using PlaylistTest = DocTest;

TEST_F(PlaylistTest, TimelineStartsFollowOffsetsAndTheFirstPause) {
  struct Case {
    int64_t firstOffset;
    bool firstPause;
    int64_t firstStart;
  };
  const Case cases[] = {{0, true, 88200}, {0, false, 0}, {100000, true, 100000}, {100000, false, 11800},
                        {88200, false, 0}, {88201, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstOffset << (c.firstPause ? " with" : " without") << " pause");
    SvDocData doc;
    fill(doc, {{132300, c.firstOffset}, {132300, -44100}, {132300, 588}});
    for (const auto& region : doc.rgnArray()) ASSERT_EQ(region->audioLength(), 132300);
    SvKestinPlaylist playlist;
    const int64_t length = playlist.setupPlaylist(doc, c.firstPause);
    ASSERT_EQ(playlist.entries().size(), 3u);
    EXPECT_EQ(playlist.entries()[0]->start, c.firstStart);
    // The second starts one second before the end of the first.
    EXPECT_EQ(playlist.entries()[1]->start, c.firstStart + 132300 - 44100);
    EXPECT_EQ(playlist.entries()[2]->start, c.firstStart + 132300 - 44100 + 132300 + 588);
    EXPECT_EQ(length, c.firstStart + 132300 - 44100 + 132300 + 588 + 132300 + doc.silenceAtEnd());
  }
  SvDocData empty;
  SvKestinPlaylist none;
  EXPECT_EQ(none.setupPlaylist(empty, true), 0);
  EXPECT_TRUE(none.entries().empty());
}

TEST_F(PlaylistTest, EntriesCarryTrimLengthGainsFadesAndChains) {
  SvDocData doc;
  fill(doc, {{50000, 0}});
  SvRegion& region = *doc.rgnArray()[0];
  region.setTrimLength(1000, true);
  region.setGain(0.5, 0);
  region.setGain(0.25, 1);
  region.setFadeLength(4410, true);
  region.setFadeLength(8820, false);
  region.fadeInCurve().set2pntsParam(0.1, 0.2, 0.3, 0.9);
  region.fadeOutCurve().set2pntsParam(0.6, 0.7, 0.8, 0.05);

  const SvPiID id{301, 0, 2, 2};
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().regionChain(region);
  ASSERT_TRUE(chain.addPluginAtEnd(SvPluginInstance::piWithID(&id, &chain)));
  ASSERT_TRUE(chain.addPluginAtEnd(SvPluginInstance::piWithID(&id, &chain)));
  const SvPluginInstance* first = chain.piSpecs()[0].get();
  const SvPluginInstance* second = chain.piSpecs()[1].get();
  SvKestinPlaylist playlist;
  playlist.setupPlaylist(doc, true);
  ASSERT_EQ(playlist.entries().size(), 1u);
  const SRegion& entry = *playlist.entries()[0];
  EXPECT_EQ(entry.start, 88200);
  EXPECT_EQ(entry.trim, 1000);
  EXPECT_EQ(entry.length, 49000);
  EXPECT_FLOAT_EQ(entry.unused, 1.0f);
  EXPECT_NE(entry.file, nullptr);
  EXPECT_FLOAT_EQ(entry.leftGain, 0.5f);
  EXPECT_FLOAT_EQ(entry.rightGain, 0.25f);
  EXPECT_EQ(entry.fadeIn.length, 4410);
  EXPECT_FLOAT_EQ(entry.fadeIn.x1, 0.1f);
  EXPECT_FLOAT_EQ(entry.fadeIn.y1, 0.2f);
  EXPECT_FLOAT_EQ(entry.fadeIn.x2, 0.3f);
  EXPECT_FLOAT_EQ(entry.fadeIn.y2, 0.9f);
  EXPECT_EQ(entry.fadeOut.length, 8820);
  EXPECT_FLOAT_EQ(entry.fadeOut.x1, 0.6f);
  EXPECT_FLOAT_EQ(entry.fadeOut.y2, 0.05f);
  ASSERT_NE(entry.chain, nullptr);
  ASSERT_EQ(entry.chain->size(), 2u);
  EXPECT_EQ(reinterpret_cast<SKestinPlugin*>((*entry.chain)[0]), first->kestinPlugin());
  EXPECT_EQ(reinterpret_cast<SKestinPlugin*>((*entry.chain)[1]), second->kestinPlugin());
}

TEST_F(PlaylistTest, DocumentHandOverLengthTailAndRefusedModes) {
  SvDocData doc;
  fill(doc, {{44100, 0}, {30000, 1000}, {20000, 0}, {10000, 2000}, {5000, -1000}});
  doc.setSilenceAtEnd(88200);
  const int64_t fifthEnd = 88200 + 44100 + 1000 + 30000 + 20000 + 2000 + 10000 - 1000 + 5000;
  EXPECT_EQ(SvEngine_SetDocPlaylist(&doc, 0), fifthEnd + 88200);
  EXPECT_FLOAT_EQ(lastTailSeconds(), 2.0f);
  const int64_t engineLength = SvEngine_GetPlaylistLength();
  EXPECT_GE(engineLength, fifthEnd);
  const SvKestinPlaylist* handedOver = SvEngine_CurrentPlaylist();
  EXPECT_EQ(SvEngine_GetPlayingDocData(), &doc);
  EXPECT_TRUE(SvEngine_IsFree());

  SvDocData other;
  fill(other, {{1000, 0}});
  for (int32_t mode : {1, 2, 3, 6, -1}) {
    EXPECT_EQ(SvEngine_SetDocPlaylist(&other, mode), 0) << mode;
    EXPECT_EQ(SvEngine_GetPlaylistLength(), engineLength) << mode;
    EXPECT_EQ(SvEngine_CurrentPlaylist(), handedOver);
    EXPECT_EQ(SvEngine_GetPlayingDocData(), &doc);
  }
  EXPECT_FALSE(SvEngine_SetBouncePlaylist(&other, nullptr, 0, true, false, true, true));
  EXPECT_FALSE(SvEngine_IsBusy());

  // No regions: nothing to play.
  SvDocData empty;
  EXPECT_EQ(SvEngine_SetDocPlaylist(&empty, 0), 0);
  EXPECT_FALSE(SvEngine_SetBurnPlaylist(&empty));
  EXPECT_FALSE(SvEngine_IsBusy());
}

TEST_F(PlaylistTest, BounceAndBurnHoldTheEngineOnPairZeroUntilReleased) {
  SvDocData doc;
  fill(doc, {{44100, 0}, {22050, 0}});
  doc.setSilenceAtEnd(44100);
  ASSERT_TRUE(SvEngine_SelectOutput(1));

  // One region: from frame 0, without the document's tail.
  ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, doc.rgnArray()[1].get(), 1, true, false, true, false));
  EXPECT_EQ(SvEngine_CurrentPlaylist()->entries()[0]->start, 0);
  EXPECT_EQ(SvEngine_GetPlaylistLength(), 22050);
  EXPECT_FLOAT_EQ(lastTailSeconds(), 0.0f);
  EXPECT_TRUE(SvEngine_IsBusy());
  EXPECT_FALSE(SvEngine_IsBurning());
  EXPECT_EQ(SvEngine_GetOutputIndex(), 0);
  EXPECT_TRUE(SvEngine_Release());
  EXPECT_FALSE(SvEngine_IsBusy());
  EXPECT_EQ(SvEngine_GetOutputIndex(), 1);

  // The whole document in test mode keeps its tail.
  ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, nullptr, 3, true, false, true, false));
  EXPECT_GE(SvEngine_GetPlaylistLength(), 88200 + 44100 + 22050);
  EXPECT_FLOAT_EQ(lastTailSeconds(), 1.0f);
  SvEngine_Release();

  ASSERT_TRUE(SvEngine_SetBurnPlaylist(&doc));
  EXPECT_TRUE(SvEngine_IsBusy());
  EXPECT_TRUE(SvEngine_IsBurning());
  EXPECT_EQ(SvEngine_GetOutputIndex(), 0);
  SvEngine_Release();
  EXPECT_FALSE(SvEngine_IsBurning());
  EXPECT_EQ(SvEngine_GetOutputIndex(), 1);

  // A document with nothing to burn leaves the engine on its own pair.
  SvDocData empty;
  EXPECT_FALSE(SvEngine_SetBurnPlaylist(&empty));
  EXPECT_FALSE(SvEngine_IsBusy());
  EXPECT_EQ(SvEngine_GetOutputIndex(), 1);
}

TEST_F(PlaylistTest, LevelMeterIsLastInTheMixChainOfThePlayingModesOnly) {
  SvDocData doc;
  fill(doc, {{4410, 0}});
  const SvPiID id{301, 0, 2, 2};
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  ASSERT_TRUE(chain.addPluginAtEnd(SvPluginInstance::piWithID(&id, &chain)));
  const SvPluginInstance* mix = chain.piSpecs()[0].get();
  auto meter = SvPluginInstance::piWithID(&id, nullptr);
  SvPi_SetMainLevelMeter(meter.get());
  const std::vector<SKestinPlugin*> withMeter{mix->kestinPlugin(), meter->kestinPlugin()};
  const std::vector<SKestinPlugin*> withoutMeter{mix->kestinPlugin()};

  for (int32_t mode : {0, 4, 5}) {
    ASSERT_GT(SvEngine_SetDocPlaylist(&doc, mode), 0) << mode;
    EXPECT_EQ(SvEngine_CurrentPlaylist()->mixPlugins(), withMeter) << mode;
  }
  ASSERT_TRUE(SvEngine_SetBurnPlaylist(&doc));
  EXPECT_EQ(SvEngine_CurrentPlaylist()->mixPlugins(), withoutMeter);
  SvEngine_Release();
  // Without the mix chain there is no meter either.
  ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, nullptr, 1, true, true, false, false));
  EXPECT_TRUE(SvEngine_CurrentPlaylist()->mixPlugins().empty());
}

}  // namespace
