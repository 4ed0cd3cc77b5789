// Split views with their panes and limits, and tab views whose tabs move
// between them only where the owner allows.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/appkit/split_view.h"
#include "platform/appkit/tab_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/platform/appkit/split_drag.h"

namespace {

using namespace platform::appkit;
using guitest::dragDivider;

class SplitTabViewTest : public guitest::GuiTest {};

// A split 400 high (two panes, a 7-pixel divider) in a window on screen.
struct TwoPanes {
  Window window{{300, 400}, WindowStyle::borderless};
  SplitView* split = nullptr;
  TwoPanes() {
    split = window.contentView().addSubview(
        std::make_unique<SplitView>(Rect{{0, 0}, {300, 400}}, SplitView::Orientation::vertical));
    split->setDividerThickness(7);
    split->addPane(std::make_unique<ContainerView>(Rect{{0, 0}, {300, 150}}));
    split->addPane(std::make_unique<ContainerView>(Rect{{0, 0}, {300, 243}}));
    window.orderFront();
    QTest::qWait(20);
  }
};

TEST_F(SplitTabViewTest, DraggedDividersKeepToTheirLimitsAndCollapsePastHalfOfThem) {
  TwoPanes panes;
  SplitView& split = *panes.split;
  split.setPaneCanCollapse(0, true);
  split.setPaneCanCollapse(1, true);
  // 50 points from either end of the range 0..393.
  split.setConstrainMinCoordinateHandler([](double proposed, size_t) { return proposed + 50; });
  split.setConstrainMaxCoordinateHandler([](double proposed, size_t) { return proposed - 50; });
  struct Case {
    double to;
    double lands;
  };
  for (const Case& c : {Case{120, 120}, Case{30, 50}, Case{20, 0}, Case{-40, 0}, Case{360, 343}, Case{380, 393}}) {
    split.setPaneExtents({150, 243});
    dragDivider(split, 0, c.to);
    EXPECT_EQ(split.paneExtents()[0], c.lands) << "dragged to " << c.to;
    EXPECT_EQ(split.paneExtents()[0] + split.paneExtents()[1], 393) << "dragged to " << c.to;
  }
  // The lower pane collapsed last: it remembers its extent from before the
  // drag and opens at a given extent.
  EXPECT_TRUE(split.isPaneCollapsed(1));
  EXPECT_EQ(split.sizeBeforeCollapse(1), 243);
  split.uncollapsePane(1, 200);
  EXPECT_EQ(split.paneExtents(), (std::vector<double>{193, 200}));
  EXPECT_EQ(split.sizeBeforeCollapse(1), 200);

  // A pane that may not collapse is held at the limit however far it goes.
  split.setPaneCanCollapse(0, false);
  dragDivider(split, 0, 5);
  EXPECT_EQ(split.paneExtents()[0], 50);
}

TEST_F(SplitTabViewTest, ASnappedPositionStandsAndEachDragIsReportedOnce) {
  TwoPanes panes;
  SplitView& split = *panes.split;
  split.setPaneCanCollapse(0, true);
  split.setConstrainMinCoordinateHandler([](double, size_t) { return 245; });
  split.setConstrainSplitPositionHandler([](double proposed, size_t) { return proposed < 215 ? 45 : proposed; });
  int began = 0;
  int ended = 0;
  std::vector<double> seenAtStart;
  split.setWillResizeHandler([&] {
    ++began;
    seenAtStart = split.paneExtents();
  });
  split.setDidResizeHandler([&] { ++ended; });

  dragDivider(split, 0, 100);  // snapped, though short of the limit
  EXPECT_EQ(split.paneExtents()[0], 45);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(seenAtStart, (std::vector<double>{150, 243}));
  dragDivider(split, 0, 230);  // not snapped: held at the limit
  EXPECT_EQ(split.paneExtents()[0], 245);
  dragDivider(split, 0, 300);
  EXPECT_EQ(split.paneExtents()[0], 300);
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(split.constrainedDividerPosition(0, 214), 45);
}

TEST_F(SplitTabViewTest, PanesKeepTheirExtentsLimitsAndCollapse) {
  Window window({300, 400}, WindowStyle::borderless);
  auto* split = window.contentView().addSubview(
      std::make_unique<SplitView>(Rect{{0, 0}, {300, 400}}, SplitView::Orientation::vertical));
  split->setDividerThickness(7);
  split->addPane(std::make_unique<ContainerView>(Rect{{0, 0}, {300, 100}}));
  split->addPane(std::make_unique<ContainerView>(Rect{{0, 0}, {300, 293}}));
  split->setPaneMinimumExtent(0, 50);
  split->setPaneCanCollapse(0, true);
  split->setPaneStretches(0, false);
  split->setPaneStretches(1, true);
  int resized = 0;
  split->setDidResizeHandler([&] { ++resized; });
  window.orderFront();
  QTest::qWait(20);

  split->setPaneExtents({80, 313});
  EXPECT_EQ(split->paneExtents(), (std::vector<double>{80, 313}));
  EXPECT_EQ(split->dividerThickness(), 7);
  split->setPaneExtents({0, 393});
  EXPECT_TRUE(split->isPaneCollapsed(0));
  split->setPaneExtents({120, 273});
  EXPECT_FALSE(split->isPaneCollapsed(0));

  // The user drags the divider: the handler hears of it.
  auto* splitter = static_cast<QSplitter*>(widgetOf(*split));
  QWidget* handle = splitter->handle(1);
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(150, 3));
  QMouseEvent move(QEvent::MouseMove, QPointF(150, 43), handle->mapToGlobal(QPointF(150, 43)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(150, 43));
  EXPECT_GE(resized, 1);
  EXPECT_EQ(split->paneExtents()[0], 160);
  window.close();
}

TEST_F(SplitTabViewTest, TabsMoveOnlyWhereTheOwnerAllowsAndSurviveTheirTabViews) {
  TabViewItem regions("3", "Regions", std::make_unique<Label>(Rect{{0, 0}, {200, 20}}, "region list", Font{}, Color{}));
  TabViewItem tracks("4", "Tracks", std::make_unique<Label>(Rect{{0, 0}, {200, 20}}, "track list", Font{}, Color{}));
  auto window = std::make_unique<Window>(Size{600, 300}, WindowStyle::titled);
  auto* left = window->contentView().addSubview(std::make_unique<TabView>(Rect{{0, 0}, {300, 300}}));
  auto* right = window->contentView().addSubview(std::make_unique<TabView>(Rect{{300, 0}, {300, 300}}));
  left->addItem(regions);
  left->addItem(tracks);
  bool allow = false;
  right->setCanInsertHandler([&](TabViewItem&) { return allow; });
  std::string selected;
  right->setDidSelectHandler([&](TabViewItem& item) { selected = item.identifier(); });
  window->orderFront();
  QTest::qWait(20);

  EXPECT_FALSE(right->dropItem(tracks, 0));
  EXPECT_EQ(tracks.tabView(), left);
  allow = true;
  EXPECT_TRUE(right->dropItem(tracks, 0));
  EXPECT_EQ(tracks.tabView(), right);
  EXPECT_EQ(left->itemCount(), 1u);
  EXPECT_EQ(right->selectedItem(), &tracks);
  EXPECT_EQ(selected, "4");
  guitest::saveScreenshot(widgetOf(*window), "platform_appkit_tests", "tab-views");

  // A real drop event names the item by number; one from nowhere is refused.
  QMimeData foreign;
  foreign.setData("application/x-senvola-tab-item", "999999");
  QWidget* target = widgetOf(*right);
  QDragEnterEvent enter(QPoint(50, 50), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_FALSE(enter.isAccepted());

  // Tab views go before their items; the items keep their views.
  // A press on the strip is reported once Qt has handled it: the tab
  // pressed is the selected one by then. A press on a tab's page is not.
  std::vector<std::string> pressed;
  left->addItem(tracks);
  left->setStripMouseDownHandler([&] { pressed.push_back(left->selectedItem()->identifier()); });
  auto* leftTabs = static_cast<QTabWidget*>(widgetOf(*left));
  QTest::mouseClick(leftTabs->tabBar(), Qt::LeftButton, {}, leftTabs->tabBar()->tabRect(1).center());
  EXPECT_EQ(pressed, (std::vector<std::string>{"4"}));
  QTest::mouseClick(leftTabs->tabBar(), Qt::LeftButton, {}, leftTabs->tabBar()->tabRect(0).center());
  // Beside the tabs, then on a page.
  QTabBar* bar = leftTabs->tabBar();
  ASSERT_LT(bar->tabRect(1).right() + 10, bar->width() - 5);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, bar->height() / 2));
  QTest::mouseClick(leftTabs, Qt::LeftButton, {}, QPoint(150, 200));
  EXPECT_EQ(pressed, (std::vector<std::string>{"4", "3", "3"}));

  window.reset();
  EXPECT_EQ(regions.tabView(), nullptr);
  EXPECT_EQ(static_cast<Label&>(tracks.view()).text(), "track list");
}

}  // namespace
