#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "app/document/plist_forms.h"
#include "app/window/wave/region_geometry.h"
#include "platform/foundation/run_loop.h"
#include "tests/app/window/wave/wave_fixture.h"

namespace {

using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
using wavetest::WaveTest;

class WaveHandlerTest : public WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        openDocument({{441000, 88200}, {441000, 44100}, {441000, 44100}});
    }
};

TEST_F(WaveHandlerTest, CommandKeyInvertsTheModesAsReadWithoutChangingThem) {
    handler.setAddMarkersAsTrackStarts(true);
    handler.setRegionCutModeOn(false);
    SvDocWaveHandler::setCommandKeyHeld(true);
    EXPECT_FALSE(handler.addMarkersAsTrackStarts());
    EXPECT_TRUE(handler.regionCutModeIsOn());
    SvDocWaveHandler::setCommandKeyHeld(false);
    EXPECT_TRUE(handler.addMarkersAsTrackStarts());
    EXPECT_FALSE(handler.regionCutModeIsOn());
    EXPECT_TRUE(handler.toggleCddaCompliant());
    EXPECT_TRUE(handler.makeRedBookCompliant());
}

TEST_F(WaveHandlerTest, UndoRecomputesTheZoomOnceAfterward) {
    handler.setScrollZoom_frameRangeStart(100000, 100000, kSvWaveRangeZoom);
    // A region move, undone: the partial changes arrive during the undo.
    handler.rgnsWillBeMovedInWave();
    region(1).setOffsetToPrevRgn(88200);
    handler.rgnsWereMovedInWave();
    endAction();
    const int64_t movedStart = region(2).startAbsTime();
    const int structure = host.structureChanges;
    const int displays = views.overDisplays;
    const int pending = SvDocWaveHandler::pendingExtraRedraws();

    // The document data brackets its undo with the handler's undo hooks.
    undo().undo();
    EXPECT_GT(host.structureChanges, structure);
    // The partial changes redrew nothing; the overview is redrawn once after
    // the undo and the extra redraws are requested once.
    EXPECT_EQ(views.overDisplays, displays + 1);
    EXPECT_EQ(SvDocWaveHandler::pendingExtraRedraws(), pending + 2);
    EXPECT_EQ(region(2).startAbsTime(), movedStart - 44100);
}

TEST_F(WaveHandlerTest, SavedRangeComesBackAsTheSameFractionOfAChangedProject) {
    handler.setTimeFormat(3);
    handler.setTimeMode(1);
    const int64_t total = handler.projectLength();
    handler.setScrollZoom_probPos(0.25, 0.25, kSvWaveRangeZoom);
    const PropertyList saved = handler.stateDataSaverDict();
    EXPECT_NEAR(sv::getDouble(saved, "sv_WaveHandlerState_visRangeStart") / total, 0.25, 1e-3);
    EXPECT_NEAR(sv::getDouble(saved, "sv_WaveHandlerState_visRangeStop") / total, 0.5, 1e-3);
    EXPECT_EQ(sv::getDouble(saved, "sv_WaveHandlerState_visRangeTotal"), total);
    EXPECT_EQ(sv::getLong(saved, "sv_WaveHandlerState_timeFormat"), 3);
    EXPECT_EQ(sv::getLong(saved, "sv_WaveHandlerState_timeMode"), 1);
    EXPECT_FALSE(sv::getBoolean(saved, "sv_WaveHandlerState_catchActive"));  // zooming switched it off

    // The project grows by half; a fresh window restores the same fraction.
    doc->setSilenceAtEnd(total / 2);
    doc->updateMakingCddaCompliantNO();
    SvDocWaveHandler restored;
    wavetest::FakeWaveViews otherViews;
    restored.setViews(&otherViews);
    restored.setDocData(doc.get());
    restored.awakeFromNib();
    restored.setFromStateDataSaverDict(&saved);
    restored.setVisibleRangeState(saved);
    restored.setCatchState(true);
    const double newTotal = static_cast<double>(restored.projectLength());
    EXPECT_NEAR(restored.visibleAudioRangeStart() / newTotal, 0.25, 1e-3);
    EXPECT_NEAR(restored.visibleAudioRangeLength() / newTotal, 0.25, 1e-3);
    EXPECT_EQ(restored.timeFormat(), 3);
    EXPECT_EQ(restored.timeMode(), 1);
    EXPECT_TRUE(restored.cursorFollowsPlay());  // restoring leaves following as the state says
    EXPECT_EQ(otherViews.catchState, 1);
    restored.setDocData(nullptr);
}

TEST_F(WaveHandlerTest, DamagedSavedStateIsIgnoredKeyByKey) {
    handler.setScrollZoom_probPos(0.5, 0.1, kSvWaveRangeZoom);
    const int64_t start = handler.visibleAudioRangeStart();
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double s, e, t;
    };
    for (const Case c : {Case{"total below 1", 0, 0, 0.5}, Case{"start after stop", 0.6, 0.5, 1},
                         Case{"stop beyond total", 0, 2, 1}, Case{"negative start", -1, 0.5, 1},
                         Case{"not a number", nan, 0.5, 1}}) {
        PlistDictionary dict;
        sv::setDouble(dict, "sv_WaveHandlerState_visRangeStart", c.s);
        sv::setDouble(dict, "sv_WaveHandlerState_visRangeStop", c.e);
        sv::setDouble(dict, "sv_WaveHandlerState_visRangeTotal", c.t);
        handler.setVisibleRangeState(PropertyList(dict));
        EXPECT_EQ(handler.visibleAudioRangeStart(), start) << c.name;
    }
    PlistDictionary dict;
    sv::setLong(dict, "sv_WaveHandlerState_timeFormat", 0);
    sv::setLong(dict, "sv_WaveHandlerState_timeMode", 1);
    const PropertyList zeroFormat(dict);
    handler.setFromStateDataSaverDict(&zeroFormat);
    EXPECT_EQ(handler.timeFormat(), 5);  // a saved format of 0 is not applied
    EXPECT_EQ(handler.timeMode(), 1);
    handler.setFromStateDataSaverDict(nullptr);
}

TEST_F(WaveHandlerTest, DeleteKeyActsOnTheAreaClickedLast) {
    region(1).setSelected(true);
    views.clickedArea = 0;  // a time bar: nothing is deleted
    int pending = SvDocWaveHandler::pendingExtraRedraws();
    handler.deleteKeyWasPressed();
    EXPECT_EQ(doc->rgnArray().size(), 3u);
    EXPECT_EQ(SvDocWaveHandler::pendingExtraRedraws(), pending + 2);
    views.clickedArea = 2;  // the region area
    handler.deleteKeyWasPressed();
    EXPECT_EQ(doc->rgnArray().size(), 2u);
}

TEST_F(WaveHandlerTest, CatchScrollsToTheCursorOnlyWhileNothingPlays) {
    handler.setScrollZoom_frameRangeStart(0, 100000, kSvWaveRangeZoom);
    ASSERT_FALSE(handler.cursorFollowsPlay());
    window.playCursor = 600000;
    window.anyPlaying = true;
    handler.doToggleCatch();
    EXPECT_TRUE(handler.cursorFollowsPlay());
    EXPECT_EQ(handler.offsetPixels(), 0);
    handler.doToggleCatch();
    window.anyPlaying = false;
    handler.doToggleCatch();
    EXPECT_EQ(handler.offsetPixels(), 6000 - 500);
    EXPECT_TRUE(handler.cursorFollowsPlayDefault());
    // Playback starts with following at its default.
    handler.setCursorFollowsPlay(false, false);
    handler.playbackWillStart();
    EXPECT_TRUE(handler.cursorFollowsPlay());
    EXPECT_TRUE(SvDocWaveHandler::playbackIsActive());
    handler.playbackWillStop();
    EXPECT_FALSE(SvDocWaveHandler::playbackIsActive());
}

TEST_F(WaveHandlerTest, TimeFormatAndModeChangesTellTheCounters) {
    EXPECT_FALSE(handler.setTimeFormat(5));   // unchanged
    EXPECT_FALSE(handler.setTimeFormat(12));  // out of range
    EXPECT_EQ(window.counterUpdates, 0);
    window.setLocalAnswer = true;
    handler.timeFormatSelected(2);
    EXPECT_EQ(handler.timeFormat(), 2);
    ASSERT_EQ(window.setLocalQuestions.size(), 1u);
    EXPECT_EQ(window.setLocalQuestions[0], std::make_pair(2, true));
    handler.timeModeSelected(0);  // the button's state was off: track time
    EXPECT_TRUE(handler.timeBarUsesTrackTime());
    EXPECT_EQ(window.counterUpdates, 2);
    // In track time the time bar counts from the track start.
    handler.setTimeFormat(1);
    EXPECT_EQ(handler.timeStringForAudioFrame(88200 + 44100),
              handler.svFormatter().stringForAudioFrames(doc->discTimeToTrackTime(88200 + 44100)).value());
}

TEST_F(WaveHandlerTest, TimeMenuSetsWhatChangedAndAsksTheController) {
    window.setLocalAnswer = false;
    EXPECT_FALSE(handler.timeMenuDidClose(5, 0));  // nothing changed, the controller says no
    EXPECT_TRUE(handler.timeMenuDidClose(7, 0));
    EXPECT_EQ(handler.timeFormat(), 7);
    EXPECT_EQ(window.setLocalQuestions.back(), std::make_pair(7, true));
    EXPECT_TRUE(handler.timeMenuDidClose(7, 1));
    EXPECT_EQ(handler.timeMode(), 1);
    EXPECT_EQ(window.setLocalQuestions.back(), std::make_pair(7, false));
    window.setLocalAnswer = true;
    EXPECT_TRUE(handler.timeMenuDidClose(7, 1));  // unchanged, but the controller says yes
}

TEST_F(WaveHandlerTest, VerticalZoomDropsOnlyTheMainViewPaths) {
    const platform::appkit::Rect rect{{0, 0}, {100, 50}};
    for (size_t i = 0; i < 3; ++i)
        for (bool overview : {false, true})
            handler.waveCacheFor(&region(i)).retainCachedPath(std::make_shared<SvWavePath>(), 0, rect, 0, 100,
                                                              overview);
    const int redraws = views.mainRedraws;
    handler.doVerticalZoom(1);  // level 0: unchanged
    EXPECT_NE(handler.waveCacheFor(&region(0)).cachedPathForChannel(0, rect, 0, 100, false), nullptr);
    handler.doVerticalZoom(3);
    EXPECT_EQ(handler.vertZoomLevel(), 2);
    EXPECT_EQ(views.mainRedraws, redraws + 1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(handler.waveCacheFor(&region(i)).cachedPathForChannel(0, rect, 0, 100, false), nullptr);
        EXPECT_NE(handler.waveCacheFor(&region(i)).cachedPathForChannel(0, rect, 0, 100, true), nullptr);
    }
    // A region's display update drops all of its paths and redraws it.
    SvRgn_UpdateDisplay(region(0), handler);
    EXPECT_EQ(handler.waveCacheFor(&region(0)).cachedPathForChannel(0, rect, 0, 100, true), nullptr);
    EXPECT_NE(handler.waveCacheFor(&region(1)).cachedPathForChannel(0, rect, 0, 100, true), nullptr);
    EXPECT_FALSE(views.overRects.empty());
}

TEST_F(WaveHandlerTest, LinkIsCutWhenEitherSideGoesAway) {
    doc->setDocument(nullptr);
    doc->takeRgnArray();
    doc.reset();  // the document data announces its end
    EXPECT_EQ(handler.docData(), nullptr);
    EXPECT_TRUE(handler.rgnArray().empty());
    EXPECT_FALSE(handler.cutIsPossibleForRegion(nullptr, 0));

    auto other = std::make_unique<SvDocData>();
    {
        SvDocWaveHandler shortLived;
        other->setWaveHandler(&shortLived);
        shortLived.setDocData(other.get());
        EXPECT_EQ(other->waveHandler(), &shortLived);
    }
    EXPECT_EQ(other->waveHandler(), nullptr);
}

TEST_F(WaveHandlerTest, MarkerMovesAreAnnouncedFromTheRunLoop) {
    platform::foundation::ManualRunLoop loop;
    platform::foundation::setMainRunLoop(&loop);
    handler.markersWereMovedInWave();
    EXPECT_EQ(host.markerChanges, 0);  // not inside the drag
    loop.advance(std::chrono::milliseconds(5));
    EXPECT_EQ(host.markerChanges, 0);
    loop.advance(std::chrono::milliseconds(5));
    EXPECT_EQ(host.markerChanges, 1);
    platform::foundation::setMainRunLoop(nullptr);
}

}  // namespace
