// Toolbar items enabled by their validator: a disabled item is drawn greyed
// and takes no click, and the toolbar asks again by itself after the
// window's events, on its timer and when told, always on the main thread.

#include "platform/appkit/toolbar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <set>
#include <thread>

#include "platform/appkit/toolbar_impl.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

// Two buttons with a picture, a view item and the standard spaces.
class Items final : public ToolbarDelegate {
 public:
  std::vector<std::string> defaultItemIdentifiers() override {
    return {"play", Toolbar::kSeparatorIdentifier, "burn", Toolbar::kFlexibleSpaceIdentifier, "clock",
            Toolbar::kSpaceIdentifier};
  }
  std::vector<std::string> allowedItemIdentifiers() override { return defaultItemIdentifiers(); }
  std::optional<ToolbarItem> itemForIdentifier(const std::string& identifier, bool) override {
    ToolbarItem item;
    item.identifier = identifier;
    item.label = item.paletteLabel = identifier;
    if (identifier == "clock") {
      if (!view_) view_ = std::make_unique<Label>(Rect{{0, 0}, {60, 24}}, "00:00", Font{11, false}, Color{0, 0, 0});
      item.view = view_.get();
      item.minSize = item.maxSize = {60, 24};
      return item;
    }
    if (identifier != "play" && identifier != "burn") return std::nullopt;
    // A solid red square: its greyed form differs in every pixel.
    std::vector<unsigned char> red(24 * 24 * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    item.image = Image::fromRGBA(24, 24, red.data(), 24 * 4);
    item.action = [this, identifier] { ++runs[identifier]; };
    return item;
  }
  std::map<std::string, int> runs;

 private:
  std::unique_ptr<Label> view_;
};

class ToolbarTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    toolbar = std::make_unique<Toolbar>("TestToolbar", items);
    window = std::make_unique<Window>(Size{500, 120}, WindowStyle::titled);
    toolbar->setValidator([this](const std::string& identifier) {
      asked.insert(identifier);
      onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
      return enabled[identifier];
    });
    window->setToolbar(toolbar.get());
    window->orderFront();
    QTest::qWait(30);
  }
  void TearDown() override {
    window->setToolbar(nullptr);
    window.reset();
    toolbar.reset();
  }
  QToolButton* button(const char* identifier) {
    QToolBar* bar = toolbar->impl().bar.get();
    for (QAction* action : bar->actions())
      if (action->objectName() == identifier) return qobject_cast<QToolButton*>(bar->widgetForAction(action));
    return nullptr;
  }

  Items items;
  std::map<std::string, bool> enabled{{"play", true}, {"burn", false}};
  std::set<std::string> asked;
  bool onMainThread = true;
  std::unique_ptr<Toolbar> toolbar;
  std::unique_ptr<Window> window;
};

TEST_F(ToolbarTest, ADisabledItemIsGreyedAndIgnoresClicks) {
  QToolButton* burn = button("burn");
  QToolButton* play = button("play");
  ASSERT_NE(burn, nullptr);
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(toolbar->isItemEnabled("burn"));
  EXPECT_TRUE(toolbar->isItemEnabled("play"));
  EXPECT_TRUE(toolbar->isItemEnabled("clock"));   // a view is left alone
  EXPECT_FALSE(toolbar->isItemEnabled("absent"));  // not shown
  // Only the buttons are asked about.
  EXPECT_EQ(asked, (std::set<std::string>{"play", "burn"}));

  QTest::mouseClick(burn, Qt::LeftButton);
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_EQ(items.runs["burn"], 0);
  EXPECT_EQ(items.runs["play"], 1);
  EXPECT_FALSE(toolbar->performItem("burn"));
  EXPECT_EQ(items.runs["burn"], 0);

  guitest::saveScreenshot(widgetOf(*window), "platform_appkit_tests", "toolbar_disabled_item");
  const QImage greyed = burn->grab().toImage();
  enabled["burn"] = true;
  toolbar->validateVisibleItems();
  ASSERT_TRUE(toolbar->isItemEnabled("burn"));
  EXPECT_NE(burn->grab().toImage(), greyed);
  QTest::mouseClick(burn, Qt::LeftButton);
  EXPECT_EQ(items.runs["burn"], 1);
}

TEST_F(ToolbarTest, ItemsAreAskedAgainAfterEventsOnTheTimerAndAfterChanges) {
  // A click anywhere in the window: the items are asked once it is handled.
  enabled["burn"] = true;
  QTest::mouseClick(widgetOf(window->contentView()), Qt::LeftButton, {}, QPoint(20, 20));
  QApplication::processEvents();
  EXPECT_TRUE(toolbar->isItemEnabled("burn"));

  // Nothing happening: the timer asks.
  enabled["burn"] = false;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !toolbar->isItemEnabled("burn"); }, 2000));

  // New items keep to the validator.
  toolbar->setItemIdentifiers({"burn", "play"});
  EXPECT_FALSE(toolbar->isItemEnabled("burn"));
  EXPECT_TRUE(toolbar->isItemEnabled("play"));

  // Asked from another thread, the pass is made on the main thread.
  enabled["burn"] = true;
  std::thread([this] { toolbar->validateVisibleItems(); }).join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return toolbar->isItemEnabled("burn"); }, 2000));
  EXPECT_TRUE(onMainThread);

  // Without a validator everything is enabled again.
  enabled["play"] = false;
  toolbar->validateVisibleItems();
  ASSERT_FALSE(toolbar->isItemEnabled("play"));
  toolbar->setValidator(nullptr);
  EXPECT_TRUE(toolbar->isItemEnabled("play"));
  EXPECT_TRUE(toolbar->performItem("play"));
}

}  // namespace

namespace {

// A right click on the bar offers Customize Toolbar..., which opens the
// palette.
TEST_F(ToolbarTest, TheBarsContextMenuOpensThePalette) {
  QToolBar* bar = toolbar->impl().bar.get();
  bool paletteShown = false;
  // The menu, then the palette, each runs until answered.
  QTimer::singleShot(0, qApp, [&] {
    auto step = std::make_shared<std::function<void()>>();
    *step = [&, step] {
      QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) {
        QTimer::singleShot(10, qApp, *step);
        return;
      }
      guitest::saveScreenshot(menu, "platform_appkit_tests", "toolbar-context-menu");
      ASSERT_EQ(menu->actions().size(), 1);
      EXPECT_EQ(menu->actions().front()->text(), "Customize Toolbar...");
      guitest::whenModalShown([&](QWidget* palette) {
        paletteShown = palette->objectName() == QStringLiteral("toolbarPalette");
        palette->close();
      });
      QAction* customize = menu->actions().front();
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(customize).center());
    };
    (*step)();
  });
  const QPoint at = bar->rect().bottomRight() - QPoint(5, 5);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
  QApplication::sendEvent(bar, &event);
  EXPECT_TRUE(QTest::qWaitFor([&] { return paletteShown; }, 3000));
}

}  // namespace
