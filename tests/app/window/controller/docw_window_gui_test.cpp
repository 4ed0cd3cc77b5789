// A document window on real widgets over a document of three regions: it
// plays through the null audio device while the counter and the cursor
// advance, its tabs, splits and selection change, and after saving,
// closing and reopening the document the window comes back as it was.

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

#include "app/document/document.h"
#include "app/document/region.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/lists/column_setup.h"
#include "app/window/lists/outline_handler.h"
#include "app/window/lists/plugin_chain_list.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "app/window/lists/region_list.h"
#include "app/window/wave/wave_view.h"
#include "app/window/widgets/time_field.h"
#include "engine/playlist/playlist_net.h"
#include "platform/appkit/split_view.h"
#include "platform/appkit/tab_view.h"
#include "platform/appkit/toolbar.h"
#include "platform/appkit/view_impl.h"
#include "platform/coreaudio/device_list.h"
#include "tests/app/document/files/xdg_folder_fixture.h"
#include "tests/app/playback/doc_fixture.h"
#include "tests/app/window/lists/list_fixture.h"
#include "tests/app/window/controller/docw_window_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/platform/appkit/split_drag.h"

namespace {

using guitest::dragDivider;
using platform::appkit::SplitView;
using platform::documents::SaveOperation;
using docwtest::DocwWindowGuiTest;

TEST_F(DocwWindowGuiTest, PlaysChangesLayoutAndComesBackAfterReopening) {
  SvDocwController& w = openWindow({{132300, 0}, {88200, 44100}, {88200, 44100}});
  EXPECT_EQ(w.regionList().outlineView()->numberOfRows(), 3);
  ASSERT_EQ(document->docData().numTracks(), 3u);
  EXPECT_EQ(w.numberOfTracksText(), "3 Tracks");
  EXPECT_FALSE(w.discDurationText().empty());
  EXPECT_TRUE(w.rgnChainPlaceholderShown());
  EXPECT_EQ(w.rgnChainPlaceholderText(), "No Region Selected");
  screenshot("document_window_new");

  // Space plays through the window's own player; the counter and the
  // cursor follow the null device's clock.
  QWidget* waveWidget = platform::appkit::widgetOf(w.mainWaveView());
  ASSERT_TRUE(w.mainWaveView().isFirstResponder());
  QTest::keyClick(waveWidget, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.player()->isPlaying(); }, 2000));
  EXPECT_TRUE(w.playButtonIsOn());
  const int64_t start = w.playCursorPosition();
  QTest::qWait(400);
  const int64_t later = w.playCursorPosition();
  EXPECT_GT(later, start + 4410);  // at least 0.1 s of the 0.4 s
  // The counter shows whole CD frames of the last cursor report.
  EXPECT_NEAR(w.timeCounter().audioFrames(), w.playCursorPosition_withCounterMode2(), 588 * 3);
  EXPECT_GT(w.timeCounter().audioFrames(), start);
  EXPECT_EQ(w.trackNumberText(), "1");
  QTest::qWait(200);
  EXPECT_GT(w.playCursorPosition(), later);
  screenshot("document_window_playing");

  // Play while playing restarts from the last start and stays on.
  const int64_t beforeRestart = w.playCursorPosition();
  w.doPlayStart();
  EXPECT_TRUE(w.player()->isPlaying());
  EXPECT_TRUE(w.playButtonIsOn());
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.playCursorPosition() < beforeRestart / 2; }, 1000));
  QTest::qWait(150);
  // Stop stops; stop again returns to the start of the disc.
  w.doPlayStop();
  EXPECT_FALSE(w.player()->isPlaying());
  EXPECT_FALSE(w.playButtonIsOn());
  const int64_t stoppedAt = w.playCursorPosition();
  EXPECT_GT(stoppedAt, 0);
  w.doPlayStop();
  EXPECT_EQ(w.playCursorPosition(), 0);

  // Selection: one region shows its chain, two the multiple placeholder.
  QTreeView* regions = treeOf(w.regionList());
  ASSERT_NE(regions, nullptr);
  QTest::mouseClick(regions->viewport(), Qt::LeftButton, {}, liststest::centerOf(regions, 1, 1));
  QTest::qWait(20);
  EXPECT_EQ(w.selectedRegion(), document->docData().rgnArray()[1].get());
  EXPECT_FALSE(w.rgnChainPlaceholderShown());
  EXPECT_EQ(w.playCursorPosition(), document->docData().rgnArray()[1]->startAbsTime());
  QTest::mouseClick(regions->viewport(), Qt::LeftButton, {}, liststest::centerOf(regions, 0, 1));
  QTest::mouseClick(regions->viewport(), Qt::LeftButton, Qt::ControlModifier, liststest::centerOf(regions, 2, 1));
  QTest::qWait(20);
  EXPECT_EQ(w.selectedRegion(), nullptr);
  EXPECT_TRUE(w.rgnChainPlaceholderShown());
  EXPECT_EQ(w.rgnChainPlaceholderText(), "Multiple Region Selection");

  // Tabs: the track list joins the mix chain in the right column.
  ASSERT_TRUE(w.tabView(2).dropItem(w.tabItem(kSvTabTrks), 0));
  EXPECT_EQ(w.tabViewOfItem(kSvTabTrks), 2);
  EXPECT_EQ(w.tabViewOfItem(kSvTabRgns), 0);
  // Splits: a lower wave area and a lower overview.
  const double height = w.windowSplit().extent();
  const double divider = w.windowSplit().dividerThickness();
  w.windowSplit().setPaneExtents({300, height - 300 - divider});
  const double waveHeight = w.waveSplit().extent();
  w.waveSplit().setPaneExtents({60, waveHeight - 60 - divider});
  const double columns = w.tabsSplit().extent();
  w.tabsSplit().setPaneExtents({200, 300, columns - 500 - 2 * divider});
  QTest::qWait(30);
  const SvWindowSplitLayout before = w.splitLayout();
  EXPECT_EQ(before.waves.extent, 300);
  EXPECT_EQ(before.overview.extent, 60);
  w.setPlayCursorPosition(100000);
  screenshot("document_window_rearranged");

  const std::string path = (dir_ / "Three.sv3").string();
  ASSERT_TRUE(document->saveToFile(path, SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
  document.reset();
  QTest::qWait(20);

  document = std::make_unique<SvDocument>();
  platform::documents::DocumentError error;
  ASSERT_TRUE(document->readFromFile(path, SvDocument::kDocumentType, &error));
  showWindow();
  SvDocwController& again = window();
  EXPECT_EQ(again.tabViewOfItem(kSvTabTrks), 2);
  EXPECT_EQ(again.tabViewOfItem(kSvTabMixPiPath), 2);
  EXPECT_EQ(again.tabViewOfItem(kSvTabRgns), 0);
  EXPECT_EQ(again.tabViewOfItem(kSvTabRgnPiPath), 1);
  const SvWindowSplitLayout after = again.splitLayout();
  EXPECT_EQ(after.waves.extent, before.waves.extent);
  EXPECT_EQ(after.overview.extent, before.overview.extent);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(after.columns[i].extent, before.columns[i].extent) << i;
  EXPECT_EQ(again.playCursorPosition(), 100000);
  EXPECT_EQ(again.regionList().outlineView()->numberOfRows(), 3);
  screenshot("document_window_reopened");
}

TEST_F(DocwWindowGuiTest, ToolbarItemsAreEnabledAsTheirCommandsAllow) {
  SvDocwController& w = openWindow({{88200, 0}, {88200, 44100}});
  platform::appkit::Toolbar* toolbar = w.window().toolbar();
  ASSERT_NE(toolbar, nullptr);
  // A window just opened shows the default set as its document allows, at once.
  EXPECT_TRUE(toolbar->isItemEnabled("ToolbarItem_addRegion"));
  EXPECT_TRUE(toolbar->isItemEnabled("ToolbarItem_burn"));
  EXPECT_FALSE(toolbar->isItemEnabled("ToolbarItem_regionInfo"));
  // This window's own set: the user's remembered one stays as it is.
  toolbar->setAutosavesConfiguration(false);
  const std::vector<std::string> regionItems = {"ToolbarItem_regionInfo", "ToolbarItem_normalizeRegion",
                                                "ToolbarItem_bounceRegion"};
  std::vector<std::string> shown = regionItems;
  shown.insert(shown.end(), {"ToolbarItem_clipMix", "ToolbarItem_counter", "ToolbarItem_customize"});
  toolbar->setItemIdentifiers(shown);
  ASSERT_EQ(toolbar->itemIdentifiers(), shown);
  QTest::qWait(20);

  ASSERT_EQ(w.selectedRegion(), nullptr);
  for (const std::string& identifier : regionItems) EXPECT_FALSE(toolbar->isItemEnabled(identifier)) << identifier;
  EXPECT_TRUE(toolbar->isItemEnabled("ToolbarItem_clipMix"));
  EXPECT_TRUE(toolbar->isItemEnabled("ToolbarItem_customize"));
  screenshot("document_toolbar_no_region");

  QTreeView* regions = treeOf(w.regionList());
  ASSERT_NE(regions, nullptr);
  QTest::mouseClick(regions->viewport(), Qt::LeftButton, {}, liststest::centerOf(regions, 1, 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.selectedRegion() != nullptr; }, 1000));
  for (const std::string& identifier : regionItems)
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbar->isItemEnabled(identifier); }, 1000)) << identifier;
  EXPECT_TRUE(toolbar->isItemEnabled("ToolbarItem_customize"));
  screenshot("document_toolbar_region_selected");

  // Identifiers the table does not hold are never enabled.
  EXPECT_FALSE(w.validateToolbarItem("ToolbarItem_inspector"));
  EXPECT_FALSE(w.validateToolbarItem("ToolbarItem_unknown"));
}

TEST_F(DocwWindowGuiTest, TabsOfAnotherWindowCannotBeDropped) {
  document = std::make_unique<SvDocument>();
  fill(document->docData(), {{88200, 0}});
  showWindow();
  auto other = std::make_unique<SvDocument>();
  fill(other->docData(), {{88200, 0}});
  other->makeWindowControllers();
  auto& otherWindow = *dynamic_cast<SvDocwController*>(other->docWindow());
  EXPECT_FALSE(window().tabView(0).canInsert(otherWindow.tabItem(kSvTabMixPiPath)));
  EXPECT_TRUE(window().tabView(0).canInsert(window().tabItem(kSvTabMixPiPath)));
}

TEST_F(DocwWindowGuiTest, KeysFromAPlugInWindowReachOnlyTheFrontDocumentWindow) {
  document = std::make_unique<SvDocument>();
  fill(document->docData(), {{88200, 0}});
  showWindow();
  auto other = std::make_unique<SvDocument>();
  fill(other->docData(), {{88200, 0}});
  other->makeWindowControllers();
  auto& otherWindow = *dynamic_cast<SvDocwController*>(other->docWindow());
  otherWindow.bringToFront();
  QTest::qWait(30);
  SvDocwController* front = SvFrontmostDocwController();
  ASSERT_TRUE(front == &window() || front == &otherWindow);
  SvDocwController* back = front == &window() ? &otherWindow : &window();
  platform::appkit::KeyEvent space;
  space.key = platform::appkit::Key::space;
  space.characters = " ";
  EXPECT_TRUE(front->keyDownFromOtherWindow(space));
  EXPECT_TRUE(front->player()->isPlaying());
  EXPECT_FALSE(back->player()->isPlaying());
  EXPECT_TRUE(front->keyDownFromOtherWindow(space));
  EXPECT_FALSE(front->player()->isPlaying());

  // A window that is no document's, in front of them (a plug-in window),
  // is passed over.
  platform::appkit::Window plugInWindow({200, 100}, platform::appkit::WindowStyle::titled);
  plugInWindow.orderFront();
  ASSERT_TRUE(QTest::qWaitFor([&] { return plugInWindow.isKeyWindow(); }, 1000));
  platform::appkit::Window* frontDocWindow = SvFrontmostDocWindow();
  EXPECT_TRUE(frontDocWindow == &window().window() || frontDocWindow == &otherWindow.window());
  ASSERT_NE(SvFrontmostDocwController(), nullptr);
  EXPECT_EQ(&SvFrontmostDocwController()->window(), frontDocWindow);
}

TEST_F(DocwWindowGuiTest, TabCyclesThroughTheWaveViewAndTheShownLists) {
  SvDocwController& w = openWindow({{88200, 0}});
  // Regions in the left column, the region chain's placeholder in the
  // middle (no key view), the mix chain on the right.
  EXPECT_EQ(w.focusLayout().keyViews, (std::vector<int>{kSvTabRgns, kSvTabMixPiPath}));
  EXPECT_EQ(w.selectKeyViewFollowingView2(kSvWaveView, true), kSvTabRgns);
  EXPECT_TRUE(w.regionList().outlineView()->isFirstResponder());
  EXPECT_EQ(w.selectKeyViewFollowingView2(kSvTabRgns, true), kSvTabMixPiPath);
  EXPECT_EQ(w.selectKeyViewFollowingView2(kSvTabMixPiPath, true), kSvWaveView);
  EXPECT_TRUE(w.mainWaveView().isFirstResponder());

  // The keys themselves: Tab forward from the wave view, Shift-Tab back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(w.focusedView(), kSvTabRgns);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(w.focusedView(), kSvTabMixPiPath);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(w.focusedView(), kSvTabRgns);
  // With the wave part collapsed the ring keeps to the lists.
  w.windowSplit().setPaneExtents({0, w.windowSplit().extent() - w.windowSplit().dividerThickness()});
  QTest::qWait(20);
  ASSERT_TRUE(w.windowSplit().isPaneCollapsed(0));
  EXPECT_EQ(w.selectKeyViewFollowingView2(kSvTabMixPiPath, true), kSvTabRgns);
}

// As a window manager does when the user drags the window's corner.
TEST_F(DocwWindowGuiTest, AWindowTheUserEnlargesGrowsItsMainViewAndListsButNotItsOverview) {
  SvDocwController& w = openWindow({{88200, 0}});
  QWidget* top = platform::appkit::widgetOf(w.window());
  const double overview = w.waveSplit().paneExtents()[0];
  const double mainView = w.waveSplit().paneExtents()[1];
  const platform::appkit::Size before = w.window().contentSize();
  top->resize(top->width() + 120, top->height() + 80);
  // The platform hands the new size back through its event queue, which a
  // loaded machine may take a while to reach.
  (void)QTest::qWaitFor([&] { return w.window().contentSize().width != before.width; }, 5000);
  QTest::qWait(30);
  const platform::appkit::Size after = w.window().contentSize();
  ASSERT_EQ(after.width, before.width + 120);
  ASSERT_EQ(after.height, before.height + 80);
  EXPECT_EQ(w.windowSplit().frame().size.width, after.width);
  EXPECT_EQ(w.windowSplit().frame().size.height, after.height);
  EXPECT_EQ(w.waveSplit().paneExtents()[0], overview);
  EXPECT_GE(w.waveSplit().paneExtents()[1], mainView);
  screenshot("document_window_enlarged");
}

TEST_F(DocwWindowGuiTest, DividersSnapAndKeepTheirLimitsWhenDragged) {
  SvDocwController& w = openWindow({{88200, 0}});
  SplitView& main = w.windowSplit();
  const double height = main.extent();
  const double divider = main.dividerThickness();
  const double overview = w.waveSplit().paneExtents()[0];
  ASSERT_GT(overview, 0);
  // The main divider: short of 215 it snaps to the transport bar; else it
  // keeps the overview, 45 and 120 points above it and 110 below it.
  struct Case {
    double to;
    double lands;
  };
  for (const Case& c : {Case{216, overview + 165}, Case{400, 400}, Case{height - 100, height - 110}, Case{150, 45},
                        Case{-20, 45}, Case{214, 45}}) {
    main.setPaneExtents({400, height - 400 - divider});
    dragDivider(main, 0, c.to);
    EXPECT_EQ(main.paneExtents()[0], c.lands) << "dragged to " << c.to;
  }
  screenshot("document_window_waves_snapped");
  // The mix chain's buttons moved down with its taller tab, under its list.
  SvPiPathOutlineHandler& mixList = w.mixChainList();
  EXPECT_GE(mixList.addPluginButton()->button().frame().origin.y,
            mixList.outlineView()->frame().origin.y + mixList.outlineView()->frame().size.height);
  // Opened again, the overview is as high as it was.
  dragDivider(main, 0, 400);
  EXPECT_EQ(main.paneExtents()[0], 400);
  EXPECT_EQ(w.waveSplit().paneExtents()[0], overview);

  // The list dividers stay 50 points from either end of their range, or
  // collapse the column when dragged past half of that.
  SplitView& lists = w.tabsSplit();
  const double width = lists.extent();
  for (const Case& c : {Case{30, 50}, Case{10, 0}, Case{200, 200}}) {
    lists.setPaneExtents({300, 300, width - 600 - 2 * divider});
    dragDivider(lists, 0, c.to);
    EXPECT_EQ(lists.paneExtents()[0], c.lands) << "dragged to " << c.to;
  }
  lists.setPaneExtents({300, 300, width - 600 - 2 * divider});
  dragDivider(lists, 1, width - divider - 30);
  EXPECT_EQ(lists.paneExtents()[2], 50);
  dragDivider(lists, 1, width - divider - 10);
  EXPECT_TRUE(lists.isPaneCollapsed(2));
}

TEST_F(DocwWindowGuiTest, FocusStaysWhereItWasAfterDividerDragsUnlessItsPartCloses) {
  SvDocwController& w = openWindow({{88200, 0}});
  SplitView& main = w.windowSplit();
  const double height = main.extent();
  w.selectKeyViewFollowingView2(kSvWaveView, true);
  ASSERT_EQ(w.focusedView(), kSvTabRgns);
  dragDivider(w.waveSplit(), 0, 60);
  dragDivider(main, 0, 300);
  EXPECT_EQ(w.focusedView(), kSvTabRgns);
  // The list area collapsed under the focused list: the wave view takes it.
  dragDivider(main, 0, height);
  ASSERT_TRUE(main.isPaneCollapsed(1));
  EXPECT_EQ(w.focusedView(), kSvWaveView);
  EXPECT_TRUE(w.mainWaveView().isFirstResponder());
}

TEST_F(DocwWindowGuiTest, APaneCollapsedByDraggingIsSavedWithItsSizeAndReopened) {
  SvDocwController& w = openWindow({{88200, 0}, {88200, 0}});
  const double divider = w.waveSplit().dividerThickness();
  const double waveHeight = w.waveSplit().extent();
  w.waveSplit().setPaneExtents({70, waveHeight - 70 - divider});
  dragDivider(w.waveSplit(), 0, 10);
  ASSERT_TRUE(w.waveSplit().isPaneCollapsed(0));
  const SvWindowSplitLayout saved = w.splitLayout();
  EXPECT_TRUE(saved.overview.collapsed);
  EXPECT_EQ(saved.overview.extent, 70);
  // A list column collapsed too: a saved state with one restores no
  // column widths, and the columns stay as a new window has them.
  dragDivider(w.tabsSplit(), 0, 5);
  ASSERT_TRUE(w.tabsSplit().isPaneCollapsed(0));
  screenshot("document_window_collapsed");

  const std::string path = (dir_ / "Collapsed.sv3").string();
  ASSERT_TRUE(document->saveToFile(path, SvDocument::kDocumentType, SaveOperation::SaveAs, nullptr));
  document.reset();
  document = std::make_unique<SvDocument>();
  platform::documents::DocumentError error;
  ASSERT_TRUE(document->readFromFile(path, SvDocument::kDocumentType, &error));
  showWindow();
  SvDocwController& again = window();
  EXPECT_FALSE(again.waveSplit().isPaneCollapsed(0));
  EXPECT_EQ(again.waveSplit().paneExtents(), (std::vector<double>{70, waveHeight - 70 - divider}));
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(again.tabsSplit().isPaneCollapsed(i)) << i;
  screenshot("document_window_collapsed_reopened");
}

TEST_F(DocwWindowGuiTest, ClickingATabStripGivesTheFocusToItsList) {
  SvDocwController& w = openWindow({{88200, 0}});
  auto tabBar = [&](int column) {
    return static_cast<QTabWidget*>(platform::appkit::widgetOf(w.tabView(column)))->tabBar();
  };
  ASSERT_TRUE(w.mainWaveView().isFirstResponder());
  QTest::mouseClick(tabBar(2), Qt::LeftButton, {}, tabBar(2)->tabRect(0).center());
  EXPECT_EQ(w.focusedView(), kSvTabMixPiPath);
  // Choosing the track tab of the left column focuses the track list.
  QTest::mouseClick(tabBar(0), Qt::LeftButton, {}, tabBar(0)->tabRect(1).center());
  EXPECT_EQ(w.tabView(0).selectedItem(), &w.tabItem(kSvTabTrks));
  EXPECT_EQ(w.focusedView(), kSvTabTrks);
  screenshot("document_window_tab_strip_focus");
  // The region chain shows its placeholder: no list there, so the focus
  // goes to the first key view, the wave view.
  QTest::mouseClick(tabBar(1), Qt::LeftButton, {}, tabBar(1)->tabRect(0).center());
  EXPECT_EQ(w.focusedView(), kSvWaveView);
  // With the wave part collapsed the first key view is the first list; a
  // tab dropped there goes the same way.
  w.windowSplit().setPaneExtents({0, w.windowSplit().extent() - w.windowSplit().dividerThickness()});
  QTest::qWait(20);
  QTest::mouseClick(tabBar(1), Qt::LeftButton, {}, tabBar(1)->tabRect(0).center());
  EXPECT_EQ(w.focusedView(), kSvTabTrks);
  ASSERT_EQ(w.selectKeyViewFollowingView2(kSvTabTrks, true), kSvTabMixPiPath);
  w.tabView(1).dragEnded(w.tabItem(kSvTabRgnPiPath), true);
  EXPECT_EQ(w.focusedView(), kSvTabTrks);
}

// The chain buttons of both chain lists save and load chain files through
// the window: a loaded chain replaces the mix chain or the selected
// region's, the lists show it and the document is marked changed.
TEST_F(DocwWindowGuiTest, ChainMenusSaveAndLoadTheMixAndTheRegionChains) {
  foldertest::XdgFolders xdg;
  SvDocwController& w = openWindow({{88200, 0}, {88200, 44100}});
  SvDocData& doc = document->docData();
  SvPluginChainOwner& mix = SvPluginChainRegistry::shared().mixChain(doc);
  const SvPiID squeezeTwo{300, 2, 2, 2};
  ASSERT_TRUE(mix.addPluginAtEnd(SvPluginInstance::piWithID(&squeezeTwo, &mix)));
  w.mixChainList().updateAfterPiPathCommand();
  auto press = [](SvPiPathOutlineHandler& list) {
    QTest::mouseClick(platform::appkit::widgetOf(list.pluginChainButton()->button()), Qt::LeftButton);
  };

  // Saved from the mix chain into the user's chain folder.
  guitest::whenModalShown([](QWidget* modal) {
    modal->findChild<QLineEdit*>("fileNameEdit")->setText("Two");
    QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
  });
  liststest::chooseInNextPopUp("Save Plug-In Chain...");
  press(w.mixChainList());
  ASSERT_TRUE(std::filesystem::exists(xdg.folder / "data/Senvola/Plug-In Paths/Two.jpp"));

  // Emptied, then loaded back through the file's item.
  mix.deletePlugins(mix.instances());
  w.mixChainList().updateAfterPiPathCommand();
  document->setDocumentDirty(false);
  liststest::chooseInNextPopUp("Two");
  press(w.mixChainList());
  ASSERT_EQ(mix.instances().size(), 1u);
  EXPECT_EQ(*mix.instances()[0]->piID(), squeezeTwo);
  EXPECT_EQ(w.mixChainList().outlineData().numberOfMainRows(), 1);
  EXPECT_TRUE(document->isDocumentEdited());

  // The region chain: the selected region's chain takes the file.
  QTreeView* regions = treeOf(w.regionList());
  ASSERT_NE(regions, nullptr);
  QTest::mouseClick(regions->viewport(), Qt::LeftButton, {}, liststest::centerOf(regions, 1, 1));
  QTest::qWait(20);
  SvRegion* region = doc.rgnArray()[1].get();
  ASSERT_EQ(w.selectedRegion(), region);
  document->setDocumentDirty(false);
  liststest::chooseInNextPopUp("Two");
  press(w.rgnChainList());
  SvPluginChainOwner& regionChain = SvPluginChainRegistry::shared().regionChain(*region);
  ASSERT_EQ(regionChain.instances().size(), 1u);
  EXPECT_EQ(w.rgnChainList().outlineData().numberOfMainRows(), 1);
  EXPECT_EQ(SvPluginChainRegistry::shared().regionChain(*doc.rgnArray()[0]).instances().size(), 0u);
  EXPECT_TRUE(document->isDocumentEdited());
  screenshot("document_window_region_chain_loaded");

  // Saving changes nothing of the document.
  document->setDocumentDirty(false);
  guitest::whenModalShown([](QWidget* modal) {
    modal->findChild<QLineEdit*>("fileNameEdit")->setText("Region");
    QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
  });
  liststest::chooseInNextPopUp("Save Plug-In Chain...");
  press(w.rgnChainList());
  EXPECT_TRUE(std::filesystem::exists(xdg.folder / "data/Senvola/Plug-In Paths/Region.jpp"));
  EXPECT_FALSE(document->isDocumentEdited());
}

}  // namespace
