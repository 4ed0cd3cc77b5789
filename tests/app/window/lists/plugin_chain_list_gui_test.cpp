// The mix chain list in a window with two LV2 plug-ins of the system:
// added from the add menu, reordered by dragging, a parameter changed with
// its step button and by scrubbing, one deleted; after each step the
// engine's mix chain is the list's.
#include <filesystem>
#include <fstream>

#include "app/document/region.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/playlist.h"
#include "app/playback/plugin_files.h"
#include "app/window/lists/plugin_chain_list.h"
#include "engine/catalogue.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"
#include "tests/app/document/files/xdg_folder_fixture.h"
#include "tests/app/playback/doc_fixture.h"
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "platform/appkit/view_impl.h"
#include "tests/app/window/lists/list_fixture.h"

namespace fs = std::filesystem;
namespace au = platform::audiounit;
using platform::appkit::Menu;
using platform::appkit::MenuItem;

namespace {

using namespace liststest;

au::Component findPlugIn(const std::string& wanted) {
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &name) == au::kNoError && name.size() >= wanted.size() &&
        name.compare(name.size() - wanted.size(), std::string::npos, wanted) == 0)
      return c;
  }
  return nullptr;
}

MenuItem* named(const Menu& menu, const std::string& title) {
  for (size_t i = 0; i < menu.itemCount(); ++i)
    if (menu.itemAt(i)->title() == title) return menu.itemAt(i);
  return nullptr;
}

class ChainListGui : public playback_test::DocTest {
 protected:
  void SetUp() override {
    guitest::application();
    for (const char* binary : {"/usr/lib/lv2/mda.lv2/Overdrive.so", "/usr/lib/lv2/mda.lv2/Delay.so"})
      if (!fs::exists(binary)) GTEST_SKIP() << "mda-lv2 is not installed";
    DocTest::SetUp();
    for (const char* name : {"MDA Overdrive", "MDA Delay"}) {
      au::Component component = findPlugIn(name);
      if (!component) GTEST_SKIP() << name << " is not listed";
      au::ComponentDescription description;
      au::getComponentInfo(component, &description, nullptr);
      descriptors_.push_back(std::make_unique<CAudioUnitsDescriptor>(name, "MDA", 2, 2, description, component, false));
    }
    std::vector<CKestinDescriptor*> listed;
    for (auto& d : descriptors_) listed.push_back(d.get());
    SetCatalogueBuilder([listed] { return listed; });
    RescanCatalogue();

    SvOutlineSetup_SetResourceFolder(kResources);
    doc_.setDocument(&docHost_);
    fill(doc_, {{44100, 88200}});
    owner_ = &SvPluginChainRegistry::shared().mixChain(doc_);
    platform::appkit::View& content = window_.window().contentView();
    handler_.makeView(content, {{0, 0}, {640, 226}});
    handler_.makeButtons(content, {{4, 230}, {150, 26}}, {{160, 230}, {150, 26}});
    handler_.makeCornerButton(content, {{612, 230}, {24, 26}});
    handler_.setupPluginChainMenu1(nullptr);
    window_.window().orderFront();
    QApplication::processEvents();
    handler_.updateWithPiPathOwner(owner_);
    tree_ = window_.tree();
  }
  void TearDown() override {
    if (descriptors_.empty()) return;
    handler_.updateWithPiPathOwner(nullptr);
    SvOutlineSetup_SetResourceFolder({});
    SetCatalogueBuilder([] { return playback_test::fakeCatalogue(); });
    RescanCatalogue();
    DocTest::TearDown();
  }

  // The mix chain as the playlist builder hands it to the engine.
  std::vector<SKestinPlugin*> engineChain() const {
    SvKestinPlaylist playlist;
    playlist.setupMixPiPath(doc_, false);
    return playlist.mixPlugins();
  }
  std::vector<SKestinPlugin*> listChain() const {
    std::vector<SKestinPlugin*> plugins;
    for (int i = 0; i < handler_.outlineData().numberOfMainRows(); ++i) {
      auto* instance = static_cast<const SvPluginInstance*>(
          handler_.outlineData().mainRowFromIndex(i)->dataSource().identity());
      plugins.push_back(instance->kestinPlugin());
    }
    return plugins;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const auto& pi : owner_->piSpecs()) list.push_back(pi->name());
    return list;
  }

  // The setting and chain folders live in a temporary home.
  foldertest::XdgFolders xdg_;
  std::vector<std::unique_ptr<CAudioUnitsDescriptor>> descriptors_;
  struct DirtyHost : SvDocumentHost {
    int dirty = 0;
    void setDocumentDirty(bool d) override { dirty += d ? 1 : 0; }
  } docHost_;
  SvDocData doc_;
  SvPluginChainOwner* owner_ = nullptr;
  SvPiPathOutlineHandler handler_;
  ListWindow window_{"Mix chain", {640, 260}};
  QTreeView* tree_ = nullptr;
};

TEST_F(ChainListGui, AddReorderChangeAndDeleteKeepTheEngineChainInStep) {
  ASSERT_NE(tree_, nullptr);
  SvPopUpButton& add = *handler_.addPluginButton();
  EXPECT_TRUE(add.isEnabled());
  handler_.updateAddPluginMenu1([this](MenuItem& item) {
    ASSERT_TRUE(SvPiPath_AddPluginOfItem(owner_, item));
    handler_.updateCurrentPiPath();
  });
  QWidget* addButton = platform::appkit::widgetOf(add.button());
  for (const char* name : {"MDA Overdrive", "MDA Delay"}) {
    chooseInNextPopUp({"Audio Units", "MDA", name});
    QTest::mouseClick(addButton, Qt::LeftButton);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"MDA Overdrive", "MDA Delay"}));
  EXPECT_EQ(engineChain(), listChain());
  EXPECT_EQ(engineChain().size(), 2u);
  EXPECT_GE(docHost_.dirty, 2);

  // The delay dragged onto the top of the overdrive goes before it, and is the one selected.
  ASSERT_TRUE(dragRows(tree_, {1}, tree_, 0));
  EXPECT_EQ(names(), (std::vector<std::string>{"MDA Delay", "MDA Overdrive"}));
  EXPECT_EQ(engineChain(), listChain());
  EXPECT_EQ(handler_.outlineView()->selectedRows(), (std::set<int>{0}));

  // The delay's first parameter: one step up with its button, then scrubbed to the right.
  SvPluginInstance* delay = owner_->instances()[0];
  ASSERT_FALSE(delay->piParamArray().empty());
  handler_.outlineView()->expandItem(handler_.outlineData().mainRowFromIndex(0));
  QApplication::processEvents();
  const SvPluginParameter& parameter = delay->piParamArray()[0];
  const int setting = columnNamed(handler_, "ls_PinSetting");
  const QRect cell = tree_->visualRect(indexAt(tree_, 1, setting));
  const uint32_t before = parameter.currFaderVal();
  ASSERT_LT(before, parameter.maxFaderVal());
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.top() + 3));
  const uint32_t stepped = KestinGetParameterValue(parameter.kestinFader());
  EXPECT_GT(stepped, before);
  EXPECT_EQ(engineChain()[0], delay->kestinPlugin());

  QTest::mousePress(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center() - QPoint(40, 0));
  QTest::mouseMove(tree_->viewport(), cell.center() + QPoint(30, 0));
  QTest::mouseRelease(tree_->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center() + QPoint(30, 0));
  EXPECT_GT(KestinGetParameterValue(parameter.kestinFader()), stepped);
  EXPECT_EQ(tree_->model()->data(indexAt(tree_, 1, setting)).toString().toStdString(),
            SvCellSettingFormatter_String(parameter.kestinFader(), parameter.currFaderVal()));
  // Neither plug-in nor parameter rows carry an icon.
  EXPECT_TRUE(iconAt(tree_, 0).isNull());
  EXPECT_TRUE(iconAt(tree_, 1).isNull());
  EXPECT_TRUE(window_.screenshot("mix_chain_list"));

  // Delete on the parameter row deletes its plug-in.
  handler_.selectOutlineRowIndexes({1});
  QTest::keyClick(tree_, Qt::Key_Delete);
  EXPECT_EQ(names(), (std::vector<std::string>{"MDA Overdrive"}));
  EXPECT_EQ(engineChain(), listChain());

  // The chain button's menu is made when it is pressed and taken away after.
  QStringList shown;
  chooseInNextPopUp({}, &shown);
  QTest::mouseClick(platform::appkit::widgetOf(handler_.pluginChainButton()->button()), Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"Load Plug-In Chain...", "Save Plug-In Chain..."}));
  EXPECT_EQ(handler_.pluginChainButton()->menu().itemCount(), 0u);

  // The corner button's settings menu.
  chooseInNextPopUp({}, &shown);
  QTest::mouseClick(window_.top()->findChildren<QPushButton*>().last(), Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"Open all Editors", "Close all Editors"}));

  // No owner: the buttons are off and the list is empty.
  handler_.updateWithPiPathOwner(nullptr);
  EXPECT_FALSE(add.isEnabled());
  EXPECT_FALSE(handler_.pluginChainButton()->isEnabled());
  EXPECT_EQ(handler_.outlineView()->numberOfRows(), 0);
}


// The alerts the commands show, kept instead of shown.
struct RecordingAlerts : SvAlerts {
  std::vector<std::string> messages;
  void showForFile(const std::string& format, const std::string&) override { messages.push_back(format); }
  bool askOpenAsMono(const std::string&, const std::string&) override { return false; }
  bool askContinueLoading(const std::string&) override { return true; }
  void showMessage(const std::string& message, const std::string&) override { messages.push_back(message); }
};

// Answers the file panel that opens next with `file` (a name in its folder
// or a full path), or cancels it for an empty one.
void answerNextPanel(const std::string& file) {
  guitest::whenModalShown([file](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog || file.empty()) {
      QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
      return;
    }
    // Typed, as the panel's folder listing fills in later.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(file));
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
}

// Saves a picture of the pop-up menu that opens next, then closes it.
void grabNextPopUp(const std::string& name, bool* saved) {
  auto attempt = std::make_shared<std::function<void()>>();
  auto tries = std::make_shared<int>(0);
  *attempt = [name, saved, attempt, tries]() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      if (++*tries < 300) QTimer::singleShot(10, *attempt);
      return;
    }
    *saved = guitest::saveScreenshot(menu, kProgram, name);
    QTest::keyClick(menu, Qt::Key_Escape);
  };
  QTimer::singleShot(0, *attempt);
}

class ChainFilesGui : public ChainListGui {
 protected:
  void SetUp() override {
    ChainListGui::SetUp();
    if (IsSkipped()) return;
    SvSetAlerts(&alerts_);
    // What the window controller does with a chain command.
    handler_.setupPluginChainMenu1([this](MenuItem& item) {
      if (!SvPiChainMenu_DoCommand(owner_, item)) return;
      owner_->doPlayUpdate();
      handler_.updateAfterPiPathCommand();
      doc_.setDocumentDirty(true);
    });
    handler_.updateAddPluginMenu1([this](MenuItem& item) {
      ASSERT_TRUE(SvPiPath_AddPluginOfItem(owner_, item));
      handler_.updateCurrentPiPath();
    });
  }
  void TearDown() override {
    SvSetAlerts(nullptr);
    ChainListGui::TearDown();
  }

  void addPlugIn(const char* name) {
    chooseInNextPopUp({"Audio Units", "MDA", name});
    QTest::mouseClick(platform::appkit::widgetOf(handler_.addPluginButton()->button()), Qt::LeftButton);
  }
  void chooseInChainMenu(const QString& title) {
    chooseInNextPopUp(title);
    QTest::mouseClick(platform::appkit::widgetOf(handler_.pluginChainButton()->button()), Qt::LeftButton);
  }
  // Opens the setting pull-down of the plug-in at main row `row` (rows collapsed).
  void chooseInSettingMenu(int row, const QString& title) {
    chooseInNextPopUp(title);
    QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier,
                      centerOf(tree_, row, columnNamed(handler_, "ls_PinSetting")));
  }
  // A value of the parameter other than its present one, as the plug-in keeps it.
  static uint32_t changeParameter(const SvPluginParameter& parameter) {
    SKestinParameter* fader = parameter.kestinFader();
    const uint32_t now = KestinGetParameterValue(fader);
    const uint32_t most = parameter.maxFaderVal();
    const uint32_t wanted = now < most / 2 ? most * 3 / 4 : most / 4;
    KestinSetParameterValue(fader, wanted);
    return KestinGetParameterValue(fader);
  }
  static uint32_t valueOf(SvPluginInstance* instance) {
    return KestinGetParameterValue(instance->piParamArray()[0].kestinFader());
  }
  void expectEngineChain(const std::vector<std::string>& wanted) {
    EXPECT_EQ(names(), wanted);
    EXPECT_EQ(engineChain(), listChain());
    EXPECT_EQ(engineChain().size(), wanted.size());
  }

  RecordingAlerts alerts_;
};

TEST_F(ChainFilesGui, AChainSavedFromTheMenuLoadsBackThroughThePanelAndThroughItsOwnItem) {
  ASSERT_NE(tree_, nullptr);
  addPlugIn("MDA Overdrive");
  addPlugIn("MDA Delay");
  expectEngineChain({"MDA Overdrive", "MDA Delay"});
  ASSERT_FALSE(owner_->instances()[1]->piParamArray().empty());
  const uint32_t delayValue = changeParameter(owner_->instances()[1]->piParamArray()[0]);

  // Saved into the user's chain folder, which the menu made when it was first pressed.
  const fs::path chainFolder = xdg_.folder / "data" / "Senvola" / "Plug-In Paths";
  const int dirtyBefore = docHost_.dirty;
  answerNextPanel("My Chain");
  chooseInChainMenu("Save Plug-In Chain...");
  const fs::path saved = chainFolder / "My Chain.jpp";
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_TRUE(SvPiChainFile_IsChainFile(saved.string()));
  EXPECT_EQ(docHost_.dirty, dirtyBefore);  // saving changes nothing of the document
  expectEngineChain({"MDA Overdrive", "MDA Delay"});

  // Emptied with the delete key.
  handler_.selectOutlineRowIndexes({0, 1});
  QTest::keyClick(tree_, Qt::Key_Delete);
  expectEngineChain({});

  // Loaded through the open panel.
  answerNextPanel(saved.string());
  chooseInChainMenu("Load Plug-In Chain...");
  expectEngineChain({"MDA Overdrive", "MDA Delay"});
  EXPECT_EQ(valueOf(owner_->instances()[1]), delayValue);
  EXPECT_EQ(handler_.outlineView()->numberOfRows(), 2);
  EXPECT_GT(docHost_.dirty, dirtyBefore);

  // The menu lists the saved chain after the two commands.
  bool grabbed = false;
  QStringList shown;
  grabNextPopUp("chain_menu_open", &grabbed);
  QTest::mouseClick(platform::appkit::widgetOf(handler_.pluginChainButton()->button()), Qt::LeftButton);
  EXPECT_TRUE(grabbed);
  chooseInNextPopUp({}, &shown);
  QTest::mouseClick(platform::appkit::widgetOf(handler_.pluginChainButton()->button()), Qt::LeftButton);
  EXPECT_EQ(shown, (QStringList{"Load Plug-In Chain...", "Save Plug-In Chain...", "-", "My Chain"}));

  // Emptied again and loaded through the file's own item.
  handler_.selectOutlineRowIndexes({0, 1});
  QTest::keyClick(tree_, Qt::Key_Delete);
  expectEngineChain({});
  chooseInChainMenu("My Chain");
  expectEngineChain({"MDA Overdrive", "MDA Delay"});
  EXPECT_EQ(valueOf(owner_->instances()[1]), delayValue);
  EXPECT_TRUE(alerts_.messages.empty());

  // A damaged chain file is reported and the chain stays as it was.
  const fs::path broken = xdg_.folder / "Broken.jpp";
  std::ofstream(broken) << "<?xml version=\"1.0\"?><plist><dict><key>sv_PlugIn";
  const std::vector<SKestinPlugin*> before = engineChain();
  answerNextPanel(broken.string());
  chooseInChainMenu("Load Plug-In Chain...");
  EXPECT_EQ(engineChain(), before);
  EXPECT_EQ(alerts_.messages, (std::vector<std::string>{"The plug-in chain could not be loaded."}));

  // A cancelled save writes nothing.
  answerNextPanel("");
  chooseInChainMenu("Save Plug-In Chain...");
  EXPECT_EQ(std::distance(fs::directory_iterator(chainFolder), fs::directory_iterator()), 1);
}

TEST_F(ChainFilesGui, ASavedSettingTakesTheFileNameAndComesBackFromItsItem) {
  ASSERT_NE(tree_, nullptr);
  addPlugIn("MDA Overdrive");
  SvPluginInstance* overdrive = owner_->instances()[0];
  ASSERT_FALSE(overdrive->piParamArray().empty());
  const uint32_t kept = changeParameter(overdrive->piParamArray()[0]);

  const int dirtyBefore = docHost_.dirty;
  answerNextPanel("Warm");
  chooseInSettingMenu(0, "Save Setting...");
  const fs::path folder = xdg_.folder / "data" / "Senvola" / "Plug-In Settings" / "MDA Overdrive";
  const std::string extension = overdrive->presetDataIsXML() ? ".aupreset" : ".pst";
  EXPECT_TRUE(fs::exists(folder / ("Warm" + extension)));
  EXPECT_EQ(overdrive->settingName(), "Warm");
  EXPECT_GT(docHost_.dirty, dirtyBefore);
  // The pull-down shows the new name (with its arrow).
  const QModelIndex settingCell = indexAt(tree_, 0, columnNamed(handler_, "ls_PinSetting"));
  EXPECT_TRUE(tree_->model()->data(settingCell).toString().startsWith("Warm"));

  // Changed, then the setting's own item brings the value back.
  changeParameter(overdrive->piParamArray()[0]);
  ASSERT_NE(valueOf(overdrive), kept);
  overdrive->setSettingName("Other");
  chooseInSettingMenu(0, "Warm");
  EXPECT_EQ(valueOf(overdrive), kept);
  EXPECT_EQ(overdrive->settingName(), "Warm");
  EXPECT_EQ(engineChain(), listChain());
  EXPECT_TRUE(alerts_.messages.empty());
}

}  // namespace

namespace {

// A delegate that empties the button's menu when pressed.
struct EmptyingDelegate : SvPopUpButtonDelegate {
  int downs = 0, ups = 0;
  void actionAtMouseDown(SvPopUpButton& button) override {
    ++downs;
    button.menu().removeAllItems();
  }
  void actionAtMouseUp(SvPopUpButton&) override { ++ups; }
};

TEST(PopUpButtonGui, AnEmptiedMenuStillEndsThePress) {
  liststest::ListWindow window("Pop-up", {200, 60});
  SvPopUpButton button(window.window().contentView(), {{10, 10}, {150, 26}}, "Chain");
  button.menu().addItem(std::make_unique<MenuItem>("Something"));
  EmptyingDelegate delegate;
  button.setSvPopUpDelegate(&delegate);
  window.window().orderFront();
  QApplication::processEvents();
  QTest::mouseClick(platform::appkit::widgetOf(button.button()), Qt::LeftButton);
  EXPECT_EQ(delegate.downs, 1);
  EXPECT_EQ(delegate.ups, 1);
  EXPECT_EQ(button.menu().itemCount(), 0u);

  // Without a delegate the press only shows the menu.
  button.setSvPopUpDelegate(nullptr);
  button.menu().addItem(std::make_unique<MenuItem>("Only"));
  int chosen = 0;
  button.menu().itemAt(0)->setHandler([&](MenuItem&) { ++chosen; });
  QTest::mouseClick(platform::appkit::widgetOf(button.button()), Qt::LeftButton);
  EXPECT_EQ(chosen, 0);  // the first item is the title, not offered
  EXPECT_EQ(delegate.downs, 1);
}

}  // namespace
