// Menus on real widgets: validation before a menu opens, items the owner
// enables itself, choosing an item with the mouse, and key equivalents.

#include "platform/appkit/menu.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "platform/appkit/menu_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using platform::appkit::Menu;
using platform::appkit::MenuItem;

class MenuTest : public guitest::GuiTest {};

TEST_F(MenuTest, ValidationBeforeOpeningDecidesWhatCanBeChosen) {
  Menu menu("Burn");
  std::vector<std::string> performed;
  auto add = [&](const char* title, const char* action) {
    MenuItem* item = menu.addItem(std::make_unique<MenuItem>(title, action));
    item->setHandler([&performed](MenuItem& sender) { performed.push_back(sender.action()); });
    return item;
  };
  add("Simulation Mode", "toggleSimulationMode:");
  menu.addItem(MenuItem::separator());
  MenuItem* eject = add("Eject Disc", "ejectDisc:");
  bool burning = true;
  int updates = 0;
  menu.setUpdateHandler([&](Menu&) { ++updates; });
  menu.setValidator([&](MenuItem& item) { return !(burning && item.action() == "ejectDisc:"); });

  QMenu* widget = menu.impl().menu.get();
  widget->popup(QPoint(10, 10));
  QTest::qWait(50);
  ASSERT_TRUE(widget->isVisible());
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(menu.itemAt(0)->isEnabled());
  EXPECT_FALSE(menu.itemAt(1)->isEnabled());  // the separator
  EXPECT_FALSE(eject->isEnabled());
  guitest::saveScreenshot(widget, "platform_appkit_tests", "menu-validated");

  // A click on the disabled item does nothing; one on the enabled item acts.
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->actionGeometry(eject->impl().action.get()).center());
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->actionGeometry(menu.itemAt(0)->impl().action.get()).center());
  QTest::qWait(20);
  EXPECT_EQ(performed, std::vector<std::string>{"toggleSimulationMode:"});

  // Validation also guards an item reached without opening the menu.
  eject->setEnabled(true);
  eject->perform();
  EXPECT_EQ(performed.size(), 1u);
  burning = false;
  eject->perform();
  EXPECT_EQ(performed.back(), "ejectDisc:");
  widget->close();
}

TEST_F(MenuTest, AMenuThatDoesNotEnableItsItemsKeepsTheOwnersChoice) {
  Menu menu("View");
  menu.setAutoenablesItems(false);
  menu.setValidator([](MenuItem&) { return true; });
  MenuItem* zoom = menu.addItem(std::make_unique<MenuItem>("Zoom In", "zoomIn:", "Down"));
  zoom->setEnabled(false);
  menu.update();
  EXPECT_FALSE(zoom->isEnabled());
  EXPECT_EQ(zoom->impl().action->shortcut(), QKeySequence(Qt::Key_Down));
  MenuItem* save = menu.addItem(std::make_unique<MenuItem>("Save As...", "saveDocumentAs:", "S", 7));
  EXPECT_EQ(save->impl().action->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(menu.itemWithTag(7), save);
  EXPECT_EQ(menu.itemWithAction("zoomIn:"), zoom);
  auto taken = menu.removeItemAt(0);
  EXPECT_EQ(taken.get(), zoom);
  EXPECT_EQ(menu.itemCount(), 1u);
  EXPECT_EQ(menu.impl().menu->actions().size(), 1);
}

TEST_F(MenuTest, StateShowsAsACheckMark) {
  MenuItem item("Underrun Protection", "toggleUnderrunProtection:");
  item.setState(MenuItem::kStateOn);
  EXPECT_TRUE(item.impl().action->isChecked());
  item.setState(MenuItem::kStateOff);
  EXPECT_FALSE(item.impl().action->isChecked());
  EXPECT_EQ(item.state(), MenuItem::kStateOff);
}

}  // namespace

namespace {

// A key equivalent reaches an item the menu showed disabled when it was last
// open: the item is validated again when the key is pressed.
TEST_F(MenuTest, KeyEquivalentsAreValidatedWhenPressedNotWhenTheMenuWasLastOpen) {
  Menu menu("Edit");
  bool canUndo = false;
  int undone = 0;
  MenuItem* undo = menu.addItem(std::make_unique<MenuItem>("Undo", "undo:", "z"));
  undo->setHandler([&](MenuItem&) { ++undone; });
  menu.setValidator([&](MenuItem&) { return canUndo; });

  QWidget window;
  window.addAction(undo->impl().action.get());
  window.show();
  QApplication::setActiveWindow(&window);
  QMenu* widget = menu.impl().menu.get();
  widget->popup(QPoint(10, 10));
  QTest::qWait(50);
  EXPECT_FALSE(undo->isEnabled());
  widget->close();
  QTest::qWait(20);

  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undone, 0);  // still nothing to undo
  canUndo = true;
  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undone, 1);
}

}  // namespace
