// The render loop driven through the engine: what it writes (checked with
// sox against the sources), how it follows peaks and clips, how a cancel,
// a refused open or the size limit end it, and what files it leaves.
#include "app/playback/batch/render_element.h"

#include <filesystem>
#include <functional>

#include "app/document/files/fs_spec.h"
#include "app/document/files/resource_files.h"
#include "app/document/sd2_resources.h"
#include "app/playback/batch/nav_audio_descr.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace fs = std::filesystem;
using batch_test::BatchDocTest;
using batch_test::runAndRead;
using batch_test::soxFacts;

namespace {

struct RecordingProgress : SvBatchProgress {
  std::vector<double> seen;
  std::function<bool(size_t call)> answer = [](size_t) { return true; };
  bool doBatchElementBit(double frames) override {
    seen.push_back(frames);
    return answer(seen.size());
  }
};

class RenderTest : public BatchDocTest {
 protected:
  // The document playlist of the batch (no first pause, no meter).
  void handOver(const SvRegion* region = nullptr) {
    ASSERT_TRUE(SvEngine_SetBouncePlaylist(&doc, region, 1, false, false, region == nullptr, false));
  }
  std::unique_ptr<SvNavAudioDescr> destination(int fileMode, int fileType, int sampleSize, const char* name) {
    auto descr = SvNavAudioDescr::withFormat(fileMode, fileType, sampleSize, false);
    descr->setFilePath((outDir / name).string());
    return descr;
  }
  // One region with a pulse of `value` at `frame`, played at gain 2.
  void pulseDocument(int64_t frames, int64_t frame, int16_t value) {
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(makePulseRegion(doc, frames, frame, value, 88200));
    regions.back()->setGain(2.0, 0);
    regions.back()->setGain(2.0, 1);
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
    handOver(doc.rgnArray()[0].get());
  }

  SvDocData doc;
  RecordingProgress progress;
};

TEST_F(RenderTest, MixToTwentyFourBitWaveMatchesTheSources) {
  fill(doc, {{30000, 88200}, {20000, 1000}});
  const int64_t length = doc.audioLength() - 88200;
  ASSERT_EQ(length, 30000 + 1000 + 20000);
  handOver();
  auto out = destination(2, 1, 3, "Mix.wav");
  SvBounceClipTest clip;
  EXPECT_EQ(SvBatch_RenderElement(0, length, out.get(), &clip, true, &progress), kSvBatchOk);
  const auto facts = soxFacts(out->filePath());
  EXPECT_EQ(facts.frames, length);
  EXPECT_EQ(facts.channels, 2);
  const double sourcePeak = soxFacts(doc.rgnArray()[0]->audioFilePath()).maxAmplitude;
  EXPECT_NEAR(facts.maxAmplitude, sourcePeak, 1.0 / 32768);
  EXPECT_EQ(clip.clippingOffset, -1);
  EXPECT_NEAR(clip.maxValue, sourcePeak, 1e-4);
  EXPECT_EQ(runAndRead("sox --i -b '" + out->filePath() + "'"), "24\n");
}

TEST_F(RenderTest, SplitSixteenBitAiffWritesOneMonoFilePerSide) {
  fill(doc, {{40000, 88200}});
  handOver();
  auto out = destination(3, 0, 2, "Mix.aiff");
  ASSERT_TRUE(out->filePath_R());
  const int64_t length = doc.audioLength() - 88200;
  EXPECT_EQ(SvBatch_RenderElement(0, length, out.get(), nullptr, true, &progress), kSvBatchOk);
  const double sourcePeak = soxFacts(doc.rgnArray()[0]->audioFilePath()).maxAmplitude;
  for (const std::string& path : out->pathArray()) {
    const auto facts = soxFacts(path);
    EXPECT_EQ(facts.frames, length) << path;
    EXPECT_EQ(facts.channels, 1) << path;
    EXPECT_NEAR(facts.maxAmplitude, sourcePeak, 1.0 / 32768) << path;
  }
  EXPECT_EQ(runAndRead("sox --i -t '" + out->filePath() + "'"), "aiff\n");
}

TEST_F(RenderTest, BlocksOfSixteenThousandFramesWithOnePollEach) {
  fill(doc, {{16385, 88200}});
  handOver();
  EXPECT_EQ(SvBatch_RenderElement(0, 16385, nullptr, nullptr, true, &progress), kSvBatchOk);
  EXPECT_EQ(progress.seen, (std::vector<double>{0, 16384}));
}

TEST_F(RenderTest, EmptyLengthTouchesNothing) {
  auto out = destination(2, 0, 2, "None.aiff");
  for (int64_t length : {0, -5})
    EXPECT_EQ(SvBatch_RenderElement(0, length, out.get(), nullptr, true, &progress), kSvBatchEmpty);
  EXPECT_TRUE(progress.seen.empty());
  EXPECT_FALSE(fs::exists(out->filePath()));
}

TEST_F(RenderTest, ClipStopsTheRunAtItsPositionAndDeletesTheFile) {
  // 0.6 at gain 2 is 1.2, in the third block.
  const int64_t pulse = 40000;
  pulseDocument(60000, pulse, static_cast<int16_t>(0.6 * 32768));
  auto out = destination(2, 1, 2, "Clip.wav");
  SvBounceClipTest clip;
  EXPECT_EQ(SvBatch_RenderElement(0, 60000, out.get(), &clip, true, &progress), kSvBatchClipping);
  // The engine reports the start of the pull (8192 frames) where the peak rose.
  const int64_t pullStart = pulse / 8192 * 8192;
  EXPECT_EQ(clip.clippingOffset, pullStart);
  EXPECT_EQ(clip.maxValueOffset, pullStart);
  EXPECT_NEAR(clip.maxValue, 2.0 * 19660 / 32768, 1e-4);
  EXPECT_EQ(progress.seen.size(), 3u);
  EXPECT_FALSE(fs::exists(out->filePath()));
}

TEST_F(RenderTest, ClipWithoutStoppingRendersToTheEndAndKeepsTheFile) {
  const int64_t pulse = 40000;
  pulseDocument(60000, pulse, static_cast<int16_t>(0.6 * 32768));
  auto out = destination(2, 1, 2, "Clip.wav");
  SvBounceClipTest clip;
  EXPECT_EQ(SvBatch_RenderElement(0, 60000, out.get(), &clip, false, &progress), kSvBatchOk);
  EXPECT_EQ(clip.clippingOffset, pulse / 8192 * 8192);
  EXPECT_EQ(progress.seen.size(), 4u);
  EXPECT_EQ(soxFacts(out->filePath()).frames, 60000);
}

TEST_F(RenderTest, FullScaleIsNoClip) {
  // 16384 at gain 2 is exactly 1.0.
  pulseDocument(20000, 100, 16384);
  SvBounceClipTest clip;
  EXPECT_EQ(SvBatch_RenderElement(0, 20000, nullptr, &clip, true, &progress), kSvBatchOk);
  EXPECT_EQ(clip.clippingOffset, -1);
  EXPECT_FLOAT_EQ(clip.maxValue, 1.0f);
  EXPECT_EQ(clip.maxValueOffset, 0);
}

TEST_F(RenderTest, CancelAtTheFirstPollFinishesTheEngineAndLeavesNoFile) {
  fill(doc, {{40000, 88200}});
  handOver();
  auto out = destination(3, 1, 2, "Cancel.wav");
  SvBounceClipTest clip;
  clip.maxValueOffset = 77;
  progress.answer = [](size_t) { return false; };
  EXPECT_EQ(SvBatch_RenderElement(0, 40000, out.get(), &clip, true, &progress), kSvBatchCancelled);
  EXPECT_EQ(clip.clippingOffset, -1);
  EXPECT_EQ(clip.maxValueOffset, -1);
  EXPECT_EQ(clip.maxValue, 0.0f);
  for (const std::string& path : out->pathArray()) EXPECT_FALSE(fs::exists(path)) << path;
  // The engine left the bouncing state: it opens again.
  EXPECT_EQ(SvBatch_RenderElement(0, 100, nullptr, nullptr, true, nullptr), kSvBatchOk);
}

TEST_F(RenderTest, CancelHalfWayLeavesNoHalfWrittenFile) {
  fill(doc, {{100000, 88200}});
  handOver();
  auto out = destination(2, 0, 3, "Half.aiff");
  progress.answer = [](size_t call) { return call < 3; };
  EXPECT_EQ(SvBatch_RenderElement(0, 100000, out.get(), nullptr, true, &progress), kSvBatchCancelled);
  EXPECT_FALSE(fs::exists(out->filePath()));
  EXPECT_FALSE(fs::exists(outDir / "._Half.aiff"));
}

TEST_F(RenderTest, TwoGigabyteLimitAlertsBeforeTheEngineOpens) {
  fill(doc, {{1000, 88200}});
  handOver();
  auto out = destination(2, 0, 2, "Huge.aiff");
  EXPECT_EQ(SvBatch_RenderElement(0, 536870912, out.get(), nullptr, true, &progress), kSvBatchError);
  ASSERT_EQ(host->alerts.size(), 1u);
  EXPECT_EQ(host->alerts[0],
            "Error initiating the bounce process. Please make sure the size of the bounce file does not exceed 2GB.");
  EXPECT_FALSE(fs::exists(out->filePath()));
  EXPECT_TRUE(progress.seen.empty());
  // One frame less passes the test and opens; cancelling at once ends it.
  progress.answer = [](size_t) { return false; };
  EXPECT_EQ(SvBatch_RenderElement(0, 536870911, out.get(), nullptr, true, &progress), kSvBatchCancelled);
  EXPECT_EQ(host->alerts.size(), 1u);
  EXPECT_EQ(progress.seen, (std::vector<double>{0}));
}

TEST_F(RenderTest, RefusedOpenIsAnErrorWithoutDeletingAnything) {
  fill(doc, {{1000, 88200}});
  handOver();
  auto out = SvNavAudioDescr::withFormat(2, 0, 2, false);
  out->setFilePath_forDiscImage((outDir / "missing" / "x.aiff").string());
  EXPECT_EQ(SvBatch_RenderElement(0, 1000, out.get(), nullptr, true, &progress), kSvBatchError);
  EXPECT_TRUE(progress.seen.empty());
  EXPECT_TRUE(host->alerts.empty());
}

TEST_F(RenderTest, SplitSoundDesignerBounceGetsTheRegionListInBothFiles) {
  fill(doc, {{20000, 88200}});
  handOver();
  auto out = destination(3, 2, 2, "Pair.sd2");
  EXPECT_EQ(SvBatch_RenderElement(0, 20000, out.get(), nullptr, true, &progress), kSvBatchOk);
  for (const std::string& path : out->pathArray()) {
    auto spec = SvFSSpecFromPath(path);
    ASSERT_TRUE(spec);
    auto fork = SvOpenResourceFork(*spec, false);
    ASSERT_TRUE(fork) << path;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(fork->fork().get(kSvSd2RegionListType, kSvSd2ResourceId, bytes), platform::carbon::Status::ok);
    std::vector<SvSd2Region> regions;
    ASSERT_EQ(SvReadSd2Regions(bytes, regions), SvSd2ListStatus::ok);
    ASSERT_FALSE(regions.empty());
    EXPECT_EQ(regions.back().m_startTime, 0);
    EXPECT_EQ(regions.back().m_stopTime, 20000);
  }
  auto cancelled = destination(3, 2, 2, "Gone.sd2");
  progress.answer = [](size_t) { return false; };
  EXPECT_EQ(SvBatch_RenderElement(0, 20000, cancelled.get(), nullptr, true, &progress), kSvBatchCancelled);
  for (const std::string& path : cancelled->pathArray()) EXPECT_FALSE(fs::exists(path)) << path;
}

}  // namespace
