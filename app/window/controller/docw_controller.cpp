#include "app/window/controller/docw_controller.h"

#include <algorithm>
#include <set>

#include "app/burn/burn_controller.h"
#include "app/burn/burn_doc_controller.h"
#include "app/document/doc_data.h"
#include "app/document/document.h"
#include "app/document/document_commands.h"
#include "app/document/plugin_identity.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/playback/engine_glue.h"
#include "app/playback/level_meter_window.h"
#include "app/prefs/prefs_sv2.h"
#include "app/playback/playlist.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "app/window/controller/window_placement.h"
#include "app/window/controller/window_rules.h"
#include "app/window/controller/window_state.h"
#include "app/window/lists/column_setup.h"
#include "app/window/lists/plugin_chain_list.h"
#include "app/window/lists/plugin_menus.h"
#include "app/window/lists/region_list.h"
#include "app/window/lists/track_list.h"
#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view.h"
#include "app/window/wave/wave_view_drops.h"
#include "app/window/wave/wave_view_editing.h"
#include "app/window/wave/wave_view_pair.h"
#include "app/window/wave/zoom_widgets.h"
#include "app/window/widgets/counter_mode.h"
#include "app/window/widgets/fast_play_button.h"
#include "app/window/widgets/time_counter_button.h"
#include "app/window/widgets/time_field.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/split_view.h"
#include "platform/appkit/tab_view.h"
#include "platform/appkit/window_sizing.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"

using platform::appkit::Rect;
using platform::appkit::Size;
using platform::appkit::SplitView;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

// The window as the interface file would lay it out.
constexpr double kWindowWidth = 1100;
constexpr double kWindowHeight = 720;
constexpr double kWaveAreaHeight = SvDocwController::kWaveAreaHeight;
// The smallest content the user can shrink the window to: the whole
// transport bar up to the disc duration, the wave area as built and a strip
// of the lists a few rows high.
constexpr double kListsMinimumHeight = 110;
constexpr Size kMinimumContent{800, kWaveAreaHeight + kSvSplitDividerThickness + kListsMinimumHeight};

std::function<bool(platform::documents::Document*)>& closeRequestHandler() {
  static std::function<bool(platform::documents::Document*)> handler;
  return handler;
}

std::function<void(platform::documents::Document*)>& becameFrontHandler() {
  static std::function<void(platform::documents::Document*)> handler;
  return handler;
}

std::set<const platform::appkit::Window*>& docWindows() {
  static std::set<const platform::appkit::Window*> windows;
  return windows;
}

std::set<SvDocwController*>& controllers() {
  static std::set<SvDocwController*> all;
  return all;
}

int64_t integerIn(const platform::foundation::Notification& notification, const char* key) {
  const auto found = notification.userInfo.find(key);
  if (found == notification.userInfo.end()) return 0;
  if (const int64_t* value = found->second.asInteger()) return *value;
  return 0;
}

}  // namespace

bool SvIsDocWindow(const platform::appkit::Window* window) { return window && docWindows().count(window) != 0; }

platform::appkit::Window* SvFrontmostDocWindow() {
  for (platform::appkit::Window* window : platform::appkit::Window::orderedWindows())
    if (SvIsDocWindow(window)) return window;
  return nullptr;
}

SvDocwController* SvFrontmostDocwController() {
  const platform::appkit::Window* front = SvFrontmostDocWindow();
  if (front == nullptr) return nullptr;
  for (SvDocwController* controller : controllers())
    if (&controller->window() == front) return controller;
  return nullptr;
}

// The selection rules' reach into this window.
class SvDocwController::Selection final : public SvDocwSelectionTarget {
 public:
  explicit Selection(SvDocwController& owner) : m_owner(owner) {}
  void unselectAllMarkers() override {
    if (m_owner.m_docData) m_owner.m_docData->unselectAllMarkers();
  }
  void selectMarkers(const std::vector<SvRegionMarker*>& markers) override {
    if (m_owner.m_docData) m_owner.m_docData->selectMarkers(markers);
  }
  std::vector<SvRegion*> selectedRegions() const override { return m_owner.selectedRegions(); }
  void selectMixPiPath() override { m_owner.selectTab(kSvTabMixPiPath); }
  void selectRgnPiPath() override { m_owner.selectTab(kSvTabRgnPiPath); }
  void updateRgnPiPath(SvRegion* region, bool multiple) override { m_owner.updateRgnPiPath(region, multiple); }
  void rgnSelectionChangedOnWave() override { m_owner.m_rgnsHandler->rgnSelectionChangedOnWave(); }
  void setRgnsListSelectionType(int type) override { m_owner.m_rgnsHandler->outlineView_selectionTypeChange(type); }
  void setTrksListSelectionType(int type) override { m_owner.m_trksHandler->outlineView_selectionTypeChange(type); }
  void showPositionIfNotPlaying(int64_t frame) override {
    SvPlayer* player = m_owner.m_player.get();
    if (!player || player->isPlaying()) return;
    m_owner.setPlayCursorPosition(frame);
    // The transport's track and index follow the cursor; the range is looked
    // up afresh, since the list edits that lead here may have moved markers.
    player->validateTocRange(true);
    player->send_updatePlayCursor_jumpToCenter();
  }

 private:
  SvDocwController& m_owner;
};

// The play and stop buttons' reach into the player.
class SvDocwController::Transport final : public SvDocwTransport {
 public:
  explicit Transport(SvPlayer& player) : m_player(player) {}
  bool isPlaying() const override { return m_player.isPlaying(); }
  void doPlayStart() override { m_player.doPlayStart(); }
  void doPlayStop() override { m_player.doPlayStop(); }
  void doDiscStart() override { m_player.doDiscStart(); }
  void doJumpToLastPlayStart() override { m_player.doJumpToLastPlayStart(); }

 private:
  SvPlayer& m_player;
};

void SvDocwController::setCloseRequestHandler(std::function<bool(platform::documents::Document*)> handler) {
  closeRequestHandler() = std::move(handler);
}

void SvDocwController::setBecameFrontHandler(std::function<void(platform::documents::Document*)> handler) {
  becameFrontHandler() = std::move(handler);
}

SvDocwController* SvDocwController::fromHandle(void* documentWindow) {
  for (SvDocwController* controller : controllers())
    if (static_cast<void*>(static_cast<SvDocWindow*>(controller)) == documentWindow) return controller;
  return nullptr;
}

SvDocwController::SvDocwController(SvDocData& docData)
    : m_docData(&docData), m_selectionTarget(std::make_unique<Selection>(*this)), m_selection(*m_selectionTarget) {
  controllers().insert(this);
  // The copy Save To just wrote is opened while this window is made; it is
  // shown later.
  m_isSaveToCopy = SvDocument::isOpeningSavedDiscImage();
  m_toolbarHandler = SvToolbarHandler::initWithController(*this);
  m_player = SvPlayer::create(m_docData, this);
  m_docData->addReceiver_invalidateDocDataRef(this, [this] {
    m_docData = nullptr;
    // The lists' rows find their objects through the document data: they go with it.
    if (m_rgnsHandler) m_rgnsHandler->updateOutline({});
    if (m_trksHandler) m_trksHandler->updateOutline({});
  });
  buildWindow();
  // The window split fills the window at every size the user gives it.
  m_window->setContentResizeHandler([this](const Size& size) { fitWindowSplit(size); });

  // Set-up, in the order the window is built from its parts.
  m_docData->setWaveHandler(&m_waveHandler);
  m_waveHandler.setDocData(m_docData);
  if (m_toolbarHandler) {
    m_toolbar = m_toolbarHandler->setupToolbar();
    m_toolbarHandler->setToolbar(m_toolbar.get());
    m_toolbar->setValidator([this](const std::string& identifier) { return validateToolbarItem(identifier); });
    m_window->setToolbar(m_toolbar.get());
  }
  updateCounterTime(0, 0, 0);
  m_mainView->addReceiver_rgnSelectedOnWave(this, [this] { m_selection.receive_rgnSelectedOnWave(); });
  if (m_player) {
    m_player->addSender_requestPlayCommand(this);
    m_player->addSender_requestPlayCommand(m_mainView);
    m_player->addSender_requestPlayRange(m_mainView);
    m_player->addReceiver_updatePlayCursor(this, [this](const platform::foundation::Notification& notification) {
      updateCounterTime(integerIn(notification, kSvInfoPlayPosition),
                        static_cast<int>(integerIn(notification, kSvInfoTrackNumber)),
                        static_cast<int>(integerIn(notification, kSvInfoIndexNumber)));
      if (m_toolbarHandler)
        m_toolbarHandler->updateCounterTime(integerIn(notification, kSvInfoPlayPosition),
                                            static_cast<int>(integerIn(notification, kSvInfoTrackNumber)),
                                            static_cast<int>(integerIn(notification, kSvInfoIndexNumber)));
      const auto center = notification.userInfo.find(kSvInfoJumpToCenter);
      const bool* jump = center == notification.userInfo.end() ? nullptr : center->second.asBoolean();
      m_waveHandler.updatePlayCursor(jump && *jump);
    });
    m_fastPlayTarget = std::make_unique<SvPlayerFastPlayTarget>(*m_player);
    m_rewButton->setPlayer(m_fastPlayTarget.get(), true);
    m_ffButton->setPlayer(m_fastPlayTarget.get(), false);
  }
  m_waveHandler.awakeFromNib();
  m_waveHandler.receive_overFrameDidChange();
  dataChange_structureInit();
}

SvDocwController::~SvDocwController() {
  // Nothing is validated against a document and window on their way out.
  if (m_toolbar) m_toolbar->setValidator(nullptr);
  m_window->setContentResizeHandler(nullptr);
  m_burnController.reset();
  SvPlayer* player = m_player.get();
  if (player) player->invalidateController();
  m_mainView->setEditing(nullptr);
  m_fileDropWatches.clear();
  m_editor.reset();
  m_editHost.reset();
  if (m_docData) {
    m_docData->setWaveHandler(nullptr);
  }
  platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
  m_waveHandler.setDocData(nullptr);
  m_rgnPathHandler->updateWithPiPathOwner(nullptr);
  m_mixPathHandler->updateWithPiPathOwner(nullptr);
  m_selection.forgetSelectedRegion();
  m_player.reset();
  m_window->setToolbar(nullptr);
  m_window->setShouldCloseHandler(nullptr);
  m_window->setKeyEquivalentHandler(nullptr);
  m_window->setEventObserver(nullptr);
  m_docwWindow->setCursorsView(nullptr);
  m_docwWindow.reset();
  // The tab items hold the lists' views: they go before the window.
  for (platform::appkit::TabView* tabView : m_tabViews) tabView->removeAllItems();
  docWindows().erase(m_window.get());
  controllers().erase(this);
  m_window.reset();
  m_tabItems = {};
}

// ---- Building the window ----

void SvDocwController::buildWindow() {
  m_window = std::make_unique<platform::appkit::Window>(Size{kWindowWidth, kWindowHeight},
                                                        platform::appkit::WindowStyle::titled);
  docWindows().insert(m_window.get());
  m_minimumContent = kMinimumContent;
  m_window->setContentMinSize(m_minimumContent);
  m_docwWindow = std::make_unique<SvDocwWindow>(*m_window);
  // The commands that take the front document follow the window the user
  // activated, by a click anywhere on it or through the window manager.
  m_docwWindow->setBecameKeyObserver([this] {
    if (document() && becameFrontHandler()) becameFrontHandler()(document());
  });
  layOutContent();

  m_window->setShouldCloseHandler([this]() {
    platform::documents::Document* owner = document();
    // The handler closes the document, and with it this window.
    return !(owner && closeRequestHandler()) || closeRequestHandler()(owner);
  });
  m_window->setEventObserver([this](platform::appkit::EventKind kind) {
    if (kind == platform::appkit::EventKind::leftMouseDown && document() && becameFrontHandler())
      becameFrontHandler()(document());
  });
  m_window->setKeyEquivalentHandler([this](const platform::appkit::KeyEvent& event) {
    // Tab and Shift-Tab go round the wave view and the lists shown.
    if (event.key == platform::appkit::Key::tab && !event.modifiers.command && !event.modifiers.control) {
      selectKeyViewFollowingView2(focusedView(), !event.modifiers.shift);
      return true;
    }
    return SvDocwWindow_PerformKeyEquivalent(event, *this);
  });
}

// ---- The document's reports ----

void SvDocwController::dataChange_structureInit() {
  m_waveHandler.dataChange_structureInit();
  m_rgnsHandler->updateFromDocument();
  m_trksHandler->updateFromDocument();
  if (m_docData) m_mixPathHandler->updateWithPiPathOwner(&SvPluginChainRegistry::shared().mixChain(*m_docData));
  updateRgnPiPath(nullptr, false);
  m_selection.forgetSelectedRegion();
  updateDiscDuration();
  updateNumberOfTracks();
}

void SvDocwController::dataChange_structure() {
  m_waveHandler.dataChange_structure();
  m_rgnsHandler->updateFromDocument();
  m_trksHandler->updateFromDocument();
  updateDiscDuration();
  updateNumberOfTracks();
  refreshTitle();
  validateToolbar();
}

void SvDocwController::dataChange_marker() {
  m_waveHandler.dataChange_marker();
  m_rgnsHandler->updateFromDocument();
  m_trksHandler->updateFromDocument();
  updateNumberOfTracks();
}

void SvDocwController::dataChange_rgnGraph(bool flag) { m_waveHandler.dataChange_rgnGraph(flag); }

void SvDocwController::dataChange_text() {
  m_waveHandler.dataChange_text();
  m_rgnsHandler->reloadData1();
  m_trksHandler->reloadData1();
}

bool SvDocwController::toggleCddaCompliant() {
  const bool on = m_waveHandler.toggleCddaCompliant();
  if (m_docData) {
    m_docData->dataChange_markerDisplay();
    m_docData->dataChange_marker();
  }
  return on;
}

void SvDocwController::refreshTitle() {
  if (document()) m_window->setTitle(SvDocw_WindowTitle(document()->displayName()));
}

void SvDocwController::bringToFront() {
  refreshTitle();
  m_window->orderFront();
  // The saved layout goes into the window once it is shown, when its
  // views take their sizes at once.
  if (!m_guiIsSetUp) {
    m_guiIsSetUp = true;
    setupGui();
    setupGui1();
    m_mainView->makeFirstResponder();
    if (m_docData) m_docData->openPendingEditors();
  }
  // The items were first asked before the window had its document.
  validateToolbar();
}

void SvDocwController::appDidBecomeActive1() {
  m_mixPathHandler->appDidBecomeActive3();
  m_rgnPathHandler->appDidBecomeActive3();
}

void SvDocwController::updateAddPluginMenus2() {
  m_mixPathHandler->updateAddPluginMenu1([this](platform::appkit::MenuItem& item) { addPluginToChain(true, item); });
  m_rgnPathHandler->updateAddPluginMenu1([this](platform::appkit::MenuItem& item) { addPluginToChain(false, item); });
}

void SvDocwController::addPluginToChain(bool mix, const platform::appkit::MenuItem& item) {
  SvPiID id{};
  if (!m_docData) return;
  SvRegion* region = m_selection.selectedRegion();
  if (!mix && !region) return;
  SvPluginChainOwner& owner = mix ? SvPluginChainRegistry::shared().mixChain(*m_docData)
                                  : SvPluginChainRegistry::shared().regionChain(*region);
  if (!SvPiMenu_GetPiIDOfItemForChain(&item, owner, &id)) return;
  std::unique_ptr<SvPluginInstance> instance = SvPluginInstance::piWithID(&id, &owner);
  if (!instance) return;
  SvPluginInstance* added = instance.get();
  if (!owner.addPluginAtEnd(std::move(instance))) return;
  if (m_player) m_player->doPlayUpdate();
  if (mix) m_mixPathHandler->updateWithPiPathOwner(&owner);
  else updateRgnPiPath(region, false);
  m_docData->setDocumentDirty(true);
  added->doOpenEditor();
}

// The chain menu's load and save commands on the mix chain or the selected region's.
void SvDocwController::chainCommand(bool mix, const platform::appkit::MenuItem& item) {
  if (!m_docData) return;
  SvRegion* region = m_selection.selectedRegion();
  if (!mix && !region) return;
  SvPluginChainOwner& owner = mix ? SvPluginChainRegistry::shared().mixChain(*m_docData)
                                  : SvPluginChainRegistry::shared().regionChain(*region);
  if (!SvPiChainMenu_DoCommand(&owner, item)) return;
  if (m_player) m_player->doPlayUpdate();
  (mix ? m_mixPathHandler : m_rgnPathHandler)->updateAfterPiPathCommand();
  m_docData->setDocumentDirty(true);
}

// ---- Selection ----

std::vector<SvRegion*> SvDocwController::selectedRegions() const {
  return m_docData ? m_docData->selectedRegions() : std::vector<SvRegion*>{};
}

std::vector<SvTrackMarker*> SvDocwController::selectedTracks() const {
  if (!m_docData) return {};
  std::vector<SvTrackMarker*> tracks;
  for (const auto& track : m_docData->tracksArray()) tracks.push_back(track.get());
  return SvDocw_SelectedTracks(tracks);
}

std::vector<SvRegionMarker*> SvDocwController::selectedMarkers() const {
  if (!m_docData) return {};
  return SvDocw_SelectedMarkers(m_docData->sortedMarkers(), !m_docData->tracksArray().empty(), false);
}

std::vector<SvRegionMarker*> SvDocwController::selectedIndexPoints() const {
  if (!m_docData) return {};
  return SvDocw_SelectedMarkers(m_docData->sortedMarkers(), !m_docData->tracksArray().empty(), true);
}

// ---- Tabs ----

int SvDocwController::tabViewOfItem(int itemID) const {
  const platform::appkit::TabView* holder = m_tabItems[itemID - 1]->tabView();
  for (int i = 0; i < 3; ++i)
    if (m_tabViews[i] == holder) return i;
  return -1;
}

void SvDocwController::selectTab(int itemID) {
  if (platform::appkit::TabView* holder = tabItem(itemID).tabView()) holder->selectItem(tabItem(itemID));
}

bool SvDocwController::rgnChainPlaceholderShown() const { return m_rgnChainPlaceholderShown; }

std::string SvDocwController::rgnChainPlaceholderText() const { return m_rgnChainPlaceholder->text(); }

void SvDocwController::updateRgnPiPath(SvRegion* region, bool multipleSelection) {
  if (region) {
    m_rgnPathHandler->updateWithPiPathOwner(&SvPluginChainRegistry::shared().regionChain(*region));
    m_rgnChainPlaceholderShown = false;
  } else {
    m_rgnPathHandler->updateWithPiPathOwner(nullptr);
    m_rgnChainPlaceholder->setText(multipleSelection ? "Multiple Region Selection" : "No Region Selected");
    m_rgnChainPlaceholderShown = true;
  }
  m_rgnChainContent->setHidden(m_rgnChainPlaceholderShown);
  m_rgnChainPlaceholder->setHidden(!m_rgnChainPlaceholderShown);
  validateToolbar();
}

std::array<SvTabViewModel, 3> SvDocwController::tabModels() const {
  std::array<SvTabViewModel, 3> models;
  for (int i = 0; i < 3; ++i) {
    models[i].collapsed = m_tabsSplit->isPaneCollapsed(i);
    const platform::appkit::TabViewItem* selected = m_tabViews[i]->selectedItem();
    for (int id : kTabItems)
      if (selected == m_tabItems[id - 1].get()) models[i].selectedItem = id;
    models[i].rgnChainHidden = m_rgnChainPlaceholderShown;
  }
  return models;
}

void SvDocwController::firstResponderStateChanged1() {
  // The strip of the tab view whose list has the focus is drawn lighter.
  const int focused = focusedView();
  const std::array<SvTabViewModel, 3> models = tabModels();
  for (int i = 0; i < 3; ++i) {
    const bool hasFocus = focused != kSvNoView && focused != kSvWaveView && models[i].selectedItem == focused;
    m_tabViews[i]->setStripColor(hasFocus ? platform::appkit::Color{142 / 255.0, 146 / 255.0, 158 / 255.0, 1}
                                          : platform::appkit::Color{81 / 255.0, 89 / 255.0, 104 / 255.0, 1});
    m_tabViews[i]->setNeedsDisplay();
  }
}

int SvDocwController::focusedView() const {
  if (m_mainView->isFirstResponder()) return kSvWaveView;
  const SvOutlineHandler* lists[4] = {m_mixPathHandler.get(), m_rgnPathHandler.get(), m_rgnsHandler.get(),
                                      m_trksHandler.get()};
  for (int id : kTabItems)
    if (lists[id - 1]->outlineView() && lists[id - 1]->outlineView()->isFirstResponder()) return id;
  return kSvNoView;
}

// ---- Focus ----

SvFocusLayout SvDocwController::focusLayout() const {
  SvFocusLayout layout;
  layout.keyViews = SvTabs_SortedKeyViews(tabModels());
  layout.waveCollapsed = m_windSplit->isPaneCollapsed(0);
  layout.tabsCollapsed = m_windSplit->isPaneCollapsed(1);
  return layout;
}

void SvDocwController::focusList(int itemID) {
  SvOutlineHandler* lists[4] = {m_mixPathHandler.get(), m_rgnPathHandler.get(), m_rgnsHandler.get(),
                                m_trksHandler.get()};
  if (itemID == kSvWaveView) m_mainView->makeFirstResponder();
  else if (itemID >= 1 && itemID <= 4 && lists[itemID - 1]->outlineView())
    lists[itemID - 1]->outlineView()->makeFirstResponder();
  firstResponderStateChanged1();
}

int SvDocwController::selectKeyViewFollowingView2(int current, bool forward) {
  const int next = SvFocus_Next(focusLayout(), current, forward);
  if (next != kSvNoView) focusList(next);
  return next;
}

int SvDocwController::changeResponderAfterSplitResize(int current) {
  const int next = SvFocus_AfterSplitResize(focusLayout(), current);
  if (next != current && next != kSvNoView) focusList(next);
  return next;
}

// ---- Transport ----

void SvDocwController::doPlayStart() {
  if (!m_player) return;
  Transport transport(*m_player);
  m_playButtonOn = SvDocw_PlayButton(transport) && m_player->isPlaying();
}

void SvDocwController::doPlayStop() {
  if (!m_player) return;
  Transport transport(*m_player);
  SvDocw_StopButton(transport);
}

void SvDocwController::doPlayToggle1() {
  if (!m_player) return;
  Transport transport(*m_player);
  SvDocw_PlayToggle(transport);
}

void SvDocwController::doSetAtDiscStart1() {
  if (m_player) m_player->doDiscStart();
}

void SvDocwController::playbackWillStart() {
  m_playButtonOn = true;
  m_playButton->setTitle("Playing");
  m_waveHandler.playbackWillStart();
  validateToolbar();
}

void SvDocwController::playbackWillStop() {
  m_playButtonOn = false;
  m_playButton->setTitle("Play");
  m_waveHandler.playbackWillStop();
  validateToolbar();
}

bool SvDocwController::anyPlayerIsPlaying() const {
  SvPlayer* current = SvPlayer::currentPlayer();
  return current && current->isPlaying();
}

int64_t SvDocwController::playCursorPosition_withCounterMode2() const {
  return SvCounterPosition(SvCounterMode(), m_playCursorPosition, m_trackStartTime, m_trackStopTime, m_discStopTime);
}

// ---- Keys ----

void SvDocwController::send_requestPlayCommand_toggle() { SvPlayerCommand_sendToggle(this); }

void SvDocwController::send_requestPlayCommand_startOrStop(bool start) { SvPlayerCommand_sendStartOrStop(this, start); }

bool SvDocwController::setCursor_atDiscStart() {
  if (!m_player) return false;
  m_player->doDiscStart();
  return true;
}

// The document's insert commands only answer whether they could run: the
// marker itself is added by the main view's editing, at the play cursor,
// which records its undo.
bool SvDocwController::insertMarkerIfPlaying(bool trackStart) {
  if (!m_player || !m_player->isPlaying() || !m_editor) return false;
  return m_editor->insertMarkerAtPlayCursor(trackStart);
}

bool SvDocwController::insertMarkerIfPlaying_trackStart() { return insertMarkerIfPlaying(true); }

bool SvDocwController::insertMarkerIfPlaying_indexPoint() { return insertMarkerIfPlaying(false); }

void SvDocwController::navigate(SvWaveCommand command) {
  if (!m_player) return;
  switch (command) {
    case SvWaveCommand::nextRegion: m_player->doNextRegion(); break;
    case SvWaveCommand::prevRegion: m_player->doPrevRegion(); break;
    case SvWaveCommand::nextIndex: m_player->doNextIndex(); break;
    case SvWaveCommand::prevIndex: m_player->doPrevIndex(); break;
    case SvWaveCommand::nextTrack: m_player->doNextTrack(); break;
    case SvWaveCommand::prevTrack: m_player->doPrevTrack(); break;
    default: break;  // zooming is the wave handler's
  }
}

bool SvDocwController::keyDownFromOtherWindow(const platform::appkit::KeyEvent& event) {
  if (SvDocwWindow_PerformKeyEquivalent(event, *this)) return true;
  return m_mainView->keyDown(event);
}

// ---- Counters ----

void SvDocwController::updateCounterTime(int64_t frames, int trackNumber, int indexNumber) {
  m_timeCounter->setAudioFrames(frames);
  m_trackNum->setText(std::to_string(trackNumber));
  m_indexNum->setText(std::to_string(indexNumber));
}

void SvDocwController::updateCounterDisplay() {
  m_timeCounter->setTimeFormat(m_waveHandler.timeFormat());
  m_timeCounter->setAudioFrames(playCursorPosition_withCounterMode2());
  m_timeCounter->setNeedsDisplay();
  if (m_player) m_player->updateCounterDisplay1();
}

bool SvDocwController::timeFormatShouldBeSetLocal(int format, bool valueWasChanged) {
  if (!valueWasChanged) return false;
  const SvPrefsSv2* prefs = SvEngine_Host().prefs;
  // Unless the user wants one format everywhere, the asking list or view
  // keeps the format for itself.
  if (!prefs || !prefs->timeFormatSetGlobally()) return true;
  m_rgnsHandler->timeFormatWasChangedGlobally(format);
  m_trksHandler->timeFormatWasChangedGlobally(format);
  m_waveHandler.timeFormatWasChangedGlobally(format);
  return false;
}

void SvDocwController::updateDiscDuration() {
  if (!m_waveHandler.isInRgnsWereMovedInWave() && m_player) m_player->updateProjectLength();
  m_discDuration->setText(m_docData ? m_trksHandler->timeStringForAudioFrame(m_docData->audioLength()) : "");
}

void SvDocwController::updateNumberOfTracks() {
  m_numTracksLabel->setText(SvDocw_NumberOfTracksText(m_docData ? static_cast<int>(m_docData->numTracks()) : 0));
  layoutTransportBar(m_transportBar->frame().size.width);
}

std::string SvDocwController::trackNumberText() const { return m_trackNum->text(); }
std::string SvDocwController::indexNumberText() const { return m_indexNum->text(); }
std::string SvDocwController::discDurationText() const { return m_discDuration->text(); }
std::string SvDocwController::numberOfTracksText() const { return m_numTracksLabel->text(); }

// ---- Toolbar ----

bool SvDocwController::performDocCommand(const std::string& command, bool validate) const {
  auto* owner = dynamic_cast<SvDocument*>(document());
  if (!owner) return false;
  SvDocCommands commands(*owner);
  using Command = bool (SvDocCommands::*)(bool);
  static const std::pair<const char*, Command> table[] = {
      {"docCommand_regionInfo", &SvDocCommands::docCommand_regionInfo},
      {"docCommand_checkRegionClipping", &SvDocCommands::docCommand_checkRegionClipping},
      {"docCommand_normalizeRegion", &SvDocCommands::docCommand_normalizeRegion},
      {"docCommand_checkDiscClipping", &SvDocCommands::docCommand_checkDiscClipping},
      {"docCommand_masteringInfo", &SvDocCommands::docCommand_masteringInfo},
      {"docCommand_levelmeter", &SvDocCommands::docCommand_levelmeter},
      {"docCommand_addRegion", &SvDocCommands::docCommand_addRegion},
      {"docCommand_saveDiscImage", &SvDocCommands::docCommand_saveDiscImage},
      {"docCommand_cdTextOptions", &SvDocCommands::docCommand_cdTextOptions},
      {"docCommand_burnDisc", &SvDocCommands::docCommand_burnDisc},
      {"docCommand_bounceTrack", &SvDocCommands::docCommand_bounceTrack},
      {"docCommand_bounceDisc", &SvDocCommands::docCommand_bounceDisc},
      {"docCommand_bounceRegion", &SvDocCommands::docCommand_bounceRegion},
  };
  for (const auto& [name, call] : table)
    if (command == name) return (commands.*call)(validate);
  return false;
}

void SvDocwController::showRegionInfo(SvRegion* region) {
  auto* owner = dynamic_cast<SvDocument*>(document());
  if (!owner || !region) return;
  SvCurrentDocCommandServices().showRegionInfo(*owner, *region);
  bringToFront();
}

// The services open the track dialog for a track start and the index point
// dialog for any other marker.
void SvDocwController::showTrackInfo(SvRegionMarker* marker) {
  auto* owner = dynamic_cast<SvDocument*>(document());
  if (!owner || !marker) return;
  SvCurrentDocCommandServices().showMarkerInfo(*owner, *marker);
  bringToFront();
}

void SvDocwController::showIndexInfo(SvRegionMarker* marker) { showTrackInfo(marker); }

void SvDocwController::runDiscInfoDialog() {
  if (auto* owner = dynamic_cast<SvDocument*>(document())) SvCurrentDocCommandServices().showDiscInfo(*owner, false);
}

void SvDocwController::toolbarAction(const std::string& actionName) {
  const std::string command = SvDocw_CommandOfToolbarAction(actionName);
  if (!command.empty()) performDocCommand(command, false);
}

bool SvDocwController::validateToolbarItem(const std::string& identifier) const {
  return SvDocw_ValidateToolbarItem(identifier,
                                    [this](const std::string& command) { return performDocCommand(command, true); });
}

void SvDocwController::validateToolbar() {
  if (m_toolbar) m_toolbar->validateVisibleItems();
}

// ---- Burn ----

void SvDocwController::doBurn() {
  // One burn at a time, and none while a bounce holds the engine.
  if (m_burnController || SvBurnController::isBurningAnywhere() || !SvEngine_IsFree() || !m_docData) return;
  m_burnController = std::make_unique<SvBurnDocController>(this, m_docData, [this, alive = std::weak_ptr<bool>(m_alive)] {
    // The controller is still finishing its series: it goes a moment later.
    platform::foundation::mainRunLoop().scheduleOnce(std::chrono::milliseconds(200), [this, alive] {
      if (alive.expired()) return;
      m_burnController.reset();
      validateToolbar();
    });
  });
  m_burnController->doStartBurnSeries();
  // A document that cannot be burned was refused with an alert: no series runs.
  if (m_burnController && !m_burnController->currentSetup() && !m_burnController->isBurning())
    m_burnController.reset();
  validateToolbar();
}

bool SvDocwController::isBurning() const { return m_burnController && m_burnController->isBurning(); }

// ---- Splits ----

SvWindowSplitLayout SvDocwController::splitLayout() const {
  SvWindowSplitLayout layout;
  auto pane = [](const SplitView& split, size_t index) {
    SvSplitPane p;
    const std::vector<double> extents = split.paneExtents();
    double origin = 0;
    for (size_t i = 0; i < index; ++i) origin += extents[i] + split.dividerThickness();
    p.origin = origin;
    p.collapsed = split.isPaneCollapsed(index);
    // A collapsed pane is saved with the extent it had before, to be
    // reopened at that size.
    p.extent = p.collapsed ? split.sizeBeforeCollapse(index) : extents[index];
    return p;
  };
  layout.windSplitHeight = m_windSplit->extent();
  layout.windDivider = m_windSplit->dividerThickness();
  layout.waves = pane(*m_windSplit, 0);
  layout.outlines = pane(*m_windSplit, 1);
  layout.hasWaveSplit = true;
  layout.waveSplitHeight = m_waveSplit->extent();
  layout.waveDivider = m_waveSplit->dividerThickness();
  layout.overview = pane(*m_waveSplit, 0);
  layout.main = pane(*m_waveSplit, 1);
  layout.hasColumns = true;
  layout.outlinesWidth = m_tabsSplit->extent();
  for (size_t i = 0; i < 3; ++i) layout.columns[i] = pane(*m_tabsSplit, i);
  return layout;
}

void SvDocwController::applySplitLayout(const SvWindowSplitLayout& layout) {
  auto extent = [](const SvSplitPane& p) { return p.collapsed ? 0.0 : p.extent; };
  m_windSplit->setPaneExtents({extent(layout.waves), extent(layout.outlines)});
  m_waveSplit->setPaneExtents({extent(layout.overview), extent(layout.main)});
  m_tabsSplit->setPaneExtents({extent(layout.columns[0]), extent(layout.columns[1]), extent(layout.columns[2])});
}

// ---- Saved state ----

PlistDictionary SvDocwController::tabsStateDict() const {
  SvOutlineHandler* lists[4] = {m_mixPathHandler.get(), m_rgnPathHandler.get(), m_rgnsHandler.get(),
                                m_trksHandler.get()};
  std::vector<std::optional<SvTabViewState>> tabViews;
  for (platform::appkit::TabView* tabView : m_tabViews) {
    SvTabViewState state;
    for (size_t i = 0; i < tabView->itemCount(); ++i)
      for (int id : kTabItems)
        if (tabView->itemAt(i) == m_tabItems[id - 1].get()) {
          SvTabItemState item;
          item.itemID = id;
          item.columns = SvColumnSetup_ToPlist(lists[id - 1]->outlineColumnsState());
          item.timeFormat = id == kSvTabRgns || id == kSvTabTrks ? lists[id - 1]->timeFormat() : 0;
          state.push_back(item);
        }
    tabViews.push_back(state);
  }
  return SvTabsState_Save(tabViews);
}

void SvDocwController::restoreTabs(const PlistDictionary& state) {
  const std::optional<std::array<SvTabViewState, 3>> tabs = SvTabsState_Read(PropertyList(state));
  if (!tabs) return;
  SvOutlineHandler* lists[4] = {m_mixPathHandler.get(), m_rgnPathHandler.get(), m_rgnsHandler.get(),
                                m_trksHandler.get()};
  for (platform::appkit::TabView* tabView : m_tabViews) tabView->removeAllItems();
  for (int i = 0; i < 3; ++i)
    for (const SvTabItemState& item : (*tabs)[i]) {
      SvOutlineHandler* list = lists[item.itemID - 1];
      if (item.columns) {
        const SvColumnSetup setup = SvColumnSetup_FromPlist(PropertyList(*item.columns));
        if (!setup.empty()) list->setupOutlineColumns(&setup);
      }
      if ((item.itemID == kSvTabRgns || item.itemID == kSvTabTrks) && item.timeFormat != 0)
        list->setTimeFormat(item.timeFormat);
      m_tabViews[i]->addItem(*m_tabItems[item.itemID - 1]);
    }
  m_rgnsHandler->updateFromDocument();
  m_trksHandler->updateFromDocument();
}

std::optional<PropertyList> SvDocwController::displayStateDict() const {
  SvDocWindowState parts;
  parts.splitState = SvSplitState_Save(splitLayout());
  parts.tabsState = tabsStateDict();
  const PropertyList wave = m_waveHandler.stateDataSaverDict();
  if (const PlistDictionary* dict = wave.asDictionary()) parts.waveState = *dict;
  PlistDictionary display;
  display[kSvDocWindState] = SvDocw_StateDataSaverDict(Rect{m_window->frame().origin, m_window->contentSize()}, parts, m_playCursorPosition,
                                                       m_playRangeStart, m_playRangeStop);
  return PropertyList(display);
}

void SvDocwController::setContentSize(const Size& size) {
  platform::appkit::setWindowContentSize(*m_window, size);
  // Setting the size holds the content at it: the user may still shrink it.
  m_window->setContentMinSize(m_minimumContent);
  m_windSplit->setFrame({{0, 0}, size});
}

void SvDocwController::fitWindowSplit(const Size& size) {
  const std::vector<double> before = m_windSplit->paneExtents();
  m_windSplit->setFrame({{0, 0}, size});
  // A collapsed pane stays collapsed.
  if (before.size() != 2 || before[0] <= 0 || before[1] <= 0) return;
  // The lists take a change of height down to their strip, and only then
  // the waves give way: the split itself would squeeze both.
  const double room = size.height - m_windSplit->dividerThickness();
  const double wave = std::min(before[0], std::max(room - kListsMinimumHeight, room / 2));
  const std::vector<double> now = m_windSplit->paneExtents();
  if (wave > 0 && now.size() == 2 && now[0] != wave) m_windSplit->setPaneExtents({wave, room - wave});
}

Size SvDocwController::windowDecorations() const {
  const Size outer = m_window->frame().size;
  const Size content = m_window->contentSize();
  return {std::max(0.0, outer.width - content.width), std::max(0.0, outer.height - content.height)};
}

Size SvDocwController::fitMinimumToScreen(const Rect& screen) {
  const Size extra = windowDecorations();
  const Size frame = SvDocw_MinimumFrameSize(
      {kMinimumContent.width + extra.width, kMinimumContent.height + extra.height}, screen);
  m_minimumContent = {std::max(1.0, frame.width - extra.width), std::max(1.0, frame.height - extra.height)};
  m_window->setContentMinSize(m_minimumContent);
  return frame;
}

void SvDocwController::placeWindow(const Rect& frame) {
  const Size extra = windowDecorations();
  setContentSize({std::max(m_minimumContent.width, frame.size.width - extra.width),
                  std::max(m_minimumContent.height, frame.size.height - extra.height)});
  m_window->setFrameOrigin(frame.origin);
}

void SvDocwController::placeWindowAgainOnceFramed(const Rect& wanted) {
  // A window manager frames a window as it shows it, and may place it
  // itself: the frame it adds can push the window past the screen's edges.
  // Once the window is on screen, it goes where it was meant to, now with
  // its frame known.
  m_window->whenOnScreen([this, wanted, alive = std::weak_ptr<bool>(m_alive)] {
    if (alive.expired() || !m_window->isVisible()) return;
    const Rect frame = m_window->frame();
    if (frame.origin.x == wanted.origin.x && frame.origin.y == wanted.origin.y &&
        frame.size.width == wanted.size.width && frame.size.height == wanted.size.height)
      return;
    const Rect screen = m_window->screenVisibleFrame();
    if (screen.size.width <= 200 || screen.size.height <= 200) return;
    placeWindow(SvDocw_FrameInsideScreen(wanted, screen, fitMinimumToScreen(screen)));
  });
}

std::optional<platform::appkit::Point> SvDocwController::frontDocumentWindowOrigin() const {
  for (platform::appkit::Window* window : platform::appkit::Window::orderedWindows())
    if (window != m_window.get() && SvIsDocWindow(window)) return window->frame().origin;
  return std::nullopt;
}

void SvDocwController::setupGui() {
  auto* owner = dynamic_cast<SvDocument*>(document());
  const std::optional<PropertyList>& pending = owner ? owner->pendingDisplayState() : std::optional<PropertyList>{};
  const PlistDictionary* display = pending ? pending->asDictionary() : nullptr;
  if (!display) {
    // A new document: the window fills the visible part of its screen,
    // from a step right of and below the document window in front, and the
    // list columns share the width evenly. The main level meter's window
    // floats in front of document windows: where the screen has room, the
    // new window leaves it uncovered rather than lie under it.
    const Rect screen = m_window->screenVisibleFrame();
    if (screen.size.width > 200 && screen.size.height > 200) {
      const Size minimum = fitMinimumToScreen(screen);
      const std::optional<Rect> meter = SvLevelMeterWindow_OpenFrame();
      const Rect area = meter ? SvDocw_AreaBeside(screen, *meter, minimum) : screen;
      const Rect frame = SvDocw_NewWindowFrame(area, frontDocumentWindowOrigin(), minimum);
      placeWindow(frame);
      placeWindowAgainOnceFramed(frame);
    }
    const SvWindowSplitLayout current = splitLayout();
    applySplitLayout(SvSplitState_Restore(current, SvSplitState_WithEqualColumns(SvSplitState_Save(current))));
    return;
  }
  const std::optional<SvDocWindowState> state = SvDocw_ReadWindowState(*display);
  if (!state) return;
  if (state->frame) {
    // The saved frame holds the content's size; the window around it keeps
    // inside the screen it was on (which may be smaller now, or gone).
    Rect frame = *state->frame;
    if (m_isSaveToCopy) frame = SvDocw_FrameForSaveToCopy(frame);
    const Size extra = windowDecorations();
    const Rect whole{frame.origin, {frame.size.width + extra.width, frame.size.height + extra.height}};
    if (const std::optional<Rect> screen = SvDocw_ScreenHolding(whole, platform::appkit::screenVisibleFrames())) {
      const Rect inside = SvDocw_FrameInsideScreen(whole, *screen, fitMinimumToScreen(*screen));
      placeWindow(inside);
      placeWindowAgainOnceFramed(inside);
    } else {
      setContentSize(frame.size);
      m_window->setFrameOrigin(frame.origin);
    }
  }
  if (state->splitState) {
    // The wave split and the columns fit only once the window split has
    // its saved sizes: the second pass restores them.
    applySplitLayout(SvSplitState_Restore(splitLayout(), *state->splitState));
    applySplitLayout(SvSplitState_Restore(splitLayout(), *state->splitState));
  }
  if (state->tabsState) restoreTabs(*state->tabsState);
  if (state->waveState) {
    const PropertyList wave(*state->waveState);
    m_waveHandler.setFromStateDataSaverDict(&wave);
  }
}

void SvDocwController::setupGui1() {
  auto* owner = dynamic_cast<SvDocument*>(document());
  const std::optional<PropertyList>& pending = owner ? owner->pendingDisplayState() : std::optional<PropertyList>{};
  const PlistDictionary* display = pending ? pending->asDictionary() : nullptr;
  const std::optional<SvDocWindowState> state = display ? SvDocw_ReadWindowState(*display) : std::nullopt;
  if (!state) return;
  if (state->waveState) {
    const PropertyList wave(*state->waveState);
    m_waveHandler.setVisibleRangeState(wave);
    const auto catchActive = state->waveState->find("sv_WaveHandlerState_catchActive");
    if (catchActive != state->waveState->end())
      if (const bool* on = catchActive->second.asBoolean()) m_waveHandler.setCatchState(*on);
  }
  if (state->playState.playPosition) m_playCursorPosition = *state->playState.playPosition;
  if (state->playState.rangeStart) m_playRangeStart = *state->playState.rangeStart;
  if (state->playState.rangeStop) m_playRangeStop = *state->playState.rangeStop;
  m_waveHandler.updatePlayCursor(false);
}
