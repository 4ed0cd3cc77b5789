#include <gtest/gtest.h>

#include "tests/app/burn/burn_fixture.h"

namespace burn_test {
namespace {

const std::string kCdda = "The current state of the project does not comply with the CDDA format.";

class BurnControllerTest : public BurnHostTest {};

TEST_F(BurnControllerTest, RedBookChecksRefuseTheSeriesWithTheirTexts) {
    struct Case {
        std::vector<TrackSpec> tracks;
        std::string alert;  // empty: accepted
    };
    std::vector<TrackSpec> short299 = tracksOf(2);
    short299[1].length = 299 * 588;
    std::vector<TrackSpec> exact300 = tracksOf(2);
    exact300[1].pause = 44100;
    exact300[1].absTime += 44100;
    exact300[1].length = 300 * 588;  // the pause does not count
    const Case cases[] = {
        {{}, "A project must contain at least one track."},
        {tracksOf(99), ""},
        {tracksOf(100), "A project can contain up to 99 tracks."},
        {exact300, ""},
        {short299, "Each track must be at least 4 seconds long. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert);
        host->alerts.clear();
        host->setupSheets = 0;
        LayoutController controller;
        controller.tracks = c.tracks;
        controller.doStartBurnSeries();
        if (c.alert.empty()) {
            EXPECT_TRUE(host->alerts.empty());
            EXPECT_EQ(host->setupSheets, 1);
            int64_t blocks = 0;
            for (const auto& track : controller.burnTrackArray()) blocks += track->trackBlocks();
            EXPECT_EQ(controller.numDiscBlocks(), blocks);
        } else {
            EXPECT_EQ(host->alerts, std::vector<std::string>{kCdda + " | " + c.alert});
            EXPECT_EQ(host->setupSheets, 0);
            EXPECT_EQ(controller.currentSetup(), nullptr);
        }
    }
}

TEST_F(BurnControllerTest, CatalogueNumberOnlyWithTwelveOrThirteenDigits) {
    for (const auto& [mcn, written] : std::vector<std::pair<std::string, bool>>{
             {"12345678901", false}, {"123456789012", true}, {"1234567890123", true}, {"12345678901234", false},
             {"12345678901A", false}, {"123456789012\n", false}}) {
        LayoutController controller;
        controller.mcn = mcn;
        EXPECT_EQ(controller.mcnDataForDisc().has_value(), written) << mcn;
    }
}

// Runs one series to its end on the recorder, answering each setup sheet
// with the copies text (first sheet only) and Burn.
struct SeriesResult {
    int burns = 0;
    std::vector<int> codes;
};

class SeriesTest : public BurnHostTest {
protected:
    int burnOnce(LayoutController& controller, const std::string& copies = "") {
        SvBurnSetup* setup = controller.currentSetup();
        if (!setup) return -3;
        if (!copies.empty()) setup->setupPanel().setCopiesText(copies);
        setup->setupPanel().ok();
        controller.burnSetup_end(*setup->setupPanel().endCode());
        return runProgress(controller);
    }
};

TEST_F(SeriesTest, ThreeCopiesBurnThreeDiscsWithASetupSheetBeforeEach) {
    auto recorder = addRecorder("Recorder");
    LayoutController controller;
    controller.tracks = tracksOf(2);
    controller.doStartBurnSeries();
    EXPECT_EQ(burnOnce(controller, "3"), 1);
    EXPECT_EQ(controller.numOfBurnCopies(), 3);
    EXPECT_EQ(burnOnce(controller), 1);
    EXPECT_EQ(burnOnce(controller), 1);
    EXPECT_EQ(host->setupSheets, 3);
    EXPECT_EQ(recorder->burns.size(), 3u);
    EXPECT_EQ(controller.seriesEnded, 1);
    EXPECT_FALSE(SvBurnController::isBurningAnywhere());
    EXPECT_TRUE(fs::exists(recorder->image.cuePath()));
}

TEST_F(SeriesTest, AbortingTheSecondCopyEndsTheSeries) {
    auto recorder = addRecorder("Recorder");
    LayoutController controller;
    controller.tracks = tracksOf(2, 60);
    controller.doStartBurnSeries();
    EXPECT_EQ(burnOnce(controller, "3"), 1);
    SvBurnSetup* setup = controller.currentSetup();
    ASSERT_NE(setup, nullptr);
    setup->setupPanel().ok();
    controller.burnSetup_end(1);
    SvBurnProgress* progress = controller.currentProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(SvBurnController::isBurningAnywhere());
    progress->closeButtonAction();
    ASSERT_EQ(progress->endCode(), 0);
    controller.burnProgress_end(0);
    EXPECT_EQ(controller.seriesEnded, 1);
    EXPECT_EQ(host->setupSheets, 2);
    // The aborted copy left nothing half-written beside the first one.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    EXPECT_FALSE(SvBurnController::isBurningAnywhere());
}

TEST_F(SeriesTest, CopyCountsOutOfRangeBurnOneDisc) {
    for (const std::string copies : {"0", "1001", ""}) {
        auto recorder = addRecorder("Recorder " + copies);
        LayoutController controller;
        controller.tracks = tracksOf(1);
        controller.doStartBurnSeries();
        SvBurnSetup* setup = controller.currentSetup();
        ASSERT_NE(setup, nullptr);
        setup->setupPanel().copiesText = copies;
        EXPECT_EQ(burnOnce(controller), 1) << copies;
        EXPECT_EQ(controller.numOfBurnCopies(), 1);
        EXPECT_EQ(controller.seriesEnded, 1);
        host->recorders.clear();
    }
}

TEST_F(SeriesTest, OptionsFollowPreferencesAndTheRecorder) {
    auto recorder = addRecorder("Recorder");
    std::vector<TrackSpec> tracks = tracksOf(2);
    tracks[0].isrc = "ABCDE1234567";
    tracks[0].scms = 2;
    tracks[0].preEmphasis = true;
    tracks[0].indexPoints = std::vector<uint32_t>{100};

    struct Case {
        bool cdTextPref, recorderCdText, recorderIsrc;
        bool expectCdText, expectIsrc;
    };
    const Case cases[] = {
        {true, true, true, true, true},
        {false, true, true, false, true},
        {true, false, false, false, false},
    };
    for (const Case& c : cases) {
        host->defaults.setBool("sv_WriteCdText", c.cdTextPref);
        host->defaults.setBool("sv_WritePreEmphasis", true);
        recorder->can.cdText = c.recorderCdText;
        recorder->can.isrc = c.recorderIsrc;
        recorder->burns.clear();
        LayoutController controller;
        controller.tracks = tracks;
        controller.mcn = "1234567890123";
        controller.doStartBurnSeries();
        EXPECT_EQ(burnOnce(controller), 1);
        ASSERT_EQ(recorder->burns.size(), 1u);
        const auto& burn = recorder->burns[0];
        // The disc's catalogue number goes on with its own switch.
        EXPECT_EQ(burn.settings.mediaCatalogNumber, std::optional<std::string>("1234567890123"));
        EXPECT_EQ(burn.settings.cdText.has_value(), c.expectCdText);
        if (burn.settings.cdText) {
            EXPECT_EQ(*burn.settings.cdText->text(0, SvCdTextKey::mcnIsrc), "1234567890123");
            EXPECT_EQ(*burn.settings.cdText->text(2, SvCdTextKey::title), "Track 2");
        }
        EXPECT_EQ(burn.tracks[0].isrc.has_value(), c.expectIsrc);
        EXPECT_EQ(burn.tracks[0].preEmphasis, true);
        EXPECT_FALSE(burn.tracks[0].copyState);  // SCMS preference off by default
        EXPECT_EQ(burn.tracks[0].indexPoints, (std::vector<uint32_t>{100}));
    }
}

TEST_F(SeriesTest, CancelOrFailedPreparationEndsTheSeriesWithoutABurn) {
    auto recorder = addRecorder("Recorder");
    {
        LayoutController controller;
        controller.tracks = tracksOf(1);
        controller.doStartBurnSeries();
        controller.currentSetup()->setupPanel().cancel();
        controller.burnSetup_end(0);
        EXPECT_EQ(controller.seriesEnded, 1);
    }
    {
        LayoutController controller;
        controller.tracks = tracksOf(1);
        controller.doStartBurnSeries();
        controller.lastProducer->prepareAnswer = false;
        controller.currentSetup()->setupPanel().ok();
        controller.burnSetup_end(1);
        EXPECT_EQ(controller.seriesEnded, 1);
        EXPECT_EQ(host->progressSheets, 0);
    }
    EXPECT_TRUE(recorder->burns.empty());
}

TEST(BurnOptionSwitches, ToggleAnswersTheNewState) {
    EXPECT_FALSE(SvBurnOption_IsSimulation());
    EXPECT_TRUE(SvBurnOption_ToggleSimulation());
    EXPECT_TRUE(SvBurnOption_IsSimulation());
    EXPECT_FALSE(SvBurnOption_ToggleSimulation());
    EXPECT_TRUE(SvBurnOption_ToggleUnderrunProtection());
    EXPECT_FALSE(SvBurnOption_ToggleUnderrunProtection());
    EXPECT_TRUE(SvBurnOption_ToggleBurnAsSession());
    EXPECT_FALSE(SvBurnOption_ToggleBurnAsSession());
}

TEST_F(BurnControllerTest, EjectAllAsksEveryRecorder) {
    EXPECT_FALSE(SvBurn_EjectAllMedia());
    auto first = addRecorder("A");
    auto second = addRecorder("B");
    EXPECT_TRUE(SvBurn_EjectAllMedia());
    EXPECT_EQ(first->ejects, 1);
    EXPECT_EQ(second->ejects, 1);
}

}  // namespace
}  // namespace burn_test
