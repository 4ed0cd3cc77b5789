// The track list in a window: ISRC editing with refusal, copy protection
// and pre-emphasis cells, Option applying them to every track, and the
// rows a click selects, and the outline column's icons.
#include <QLineEdit>

#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/lists/track_list.h"
#include "tests/app/document/test_support.h"
#include "tests/app/window/lists/list_fixture.h"

namespace {

using namespace liststest;

class TrackListGui : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    guitest::application();
    DocumentTest::SetUp();
    SvOutlineSetup_SetResourceFolder(kResources);
    doc_->setDocument(&docHost_);
    fillDocument(*doc_, {{441000, 88200}, {441000, 0}, {220500, 0}});
    ASSERT_EQ(doc_->tracksArray().size(), 3u);
    host_.doc = doc_.get();
    handler_.setHost(&host_);
    window_.show(handler_);
    handler_.updateFromDocument();
    tree_ = window_.tree();
    ASSERT_NE(tree_, nullptr);
  }
  void TearDown() override {
    handler_.updateOutline({});
    doc_.reset();
    SvOutlineSetup_SetResourceFolder({});
    DocumentTest::TearDown();
  }
  SvRegionMarker& track(size_t i) { return *doc_->tracksArray()[i]->marker(); }
  // Types text into a cell the way the user does: double-click, type, Return.
  void typeInto(int row, const std::string& column, const QString& text) {
    const QPoint at = centerOf(tree_, row, columnNamed(handler_, column));
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    auto* editor = tree_->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor opened in " << column;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int rowOfTrack(size_t i) { return tree_ ? handler_.outlineView()->rowForItem(handler_.outlineData().mainRowFromIndex(static_cast<int>(i))) : -1; }

  doctest::RecordingHost docHost_;
  std::unique_ptr<SvDocData> doc_ = std::make_unique<SvDocData>();
  RecordingListHost host_;
  SvTrksOutlineHandler handler_;
  ListWindow window_{"Track list", {860, 240}};
  QTreeView* tree_ = nullptr;
};

TEST_F(TrackListGui, IsrcEditsAreCheckedAndBadOnesRefusedWithTheAlert) {
  typeInto(rowOfTrack(1), "ls_TrackISRC", "US-ABC-26-00001");
  EXPECT_EQ(track(1).isrcCode(), "");
  ASSERT_EQ(alerts.messages.size(), 1u);
  EXPECT_EQ(alerts.messages[0],
            "The ISRC code entered doesn't conform to the expected format. / "
            "Please use 12 characters without spaces or separators.");

  // Too short, too long, a space: each refused with the same alert.
  for (const char* typed : {"USABC260000", "USABC26000012", "USABC 260000"}) {
    typeInto(rowOfTrack(1), "ls_TrackISRC", typed);
    EXPECT_EQ(track(1).isrcCode(), "") << typed;
  }
  EXPECT_EQ(alerts.messages.size(), 4u);

  // Lower case is what the user means in upper case.
  typeInto(rowOfTrack(1), "ls_TrackISRC", "usabc2600001");
  EXPECT_EQ(track(1).isrcCode(), "USABC2600001");
  EXPECT_EQ(alerts.messages.size(), 4u);
  EXPECT_EQ(tree_->model()->data(indexAt(tree_, rowOfTrack(1), columnNamed(handler_, "ls_TrackISRC"))).toString(),
            "USABC2600001");

  // Titles take any text.
  typeInto(rowOfTrack(0), "ls_TrackTitle", "Opening");
  EXPECT_EQ(track(0).name(), "Opening");
  EXPECT_TRUE(window_.screenshot("track_list"));
}

TEST_F(TrackListGui, OptionAppliesCopyProtectionAndPreEmphasisToEveryTrack) {
  const int scms = columnNamed(handler_, "ls_TrackCP");
  const int emphasis = columnNamed(handler_, "ls_TrackPE");
  for (size_t i = 0; i < 3; ++i) track(i).setScmsValue(1);

  // Without Option only the clicked track changes.
  chooseInNextPopUp("Free");
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, centerOf(tree_, rowOfTrack(2), scms));
  EXPECT_EQ(track(2).scmsValue(), 0);
  EXPECT_EQ(track(0).scmsValue(), 1);

  chooseInNextPopUp("Protected Copy");
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::AltModifier, centerOf(tree_, rowOfTrack(1), scms));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(track(i).scmsValue(), 2) << i;

  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, centerOf(tree_, rowOfTrack(0), emphasis));
  EXPECT_TRUE(track(0).preEmphasis());
  EXPECT_FALSE(track(1).preEmphasis());
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::AltModifier, centerOf(tree_, rowOfTrack(1), emphasis));
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(track(i).preEmphasis()) << i;
  EXPECT_EQ(SvLastTrackListEdit().column, SvTrackListLastEdit::kNone);
}

TEST_F(TrackListGui, ClicksSelectTracksAndIndexRowsOnly) {
  // The first track has a pause: its rows are the pause and the track start.
  SvOutlineListRow* first = handler_.outlineData().mainRowFromIndex(0);
  handler_.outlineView()->expandItem(first);
  ASSERT_GE(first->numberOfChilds(), 2);
  EXPECT_EQ(std::get<SvBoldLabel>(first->getChildCell(0)->rowObjectForKey("ls_TrackTitle", true)).text, "Pause Start");

  // A click on the pause row selects the track row above it.
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, centerOf(tree_, 1, 1));
  EXPECT_EQ(handler_.outlineView()->selectedRows(), (std::set<int>{0}));
  EXPECT_EQ(host_.type, 2);
  ASSERT_EQ(host_.markers.size(), 1u);
  EXPECT_EQ(host_.markers[0], &track(0));

  // Shift-Down extends to the next track, over the rows that cannot be selected.
  QTest::keyClick(tree_, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(handler_.outlineView()->selectedRows(), (std::set<int>{0, rowOfTrack(1)}));

  // Below the rows: nothing selected, and the window is told.
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, tree_->viewport()->height() - 4));
  EXPECT_EQ(host_.type, 0);
  EXPECT_EQ(host_.told.back(), "nothing in tracks");
  EXPECT_TRUE(window_.screenshot("track_list_expanded"));
}

TEST_F(TrackListGui, ItsTimeFormatAlsoSetsTheDiscDuration) {
  auto menu = handler_.settingsMenu1();
  menu->itemAt(0)->submenu()->itemWithTag(53)->perform();
  EXPECT_EQ(handler_.timeFormat(), 3);
  EXPECT_EQ(host_.durationUpdates, 1);
  handler_.timeFormatWasChangedGlobally(3);
  EXPECT_EQ(host_.durationUpdates, 1);
  handler_.timeFormatWasChangedGlobally(5);
  EXPECT_EQ(host_.durationUpdates, 2);
}

TEST_F(TrackListGui, TrackRowsShowNoIconAndTheirIndexRowsTheMarkerFlags) {
  // The first track has a pause, the second none; an index point joins the second.
  SvRegionMarker* point = doc_->rgnArray()[1]->addNewMarkerAtAbsPos(doc_->rgnArray()[1]->startAbsTime() + 44100, false);
  ASSERT_NE(point, nullptr);
  doc_->dataChange_structure();
  handler_.updateFromDocument();
  for (int i = 0; i < 2; ++i) handler_.outlineView()->expandItem(handler_.outlineData().mainRowFromIndex(i));
  QApplication::processEvents();

  auto rowOf = [this](int track, int child) {
    const SvOutlineListRow* main = handler_.outlineData().mainRowFromIndex(track);
    return handler_.outlineView()->rowForItem(child < 0 ? main : main->getChildCell(child));
  };
  const struct {
    const char* row;
    int track, child;
    std::vector<int> flags;
  } cases[] = {
      {"pause row", 0, 0, {kSvMarkerLeft}},
      {"index 1 after a pause", 0, 1, {kSvMarkerLeft, kSvMarkerTrack}},
      {"index 1 without a pause", 1, 0, {kSvMarkerTrack}},
      {"index point", 1, 1, {kSvMarkerIndex}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_GE(rowOf(c.track, c.child), 0);
    EXPECT_TRUE(showsFlags(iconAt(tree_, rowOf(c.track, c.child)), c.flags));
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(iconAt(tree_, rowOf(i, -1)).isNull()) << "track " << i + 1;
  EXPECT_TRUE(window_.screenshot("track_list_icons"));
}

}  // namespace
