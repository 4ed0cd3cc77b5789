// Batch lists: the elements and their sources, the set-ups with their save
// panels and placeholders, the runner through the engine, the entry
// operations and what a released list leaves on disk.
#include "app/playback/batch/batch_list.h"

#include <filesystem>

#include "app/document/region.h"
#include "app/playback/batch/batch_prefs.h"
#include "app/playback/batch/batch_results.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace fs = std::filesystem;
using batch_test::BatchDocTest;
using batch_test::PanelScript;
using batch_test::soxFacts;

namespace {

class BatchListTest : public BatchDocTest {
 protected:
  // Three regions named as given, 20000 frames each, one second apart.
  void threeRegions(std::vector<std::string> names) {
    fill(doc, {{20000, 88200}, {20000, 44100}, {20000, 44100}});
    for (size_t i = 0; i < names.size(); ++i) doc.rgnArray()[i]->setName(names[i]);
  }
  std::vector<SvRegion*> regions() const {
    std::vector<SvRegion*> list;
    for (const auto& region : doc.rgnArray()) list.push_back(region.get());
    return list;
  }
  void* window() { return &windowToken; }

  SvDocData doc;
  int windowToken = 0;
};

TEST_F(BatchListTest, ElementsTakeOnlyTheActionsOfTheirSource) {
  fill(doc, {{1000, 88200}});
  SvRegion* region = doc.rgnArray()[0].get();
  SvTrackMarker* track = doc.tracksArray()[0].get();
  for (int type = 0; type <= 13; ++type) {
    const bool regionTakes = type == 1 || type == 5 || type == 8;
    const bool trackTakes = type == 2 || type == 6 || type == 9;
    const bool mixTakes = type == 3 || type == 4 || type == 7 || type == 10;
    const bool objectTakes = type == 11 || type == 12;
    EXPECT_EQ(SvBatchElem::fromRgn(region, type, nullptr) != nullptr, regionTakes) << type;
    EXPECT_EQ(SvBatchElem::fromTrk(track, type, nullptr) != nullptr, trackTakes) << type;
    EXPECT_EQ(SvBatchElem::fromMix(&doc, type, nullptr) != nullptr, mixTakes) << type;
    EXPECT_EQ(SvBatchElem::fromObj(std::string("x"), type, nullptr) != nullptr, objectTakes) << type;
  }
  EXPECT_EQ(SvBatchElem::fromRgn(nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(SvBatchElem::fromMix(nullptr, 7, nullptr), nullptr);
  auto fresh = SvBatchElem::fromRgn(region, 5, nullptr);
  EXPECT_EQ(fresh->clipRecord().clippingOffset, -1);
  EXPECT_EQ(fresh->clipRecord().maxValueOffset, 0);
  EXPECT_EQ(fresh->clipRecord().maxValue, 0.0f);
  EXPECT_EQ(fresh->result(), 0);
  EXPECT_FALSE(fresh->hasDummyFiles());
}

TEST_F(BatchListTest, RenderRangesAndSpansFollowTheSource) {
  fill(doc, {{30000, 88200}, {20000, 1000}});
  doc.rgnArray()[1]->setName("Second");
  const SvTrackMarker* firstTrack = doc.tracksArray()[0].get();
  ASSERT_EQ(firstTrack->absTime(), 88200);
  auto track = SvBatchElem::fromTrk(doc.tracksArray()[0].get(), 6, nullptr);
  EXPECT_EQ(track->bounceStart(), 0);  // the batch playlist has no first pause
  EXPECT_EQ(track->bounceLength(), firstTrack->trackLength());
  auto region = SvBatchElem::fromRgn(doc.rgnArray()[1].get(), 5, nullptr);
  EXPECT_EQ(region->bounceStart(), 0);
  EXPECT_EQ(region->bounceLength(), 20000);
  EXPECT_EQ(region->sourceName(), "Second");
  EXPECT_EQ(region->docData(), &doc);
  auto mix = SvBatchElem::fromMix(&doc, 7, nullptr);
  EXPECT_EQ(mix->bounceLength(), doc.audioLength() - 88200);
  EXPECT_EQ(mix->progressMaxValue(), static_cast<double>(doc.audioLength() - 88200));
  EXPECT_EQ(mix->sourceName(), "Untitled");
  auto convert = SvBatchElem::fromObj(std::string("/some/where/Take.xyz"), 11, nullptr);
  EXPECT_EQ(convert->numCalculationFrames(), kSvBatchUnknownConversionFrames);
  EXPECT_EQ(convert->progressMaxValue(), 100.0);
  EXPECT_EQ(convert->sourceName(), "Take.xyz");
  auto usable = SvBatchElem::fromObj(std::vector<std::string>{"a.wav"}, 12, nullptr);
  EXPECT_EQ(usable->progressMaxValue(), 0.0);
  EXPECT_EQ(usable->bounceLength(), 0);
  EXPECT_FALSE(usable->doShowResults());
}

TEST_F(BatchListTest, SplitPlaceholdersComeInPairsOrNotAtAll) {
  fill(doc, {{1000, 88200}});
  auto split = SvNavAudioDescr::withFormat(3, 0, 2, false);
  split->setFilePath((outDir / "Pair.aiff").string());
  batch_test::touch(*split->filePath_R());  // the right name is taken after all
  auto element = SvBatchElem::fromRgn(doc.rgnArray()[0].get(), 1, std::move(split));
  EXPECT_FALSE(element->createDummyFiles());
  EXPECT_EQ(host->alerts, std::vector<std::string>{"The name already exists. "});
  EXPECT_FALSE(fs::exists(outDir / "Pair.L.aiff"));
  EXPECT_FALSE(element->hasDummyFiles());

  auto test = SvBatchElem::fromRgn(doc.rgnArray()[0].get(), 5, nullptr);
  EXPECT_FALSE(test->createDummyFiles());  // no destination
  auto descr = SvNavAudioDescr::withFormat(2, 0, 2, false);
  descr->setFilePath((outDir / "Empty.aiff").string());
  SvDocData empty;
  auto nothing = SvBatchElem::fromMix(&empty, 3, std::move(descr));
  EXPECT_FALSE(nothing->createDummyFiles());  // no frames
  EXPECT_EQ(host->alerts.size(), 1u);
}

TEST_F(BatchListTest, CancelledFirstPanelLeavesTheSecondRegionItsOwnPanel) {
  fill(doc, {{20000, 88200}, {30000, 44100}});
  doc.rgnArray()[0]->setName("One");
  doc.rgnArray()[1]->setName("Two");
  host->panels.push_back({std::nullopt, false, std::nullopt});
  host->panels.push_back({"Two.aiff", false, std::nullopt});
  SvBatch_BounceRegions(&doc, regions(), window());
  ASSERT_EQ(host->requests.size(), 2u);
  EXPECT_EQ(host->requests[0].title, "Bounce Region \"One\" to Hard Disk");
  EXPECT_EQ(host->requests[0].message, "Region 1 of 2");
  EXPECT_TRUE(host->requests[0].applyToAllEnabled);
  EXPECT_EQ(host->requests[1].message, "Region 2 of 2");
  EXPECT_FALSE(host->requests[1].applyToAllEnabled);
  EXPECT_EQ(host->resultsShown, 1);
  EXPECT_EQ(host->playersStopped, 1);
  EXPECT_EQ(host->broughtToFront, 1);
  // The bounce replaced the region (the preference's default).
  EXPECT_EQ(doc.rgnArray()[1]->audioFilePath(), (outDir / "Two.aiff").string());
  EXPECT_EQ(soxFacts(outDir / "Two.aiff").frames, 30000);
  EXPECT_FALSE(fs::exists(outDir / "One.aiff"));
}

TEST_F(BatchListTest, ApplyToAllSendsTheRestToTheSameFolderAndFormatNumberedWhenTaken) {
  threeRegions({"Intro", "Verse", "Verse"});
  host->controls = SvNavAudioSaverControls{2, 2, 0, false, false};
  host->panels.push_back({"Intro.wav", true, std::nullopt});
  SvBatchList list(window());
  ASSERT_TRUE(list.setupWithSourceArray(regions(), kSvBatchBounceRegion));
  EXPECT_EQ(host->requests.size(), 1u);
  ASSERT_EQ(list.batchElems().size(), 3u);
  const char* names[] = {"Intro.wav", "Verse.wav", "Verse-0.wav"};
  for (size_t i = 0; i < 3; ++i) {
    const SvNavAudioDescr* destination = list.batchElems()[i]->audioDescr();
    EXPECT_EQ(destination->fileName(), names[i]);
    EXPECT_EQ(destination->fileDirectory(), outDir.string());
    EXPECT_EQ(destination->sampleSize(), 3);
    EXPECT_TRUE(fs::exists(destination->filePath())) << "the placeholder reserves the name";
  }
}

TEST_F(BatchListTest, CancelWithApplyToAllEndsTheSetUpKeepingWhatWasGathered) {
  threeRegions({"A", "B", "C"});
  host->panels.push_back({"A.aiff", false, std::nullopt});
  host->panels.push_back({std::nullopt, true, std::nullopt});
  {
    SvBatchList list(window());
    ASSERT_TRUE(list.setupWithSourceArray(regions(), kSvBatchBounceRegion));
    EXPECT_EQ(host->requests.size(), 2u);
    ASSERT_EQ(list.batchElems().size(), 1u);
    EXPECT_TRUE(fs::exists(outDir / "A.aiff"));
  }
  // A list released before its run leaves no placeholder behind.
  EXPECT_FALSE(fs::exists(outDir / "A.aiff"));
}

TEST_F(BatchListTest, MixOfNothingButThePauseIsEmptyAndShowsNoTable) {
  SvDocData empty;
  EXPECT_FALSE(SvBatch_BounceMixToPath(&empty, (outDir / "mix.aiff").string(), window()));
  EXPECT_EQ(host->resultsShown, 0);
  EXPECT_FALSE(fs::exists(outDir / "mix.aiff"));
  EXPECT_FALSE(SvBatch_BounceMixForBurn(&empty, (outDir / "burn.aiff").string(), window()));
}

TEST_F(BatchListTest, MixBouncesToAGivenPathInTheDefaultFormat) {
  fill(doc, {{25000, 88200}});
  // The default format dithers: a full-scale sine would clip.
  doc.rgnArray()[0]->setGain(0.5, 0);
  doc.rgnArray()[0]->setGain(0.5, 1);
  batch_test::touch(outDir / "package.aiff", "old");
  EXPECT_TRUE(SvBatch_BounceMixToPath(&doc, (outDir / "package.aiff").string(), window()));
  EXPECT_EQ(host->resultsShown, 0);
  const auto facts = soxFacts(outDir / "package.aiff");
  EXPECT_EQ(facts.frames, 25000);
  EXPECT_EQ(facts.channels, 2);
  EXPECT_EQ(batch_test::runAndRead("sox --i -b '" + (outDir / "package.aiff").string() + "'"), "16\n");
}

TEST_F(BatchListTest, BounceDiscAsksForTheFileAndAnswersTheResult) {
  fill(doc, {{25000, 88200}});
  host->panels.push_back({std::nullopt, false, std::nullopt});
  EXPECT_FALSE(SvBatch_BounceDisc(&doc, window()));
  EXPECT_EQ(host->requests.at(0).title, "Bounce Mix to Hard Disk");
  EXPECT_EQ(host->requests.at(0).message, "Bounces Mix to Hard Disk");
  EXPECT_EQ(host->requests.at(0).defaultFileName, "Untitled");
  EXPECT_FALSE(host->requests.at(0).applyToAllEnabled);
  EXPECT_EQ(host->resultsShown, 0);
  host->panels.push_back({"Disc.aiff", false, std::nullopt});
  EXPECT_TRUE(SvBatch_BounceDisc(&doc, window()));
  EXPECT_EQ(host->resultsShown, 1);
  EXPECT_EQ(soxFacts(outDir / "Disc.aiff").frames, 25000);
}

// A name typed with another type's extension than the one chosen is
// written as that type under that name, and the panel then offers it.
TEST_F(BatchListTest, ATypedExtensionOfAnotherTypeChoosesThatType) {
  fill(doc, {{25000, 88200}});
  struct Case {
    int chosenItem;
    const char* typed;
    const char* written;
    const char* soxType;
    const char* offeredNext;
  };
  const Case cases[] = {
      {1, "Typed.wav", "Typed.wav", "wav", "wav"},
      {2, "Shout.aiff", "Shout.aiff", "aiff", "aiff"},
      {2, "Plain", "Plain.wav", "wav", "wav"},
      {1, "Dotted.take.aiff", "Dotted.take.aiff", "aiff", "aiff"},
  };
  for (const Case& c : cases) {
    host->controls.fileTypeItem = c.chosenItem;
    host->panels.push_back({c.typed, false, std::nullopt});
    ASSERT_TRUE(SvBatch_BounceDisc(&doc, window())) << c.typed;
    EXPECT_EQ(soxFacts(outDir / c.written).frames, 25000) << c.typed;
    EXPECT_EQ(batch_test::runAndRead("sox --i -t '" + (outDir / c.written).string() + "'"), std::string(c.soxType) + "\n")
        << c.typed;
    host->panels.push_back({std::nullopt, false, std::nullopt});
    SvBatch_BounceDisc(&doc, window());
    EXPECT_EQ(host->requests.back().requiredFileType, c.offeredNext) << c.typed;
  }
}

TEST_F(BatchListTest, BusyEngineRefusesEveryEntry) {
  fill(doc, {{1000, 88200}});
  ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, nullptr, 1, false, false, true, false));
  ASSERT_TRUE(SvEngine_IsBusy());
  EXPECT_FALSE(SvBatch_BounceMixToPath(&doc, (outDir / "x.aiff").string(), window()));
  SvBatch_CheckDiscClipping(&doc, window());
  SvBatch_CheckRegionClipping(&doc, regions(), window());
  EXPECT_EQ(host->playersStopped, 0);
  EXPECT_EQ(host->resultsShown, 0);
  EXPECT_FALSE(fs::exists(outDir / "x.aiff"));
}

TEST_F(BatchListTest, ClippingCheckFindsTheClipAndFollowsThePreference) {
  std::vector<std::unique_ptr<SvRegion>> list;
  list.push_back(makePulseRegion(doc, 60000, 40000, static_cast<int16_t>(0.6 * 32768), 88200));
  list.back()->setGain(2.0, 0);
  list.back()->setGain(2.0, 1);
  doc.setRgnArray(std::move(list));
  doc.updateMakingCddaCompliantNO();
  std::vector<std::string> rows;
  host->onResults = [&](SvDlogBatchResults& results) {
    rows = {results.objectValue("result", 0), results.objectValue("max_value", 0)};
  };
  SvBatch_CheckRegionClipping(&doc, regions(), window());
  EXPECT_EQ(rows.at(0), "Clipping detected");
  EXPECT_EQ(rows.at(1), " 1.58 dB");

  batch_test::setPrefsBox(*host->userDefaults(), "sv_stopBounceAtClip", false);
  SvBatchList run(window());
  ASSERT_TRUE(run.setupWithSourceArray(regions(), kSvBatchCheckRegionClipping));
  run.runAllCalculations();
  EXPECT_EQ(run.batchElems()[0]->result(), kSvBatchOk);
  EXPECT_EQ(run.batchElems()[0]->clipRecord().clippingOffset, 40000 / 8192 * 8192);
}

TEST_F(BatchListTest, ClippingCheckCountsRunsOfFullScaleSamplesAtTheirPlaceOnTheDisc) {
  // The run lies 18 CD frames into the region, which starts behind the
  // 2-second first pause: 88200 + 18 x 588 = 98784 frames, 00:02:18 in
  // minutes, seconds and CD frames.
  constexpr int64_t kRunInRegion = 18 * 588;
  struct Case {
    int16_t value;
    int64_t run;
    bool regionCheck;
    int32_t format;
    std::string result;
    std::string clipAt;
  };
  const Case cases[] = {
      {32767, 2, false, 1, "Successful", "No Clipping"},
      {32767, 2, true, 5, "Successful", "No Clipping"},
      {32766, 3, false, 5, "Successful", "No Clipping"},
      {32767, 3, false, 1, "Clipping detected", " 98784"},
      {32767, 3, false, 5, "Clipping detected", " 00:02:18"},
      {-32768, 3, true, 1, "Clipping detected", " 98784"},
      {32767, 3, true, 5, "Clipping detected", " 00:02:18"},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<SvRegion>> list;
    list.push_back(makePulseRegion(doc, 30000, kRunInRegion, c.value, 88200, c.run));
    doc.setRgnArray(std::move(list));
    doc.updateMakingCddaCompliantNO();
    host->windowTimeFormat = c.format;
    std::vector<std::string> row;
    std::string message;
    host->onResults = [&](SvDlogBatchResults& results) {
      row = {results.objectValue("result", 0), results.objectValue("clipping_offset", 0)};
      message = results.messageText();
    };
    if (c.regionCheck)
      SvBatch_CheckRegionClipping(&doc, regions(), window());
    else
      SvBatch_CheckDiscClipping(&doc, window());
    const std::string label = std::to_string(c.value) + " x" + std::to_string(c.run) +
                              (c.regionCheck ? " region" : " disc") + " format " + std::to_string(c.format);
    EXPECT_EQ(row, (std::vector<std::string>{c.result, c.clipAt})) << label;
    EXPECT_EQ(message, "Clipping: a sample beyond full scale, or 3 or more full-scale samples in a row.") << label;
  }
}

TEST_F(BatchListTest, RegionChecksRenderThroughTheMixChainAndRegionBouncesDoNot) {
  fill(doc, {{20000, 88200}});
  const SvPiID id{300, 2, 2, 2};
  SvPluginChainOwner& mixChain = SvPluginChainRegistry::shared().mixChain(doc);
  ASSERT_TRUE(mixChain.addPluginAtEnd(SvPluginInstance::piWithID(&id, &mixChain)));
  SvBatchList check(window());
  ASSERT_TRUE(check.setupWithSourceArray(regions(), kSvBatchCheckRegionClipping));
  check.runAllCalculations();
  EXPECT_EQ(check.batchElems()[0]->result(), kSvBatchOk);
  ASSERT_NE(SvEngine_CurrentPlaylist(), nullptr);
  EXPECT_EQ(SvEngine_CurrentPlaylist()->mixPlugins().size(), 1u);

  host->panels.push_back({"Plain.aiff", false, std::nullopt});
  SvBatchList bounce(window());
  ASSERT_TRUE(bounce.setupWithSourceArray(regions(), kSvBatchBounceRegion));
  bounce.runAllCalculations();
  EXPECT_EQ(bounce.batchElems()[0]->result(), kSvBatchOk);
  EXPECT_TRUE(SvEngine_CurrentPlaylist()->mixPlugins().empty());
}

TEST_F(BatchListTest, ReleasedListDeletesTheFilesOfFailedElementsOnly) {
  threeRegions({"Keep", "Stop", "Never"});
  host->panels.push_back({"Keep.aiff", true, std::nullopt});
  {
    SvBatchList list(window());
    ASSERT_TRUE(list.setupWithSourceArray(regions(), kSvBatchBounceRegion));
    list.runAllCalculations();
    for (const auto& element : list.batchElems()) EXPECT_EQ(element->result(), kSvBatchOk);
    list.batchElems()[1]->setResult(kSvBatchCancelled);
    list.batchElems()[2]->setResult(kSvBatchNotRun);
  }
  EXPECT_TRUE(fs::exists(outDir / "Keep.aiff"));
  EXPECT_FALSE(fs::exists(outDir / "Stop.aiff"));
  EXPECT_FALSE(fs::exists(outDir / "Never.aiff"));
}

TEST_F(BatchListTest, TracksBounceFromTheirStartThroughTheMix) {
  fill(doc, {{30000, 88200}, {20000, 200000}});
  ASSERT_EQ(doc.numTracks(), 2u);
  host->panels.push_back({"T.aiff", true, std::nullopt});
  SvBatch_BounceTracks(&doc, {doc.tracksArray()[0].get(), doc.tracksArray()[1].get()}, window());
  EXPECT_EQ(host->requests.at(0).message, "Track 1 of 2");
  ASSERT_EQ(host->resultsShown, 1);
  const SvTrackMarker* second = doc.tracksArray()[1].get();
  const auto facts = soxFacts(outDir / (second->marker()->name() + ".aiff"));
  EXPECT_EQ(facts.frames, second->trackLength());
}

TEST_F(BatchListTest, NamesFromTheDocumentBounceAsOneFileEachInTheChosenFolder) {
  fill(doc, {{20000, 88200}, {20000, 44100}, {20000, 44100}, {20000, 44100}});
  const std::vector<std::string> names = {"AC/DC", "../x", "/abs/x", "AC/DC"};
  for (size_t i = 0; i < names.size(); ++i) doc.rgnArray()[i]->setName(names[i]);
  host->panels.push_back({"First.aiff", true, std::nullopt});
  SvBatchList list(window());
  ASSERT_TRUE(list.setupWithSourceArray(regions(), kSvBatchBounceRegion));
  EXPECT_EQ(host->requests.at(0).defaultFileName, "AC-DC");
  EXPECT_EQ(host->requests.at(0).title, "Bounce Region \"AC/DC\" to Hard Disk") << "the title shows the name as it is";
  ASSERT_EQ(list.batchElems().size(), 4u);
  list.runAllCalculations();
  const char* expected[] = {"First.aiff", "x.aiff", "abs-x.aiff", "AC-DC.aiff"};
  for (size_t i = 0; i < 4; ++i) {
    const SvNavAudioDescr* destination = list.batchElems()[i]->audioDescr();
    EXPECT_EQ(destination->fileName(), expected[i]);
    EXPECT_EQ(fs::path(destination->filePath()).parent_path(), outDir);
    EXPECT_EQ(list.batchElems()[i]->result(), kSvBatchOk);
    EXPECT_EQ(soxFacts(outDir / expected[i]).frames, 20000) << expected[i];
  }
  EXPECT_FALSE(fs::exists(outDir.parent_path() / "x.aiff"));
  EXPECT_FALSE(fs::exists("/abs"));
}

TEST(BounceFileNames, NamesThatAreNoFileNameGetOne) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {".", "Untitled"}, {"..", "Untitled"}, {"", "Untitled"},  {".hidden", "hidden"},
      {"a\0b"s, "a-b"},  {" - Live", "Live"}, {"Intro", "Intro"}, {"a/b/c", "a-b-c"},
  };
  for (const auto& [name, fileName] : cases) EXPECT_EQ(SvNavAudioDescr::fileNameOfItem(name), fileName) << name;
  EXPECT_EQ(SvNavAudioDescr::fileNameOfItem(std::string(300, 'e')).size(), 200u);
  // A cut never splits a character: after the blank, 150 two-byte letters
  // are cut to 100 of them.
  std::string accented;
  for (int i = 0; i < 150; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(SvNavAudioDescr::fileNameOfItem(" " + accented).size(), 200u);
  const std::string odd = "x" + accented;  // byte 200 lies inside a letter
  EXPECT_EQ(SvNavAudioDescr::fileNameOfItem(odd).size(), 199u);
}

TEST_F(BatchListTest, ARegionFileCutShortAfterOpeningFailsTheBounceNamingTheFile) {
  fill(doc, {{60000, 88200}});
  doc.rgnArray()[0]->setName("Song");
  const fs::path source = doc.rgnArray()[0]->audioFilePath();
  fs::resize_file(source, fs::file_size(source) / 3);
  host->panels.push_back({"Song.aiff", false, std::nullopt});
  {
    SvBatchList list(window());
    ASSERT_TRUE(list.setupWithSourceArray(regions(), kSvBatchBounceRegion));
    list.runAllCalculations();
    EXPECT_EQ(list.batchElems()[0]->result(), kSvBatchError);
  }
  ASSERT_EQ(host->alerts.size(), 1u);
  EXPECT_NE(host->alerts[0].find(source.string()), std::string::npos) << host->alerts[0];
  EXPECT_FALSE(fs::exists(outDir / "Song.aiff")) << "no bounce of silence is left";
}

}  // namespace
