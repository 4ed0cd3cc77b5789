// Split views with their panes and limits, and tab views whose tabs move
// between them only where the owner allows.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

#include "platform/appkit/split_view.h"
#include "platform/appkit/tab_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class SplitTabViewTest : public guitest::GuiTest {};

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
  window.reset();
  EXPECT_EQ(regions.tabView(), nullptr);
  EXPECT_EQ(static_cast<Label&>(tracks.view()).text(), "track list");
}

}  // namespace
