#include <gtest/gtest.h>

#include <cmath>

#include "app/burn/burn_strings.h"
#include "tests/app/burn/burn_fixture.h"

namespace burn_test {
namespace {

using platform::discrecording::BurnState;
using platform::discrecording::BurnStatus;

class BurnProgressTest : public BurnHostTest {
protected:
    // A series of `copies` on a recorder, up to a running progress.
    SvBurnProgress* startBurn(LayoutController& controller, const std::string& copies, bool test = false) {
        addRecorder("Drive");
        controller.tracks = tracksOf(1);
        controller.doStartBurnSeries();
        SvBurnSetupPanel& panel = controller.currentSetup()->setupPanel();
        panel.setCopiesText(copies);
        panel.testBurnBox.on = test;
        panel.ok();
        controller.burnSetup_end(1);
        return controller.currentProgress();
    }
    static BurnStatus writing(double speed) {
        BurnStatus status;
        status.state = BurnState::trackWrite;
        status.totalTracks = 1;
        status.currentSpeedKBps = speed;
        return status;
    }
};

TEST_F(BurnProgressTest, WritingTextsOfASeriesAndOfATestBurn) {
    {
        LayoutController controller;
        SvBurnProgress* progress = startBurn(controller, "2");
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->buttonTitle, "Abort");
        progress->burnStatusChanged(writing(0));
        const int track = controller.currTrackNumber();
        EXPECT_EQ(progress->statusState, "Writing Track " + std::to_string(track) + " of 1\n\nDisc 1 of 2");
        ASSERT_EQ(runProgress(controller), 1);
        progress = controller.currentProgress();
        ASSERT_EQ(progress, nullptr);  // the next disc's setup sheet comes first
        controller.currentSetup()->setupPanel().ok();
        controller.burnSetup_end(1);
        progress = controller.currentProgress();
        ASSERT_NE(progress, nullptr);
        progress->burnStatusChanged(writing(0));
        EXPECT_EQ(progress->statusState.substr(progress->statusState.find("\n\n")), "\n\nDisc 2 of 2");
        ASSERT_EQ(runProgress(controller), 1);
    }
    {
        host->recorders.clear();
        LayoutController controller;
        SvBurnProgress* progress = startBurn(controller, "1", true);
        ASSERT_NE(progress, nullptr);
        progress->burnStatusChanged(writing(0));
        EXPECT_EQ(progress->statusState.rfind("Test Writing Track ", 0), 0u);
        EXPECT_EQ(progress->statusState.find("\n\n"), std::string::npos);
        ASSERT_EQ(runProgress(controller), 1);
    }
}

TEST_F(BurnProgressTest, RemainingTimeFromTheDiscLeftAndTheSpeed) {
    LayoutController fresh;
    SvBurnProgress* progress = startBurn(fresh, "1");
    ASSERT_NE(progress, nullptr);
    // Let the burn finish, then look at the figures with the disc done.
    while (!progress->endCode()) progress->pollStatus();
    ASSERT_DOUBLE_EQ(fresh.currDiscPercent(), 1.0);
    progress->burnStatusChanged(writing(100));
    EXPECT_EQ(progress->remainingTime, "");  // nothing left
    fresh.burnProducer()->initNextBurnOfSeries();
    // With nothing produced the whole disc is left: kilobytes / speed seconds.
    const double kilobytes = fresh.numDiscBlocks() * 2352.0 / 1024.0;
    const double speed = kilobytes / 30.0;  // 30 seconds at this speed
    progress->burnStatusChanged(writing(speed));
    const long seconds = std::lround(kilobytes / static_cast<int>(speed));
    char expected[80];
    std::snprintf(expected, sizeof expected, "Remaining Time: %02ld:%02ld", seconds / 60, seconds % 60);
    EXPECT_EQ(progress->remainingTime, expected);
    progress->burnStatusChanged(writing(0));  // speed 0 keeps the last text
    EXPECT_EQ(progress->remainingTime, expected);
    fresh.burnProgress_end(1);
}

TEST_F(BurnProgressTest, FailureShowsTheErrorOrTheDisconnectedRecorder) {
    LayoutController controller;
    SvBurnProgress* progress = startBurn(controller, "1");
    ASSERT_NE(progress, nullptr);
    BurnStatus failed;
    failed.state = BurnState::failed;
    failed.errorString = "Write error";
    failed.additionalSenseString = "Medium error";
    progress->burnStatusChanged(failed);
    EXPECT_EQ(progress->statusState, "Write error\rMedium error");
    EXPECT_EQ(progress->buttonTitle, "Ok");
    EXPECT_TRUE(progress->barsHidden);
    progress->deviceDisappeared();
    progress->burnStatusChanged(failed);
    EXPECT_EQ(progress->statusState, "The Recorder was disconnected");
    progress->closeButtonAction();
    EXPECT_EQ(progress->endCode(), 0);
    controller.burnProgress_end(0);
    EXPECT_EQ(controller.seriesEnded, 1);
}

TEST_F(BurnProgressTest, UnpluggedRecorderEndsTheBurnAsDisconnected) {
    auto recorder = addRecorder("Drive");
    recorder->unplugsWhileWriting = true;
    LayoutController controller;
    controller.tracks = tracksOf(1);
    controller.doStartBurnSeries();
    controller.currentSetup()->setupPanel().ok();
    controller.burnSetup_end(1);
    SvBurnProgress* progress = controller.currentProgress();
    ASSERT_NE(progress, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!progress->isShowingError() && std::chrono::steady_clock::now() < deadline) {
        progress->pollStatus();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(progress->isShowingError());
    EXPECT_EQ(progress->statusState, "The Recorder was disconnected");
    EXPECT_EQ(progress->buttonTitle, "Ok");
    EXPECT_TRUE(progress->barsHidden);
    progress->buttonEnabled = true;
    progress->closeButtonAction();
    EXPECT_EQ(progress->endCode(), 0);
    controller.burnProgress_end(0);
    EXPECT_EQ(controller.seriesEnded, 1);
    EXPECT_TRUE(host->savedImages.empty());
}

TEST_F(BurnProgressTest, BurnToADiscImageEndsByNamingTheImageAndItsFolder) {
    auto recorder = addRecorder("Image");
    LayoutController controller;
    controller.tracks = tracksOf(1);
    controller.doStartBurnSeries();
    SvBurnSetupPanel& panel = controller.currentSetup()->setupPanel();
    panel.setCopiesText("2");
    panel.ok();
    controller.burnSetup_end(1);
    ASSERT_EQ(runProgress(controller), 1);
    // Between the copies nothing is said yet: the series has not ended.
    EXPECT_TRUE(host->savedImages.empty());
    controller.currentSetup()->setupPanel().ok();
    controller.burnSetup_end(1);
    ASSERT_EQ(runProgress(controller), 1);
    ASSERT_EQ(host->savedImages, std::vector<fs::path>{recorder->image.imagePath()});
    EXPECT_TRUE(fs::exists(host->savedImages.front()));
    EXPECT_EQ(SvBurn_DiscImageSavedText(host->savedImages.front()),
              "The disc image \"" + recorder->image.imagePath().filename().string() +
                  "\" was saved in the folder \"" + dir.string() + "\".");
}

TEST_F(BurnProgressTest, ATestBurnWritesNoImageAndSaysNothingOfOne) {
    addRecorder("Image");
    LayoutController controller;
    controller.tracks = tracksOf(1);
    controller.doStartBurnSeries();
    SvBurnSetupPanel& panel = controller.currentSetup()->setupPanel();
    panel.testBurnBox.on = true;
    panel.ok();
    controller.burnSetup_end(1);
    ASSERT_EQ(runProgress(controller), 1);
    EXPECT_TRUE(host->savedImages.empty());
}

TEST_F(BurnProgressTest, ButtonIsDisabledUntilTheTimerFires) {
    // A host that keeps delayed work for later.
    struct HoldingHost : FakeBurnHost {
        using FakeBurnHost::FakeBurnHost;
        void performAfterDelay(double seconds, std::function<void()> work) override {
            delays.push_back(seconds);
            held.push_back(std::move(work));
        }
        std::vector<double> delays;
        std::vector<std::function<void()>> held;
    } holding(dir);
    holding.recorders = {std::make_shared<FakeRecorder>("Drive", dir)};
    SvBurn_SetHost(&holding);
    LayoutController controller;
    controller.tracks = tracksOf(1, 60);
    controller.doStartBurnSeries();
    controller.currentSetup()->setupPanel().ok();
    controller.burnSetup_end(1);
    SvBurnProgress* progress = controller.currentProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->buttonEnabled);
    progress->closeButtonAction();
    EXPECT_FALSE(progress->endCode());
    ASSERT_EQ(holding.delays, std::vector<double>{8.0});
    holding.held[0]();
    EXPECT_TRUE(progress->buttonEnabled);
    progress->closeButtonAction();
    EXPECT_EQ(progress->endCode(), 0);
    controller.burnProgress_end(0);
    SvBurn_SetHost(host.get());
}

}  // namespace
}  // namespace burn_test
