// The document toolbar: its default and allowed sets, items with their
// texts, pictures and actions, the counter item, and the user's set kept
// for the next window.

#include "app/window/widgets/toolbar_handler.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

#include "app/window/widgets/toolbar_art.h"
#include "platform/appkit/toolbar_impl.h"
#include "platform/appkit/view_impl.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

struct RecordingController final : SvToolbarActions {
  std::vector<std::string> actions;
  void toolbarAction(const std::string& name) override { actions.push_back(name); }
};

class ToolbarHandlerTest : public guitest::GuiTest {
 protected:
  static void SetUpTestSuite() {
    // The remembered set goes to a preferences file of the test's own.
    const auto folder = std::filesystem::temp_directory_path() / ("senvola-toolbar-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  void SetUp() override {
    GuiTest::SetUp();
    platform::foundation::UserDefaults::standard().removeObject("Toolbar Configuration ToolbarIdentifier_docWind");
  }
};

const std::vector<std::string> kDefaultSet = {
    "ToolbarItem_addRegion", Toolbar::kSeparatorIdentifier, "ToolbarItem_clipMix", "ToolbarItem_normalizeRegion",
    "ToolbarItem_burn", Toolbar::kFlexibleSpaceIdentifier, "ToolbarItem_counter", Toolbar::kFlexibleSpaceIdentifier,
    "ToolbarItem_discImage", Toolbar::kSeparatorIdentifier, "ToolbarItem_masteringInfo", "ToolbarItem_cdText",
    "ToolbarItem_regionInfo"};

TEST_F(ToolbarHandlerTest, AFreshToolbarShowsTheDefaultSetWithTheCounterBetweenFlexibleSpaces) {
  RecordingController controller;
  auto handler = SvToolbarHandler::initWithController(controller);
  ASSERT_NE(handler, nullptr);
  auto toolbar = handler->setupToolbar();
  EXPECT_EQ(toolbar->identifier(), "ToolbarIdentifier_docWind");
  EXPECT_EQ(toolbar->itemIdentifiers(), kDefaultSet);

  const std::vector<std::string> allowed = handler->allowedItemIdentifiers();
  EXPECT_EQ(allowed.size(), 17u);
  for (const char* extra : {"ToolbarItem_levelmeter", "ToolbarItem_bounceTrack", "ToolbarItem_bounceRegion",
                            "ToolbarItem_customize"}) {
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), extra), allowed.end()) << extra;
    EXPECT_EQ(std::find(kDefaultSet.begin(), kDefaultSet.end(), extra), kDefaultSet.end()) << extra;
  }
  // Every allowed item but the standard ones is made; unknown ones are not.
  for (const std::string& identifier : allowed)
    if (identifier.rfind("ToolbarItem_", 0) == 0) {
      EXPECT_TRUE(handler->itemForIdentifier(identifier, false)) << identifier;
    }
  EXPECT_FALSE(handler->itemForIdentifier("ToolbarItem_inspector", false));

  const auto counter = handler->itemForIdentifier("ToolbarItem_counter", true);
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->view, &handler->toolbarCounter());
  EXPECT_EQ(counter->minSize.width, counter->maxSize.width);
  EXPECT_EQ(counter->minSize.height, counter->maxSize.height);
}

TEST_F(ToolbarHandlerTest, ItemsCarryTheirTextsPicturesAndActions) {
  RecordingController controller;
  std::vector<std::string> asked;
  auto handler = SvToolbarHandler::initWithController(controller, [&](const std::string& name) {
    asked.push_back(name);
    const SvRgbaPicture p = SvToolbarArt_Picture(name);
    return Image::fromRGBA(p.width, p.height, p.pixels.data(), static_cast<size_t>(p.width) * 4);
  });
  const auto bounce = handler->itemForIdentifier("ToolbarItem_discImage", true);
  ASSERT_TRUE(bounce);
  EXPECT_EQ(bounce->label, "Bounce Project");
  EXPECT_EQ(bounce->paletteLabel, "Bounce Project");
  EXPECT_EQ(asked.back(), "ToolbarItem_bounceMix");
  EXPECT_FALSE(bounce->image.isNull());
  bounce->action();
  EXPECT_EQ(controller.actions, std::vector<std::string>{"toolbarItem_discImage:"});
  for (const SvToolbarItemSpec& spec : SvToolbar_ItemSpecs())
    if (spec.image) {
      EXPECT_FALSE(SvToolbarArt_Picture(spec.image).empty()) << spec.image;
    }

  Window window({900, 200}, WindowStyle::titled);
  auto toolbar = handler->setupToolbar();
  window.setToolbar(toolbar.get());
  handler->updateCounterTime(44100 * 75, 3, 1);
  window.orderFront();
  QTest::qWait(30);
  guitest::saveScreenshot(widgetOf(window), "app_window_widgets_tests", "document-toolbar");
  QToolBar* bar = toolbar->impl().bar.get();
  QToolButton* burn = nullptr;
  for (QAction* action : bar->actions())
    if (action->objectName() == "ToolbarItem_burn") burn = qobject_cast<QToolButton*>(bar->widgetForAction(action));
  ASSERT_NE(burn, nullptr);
  QTest::mouseClick(burn, Qt::LeftButton);
  EXPECT_EQ(controller.actions.back(), "toolbarItem_burn:");
  EXPECT_TRUE(widgetOf(handler->toolbarCounter())->isVisible());
  window.setToolbar(nullptr);
  window.close();
}

TEST_F(ToolbarHandlerTest, TheUsersSetFromThePaletteIsKeptForTheNextWindow) {
  RecordingController controller;
  auto handler = SvToolbarHandler::initWithController(controller);
  Window window({900, 200}, WindowStyle::titled);
  auto toolbar = handler->setupToolbar();
  window.setToolbar(toolbar.get());
  window.orderFront();
  QTest::qWait(20);

  // Take "Burn" out and the level meter in, then Done.
  QTimer::singleShot(50, [] {
    auto* palette = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(palette, nullptr);
    auto* list = palette->findChild<QListWidget*>("toolbarPaletteItems");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 13 + 5 + 3);  // shown, the five allowed ones not shown, one more of each standard item
    for (int row = 0; row < list->count(); ++row) {
      QListWidgetItem* entry = list->item(row);
      const QString identifier = entry->data(Qt::UserRole).toString();
      if (identifier == "ToolbarItem_burn") entry->setCheckState(Qt::Unchecked);
      if (identifier == "ToolbarItem_levelmeter") entry->setCheckState(Qt::Checked);
    }
    guitest::saveScreenshot(palette, "app_window_widgets_tests", "toolbar-palette");
    QTest::mouseClick(palette->findChild<QPushButton*>("toolbarPaletteDone"), Qt::LeftButton);
  });
  ASSERT_TRUE(toolbar->performItem("ToolbarItem_regionInfo"));
  EXPECT_EQ(controller.actions.back(), "toolbarItem_regionInfo:");
  handler->itemForIdentifier("ToolbarItem_customize", true)->action();

  std::vector<std::string> expected = kDefaultSet;
  expected.erase(std::find(expected.begin(), expected.end(), "ToolbarItem_burn"));
  expected.push_back("ToolbarItem_levelmeter");
  EXPECT_EQ(toolbar->itemIdentifiers(), expected);
  window.setToolbar(nullptr);
  window.close();

  RecordingController other;
  auto nextHandler = SvToolbarHandler::initWithController(other);
  EXPECT_EQ(nextHandler->setupToolbar()->itemIdentifiers(), expected);
}

}  // namespace
