// Tabs chosen with the mouse, and a refusal that keeps the current tab.

#include "platform/appkit/guarded_tab_view.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/appkit/controls.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class GuardedTabViewTest : public guitest::GuiTest {};

TEST_F(GuardedTabViewTest, ClicksChooseTabsUnlessTheHandlerRefuses) {
  Window window({360, 240}, WindowStyle::titled);
  auto* tabs = window.contentView().addSubview(std::make_unique<GuardedTabView>(Rect{{10, 10}, {340, 220}}));
  ContainerView* first = tabs->addTab("First");
  ContainerView* second = tabs->addTab("Second");
  auto* onSecond = second->addSubview(std::make_unique<CheckBox>(Rect{{10, 10}, {120, 22}}, "On the second"));
  first->addSubview(std::make_unique<CheckBox>(Rect{{10, 10}, {120, 22}}, "On the first"));
  window.orderFront();
  ASSERT_EQ(tabs->tabCount(), 2);
  EXPECT_EQ(tabs->tabTitle(1), "Second");
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_GT(tabs->pageSize().height, 100);

  QTabBar* bar = static_cast<QTabWidget*>(widgetOf(*tabs))->tabBar();
  bool allow = false;
  std::vector<int> asked;
  tabs->setShouldSelectHandler([&](int index) {
    asked.push_back(index);
    return allow;
  });
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_TRUE(widgetOf(*onSecond)->isHidden() || !widgetOf(*onSecond)->isVisible());

  allow = true;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(tabs->selectedIndex(), 1);
  EXPECT_TRUE(widgetOf(*onSecond)->isVisible());
  // The program's own choice is not asked about.
  tabs->selectIndex(0);
  EXPECT_EQ(tabs->selectedIndex(), 0);
  EXPECT_EQ(asked.size(), 2u);
  tabs->selectIndex(7);
  EXPECT_EQ(tabs->selectedIndex(), 0);
}

}  // namespace
