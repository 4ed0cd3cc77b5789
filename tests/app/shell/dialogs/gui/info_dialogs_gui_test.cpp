// The region, track and index point info dialogs driven by keys and
// clicks: typed times checked when the field is left, refusals that keep
// the user in the field, and stepping through the items.

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/document/time_format.h"
#include "app/shell/dialogs/marker_info_dialogs.h"
#include "app/shell/dialogs/region_info_dialog.h"
#include "tests/app/shell/dialogs/gui/dialog_gui_fixture.h"

namespace {

using namespace dialoggui;

QPushButton* buttonTitled(QWidget* window, const QString& title) {
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == title) return button;
  return nullptr;
}

class InfoDialogsGuiTest : public DialogGuiTest {
 protected:
  void SetUp() override {
    DialogGuiTest::SetUp();
    fill({{441000, 88200}, {441000, 88200}});
  }
  static int64_t framesOf(platform::appkit::TextField* field) {
    return SvFramesFromText(field->text(), true).value_or(-1);
  }
};

TEST_F(InfoDialogsGuiTest, RegionTrimScalesTheFadesOnScreenAndOkWritesThem) {
  SvRegion& r = region(0);
  r.setFadeLength(44100, true);
  r.setFadeLength(88200, false);
  SvDlogRgnInfo dialog(r);
  const int code = runWith(dialog, [&] {
    EXPECT_EQ(widgetOf(dialog.window())->windowTitle().toStdString(), "Region [1] Info");
    EXPECT_FALSE(dialog.prevButton->isEnabled());
    EXPECT_TRUE(dialog.nextButton->isEnabled());
    type(dialog.rgnName, "Opening");
    type(dialog.trimStop, SvTextFromFrames(441000 - 88200));
    leave(dialog.trimStop, dialog.rgnComm);
    EXPECT_EQ(framesOf(dialog.rgnLength), 88200);
    EXPECT_EQ(framesOf(dialog.fadeIn.length), 8820);
    EXPECT_EQ(framesOf(dialog.fadeOut.length), 17640);
    EXPECT_EQ(beeps, 0);
    snapshot(dialog, "region_info_region");
    dialog.tabView->selectIndex(1);
    snapshot(dialog, "region_info_fades");
    dialog.tabView->selectIndex(2);
    snapshot(dialog, "region_info_file");
    click(dialog.okButton());
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(r.name(), "Opening");
  EXPECT_EQ(r.audioLength(), 88200);
  EXPECT_EQ(r.fadeOutLength(), 17640);
}

TEST_F(InfoDialogsGuiTest, ARefusedFadeBeepsKeepsTheFocusAndBlocksOk) {
  SvRegion& r = region(0);
  r.setFadeLength(88200, false);
  SvDlogRgnInfo dialog(r);
  const int code = runWith(dialog, [&] {
    dialog.tabView->selectIndex(1);
    dialog.fadeIn.type->selectIndex(2);  // the program's choice: no action
    EXPECT_EQ(dialog.fadeIn.param->text(), "0");
    type(dialog.fadeIn.length, SvTextFromFrames(441000));
    leave(dialog.fadeIn.length, dialog.fadeOut.length);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(hasFocus(dialog.fadeIn.length));
    click(dialog.okButton());  // still refused: the dialog stays
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(dialog.window().isVisible());
    // The tab cannot be left either while the value stands.
    QTabWidget* tabs = static_cast<QTabWidget*>(widgetOf(*dialog.tabView));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    EXPECT_EQ(dialog.tabView->selectedIndex(), 1);
    type(dialog.fadeIn.length, SvTextFromFrames(44100));
    click(dialog.okButton());
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(r.fadeInLength(), 44100);
}

TEST_F(InfoDialogsGuiTest, RegionNextWritesAndCancelStillReportsTheWrittenRegion) {
  guitest::whenModalShown([&](QWidget* modal) {
    activate(modal);
    QLineEdit* name = nullptr;
    for (QLineEdit* edit : modal->findChildren<QLineEdit*>())
      if (edit->text().toStdString() == region(0).name()) name = edit;
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "First");
    QPushButton* next = buttonTitled(modal, "Next");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(modal->windowTitle().toStdString(), "Region [2] Info");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(buttonTitled(modal, "Previous")->isEnabled());
    name->selectAll();
    QTest::keyClicks(name, "Never written");
    QTest::mouseClick(buttonTitled(modal, "Cancel"), Qt::LeftButton);
  });
  EXPECT_TRUE(SvDlog_RunRegionInfo(&region(0)));
  EXPECT_EQ(region(0).name(), "First");
  EXPECT_NE(region(1).name(), "Never written");
  EXPECT_FALSE(SvDlog_RunRegionInfo(nullptr));
}

TEST_F(InfoDialogsGuiTest, ABadTrackIsrcBlocksOkWithTheAlertUntilCorrected) {
  SvDlogTrackInfo dialog(*track(1));
  const int code = runWith(dialog, [&] {
    EXPECT_EQ(widgetOf(dialog.window())->windowTitle().toStdString(), "CD Track 2 Info");
    for (const char* typed : {"ABCDE123456", "ABCDE12345678", "ABCDE-234567"}) {
      type(dialog.isrc, typed);
      click(dialog.okButton());
      EXPECT_TRUE(dialog.window().isVisible()) << typed;
      EXPECT_EQ(track(1)->isrcCode(), std::optional<std::string>("")) << typed;
    }
    EXPECT_EQ(alerts.messages.size(), 3u);
    EXPECT_EQ(beeps, 0);
    type(dialog.isrc, "abcde1234567");  // taken in upper case
    dialog.preEmphasis->setChecked(true);
    dialog.scmsPopup->selectIndex(0);
    snapshot(dialog, "track_info_track");
    dialog.tabView->selectIndex(1);
    type(dialog.cdtTitle, "Second Song");
    snapshot(dialog, "track_info_cd_text");
    click(dialog.okButton());
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(track(1)->isrcCode(), std::optional<std::string>("ABCDE1234567"));
  EXPECT_TRUE(track(1)->preEmphasis());
  EXPECT_EQ(track(1)->scmsValue(), 0);
  EXPECT_EQ(track(1)->trackData()->cdTextInfo().title, "Second Song");
}

TEST_F(InfoDialogsGuiTest, TrackTimesAreCheckedWhenTheFieldIsLeft) {
  SvRegionMarker* second = track(1);
  const int64_t start = second->absTime();
  SvDlogTrackInfo dialog(*second);
  const int code = runWith(dialog, [&] {
    // Before two seconds: both times come back silently.
    type(dialog.time, SvTextFromFrames(44100));
    leave(dialog.time, dialog.name);
    EXPECT_EQ(framesOf(dialog.time), start);
    EXPECT_EQ(framesOf(dialog.pauseDur), second->pauseLength());
    EXPECT_EQ(beeps, 0);
    // Accepted: the length and the numbers follow at once.
    type(dialog.time, SvTextFromFrames(start + 44100));
    leave(dialog.time, dialog.name);
    EXPECT_EQ(dialog.cdtLength->text(), SvStringFromAudioFrames(second->trackLength() - 44100));
    EXPECT_EQ(dialog.trackNum0->text(), "2");
    EXPECT_EQ(second->absTime(), start);
    click(dialog.okButton());
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(second->absTime(), start + 44100);
}

TEST_F(InfoDialogsGuiTest, MarkerInfoOpensTheDialogOfTheMarkersKind) {
  SvRegionMarker* index = region(0).addNewMarkerAtAbsPos(88200 + 88200, false);
  doc.dataChange_structure();
  std::vector<std::string> titles;
  for (SvRegionMarker* marker : {track(0), index}) {
    guitest::whenModalShown([&](QWidget* modal) {
      titles.push_back(modal->windowTitle().toStdString());
      QTest::mouseClick(buttonTitled(modal, "Cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(SvDlog_RunMarkerInfo(marker));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"CD Track 1 Info", "Index Point 1.2 Info"}));
  EXPECT_FALSE(SvDlogTrackInfo::presentDlog(index));
  EXPECT_FALSE(SvDlogIndexInfo::presentDlog(track(0)));
}

TEST_F(InfoDialogsGuiTest, IndexTrackTimeMovesTheDiscTimeBeforeOk) {
  SvRegionMarker* index = region(0).addNewMarkerAtAbsPos(88200 + 88200, false);
  doc.dataChange_structure();
  const int64_t trackStart = track(0)->absTime();
  SvDlogIndexInfo dialog(*index);
  const int code = runWith(dialog, [&] {
    type(dialog.trkTime, SvTextFromFrames(44100));
    leave(dialog.trkTime, dialog.name);
    EXPECT_EQ(framesOf(dialog.time), trackStart + 44100);
    EXPECT_EQ(index->absTime(), 88200 + 88200);
    type(dialog.time, SvTextFromFrames(44100));  // before two seconds
    leave(dialog.time, dialog.name);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(hasFocus(dialog.time));
    EXPECT_EQ(framesOf(dialog.time), index->absTime());
    type(dialog.name, "Bridge");
    snapshot(dialog, "index_info");
    click(dialog.okButton());
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(index->name(), "Bridge");
  EXPECT_EQ(index->absTime(), 88200 + 88200);
}

}  // namespace
