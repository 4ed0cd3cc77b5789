#pragma once
// One document window and its controller: the toolbar on top; below it the
// window split with the wave area (overview over the main wave view, and
// the transport bar) above the list area (three tab views side by side
// sharing the mix chain, region chain, region and track tabs). The
// controller links the document data with the wave handler and the lists,
// owns the window's player, answers the buttons, the toolbar and the
// window's keys, keeps the counters up to date and saves and restores the
// window's layout with the document.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/document_window.h"
#include "app/playback/player.h"
#include "app/window/controller/docw_keys.h"
#include "app/window/controller/docw_selection.h"
#include "app/window/controller/docw_transport.h"
#include "app/window/controller/docw_window.h"
#include "app/window/controller/focus_ring.h"
#include "app/window/controller/tabs_state.h"
#include "app/window/lists/list_host.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_view_edit_host.h"
#include "app/window/widgets/split_state.h"
#include "app/window/widgets/toolbar_handler.h"
#include "platform/appkit/window.h"

class SvBurnDocController;
class SvDocData;
class SvFastPlayButton;
class SvPiPathOutlineHandler;
class SvPlayerFastPlayTarget;
class SvRgnsOutlineHandler;
class SvTimeField;
class SvTrksOutlineHandler;
class SvWaveOverview;
class SvWaveView;
class SvWaveViewEditor;
class SvWaveViewPair;
class SvMainViewEditHost;
class SvMainWavePane;

namespace platform::appkit {
class Button;
class FileDropWatch;
class Label;
class MenuItem;
class OutlineView;
class PopUpButton;
class SplitView;
class TabView;
class TabViewItem;
class TextField;
}  // namespace platform::appkit

class SvDocwController : public SvDocWindow,
                         public SvPlayerController,
                         public SvWaveWindowServices,
                         public SvWavePlayState,
                         public SvListHost,
                         public SvToolbarActions,
                         public SvDocwKeyTarget {
 public:
  // The four tabs in the order of their numbers in the saved state.
  // The height the wave area is built with, above the lists.
  static constexpr double kWaveAreaHeight = 380;
  static constexpr std::array<int, 4> kTabItems = {kSvTabMixPiPath, kSvTabRgnPiPath, kSvTabRgns, kSvTabTrks};

  explicit SvDocwController(SvDocData& docData);
  ~SvDocwController() override;

  // Told when the user closes the window (the document closes with it) and
  // when the window becomes the front one.
  static void setCloseRequestHandler(std::function<bool(platform::documents::Document*)> handler);
  static void setBecameFrontHandler(std::function<void(platform::documents::Document*)> handler);
  // The controller behind a document window as the burn and the batches
  // name it; null for anything else.
  static SvDocwController* fromHandle(void* documentWindow);

  platform::appkit::Window& window() { return *m_window; }
  SvDocWaveHandler& waveHandler() { return m_waveHandler; }
  SvPlayer* player() { return m_player.get(); }
  SvDocData* docData() override { return m_docData; }
  SvBurnDocController* burnController() const { return m_burnController.get(); }

  // ---- The document's reports ----
  void dataChange_structureInit() override;
  void dataChange_structure() override;
  void dataChange_marker() override;
  void dataChange_rgnGraph(bool flag) override;
  void dataChange_text() override;
  bool toggleCddaCompliant() override;
  void bringToFront() override;
  void appDidBecomeActive1() override;
  void updateAddPluginMenus2() override;
  std::optional<platform::foundation::PropertyList> displayStateDict() const override;
  void doBurn() override;
  bool isBurning() const override;
  std::vector<SvTrackMarker*> selectedTracks() const override;
  std::vector<SvRegionMarker*> selectedIndexPoints() const override;
  std::vector<SvRegionMarker*> selectedMarkers() const;
  std::vector<SvRegion*> selectedRegions() const;
  SvRegion* selectedRegion() const { return m_selection.selectedRegion(); }

  // ---- Transport ----
  void doPlayStart();  // the play button
  void doPlayStop() override;  // the stop button
  void doPlayToggle1();
  void doSetAtDiscStart1();
  bool playButtonIsOn() const { return m_playButtonOn; }

  // ---- Counters ----
  void updateCounterTime(int64_t frames, int trackNumber, int indexNumber);
  void updateDiscDuration() override;
  void updateNumberOfTracks();
  SvTimeField& timeCounter() { return *m_timeCounter; }
  std::string trackNumberText() const;
  std::string indexNumberText() const;
  std::string discDurationText() const;
  std::string numberOfTracksText() const;

  // ---- The player's side ----
  int64_t playCursorPosition() const override { return m_playCursorPosition; }
  void setPlayCursorPosition(int64_t position) override { m_playCursorPosition = position; }
  int64_t playRangeStart() const override { return m_playRangeStart; }
  int64_t playRangeStop() const override { return m_playRangeStop; }
  void setPlayRangeStart(int64_t start) override { m_playRangeStart = start; }
  void setPlayRangeStop(int64_t stop) override { m_playRangeStop = stop; }
  // The wave view's arrow keys and the View menu: the player steps.
  void navigate(SvWaveCommand command) override;
  void doErasePlayRange() override { m_waveHandler.doErasePlayRange(); }
  void setTrackNumber(int32_t number) override { m_playTrackNumber = number; }
  void setIndexNumber(int32_t number) override { m_playIndexNumber = number; }
  int32_t trackNumber() const override { return m_playTrackNumber; }
  int32_t indexNumber() const override { return m_playIndexNumber; }
  void setTrackStartTime(int64_t frames) override { m_trackStartTime = frames; }
  void setTrackStopTime(int64_t frames) override { m_trackStopTime = frames; }
  void setDiscStopTime(int64_t frames) override { m_discStopTime = frames; }
  int64_t playCursorPosition_withCounterMode2() const override;
  void playbackWillStart() override;
  void playbackWillStop() override;

  // ---- The wave handler's side ----
  bool anyPlayerIsPlaying() const override;
  bool timeFormatShouldBeSetLocal(int format, bool valueWasChanged) override;
  void updateCounterDisplay() override;

  // ---- The lists' side ----
  int selectionType() const override { return m_selection.selectionType(); }
  void setSelectionType(int type) override { m_selection.setSelectionType(type); }
  void selectionDidChange_nothing_inRgnsList() override { m_selection.selectionDidChange_nothing_inRgnsList(); }
  void selectionDidChange_regions_inRgnsList(bool show) override {
    m_selection.selectionDidChange_regions_inRgnsList(show);
  }
  void selectionDidChange_markers_inRgnsList(const std::vector<SvRegionMarker*>& markers) override {
    m_selection.selectionDidChange_markers_inRgnsList(markers);
  }
  void selectionDidChange_nothing_inTrksList() override { m_selection.selectionDidChange_nothing_inTrksList(); }
  void selectionDidChange_markers_inTrksList(const std::vector<SvRegionMarker*>& markers) override {
    m_selection.selectionDidChange_markers_inTrksList(markers);
  }
  void rgnSelectedOnList() override { m_selection.receive_rgnSelectedOnList(); }
  void bringWindowToFront() override { bringToFront(); }
  // The info dialogs the lists and the wave view open.
  void showRegionInfo(SvRegion* region) override;
  void showTrackInfo(SvRegionMarker* marker) override;
  void showIndexInfo(SvRegionMarker* marker) override;
  void runDiscInfoDialog() override;
  void runRegionInfoDialog(SvRegion& region) override { showRegionInfo(&region); }
  void runMarkerInfoDialog(SvRegionMarker& marker) override { showTrackInfo(&marker); }
  void firstResponderStateChanged1() override;

  // ---- Toolbar ----
  void toolbarAction(const std::string& actionName) override;
  bool validateToolbarItem(const std::string& identifier) const;

  // ---- Keys ----
  void send_requestPlayCommand_toggle() override;
  void send_requestPlayCommand_startOrStop(bool start) override;
  bool setCursor_atDiscStart() override;
  bool insertMarkerIfPlaying_trackStart() override;
  bool insertMarkerIfPlaying_indexPoint() override;
  // A key pressed in a plug-in editor's window: the window's keys, else
  // the wave view's. Answers whether it was taken.
  bool keyDownFromOtherWindow(const platform::appkit::KeyEvent& event);

  // ---- Tabs ----
  platform::appkit::TabView& tabView(int column) { return *m_tabViews[column]; }
  platform::appkit::TabViewItem& tabItem(int itemID) { return *m_tabItems[itemID - 1]; }
  // The tab view that holds a tab; -1 for none.
  int tabViewOfItem(int itemID) const;
  // Whether the region chain tab shows its placeholder, and its text.
  bool rgnChainPlaceholderShown() const;
  std::string rgnChainPlaceholderText() const;
  void updateRgnPiPath(SvRegion* region, bool multipleSelection);
  void selectTab(int itemID);
  SvRgnsOutlineHandler& regionList() { return *m_rgnsHandler; }
  SvTrksOutlineHandler& trackList() { return *m_trksHandler; }
  SvPiPathOutlineHandler& rgnChainList() { return *m_rgnPathHandler; }
  SvPiPathOutlineHandler& mixChainList() { return *m_mixPathHandler; }

  // ---- Splits and focus ----
  platform::appkit::SplitView& windowSplit() { return *m_windSplit; }
  platform::appkit::SplitView& waveSplit() { return *m_waveSplit; }
  platform::appkit::SplitView& tabsSplit() { return *m_tabsSplit; }
  SvWindowSplitLayout splitLayout() const;
  void applySplitLayout(const SvWindowSplitLayout& layout);
  // The keyboard focus moved by Tab (forward) or Shift-Tab from `current`
  // (the view numbers of the focus ring: 0 the wave view, else a tab's number).
  int selectKeyViewFollowingView2(int current, bool forward);
  int changeResponderAfterSplitResize(int current);
  SvFocusLayout focusLayout() const;
  // The view with the keyboard focus by its number in the focus ring.
  int focusedView() const;
  SvWaveView& mainWaveView() { return *m_mainView; }
  // The main view's pane with the zoom controls, and the window's own ways.
  SvMainWavePane& mainWavePane() { return *m_mainPane; }
  SvDocwWindow& docwWindow() { return *m_docwWindow; }

 private:
  class Selection;
  class Transport;

  // The window, its registration and its handlers; its content is laid
  // out by layOutContent (docw_layout.cpp).
  void buildWindow();
  // The wave area over the lists, split, with the transport bar, and the
  // rules by which they follow the window's size.
  void layOutContent();
  void buildWaveArea(platform::appkit::View& area, double width, double height);
  // The three tab views of the lists in a split, each step below in turn.
  void buildListArea(platform::appkit::View& area, double width, double height);
  void makeListHandlers();
  void makeTabItems(const platform::appkit::Size& tabSize);
  void followTabViews();
  void setupChainMenus();
  void layoutTransportBar(double width);
  void updateWindowSplitLimits();
  void setupTabsSplitRules();
  // Divider drags give the keyboard focus back to the view that had it.
  void keepFocusAcrossDividerDrags(platform::appkit::SplitView& split, std::function<void()> afterDrag);
  // After a click on a tab view's strip or a tab dropped on it: the focus
  // goes to its list.
  void focusListOfTabView(int column);
  std::array<SvTabViewModel, 3> tabModels() const;
  void focusList(int itemID);
  void setupGui();
  void setupGui1();
  void setContentSize(const platform::appkit::Size& size);
  // The window split filling the content at `size`, after any resize.
  void fitWindowSplit(const platform::appkit::Size& size);
  // The window's title bar, borders, menu bar and toolbar: its frame less
  // its content.
  platform::appkit::Size windowDecorations() const;
  // The smallest content the window takes on `screen`, set as the window's
  // limit; answers the smallest frame.
  platform::appkit::Size fitMinimumToScreen(const platform::appkit::Rect& screen);
  // Gives the window the frame (whole window) and the content inside it.
  void placeWindow(const platform::appkit::Rect& frame);
  std::optional<platform::appkit::Point> frontDocumentWindowOrigin() const;
  // Puts the window at `wanted` again once the window system has framed
  // it, where that moved it or took it past the screen's edges.
  void placeWindowAgainOnceFramed(const platform::appkit::Rect& wanted);
  void restoreTabs(const platform::foundation::PlistDictionary& state);
  platform::foundation::PlistDictionary tabsStateDict() const;
  void refreshTitle();
  void synchronizeWindowTitleWithDocumentName() override { refreshTitle(); }
  bool performDocCommand(const std::string& command, bool validate) const;
  // Enables the toolbar's items as their commands now allow.
  void validateToolbar();
  bool insertMarkerIfPlaying(bool trackStart);
  void addPluginToChain(bool mix, const platform::appkit::MenuItem& item);
  void chainCommand(bool mix, const platform::appkit::MenuItem& item);

  SvDocData* m_docData = nullptr;
  std::unique_ptr<platform::appkit::Window> m_window;
  std::unique_ptr<SvDocwWindow> m_docwWindow;
  std::unique_ptr<SvToolbarHandler> m_toolbarHandler;
  std::unique_ptr<platform::appkit::Toolbar> m_toolbar;
  std::unique_ptr<SvPlayer> m_player;
  std::unique_ptr<SvPlayerFastPlayTarget> m_fastPlayTarget;
  std::unique_ptr<SvBurnDocController> m_burnController;

  // The wave area.
  SvDocWaveHandler m_waveHandler;
  SvWaveOverview* m_overview = nullptr;
  SvWaveView* m_mainView = nullptr;
  SvMainWavePane* m_mainPane = nullptr;
  std::unique_ptr<SvWaveViewPair> m_wavePair;
  std::unique_ptr<SvMainViewEditHost> m_editHost;
  std::unique_ptr<SvWaveViewEditor> m_editor;
  std::vector<std::unique_ptr<platform::appkit::FileDropWatch>> m_fileDropWatches;

  // The splits.
  platform::appkit::SplitView* m_windSplit = nullptr;
  platform::appkit::SplitView* m_waveSplit = nullptr;
  platform::appkit::SplitView* m_tabsSplit = nullptr;
  platform::appkit::View* m_transportBar = nullptr;

  // The transport bar's controls.
  platform::appkit::Button* m_playButton = nullptr;
  platform::appkit::Button* m_stopButton = nullptr;
  SvFastPlayButton* m_rewButton = nullptr;
  SvFastPlayButton* m_ffButton = nullptr;
  SvTimeField* m_timeCounter = nullptr;
  platform::appkit::TextField* m_trackNum = nullptr;
  platform::appkit::TextField* m_indexNum = nullptr;
  platform::appkit::View* m_counterModeButton = nullptr;
  platform::appkit::PopUpButton* m_editModeMatrix = nullptr;
  platform::appkit::PopUpButton* m_markerTypeMatrix = nullptr;
  platform::appkit::TextField* m_discDuration = nullptr;
  platform::appkit::TextField* m_numTracksLabel = nullptr;
  bool m_playButtonOn = false;

  // The lists and their tabs.
  std::unique_ptr<SvPiPathOutlineHandler> m_mixPathHandler;
  std::unique_ptr<SvPiPathOutlineHandler> m_rgnPathHandler;
  std::unique_ptr<SvRgnsOutlineHandler> m_rgnsHandler;
  std::unique_ptr<SvTrksOutlineHandler> m_trksHandler;
  std::array<platform::appkit::TabView*, 3> m_tabViews{};
  std::array<std::unique_ptr<platform::appkit::TabViewItem>, 4> m_tabItems;
  platform::appkit::View* m_rgnChainContent = nullptr;
  platform::appkit::TextField* m_rgnChainPlaceholder = nullptr;
  bool m_rgnChainPlaceholderShown = true;
  // The view with the focus when the user took hold of a divider.
  int m_focusBeforeDividerDrag = kSvNoView;

  // Play position.
  int64_t m_playCursorPosition = 0;
  int64_t m_playRangeStart = 0;
  int64_t m_playRangeStop = 0;
  int64_t m_trackStartTime = 0;
  int64_t m_trackStopTime = 0;
  int64_t m_discStopTime = 0;
  int32_t m_playTrackNumber = 0;
  int32_t m_playIndexNumber = 0;

  std::unique_ptr<Selection> m_selectionTarget;
  SvDocwSelection m_selection;
  bool m_guiIsSetUp = false;
  bool m_isSaveToCopy = false;
  // The smallest content the user can shrink the window to on its screen.
  platform::appkit::Size m_minimumContent;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Whether the window is one of a document's.
bool SvIsDocWindow(const platform::appkit::Window* window);
// The front-most document window among the windows on screen, and its
// controller; null when none is open.
platform::appkit::Window* SvFrontmostDocWindow();
SvDocwController* SvFrontmostDocwController();
