// The document window's layout: the wave area over the lists, each split,
// with the transport bar under the wave view, the tab views of the lists,
// and the rules by which they follow the window's size and keep the
// keyboard focus across divider drags.
#include "app/window/controller/docw_controller.h"

#include <algorithm>

#include "app/document/doc_data.h"
#include "app/window/controller/tabs_state.h"
#include "app/window/controller/window_rules.h"
#include "app/window/lists/plugin_chain_list.h"
#include "app/window/lists/region_list.h"
#include "app/window/lists/track_list.h"
#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_overview.h"
#include "app/window/wave/wave_view_drops.h"
#include "app/window/wave/wave_view_editing.h"
#include "app/window/wave/wave_view_pair.h"
#include "app/window/wave/zoom_widgets.h"
#include "app/window/widgets/fast_play_button.h"
#include "app/window/widgets/time_counter_button.h"
#include "app/window/widgets/time_field.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interactive_view.h"
#include "platform/appkit/split_view.h"
#include "platform/appkit/tab_view.h"

using platform::appkit::Rect;
using platform::appkit::Size;
using platform::appkit::SplitView;

namespace {

constexpr double kWaveAreaHeight = SvDocwController::kWaveAreaHeight;
constexpr double kOverviewHeight = 90;
constexpr double kTransportHeight = 34;
constexpr double kChainButtonsHeight = 30;

const char* const kTabLabels[4] = {"Mix Plug-ins", "Region Plug-ins", "Regions", "Tracks"};
const char* const kTabIdentifiers[4] = {"tabItemMixPiPath", "tabItemRgnPiPath", "tabItemRgns", "tabItemTrks"};

// A plain area whose children are laid out again whenever it changes size.
class LayoutView final : public platform::appkit::InteractiveView {
 public:
  LayoutView(const Rect& frame, platform::appkit::Color background)
      : InteractiveView(frame), m_background(background) {}
  void setLayout(std::function<void(const Size&)> layout) { m_layout = std::move(layout); }
  void sizeChanged(const Size& size) override {
    if (m_layout) m_layout(size);
  }
  void draw(platform::appkit::Painter& painter, const Rect&) override {
    painter.fillRect({{0, 0}, frame().size}, m_background);
  }

 private:
  platform::appkit::Color m_background;
  std::function<void(const Size&)> m_layout;
};

}  // namespace

void SvDocwController::layOutContent() {
  const Size content = m_window->contentSize();
  auto windSplit = std::make_unique<SplitView>(Rect{{0, 0}, content}, SplitView::Orientation::vertical);
  m_windSplit = m_window->contentView().addSubview(std::move(windSplit));
  m_windSplit->setDividerThickness(kSvSplitDividerThickness);
  auto* waveArea = m_windSplit->addPane(
      std::make_unique<LayoutView>(Rect{{0, 0}, {content.width, kWaveAreaHeight}}, platform::appkit::Color{0.16, 0.17, 0.2, 1}));
  const double listsHeight = content.height - kWaveAreaHeight - kSvSplitDividerThickness;
  auto* listArea = m_windSplit->addPane(std::make_unique<LayoutView>(
      Rect{{0, kWaveAreaHeight + kSvSplitDividerThickness}, {content.width, listsHeight}},
      platform::appkit::Color{0.22, 0.23, 0.26, 1}));
  m_windSplit->setPaneCanCollapse(0, true);
  m_windSplit->setPaneCanCollapse(1, true);
  m_windSplit->setPaneStretches(0, false);
  buildWaveArea(*waveArea, content.width, kWaveAreaHeight);
  m_docwWindow->setCursorsView(m_mainView);
  buildListArea(*listArea, content.width, listsHeight);
  updateWindowSplitLimits();
  waveArea->setLayout([this](const Size& size) {
    m_waveSplit->setFrame({{0, 0}, {size.width, std::max(0.0, size.height - kTransportHeight)}});
    m_transportBar->setFrame({{0, std::max(0.0, size.height - kTransportHeight)}, {size.width, kTransportHeight}});
    layoutTransportBar(size.width);
  });
  listArea->setLayout([this](const Size& size) { m_tabsSplit->setFrame({{0, 0}, size}); });
  keepFocusAcrossDividerDrags(*m_windSplit, [this] {
    if (m_docData) m_docData->resetMainViewCache();
    m_waveHandler.displayWaveView();
  });
}

void SvDocwController::buildWaveArea(platform::appkit::View& area, double width, double height) {
  const double splitHeight = height - kTransportHeight;
  m_waveSplit = area.addSubview(std::make_unique<SplitView>(Rect{{0, 0}, {width, splitHeight}},
                                                            SplitView::Orientation::vertical));
  m_waveSplit->setDividerThickness(kSvSplitDividerThickness);
  m_overview = m_waveSplit->addPane(
      std::make_unique<SvWaveOverview>(SvRect_Make(0, 0, width, kOverviewHeight), &m_waveHandler));
  m_mainPane = m_waveSplit->addPane(std::make_unique<SvMainWavePane>(
      SvRect_Make(0, kOverviewHeight + kSvSplitDividerThickness, width,
                  splitHeight - kOverviewHeight - kSvSplitDividerThickness),
      &m_waveHandler));
  m_mainView = &m_mainPane->mainView();
  m_waveSplit->setPaneCanCollapse(0, true);
  m_waveSplit->setPaneCanCollapse(1, false);
  m_waveSplit->setPaneMinimumExtent(0, kSvWaveSplitMinOverview);
  m_waveSplit->setPaneMinimumExtent(1, kSvWaveSplitMainReserve - kSvSplitDividerThickness);
  m_waveSplit->setPaneStretches(0, false);
  // A taller wave area grows only the main view.
  m_waveSplit->setPaneStretches(1, true);
  keepFocusAcrossDividerDrags(*m_waveSplit, [this] {
    if (m_docData) m_docData->resetMainViewCache();
    m_waveHandler.displayWaveView();
  });
  m_wavePair = std::make_unique<SvWaveViewPair>(m_mainView, m_overview);
  m_wavePair->setZoomControls(&m_mainPane->zoomSlider(), &m_mainPane->zoomScroller());
  m_waveHandler.setViews(m_wavePair.get());
  m_waveHandler.setWindowServices(this);
  m_editHost = std::make_unique<SvMainViewEditHost>(*m_mainView, m_waveHandler, this);
  m_editor = std::make_unique<SvWaveViewEditor>(*m_editHost);
  m_mainView->setEditing(m_editor.get());
  // A click on the overview's time bar places the cursor as one on the main view's does.
  m_overview->setPlayCursorSetter([this](int64_t frame) {
    if (m_editor) m_editor->setPlayCursorAtAudioFrame(frame);
  });
  // Audio files dropped on either wave view are imported after the last region.
  m_fileDropWatches.push_back(SvWave_WatchFileDrops(*m_mainView, m_editor->drops()));
  m_fileDropWatches.push_back(SvWave_WatchFileDrops(*m_overview, m_editor->drops()));

  // The transport bar.
  m_transportBar = area.addSubview(std::make_unique<LayoutView>(
      Rect{{0, splitHeight}, {width, kTransportHeight}}, platform::appkit::Color{0.12, 0.13, 0.15, 1}));
  using platform::appkit::Button;
  using platform::appkit::TextField;
  m_rewButton = m_transportBar->addSubview(std::make_unique<SvFastPlayButton>(Rect{{6, 4}, {30, 26}}, true));
  m_playButton = m_transportBar->addSubview(
      std::make_unique<Button>(Rect{{40, 4}, {56, 26}}, "Play", [this] { doPlayStart(); }));
  m_stopButton = m_transportBar->addSubview(
      std::make_unique<Button>(Rect{{100, 4}, {56, 26}}, "Stop", [this] { doPlayStop(); }));
  m_ffButton = m_transportBar->addSubview(std::make_unique<SvFastPlayButton>(Rect{{160, 4}, {30, 26}}, false));
  m_timeCounter = m_transportBar->addSubview(std::make_unique<SvTimeField>(Rect{{198, 4}, {120, 26}}));
  m_timeCounter->setCanBeNegative(true);
  m_trackNum = m_transportBar->addSubview(std::make_unique<TextField>(Rect{{322, 4}, {36, 26}}, "0"));
  m_indexNum = m_transportBar->addSubview(std::make_unique<TextField>(Rect{{362, 4}, {36, 26}}, "0"));
  m_trackNum->setEditable(false);
  m_indexNum->setEditable(false);
  m_counterModeButton = m_transportBar->addSubview(
      std::make_unique<SvTimeCounterButton>(Rect{{402, 4}, {60, 26}}, [this] { updateCounterDisplay(); }));
  m_editModeMatrix = m_transportBar->addSubview(std::make_unique<platform::appkit::PopUpButton>(Rect{{470, 4}, {90, 26}}));
  m_editModeMatrix->addItem("Select", 0);
  m_editModeMatrix->addItem("Cut", 1);
  m_editModeMatrix->setAction([this](int index) { m_waveHandler.setRegionCutModeOn(index == 1); });
  m_markerTypeMatrix =
      m_transportBar->addSubview(std::make_unique<platform::appkit::PopUpButton>(Rect{{566, 4}, {110, 26}}));
  m_markerTypeMatrix->addItem("Track Start", 0);
  m_markerTypeMatrix->addItem("Index Point", 1);
  m_markerTypeMatrix->setAction([this](int index) { m_waveHandler.setAddMarkersAsTrackStarts(index == 0); });
  m_discDuration = m_transportBar->addSubview(std::make_unique<TextField>(Rect{{684, 4}, {110, 26}}));
  m_numTracksLabel = m_transportBar->addSubview(std::make_unique<TextField>(Rect{{width - 96, 4}, {90, 26}}));
  m_discDuration->setEditable(false);
  m_numTracksLabel->setEditable(false);
  m_numTracksLabel->setAlignment(platform::appkit::TextAlignment::right);
}

void SvDocwController::updateWindowSplitLimits() {
  // The wave area keeps room for the overview as it is now, the smallest
  // main view and the transport bar; the lists keep theirs. Dragged short
  // of that the wave area shrinks to its transport bar.
  m_windSplit->setConstrainMinCoordinateHandler([this](double, size_t) {
    const std::vector<double> wave = m_waveSplit->paneExtents();
    return SvDocwSplit_ConstrainMin(wave.empty() ? kOverviewHeight : wave[0]);
  });
  m_windSplit->setConstrainMaxCoordinateHandler(
      [this](double, size_t) { return SvDocwSplit_ConstrainMax(m_windSplit->extent()); });
  m_windSplit->setConstrainSplitPositionHandler(
      [](double proposed, size_t) { return SvDocwSplit_ConstrainPosition(proposed); });
}

void SvDocwController::setupTabsSplitRules() {
  // Every column may be collapsed; a divider otherwise stays 50 points
  // from both ends of its range. Moving one needs nothing redrawn.
  for (size_t i = 0; i < 3; ++i) m_tabsSplit->setPaneCanCollapse(i, true);
  m_tabsSplit->setConstrainMinCoordinateHandler([](double proposed, size_t) { return SvTabsSplit_ConstrainMin(proposed); });
  m_tabsSplit->setConstrainMaxCoordinateHandler([](double proposed, size_t) { return SvTabsSplit_ConstrainMax(proposed); });
  keepFocusAcrossDividerDrags(*m_tabsSplit, [] {});
}

void SvDocwController::keepFocusAcrossDividerDrags(SplitView& split, std::function<void()> afterDrag) {
  split.setWillResizeHandler([this] { m_focusBeforeDividerDrag = focusedView(); });
  split.setDidResizeHandler([this, afterDrag = std::move(afterDrag)] {
    afterDrag();
    const int before = m_focusBeforeDividerDrag;
    // The focus goes back first, then moves on if its view is now hidden.
    focusList(before);
    changeResponderAfterSplitResize(before);
  });
}

void SvDocwController::focusListOfTabView(int column) {
  // The list on the tab the tab view shows; without one, the first key view.
  const int list = column >= 0 ? SvTabs_CurrentOutline(tabModels()[column]) : 0;
  if (list != 0) focusList(list);
  else selectKeyViewFollowingView2(kSvNoView, true);
}

void SvDocwController::layoutTransportBar(double width) {
  // The track count sits at the right edge while it does not reach into
  // the duration label; else it is hidden.
  const Rect label = m_numTracksLabel->frame();
  const double left = SvDocw_NumberOfTracksLeft(width, label.size.width);
  m_numTracksLabel->setFrame({{left, label.origin.y}, label.size});
  const Rect duration = m_discDuration->frame();
  m_numTracksLabel->setHidden(!SvDocw_NumberOfTracksFits(left, duration.origin.x + duration.size.width));
}

void SvDocwController::buildListArea(platform::appkit::View& area, double width, double height) {
  m_tabsSplit = area.addSubview(
      std::make_unique<SplitView>(Rect{{0, 0}, {width, height}}, SplitView::Orientation::horizontal));
  m_tabsSplit->setDividerThickness(kSvSplitDividerThickness);
  const double column = (width - 2 * kSvSplitDividerThickness) / 3;
  for (int i = 0; i < 3; ++i) {
    m_tabViews[i] = m_tabsSplit->addPane(std::make_unique<platform::appkit::TabView>(
        Rect{{i * (column + kSvSplitDividerThickness), 0}, {column, height}}));
    m_tabViews[i]->setStripMouseDownHandler([this, i] { focusListOfTabView(i); });
  }
  setupTabsSplitRules();
  makeListHandlers();
  const Size tabSize{column, std::max(50.0, height - 30)};
  makeTabItems(tabSize);
  followTabViews();
  setupChainMenus();
}

void SvDocwController::makeListHandlers() {
  m_mixPathHandler = std::make_unique<SvPiPathOutlineHandler>();
  m_rgnPathHandler = std::make_unique<SvPiPathOutlineHandler>();
  m_rgnsHandler = std::make_unique<SvRgnsOutlineHandler>();
  m_trksHandler = std::make_unique<SvTrksOutlineHandler>();
  for (SvOutlineHandler* list : std::initializer_list<SvOutlineHandler*>{
           m_mixPathHandler.get(), m_rgnPathHandler.get(), m_rgnsHandler.get(), m_trksHandler.get()})
    list->setHost(this);
}

// Each list in a tab's content, the chain lists with their buttons under
// them; the region chain's tab shows a placeholder while no region is
// selected.
void SvDocwController::makeTabItems(const Size& tabSize) {
  auto makeContent = [&](SvOutlineHandler* list, auto* handler, bool chain) {
    auto content = std::make_unique<LayoutView>(Rect{{0, 0}, tabSize}, platform::appkit::Color{0.2, 0.21, 0.24, 1});
    const double listHeight = chain ? tabSize.height - kChainButtonsHeight : tabSize.height;
    handler->makeView(*content, {{0, 0}, {tabSize.width, listHeight}});
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(handler)>, SvPiPathOutlineHandler>) {
      handler->makeButtons(*content, {{4, listHeight + 2}, {140, 26}}, {{150, listHeight + 2}, {140, 26}});
    }
    LayoutView* raw = content.get();
    raw->setLayout([list, handler, chain](const Size& size) {
      const double listHeight = std::max(0.0, size.height - (chain ? kChainButtonsHeight : 0));
      if (list->outlineView()) list->outlineView()->setFrame({{0, 0}, {size.width, listHeight}});
      // The chain buttons stay under the list as the tab grows or shrinks.
      if constexpr (std::is_same_v<std::remove_pointer_t<decltype(handler)>, SvPiPathOutlineHandler>) {
        if (handler->addPluginButton()) handler->addPluginButton()->button().setFrame({{4, listHeight + 2}, {140, 26}});
        if (handler->pluginChainButton())
          handler->pluginChainButton()->button().setFrame({{150, listHeight + 2}, {140, 26}});
      }
    });
    return content;
  };
  auto mixContent = makeContent(m_mixPathHandler.get(), m_mixPathHandler.get(), true);
  auto rgnChainContent = makeContent(m_rgnPathHandler.get(), m_rgnPathHandler.get(), true);
  auto rgnsContent = makeContent(m_rgnsHandler.get(), m_rgnsHandler.get(), false);
  auto trksContent = makeContent(m_trksHandler.get(), m_trksHandler.get(), false);

  // The region chain tab: the chain list with its buttons, or a placeholder.
  auto rgnTab = std::make_unique<LayoutView>(Rect{{0, 0}, tabSize}, platform::appkit::Color{0.2, 0.21, 0.24, 1});
  m_rgnChainContent = rgnTab->addSubview(std::move(rgnChainContent));
  m_rgnChainPlaceholder = rgnTab->addSubview(std::make_unique<platform::appkit::TextField>(
      Rect{{10, tabSize.height / 2 - 13}, {tabSize.width - 20, 26}}, "No Region Selected"));
  m_rgnChainPlaceholder->setEditable(false);
  m_rgnChainPlaceholder->setAlignment(platform::appkit::TextAlignment::center);
  m_rgnChainContent->setHidden(true);
  static_cast<LayoutView*>(rgnTab.get())->setLayout([this](const Size& size) {
    m_rgnChainContent->setFrame({{0, 0}, size});
    m_rgnChainPlaceholder->setFrame({{10, size.height / 2 - 13}, {std::max(0.0, size.width - 20), 26}});
  });

  std::unique_ptr<platform::appkit::View> contents[4] = {std::move(mixContent), std::move(rgnTab),
                                                         std::move(rgnsContent), std::move(trksContent)};
  for (int i = 0; i < 4; ++i)
    m_tabItems[i] = std::make_unique<platform::appkit::TabViewItem>(kTabIdentifiers[i], kTabLabels[i], std::move(contents[i]));
  // Regions and tracks on the left, the region chain in the middle, the mix chain on the right.
  m_tabViews[0]->addItem(*m_tabItems[kSvTabRgns - 1]);
  m_tabViews[0]->addItem(*m_tabItems[kSvTabTrks - 1]);
  m_tabViews[1]->addItem(*m_tabItems[kSvTabRgnPiPath - 1]);
  m_tabViews[2]->addItem(*m_tabItems[kSvTabMixPiPath - 1]);
}

// Selecting a tab moves the focus state along; a tab dragged to another
// tab view of the window gives its list the focus there.
void SvDocwController::followTabViews() {
  for (platform::appkit::TabView* tabView : m_tabViews) {
    tabView->setDidSelectHandler([this](platform::appkit::TabViewItem&) { firstResponderStateChanged1(); });
    // Tabs move only among the tab views of this window.
    tabView->setCanInsertHandler([this](platform::appkit::TabViewItem& item) {
      return std::any_of(m_tabItems.begin(), m_tabItems.end(), [&item](const auto& own) { return own.get() == &item; });
    });
    tabView->setDragEndedHandler([this](platform::appkit::TabViewItem& item, bool dropped) {
      // A tab let go outside every tab view: the window stays where it is.
      if (!dropped) {
        m_docwWindow->setWaitingForNextCall();
        return;
      }
      for (int id : kTabItems)
        if (&tabItem(id) == &item) focusListOfTabView(tabViewOfItem(id));
    });
  }
}

void SvDocwController::setupChainMenus() {
  m_mixPathHandler->setupAddPluginMenu1([this](platform::appkit::MenuItem& item) { addPluginToChain(true, item); });
  m_rgnPathHandler->setupAddPluginMenu1([this](platform::appkit::MenuItem& item) { addPluginToChain(false, item); });
  m_mixPathHandler->setupPluginChainMenu1([this](platform::appkit::MenuItem& item) { chainCommand(true, item); });
  m_rgnPathHandler->setupPluginChainMenu1([this](platform::appkit::MenuItem& item) { chainCommand(false, item); });
}
