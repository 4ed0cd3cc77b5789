#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/burn/burn_doc_controller.h"
#include "app/burn/burn_glue.h"
#include "app/document/region_marker.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/playlist.h"
#include "tests/app/burn/burn_fixture.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace burn_test {
namespace {

std::vector<int16_t> readSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

// An audio file as raw 16-bit little-endian samples, read by sox.
std::vector<int16_t> soxSamples(const fs::path& file, const fs::path& raw) {
    const std::string command = "sox '" + file.string() + "' -t raw -e signed -b 16 -L '" + raw.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return readSamples(raw);
}

class BurnDocTest : public batch_test::BatchDocTest {
protected:
    void SetUp() override {
        BatchDocTest::SetUp();
        burnDir = freshDir(std::string("doc-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        burnHost = std::make_unique<FakeBurnHost>(burnDir);
        fs::create_directories(burnDir / "cache");
        recorder = std::make_shared<FakeRecorder>("Drive", burnDir);
        burnHost->recorders = {recorder};
        SvBurn_SetHost(burnHost.get());
    }
    void TearDown() override {
        SvBurn_SetHost(nullptr);
        BatchDocTest::TearDown();
    }

    // Regions over half-scale sines, so that no render clips.
    void fillHalfScale(const std::vector<std::pair<int64_t, int64_t>>& framesAndOffsets) {
        std::vector<std::unique_ptr<SvRegion>> regions;
        for (auto [frames, offset] : framesAndOffsets) {
            const std::string path = (burnDir / ("half" + std::to_string(++files_) + ".wav")).string();
            const std::string command = "sox -n -r 44100 -b 16 -c 2 '" + path + "' synth " + std::to_string(frames) +
                                        "s sine 440 vol 0.5 2>/dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0);
            regions.push_back(SvRegion::fileRegionWithPathArray({path}, &doc, offset));
            ASSERT_NE(regions.back(), nullptr);
        }
        doc.setRgnArray(std::move(regions));
        doc.updateMakingCddaCompliantNO();
    }

    // Burns one copy; answers the progress result.
    int burnOneCopy(SvBurnDocController& controller) {
        controller.doStartBurnSeries();
        if (!controller.currentSetup()) return -3;
        controller.currentSetup()->setupPanel().ok();
        controller.burnSetup_end(1);
        return runProgress(controller);
    }

    // The document's disc from the first track's index 1 to the end of the
    // last region, as the regions' files hold it at their places.
    std::vector<int16_t> expectedFromSources(int64_t endFrame) {
        std::vector<int16_t> disc(static_cast<size_t>((endFrame - 88200) * 2), 0);
        int n = 0;
        for (const auto& region : doc.rgnArray()) {
            const auto samples = soxSamples(region->audioFilePath(), burnDir / ("src" + std::to_string(++n) + ".raw"));
            const int64_t at = (region->startAbsTime() - 88200) * 2;
            for (size_t i = 0; i < samples.size() && at + static_cast<int64_t>(i) < static_cast<int64_t>(disc.size()); ++i)
                disc[static_cast<size_t>(at) + i] = samples[i];
        }
        return disc;
    }

    int64_t lastTrackStopFrame() {
        const auto& track = doc.tracksArray().back();
        return (track->absTime() + track->trackLength()) / 588 * 588;
    }

    fs::path burnDir;
    std::unique_ptr<FakeBurnHost> burnHost;
    std::shared_ptr<FakeRecorder> recorder;
    SvDocData doc;
    int windowToken = 0;  // the document window the sheets would attach to
};

TEST_F(BurnDocTest, TwoUntouchedRegionsAreRenderedWhileWritingSampleForSample) {
    fillHalfScale({{44100 * 5, 88200}, {44100 * 6 + 100, 44100}});
    ASSERT_EQ(doc.tracksArray().size(), 2u);
    int ended = 0;
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc, [&] { ++ended; });
    ASSERT_EQ(burnOneCopy(controller), 1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(fs::is_empty(burnDir / "cache"));  // nothing had to be rendered first
    EXPECT_FALSE(SvEngine_IsBusy());                // the engine was given back

    const auto image = readSamples(recorder->image.imagePath());
    const int64_t stop = lastTrackStopFrame();
    ASSERT_EQ(static_cast<int64_t>(image.size()), (stop - 88200) * 2);
    const auto expected = expectedFromSources(stop);
    EXPECT_TRUE(image == expected);

}

TEST_F(BurnDocTest, OneDiscImageRegionIsReadStraightFromItsFile) {
    fill(doc, {{44100 * 5, 88200}});
    ASSERT_TRUE(SvBurnGlue_DiscImageFileRef(&doc));
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    ASSERT_EQ(burnOneCopy(controller), 1);
    EXPECT_TRUE(fs::is_empty(burnDir / "cache"));
    const auto image = readSamples(recorder->image.imagePath());
    EXPECT_TRUE(image == expectedFromSources(lastTrackStopFrame()));
}

TEST_F(BurnDocTest, ChangedRegionsAreRenderedToACacheThatIsGoneAfterTheSeries) {
    fillHalfScale({{44100 * 5, 88200}});
    doc.rgnArray()[0]->setGain(0.5, 0);
    doc.rgnArray()[0]->setGain(0.5, 1);
    ASSERT_TRUE(doc.hasToBeCachedBeforeBurning());
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    controller.doStartBurnSeries();
    SvBurnSetupPanel& panel = controller.currentSetup()->setupPanel();
    panel.setCopiesText("2");
    panel.ok();
    controller.burnSetup_end(1);
    auto* producer = static_cast<SvBurnDocProducer*>(controller.burnProducer());
    ASSERT_NE(producer, nullptr);
    ASSERT_TRUE(producer->cachePath());
    EXPECT_TRUE(fs::exists(*producer->cachePath()));
    ASSERT_EQ(runProgress(controller), 1);
    // The image is the rendered bounce, sample for sample, and that is
    // half the source within the dither's few steps.
    ASSERT_TRUE(fs::exists(*producer->cachePath()));  // kept for the next copy
    const auto image = readSamples(recorder->image.imagePath());
    const auto bounce = soxSamples(*producer->cachePath(), burnDir / "cache.raw");
    ASSERT_GE(bounce.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), bounce.begin()));
    const auto source = expectedFromSources(lastTrackStopFrame());
    ASSERT_EQ(image.size(), source.size());
    int64_t off = 0;
    for (size_t i = 0; i < image.size(); ++i)
        if (std::abs(image[i] - source[i] / 2.0) > 8.0) ++off;
    EXPECT_EQ(off, 0);
    // The second copy is cancelled at its setup sheet: the cache goes too.
    controller.currentSetup()->setupPanel().cancel();
    controller.burnSetup_end(0);
    EXPECT_TRUE(fs::is_empty(burnDir / "cache"));
    EXPECT_FALSE(SvEngine_IsBusy());
}

TEST_F(BurnDocTest, TracksBreakingTheRedBookRulesAlertAndKeepTheMarkers) {
    // The second track starts 2 seconds after the first.
    fill(doc, {{88200, 88200}, {44100 * 6, 0}});
    const size_t tracksBefore = doc.tracksArray().size();
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    controller.doStartBurnSeries();
    EXPECT_EQ(controller.currentSetup(), nullptr);
    ASSERT_EQ(burnHost->alerts.size(), 1u);
    EXPECT_EQ(burnHost->alerts[0],
              "The current state of the project does not comply with the CDDA format. | Please check the following "
              "and try again.\rEach track must be at least 4 seconds long.\rA CD track can consist of up to 98 index "
              "points.\rThe time between two index points must be at least 1 second long.");
    EXPECT_EQ(doc.tracksArray().size(), tracksBefore);
}

TEST_F(BurnDocTest, TrackDataReachesTheLayoutAndTheCdTextBlock) {
    fill(doc, {{44100 * 5, 88200}, {44100 * 5, 0}});
    doc.setUpcEanCode(std::string("1234567890123"));
    SvRegionMarker* first = doc.tracksArray()[0]->trackStart();
    first->setIsrcCode("ABCDE1234567");
    first->trackData()->cdTextInfo().title = "Opening";
    doc.tracksArray()[1]->trackStart()->setIsrcCode("SHORT");
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    ASSERT_EQ(burnOneCopy(controller), 1);
    ASSERT_EQ(recorder->burns.size(), 1u);
    const auto& burn = recorder->burns[0];
    ASSERT_EQ(burn.tracks.size(), 2u);
    EXPECT_EQ(burn.tracks[0].preGapBlocks, 150);
    EXPECT_EQ(burn.tracks[0].isrc, std::optional<std::string>("ABCDE1234567"));
    EXPECT_FALSE(burn.tracks[1].isrc);  // not 12 characters: left off the track
    EXPECT_EQ(burn.settings.mediaCatalogNumber, std::optional<std::string>("1234567890123"));
    ASSERT_TRUE(burn.settings.cdText);
    EXPECT_EQ(*burn.settings.cdText->text(1, SvCdTextKey::title), "Opening");
    EXPECT_EQ(*burn.settings.cdText->text(2, SvCdTextKey::mcnIsrc), "SHORT");  // any length in CD-Text
    EXPECT_EQ(*burn.settings.cdText->text(0, SvCdTextKey::mcnIsrc), "1234567890123");
    // The cue sheet beside the image tells the same layout.
    std::ifstream cue(recorder->image.cuePath());
    const std::string sheet((std::istreambuf_iterator<char>(cue)), std::istreambuf_iterator<char>());
    EXPECT_NE(sheet.find("CATALOG 1234567890123\n"), std::string::npos);
    EXPECT_NE(sheet.find("ISRC ABCDE1234567\n"), std::string::npos);
    const int64_t secondStart = doc.tracksArray()[1]->absTime() / 588 - 150;
    EXPECT_NE(sheet.find("INDEX 01 " + platform::discrecording::FormatMsf(secondStart)), std::string::npos);
}

}  // namespace
}  // namespace burn_test
