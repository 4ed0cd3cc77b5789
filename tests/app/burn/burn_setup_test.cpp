#include <gtest/gtest.h>

#include "tests/app/burn/burn_fixture.h"

namespace burn_test {
namespace {

using platform::discrecording::MediaState;
using platform::discrecording::MediaType;

class BurnSetupTest : public BurnHostTest {
protected:
    // A controller whose disc needs `blocks` blocks, with its setup open.
    std::unique_ptr<SvBurnSetup> openSetup(LayoutController& controller) {
        controller.tracks = tracksOf(1);
        EXPECT_TRUE(controller.doCreateBurnData());
        return SvBurnSetup::initBurnSetup(&controller);
    }
    std::string msf(int64_t blocks) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(blocks / 4500),
                      static_cast<int>(blocks / 75 % 60), static_cast<int>(blocks % 75));
        return text;
    }
};

TEST_F(BurnSetupTest, DuplicateRecorderNamesAreNumberedInThePopup) {
    addRecorder("Drive");
    addRecorder("Other");
    addRecorder("Drive");
    addRecorder("Drive");
    LayoutController controller;
    auto setup = openSetup(controller);
    auto& picker = setup->setupPanel().controller();
    EXPECT_TRUE(picker.popupIsVisible());
    EXPECT_EQ(picker.popupTitles(), (std::vector<std::string>{"Drive", "Other", "Drive [1]", "Drive [2]"}));
    EXPECT_EQ(picker.selectedDevice(), host->recorders[0]);
    picker.deviceSelected(2);
    EXPECT_EQ(picker.selectedDevice(), host->recorders[2]);
    // The chosen recorder's medium is reserved; the one before is let go.
    EXPECT_TRUE(static_cast<FakeRecorder&>(*host->recorders[2]).reserved);
    EXPECT_FALSE(static_cast<FakeRecorder&>(*host->recorders[0]).reserved);
}

TEST_F(BurnSetupTest, MediumStatesGiveTheirMessages) {
    auto recorder = addRecorder("Drive");
    LayoutController controller;
    auto setup = openSetup(controller);
    SvBurnSetupPanel& panel = setup->setupPanel();
    const int32_t needed = controller.numDiscBlocks();
    ASSERT_EQ(needed, 150 + 300);

    struct Case {
        MediaState state;
        MediaType type;
        bool blank;
        int32_t free;
        bool reserved;
        std::string message;
        bool ok;
    };
    const Case cases[] = {
        {MediaState::present, MediaType::cdr, false, 360000, true, "Please insert a blank disc", false},
        {MediaState::present, MediaType::dvd, true, 360000, true, "Please insert a recordable CD", false},
        {MediaState::present, MediaType::cdr, true, needed - 1, true,
         "Not enough free disc space:\rNeeded: " + msf(needed) + " (" + std::to_string(needed) +
             " blocks)\rAvailable: " + msf(needed - 1) + " (" + std::to_string(needed - 1) + " blocks)",
         false},
        {MediaState::present, MediaType::cdrw, true, needed, true,
         "Click Burn to start...\r\rMedia Capacity: " + msf(needed) + " (" + std::to_string(needed) + " blocks)",
         true},
        {MediaState::present, MediaType::cdr, true, needed, false, "The disc is used by another application.", false},
        {MediaState::inTransition, MediaType::none, false, 0, false, "Waiting for the disc drive", false},
        {MediaState::none, MediaType::none, false, 0, false, "Please insert a blank disc...", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        recorder->state.state = c.state;
        recorder->state.media->type = c.type;
        recorder->state.media->blank = c.blank;
        recorder->state.media->blocksFree = c.free;
        recorder->reserved = c.reserved;
        panel.controller().deviceStatusChanged();
        EXPECT_EQ(panel.userMessage, c.message);
        EXPECT_EQ(panel.okEnabled, c.ok);
    }
}

TEST_F(BurnSetupTest, NoRecorderShowsNothingSupportedAndBurnDoesNothing) {
    LayoutController controller;
    auto setup = openSetup(controller);
    SvBurnSetupPanel& panel = setup->setupPanel();
    // The last recorder going away reports none.
    auto recorder = addRecorder("Drive");
    panel.controller().syncWithAttached(host->recorders);
    EXPECT_EQ(panel.writeCdText, "Supported");
    panel.controller().syncWithAttached({});
    EXPECT_EQ(panel.writeCdText, "Not Supported");
    EXPECT_EQ(panel.writeIsrc, "Not Supported");
    EXPECT_EQ(panel.writeIndexes, "Not Supported");
    EXPECT_FALSE(panel.testBurnBox.enabled);
    EXPECT_FALSE(panel.burnSpeedPopupEnabled);
    EXPECT_FALSE(panel.okEnabled);
    EXPECT_EQ(panel.userMessage, "");
    panel.ok();
    EXPECT_FALSE(panel.endCode());
    EXPECT_FALSE(panel.doAutoreleaseCreatedBurn());
}

TEST_F(BurnSetupTest, SpeedsBurnSettingsAndTheRememberedRecorder) {
    auto recorder = addRecorder("Drive");
    host->defaults.setInteger("sv_BurnComplAction", 2);
    LayoutController controller;
    {
        auto setup = openSetup(controller);
        SvBurnSetupPanel& panel = setup->setupPanel();
        ASSERT_EQ(panel.speedItems.size(), 4u);
        EXPECT_EQ(panel.speedItems[0].title, "Maximum Speed");
        EXPECT_TRUE(panel.speedItems[1].isSeparator);
        EXPECT_EQ(panel.speedItems[2].title, "4x");
        EXPECT_EQ(panel.speedItems[3].title, "8x");
        EXPECT_EQ(panel.selectedSpeedItem, 2);  // the recorder's current speed
        EXPECT_TRUE(panel.underrunProt.on);     // on at start
        panel.selectedSpeedItem = 3;
        panel.testBurnBox.on = true;
        panel.ok();
        EXPECT_EQ(panel.endCode(), 1);
        auto burn = setup->closeSetupPanel();
        ASSERT_TRUE(burn);
        EXPECT_FLOAT_EQ(burn->properties.requestedSpeedKBps, 8 * platform::discrecording::kSpeedCD1x);
        EXPECT_TRUE(burn->properties.testing);
        EXPECT_TRUE(burn->properties.underrunProtection);
        EXPECT_EQ(burn->properties.completion, platform::discrecording::CompletionAction::mount);
    }
    EXPECT_EQ(SvBurnPrefs::lastUsedRecorderName(), std::optional<std::string>("Drive"));
    // The next sheet picks the remembered speed and box states.
    auto setup = openSetup(controller);
    EXPECT_EQ(setup->setupPanel().selectedSpeedItem, 3);
    EXPECT_TRUE(setup->setupPanel().testBurnBox.on);
}

TEST_F(BurnSetupTest, LaterDiscsOfASeriesShowTheirNumberAndLockTheCopies) {
    addRecorder("Drive");
    LayoutController controller;
    controller.tracks = tracksOf(1);
    controller.doStartBurnSeries();
    SvBurnSetupPanel& first = controller.currentSetup()->setupPanel();
    EXPECT_TRUE(first.copiesEnabled);
    EXPECT_FALSE(first.setCopiesText("3a"));
    EXPECT_TRUE(first.setCopiesText("3"));
    first.ok();
    controller.burnSetup_end(1);
    ASSERT_EQ(runProgress(controller), 1);
    SvBurnSetupPanel& second = controller.currentSetup()->setupPanel();
    EXPECT_FALSE(second.copiesEnabled);
    EXPECT_EQ(second.userMessage.substr(second.userMessage.size() - std::string("\n\nDisc 2 of 3").size()),
              "\n\nDisc 2 of 3");
    second.cancel();
    controller.burnSetup_end(0);
    EXPECT_EQ(controller.seriesEnded, 1);
}

TEST_F(BurnSetupTest, UnsupportedRecorderAlertsAndCancels) {
    auto recorder = addRecorder("Drive");
    recorder->supported = false;
    LayoutController controller;
    auto setup = openSetup(controller);
    setup->setupPanel().ok();
    EXPECT_EQ(setup->setupPanel().endCode(), 0);
    EXPECT_EQ(host->alerts, std::vector<std::string>{"Disc Recorder Not Supported | The selected disc recorder is "
                                                     "not supported by the disc-recording library "
                                                     "installed on this Linux system."});
}

}  // namespace
}  // namespace burn_test
