#include <gtest/gtest.h>

#include "app/document/time_format.h"
#include "app/shell/dialogs/index_info.h"
#include "app/shell/dialogs/track_info.h"
#include "tests/app/shell/dialogs/dialog_fixture.h"

namespace {

using dialogtest::DialogTest;

class MarkerInfoTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    fill({{441000, 88200}, {441000, 88200}, {441000, 88200}});
    ASSERT_EQ(doc.numTracks(), 3u);
  }
  static int64_t framesOf(const std::string& text) { return SvFramesFromText(text, true).value_or(-1); }
  // An index point inside the first region, numbered after a rebuild.
  SvRegionMarker* addIndex(int64_t discTime) {
    SvRegionMarker* marker = region(0).addNewMarkerAtAbsPos(discTime, false);
    doc.dataChange_structure();
    return marker;
  }
};

TEST_F(MarkerInfoTest, TrackInfoShowsTheTrackAndSelectsItAlone) {
  SvRegionMarker* second = track(1);
  second->setIsrcCode("ABCDE1234567");
  second->setScmsValue(2);
  second->trackData()->cdTextInfo().performer = "Band";
  track(0)->markerSetSelected(true);
  SvTrackInfo dialog(second);
  EXPECT_EQ(dialog.state.title, "CD Track 2 Info");
  EXPECT_EQ(dialog.fields.trackNum0, "2");
  EXPECT_EQ(dialog.fields.trackNum1, "2");
  EXPECT_EQ(dialog.fields.isrc, "ABCDE1234567");
  EXPECT_EQ(dialog.fields.scms, 2);
  EXPECT_EQ(dialog.fields.cdtPerformer, "Band");
  EXPECT_EQ(framesOf(dialog.fields.time), second->absTime());
  EXPECT_EQ(framesOf(dialog.fields.pauseDur), second->pauseLength());
  EXPECT_EQ(dialog.fields.cdtLength, SvStringFromAudioFrames(second->trackLength()));
  EXPECT_EQ(doc.selectedMarkers(), std::vector<SvRegionMarker*>{second});
}

TEST_F(MarkerInfoTest, TrackInfoRefusesAnIsrcThatFailsItsCheck) {
  const struct {
    const char* isrc;
    const char* stored;  // nullptr: refused
  } cases[] = {{"ABCDE123456", nullptr},    {"ABCDE12345678", nullptr}, {"ABCDE12\n4567", nullptr},
               {"ABCDE1234567\n", nullptr}, {"AB-DE1234567", nullptr},  {"", ""},
               {"ABCDE1234567", "ABCDE1234567"}, {"abcde1234567", "ABCDE1234567"}};
  for (const auto& c : cases) {
    const bool accepted = c.stored != nullptr;
    track(0)->setIsrcCode("OLDOLDOLDOLD");
    alerts.messages.clear();
    SvTrackInfo dialog(track(0));
    dialog.fields.isrc = c.isrc;
    dialog.fields.comm = "written";
    track(0)->setComm("");
    EXPECT_EQ(dialog.ok(), accepted) << c.isrc;
    EXPECT_EQ(alerts.messages.size(), accepted ? 0u : 1u) << c.isrc;
    if (!accepted) {
      EXPECT_EQ(alerts.messages[0], "The ISRC code entered doesn't conform to the expected format. / "
                                    "Please use 12 characters without spaces or separators.");
    }
    EXPECT_EQ(track(0)->isrcCode(), std::optional<std::string>(accepted ? c.stored : "OLDOLDOLDOLD"));
    EXPECT_EQ(track(0)->comm(), accepted ? "written" : "");
    EXPECT_EQ(dialog.state.setDirty, accepted);
  }
}

TEST_F(MarkerInfoTest, TrackInfoPutsRefusedTimesBackSilently) {
  SvRegionMarker* first = track(0);
  const struct {
    SvTrackInfo::TimeField field;
    int64_t time, pause;
  } cases[] = {
      {SvTrackInfo::TimeField::time, 44100, 0},           // before two seconds
      {SvTrackInfo::TimeField::pauseDur, 88200, 88200 + 588},  // a pause longer than the start's time
  };
  for (const auto& c : cases) {
    SvTrackInfo dialog(first);
    dialog.beginEditing(c.field);
    dialog.fields.time = frames(c.time);
    dialog.fields.pauseDur = frames(c.pause);
    EXPECT_FALSE(dialog.endEditing());
    EXPECT_EQ(framesOf(dialog.fields.time), first->absTime());
    EXPECT_EQ(framesOf(dialog.fields.pauseDur), first->pauseLength());
  }
  EXPECT_EQ(beeps, 0);
}

TEST_F(MarkerInfoTest, TrackInfoShowsTheOutcomeOfAnAcceptedTimeAndMovesOnOk) {
  SvRegionMarker* second = track(1);
  const int64_t start = second->absTime();
  const int64_t length = second->trackLength();
  SvTrackInfo dialog(second);
  dialog.beginEditing(SvTrackInfo::TimeField::time);
  dialog.fields.time = frames(start + 44100);
  ASSERT_TRUE(dialog.endEditing());
  EXPECT_EQ(dialog.fields.cdtLength, SvStringFromAudioFrames(length - 44100));
  EXPECT_EQ(dialog.fields.trackNum0, "2");
  EXPECT_EQ(second->absTime(), start);  // nothing moves before OK

  dialog.fields.preEmphasis = true;
  dialog.fields.cdtTitle = "Title";
  dialog.fields.cdtMessage = "";
  ASSERT_TRUE(dialog.ok());
  EXPECT_EQ(second->absTime(), start + 44100);
  EXPECT_TRUE(second->preEmphasis());
  EXPECT_EQ(second->trackData()->cdTextInfo().title, "Title");
  EXPECT_GE(host.marker, 1);

  doc.undoManager()->endEventGrouping();
  doc.undoManager()->undo();
  EXPECT_EQ(second->absTime(), start);
}

TEST_F(MarkerInfoTest, TrackInfoStepsThroughTheTracks) {
  SvTrackInfo dialog(track(0));
  EXPECT_FALSE(dialog.state.prevEnabled);
  EXPECT_FALSE(dialog.previous());
  dialog.fields.name = "one";
  ASSERT_TRUE(dialog.next());
  EXPECT_EQ(track(0)->name(), "one");
  EXPECT_EQ(dialog.currentMarker(), track(1));
  ASSERT_TRUE(dialog.next());
  EXPECT_FALSE(dialog.state.nextEnabled);
  EXPECT_FALSE(dialog.next());
  ASSERT_TRUE(dialog.previous());
  EXPECT_EQ(dialog.currentMarker(), track(1));
}

TEST_F(MarkerInfoTest, EachInfoDialogOpensOnlyForItsKindOfMarker) {
  SvRegionMarker* index = addIndex(88200 + 88200);
  EXPECT_TRUE(SvTrackInfo::canPresent(track(0)));
  EXPECT_FALSE(SvTrackInfo::canPresent(index));
  EXPECT_TRUE(SvIndexInfo::canPresent(index));
  EXPECT_FALSE(SvIndexInfo::canPresent(track(0)));
  EXPECT_FALSE(SvIndexInfo::canPresent(nullptr));
}

TEST_F(MarkerInfoTest, IndexInfoTurnsATrackTimeIntoADiscTime) {
  SvRegionMarker* index = addIndex(88200 + 88200);
  index->setName("Verse");
  SvIndexInfo dialog(index);
  EXPECT_EQ(dialog.state.title, "Index Point 1.2 Info");
  EXPECT_EQ(dialog.fields.indexNum, "2");
  EXPECT_EQ(dialog.fields.name, "Verse");
  EXPECT_EQ(framesOf(dialog.fields.trkTime), 88200);

  dialog.beginEditing(SvIndexInfo::TimeField::trkTime);
  dialog.fields.trkTime = frames(44100);
  ASSERT_TRUE(dialog.endEditing());
  EXPECT_EQ(framesOf(dialog.fields.time), track(0)->absTime() + 44100);
  ASSERT_TRUE(dialog.ok());
  EXPECT_EQ(index->absTime(), track(0)->absTime() + 44100);
  EXPECT_EQ(beeps, 0);
}

TEST_F(MarkerInfoTest, IndexInfoRefusesTimesWithABeepAndRefills) {
  SvRegionMarker* index = addIndex(88200 + 88200);
  index->setComm("kept");
  const struct {
    SvIndexInfo::TimeField field;
    int64_t typed;
  } cases[] = {{SvIndexInfo::TimeField::time, 44100},
               {SvIndexInfo::TimeField::trkTime, -44100},
               {SvIndexInfo::TimeField::trkTime, 441000 + 88200}};
  for (const auto& c : cases) {
    SvIndexInfo dialog(index);
    dialog.fields.comm = "typed";
    dialog.beginEditing(c.field);
    (c.field == SvIndexInfo::TimeField::time ? dialog.fields.time : dialog.fields.trkTime) = frames(c.typed);
    const int before = beeps;
    EXPECT_FALSE(dialog.endEditing()) << c.typed;
    EXPECT_EQ(beeps, before + 1);
    EXPECT_EQ(framesOf(dialog.fields.time), index->absTime());
    EXPECT_EQ(dialog.fields.comm, "kept");
  }
}

TEST_F(MarkerInfoTest, IndexInfoFollowsAMoveIntoAnotherTrack) {
  SvRegionMarker* index = addIndex(88200 + 88200);
  SvIndexInfo dialog(index);
  const int64_t target = track(1)->absTime() + 44100;
  dialog.beginEditing(SvIndexInfo::TimeField::time);
  dialog.fields.time = frames(target);
  ASSERT_TRUE(dialog.endEditing());
  EXPECT_EQ(dialog.fields.trackNum, "2");
  EXPECT_EQ(dialog.fields.indexNum, "2");
  EXPECT_EQ(framesOf(dialog.fields.trkTime), 44100);
}

TEST_F(MarkerInfoTest, IndexInfoChecksATypedTrackTimeEvenWithoutANeighbour) {
  SvRegionMarker* index = addIndex(88200 + 88200);
  SvIndexInfo dialog(index);
  EXPECT_FALSE(dialog.state.nextEnabled);
  dialog.beginEditing(SvIndexInfo::TimeField::trkTime);
  dialog.fields.trkTime = frames(441000 * 2);
  EXPECT_FALSE(dialog.next());
  EXPECT_EQ(beeps, 1);
  EXPECT_FALSE(dialog.state.setDirty);
}

}  // namespace
