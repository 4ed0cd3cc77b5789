// The application's menus on real widgets: the Help menu built from its
// list, the burn option toggles, validation while a disc is burnt, the View
// menu that serves only the wave view, the level meter item and the arrow
// key commands.

#include "app/shell/app_menus.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/burn/burn_controller.h"
#include "app/document/plist_forms.h"
#include "app/shell/resources.h"
#include "platform/appkit/menu_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using platform::appkit::MainMenu;
using platform::appkit::Menu;
using platform::appkit::MenuItem;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

class AppMenusTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    SvResources_SetFolder(std::filesystem::path(SENVOLA_BINARY_DIR) / "bin" / "Resources");
    ASSERT_TRUE(SvResources_LoadStringTables());
    hooks.openUrl = [this](const std::string& url) { opened.push_back(url); };
    hooks.currentDocumentIsBurning = [this] { return burning; };
    hooks.waveViewHasKeyboard = [this] { return waveView; };
    hooks.levelMeterEditorOpen = [this] { return meterOpen; };
    hooks.levelMeterExists = [] { return true; };
    hooks.setLevelMeterEditorOpen = [this](bool open) { meterOpen = open; };
    menus = std::make_unique<SvAppMenus>(mainMenu, hooks);
  }
  void TearDown() override { SvResources_SetFolder({}); }
  MenuItem* item(const std::string& menu, const std::string& action) {
    return mainMenu.menuWithTitle(menu)->itemWithAction(action);
  }

  MainMenu mainMenu;
  SvMenuHooks hooks;
  std::unique_ptr<SvAppMenus> menus;
  std::vector<std::string> opened;
  bool burning = false, waveView = false, meterOpen = false;
};

TEST_F(AppMenusTest, HelpMenuIsBuiltFromItsList) {
  // One Help item: its title, and a path or a URL where given.
  auto entry = [](const char* title, const char* path, const char* url) {
    PlistDictionary item;
    sv::setString(item, "Title", title);
    if (path) sv::setString(item, "Path", path);
    if (url) sv::setString(item, "URL", url);
    return PropertyList(std::move(item));
  };
  PlistArray list;
  list.push_back(entry("Both", "help/index.html", "https://example.org/manual"));
  list.push_back(PropertyList("-"));
  list.push_back(entry("Bundled", "help/keys.html", nullptr));
  list.push_back(entry("Missing", "help/absent.html", nullptr));
  list.push_back(entry("Absolute", "/usr/share/doc/senvola notes.txt", nullptr));
  menus->setupHelpMenu(PropertyList(list));
  Menu* help = menus->helpMenu();
  ASSERT_EQ(help->itemCount(), 5u);
  EXPECT_EQ(help->itemAt(0)->representedObject(), "https://example.org/manual");  // URL wins over Path
  EXPECT_TRUE(help->itemAt(1)->isSeparator());
  EXPECT_FALSE(help->itemAt(1)->isEnabled());
  const std::string keys = (SvResources_Folder() / "help" / "keys.html").string();
  EXPECT_EQ(help->itemAt(2)->representedObject(), "file://" + keys);
  EXPECT_TRUE(help->itemAt(2)->isEnabled());
  EXPECT_FALSE(help->itemAt(3)->isEnabled());
  EXPECT_EQ(help->itemAt(3)->representedObject(), "");
  EXPECT_EQ(help->itemAt(4)->representedObject(), "file:///usr/share/doc/senvola%20notes.txt");

  // Choosing an item with the mouse opens its URL.
  QMenu* widget = help->impl().menu.get();
  widget->popup(QPoint(20, 20));
  QTest::qWait(30);
  guitest::saveScreenshot(widget, "app_shell_gui_tests", "help-menu");
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->actionGeometry(help->itemAt(2)->impl().action.get()).center());
  QTest::qWait(20);
  EXPECT_EQ(opened, std::vector<std::string>{"file://" + keys});

  // A list that does not parse, or no list, leaves the menu empty.
  menus->setupHelpMenu(std::nullopt);
  EXPECT_EQ(help->itemCount(), 0u);
  menus->setupHelpMenu();  // the program's own list
  EXPECT_GE(help->itemCount(), 1u);
  EXPECT_TRUE(help->itemAt(0)->isEnabled());
}

TEST_F(AppMenusTest, BurnTogglesShowTheNewStateAndAreRefusedWhileBurning) {
  MenuItem* simulation = item("Burn", "toggleSimulationMode:");
  ASSERT_NE(simulation, nullptr);
  const bool before = SvBurnOption_IsSimulation();
  simulation->perform();
  EXPECT_EQ(SvBurnOption_IsSimulation(), !before);
  EXPECT_EQ(simulation->state(), SvBurnOption_IsSimulation() ? MenuItem::kStateOn : MenuItem::kStateOff);
  simulation->perform();
  EXPECT_EQ(SvBurnOption_IsSimulation(), before);

  Menu* burn = mainMenu.menuWithTitle("Burn");
  burn->update();
  for (size_t i = 0; i < burn->itemCount(); ++i) {
    if (!burn->itemAt(i)->isSeparator()) {
      EXPECT_TRUE(burn->itemAt(i)->isEnabled()) << burn->itemAt(i)->title();
    }
  }
  burning = true;
  QMenu* widget = burn->impl().menu.get();
  widget->popup(QPoint(20, 20));
  QTest::qWait(30);
  guitest::saveScreenshot(widget, "app_shell_gui_tests", "burn-menu-while-burning");
  for (size_t i = 0; i < burn->itemCount(); ++i) EXPECT_FALSE(burn->itemAt(i)->isEnabled()) << burn->itemAt(i)->title();
  const bool whileBurning = SvBurnOption_IsSimulation();
  simulation->perform();  // refused, also without opening the menu
  EXPECT_EQ(SvBurnOption_IsSimulation(), whileBurning);
  widget->close();
}

TEST_F(AppMenusTest, ViewMenuServesOnlyTheWaveView) {
  Menu* view = menus->viewMenu();
  view->update();
  for (size_t i = 0; i < view->itemCount(); ++i) EXPECT_FALSE(view->itemAt(i)->isEnabled());
  waveView = true;
  view->update();
  for (size_t i = 0; i < view->itemCount(); ++i) EXPECT_TRUE(view->itemAt(i)->isEnabled());
  // The delegate's own validation does not reach the View menu.
  burning = true;
  view->update();
  EXPECT_TRUE(view->itemAt(0)->isEnabled());
}

TEST_F(AppMenusTest, LevelMeterItemTogglesTheEditorAndNamesWhatItDoes) {
  MenuItem* meter = menus->openLevelMenuItem();
  // The titles are the "StrLocalized" texts of the keys "Open Pegmora" and
  // "Close Pegmora" in the program's table.
  EXPECT_EQ(meter->title(), "Open Level Meter");
  meter->perform();
  EXPECT_TRUE(meterOpen);
  mainMenu.menuWithTitle("Window")->update();
  EXPECT_EQ(meter->title(), "Close Level Meter");
}

TEST_F(AppMenusTest, ArrowKeyCommandsBecomeTheMoveActions) {
  menus->fixActionsForArrowKeyCommands();
  Menu* view = menus->viewMenu();
  std::vector<std::string> actions, keys;
  for (size_t i = 0; i < view->itemCount(); ++i) {
    actions.push_back(view->itemAt(i)->action());
    keys.push_back(view->itemAt(i)->keyEquivalent());
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"moveDown:", "moveUp:", "moveRight:", "moveLeft:"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"Down", "Up", "Right", "Left"}));
  EXPECT_NE(item("File", "saveDocument:"), nullptr);  // the others keep theirs
}

TEST_F(AppMenusTest, ViewMenuStashEmptiesAndRestoresInOrder) {
  SvViewMenuStash stash;
  Menu* view = menus->viewMenu();
  std::vector<MenuItem*> before;
  for (size_t i = 0; i < view->itemCount(); ++i) before.push_back(view->itemAt(i));
  stash.populate(*view, true);
  EXPECT_EQ(view->itemCount(), 0u);
  EXPECT_EQ(stash.size(), before.size());
  stash.populate(*view, false);
  EXPECT_EQ(stash.size(), 0u);
  ASSERT_EQ(view->itemCount(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(view->itemAt(i), before[i]);
}


TEST_F(AppMenusTest, PreferencesItemOpensThePreferencesDialog) {
  // The menus made without a preferences hook of their own.
  MainMenu bar;
  SvAppMenus plain(bar, SvMenuHooks{});
  std::string title;
  guitest::whenModalShown([&](QWidget* modal) {
    title = modal->windowTitle().toStdString();
    for (QPushButton* button : modal->findChildren<QPushButton*>())
      if (button->text() == "Cancel") QTest::mouseClick(button, Qt::LeftButton);
  });
  bar.menuWithTitle("Senvola")->itemWithAction("presentPreferences:")->perform();
  EXPECT_EQ(title, "Preferences");
}

}  // namespace
