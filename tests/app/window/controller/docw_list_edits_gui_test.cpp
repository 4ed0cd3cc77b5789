// The track list of a document window edited the way a user edits it,
// cell after cell, while every committed value rebuilds the window's lists;
// then Burn with the track list shown, which renumbers the disc under it.
// Qt's own warnings are collected: none may come from the lists.

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

#include "app/burn/burn_doc_controller.h"
#include "app/burn/burn_setup_sheet.h"
#include "app/burn/burn_window_host.h"
#include "app/document/document_commands.h"
#include "app/document/region_marker.h"
#include "app/window/lists/track_list.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/tab_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/discrecording/image_recorder.h"
#include "tests/app/window/controller/docw_window_fixture.h"
#include "tests/app/window/lists/list_fixture.h"

namespace {

using docwtest::DocwWindowGuiTest;

std::vector<std::string>& qtMessages() {
  static std::vector<std::string> messages;
  return messages;
}

void recordQtMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  qtMessages().push_back(text.toStdString());
}

class DocwListEditsGuiTest : public DocwWindowGuiTest {
 protected:
  void SetUp() override {
    DocwWindowGuiTest::SetUp();
    qtMessages().clear();
    previousHandler_ = qInstallMessageHandler(&recordQtMessage);
  }
  void TearDown() override {
    qInstallMessageHandler(previousHandler_);
    DocwWindowGuiTest::TearDown();
  }

  // Regions of 10, 10 and 5 seconds; only the first track has a pause.
  SvDocwController& openThreeTracks() { return openWindow({{441000, 88200}, {441000, 0}, {220500, 0}}); }

  // The track list, shown by a click on its tab.
  QTreeView* showTrackList(SvDocwController& w) {
    QTabBar* bar = static_cast<QTabWidget*>(platform::appkit::widgetOf(w.tabView(0)))->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(w.tabView(0).selectedItem(), &w.tabItem(kSvTabTrks));
    return treeOf(w.trackList());
  }
  int rowOfTrack(SvDocwController& w, int track) {
    SvTrksOutlineHandler& list = w.trackList();
    return list.outlineView()->rowForItem(list.outlineData().mainRowFromIndex(track));
  }
  QString cellText(SvDocwController& w, int track, const std::string& column) {
    QTreeView* tree = treeOf(w.trackList());
    const int at = liststest::columnNamed(w.trackList(), column);
    return tree->model()->data(liststest::indexAt(tree, rowOfTrack(w, track), at)).toString();
  }
  // Opens a cell's editor with a double click and types over its text;
  // answers the editor, still open.
  QLineEdit* typeInto(SvDocwController& w, int track, const std::string& column, const QString& text) {
    QTreeView* tree = treeOf(w.trackList());
    const int columnIndex = liststest::columnNamed(w.trackList(), column);
    // The list is narrow: it scrolls the cell into view, as the user would.
    tree->scrollTo(liststest::indexAt(tree, rowOfTrack(w, track), columnIndex));
    QApplication::processEvents();
    const QPoint at = liststest::centerOf(tree, rowOfTrack(w, track), columnIndex);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_NE(editor, nullptr) << "no editor opened in " << column;
    if (!editor) return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
  }
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  const SvTrackMarker& track(int i) { return *document->docData().tracksArray().at(static_cast<size_t>(i)); }
  // Title, ISRC and another track's pause, committed by Tab, Return and a
  // click on another row: the sequence that rebuilt the rows under the editor.
  void editTitleIsrcAndPause(SvDocwController& w) {
    const QString firstPause = cellText(w, 0, "ls_PauseLength");
    ASSERT_FALSE(firstPause.isEmpty());

    QLineEdit* title = typeInto(w, 0, "ls_TrackTitle", "Opening");
    ASSERT_NE(title, nullptr);
    QTest::keyClick(title, Qt::Key_Tab);
    settle();
    EXPECT_EQ(track(0).marker()->name(), "Opening");

    QLineEdit* isrc = typeInto(w, 0, "ls_TrackISRC", "USABC2600001");
    ASSERT_NE(isrc, nullptr);
    QTest::keyClick(isrc, Qt::Key_Return);
    settle();
    EXPECT_EQ(track(0).marker()->isrcCode(), "USABC2600001");

    // The second track takes the first one's pause, as the list shows it.
    ASSERT_EQ(track(1).pauseLength(), 0);
    QLineEdit* pause = typeInto(w, 1, "ls_PauseLength", firstPause);
    ASSERT_NE(pause, nullptr);
    QTreeView* tree = treeOf(w.trackList());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, liststest::centerOf(tree, rowOfTrack(w, 2), 1));
    settle();
    EXPECT_EQ(track(1).pauseLength(), 88200);
    EXPECT_EQ(cellText(w, 1, "ls_PauseLength"), firstPause);
    EXPECT_EQ(cellText(w, 0, "ls_TrackTitle"), "Opening");
  }
  void expectNoViewWarnings() {
    for (const std::string& message : qtMessages())
      EXPECT_EQ(message.find("closeEditor"), std::string::npos) << message;
  }

 private:
  QtMessageHandler previousHandler_ = nullptr;
};

TEST_F(DocwListEditsGuiTest, TrackCellsEditedOneAfterAnotherReachTheDocument) {
  SvDocwController& w = openThreeTracks();
  ASSERT_NE(showTrackList(w), nullptr);
  editTitleIsrcAndPause(w);
  // The rows still answer for the tracks they show.
  EXPECT_EQ(cellText(w, 0, "ls_TrackISRC"), "USABC2600001");
  EXPECT_EQ(w.trackList().outlineData().numberOfMainRows(), 3);
  expectNoViewWarnings();
  screenshot("track_list_after_edits");
}

TEST_F(DocwListEditsGuiTest, BurnAfterListEditsWithTheTrackListShown) {
  SvBurnWindowHost host([](void* handle) -> platform::appkit::Window* {
    SvDocwController* window = SvDocwController::fromHandle(handle);
    return window ? &window->window() : nullptr;
  });
  host.setListsDrives(false);
  host.setExtraRecorders({std::make_shared<platform::discrecording::ImageRecorder>(dir_, "disc")});
  SvBurn_SetHost(&host);

  SvDocwController& w = openThreeTracks();
  QTreeView* tree = showTrackList(w);
  ASSERT_NE(tree, nullptr);
  editTitleIsrcAndPause(w);

  EXPECT_TRUE(SvDocCommands(*document).docCommand_burnDisc(false));
  SvBurnSetupSheet* sheet = host.setupSheet();
  ASSERT_NE(sheet, nullptr);
  // The list paints its rows again over the disc the burn numbered afresh.
  tree->viewport()->repaint();
  settle();
  EXPECT_EQ(cellText(w, 0, "ls_TrackTitle"), "Opening");
  EXPECT_EQ(cellText(w, 1, "ls_PauseLength"), cellText(w, 0, "ls_PauseLength"));
  screenshot("track_list_under_burn_setup");

  sheet->cancelButton().performClick();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.burnController() == nullptr; }, 2000));
  SvBurn_SetHost(nullptr);
  tree->viewport()->repaint();
  settle();
  expectNoViewWarnings();
}

}  // namespace
