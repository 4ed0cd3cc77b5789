// A plug-in whose own editor is of another toolkit: the editor opens in a
// window of its own through the helper process (a stand-in here), the plug-in
// window keeps its generic view and says where the editor is, follows what the
// editor sets, and goes on alone when the editor crashes.

#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <stdlib.h>

#include <memory>
#include <string>

#include "au-cache/editor_view_controller.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/editor_process.h"
#include "platform/audiounit/instance.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace ak = platform::appkit;
namespace au = platform::audiounit;

namespace {

constexpr std::uint32_t kLevelPort = 2;

class SeparateEditorTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    guitest::GuiTest::SetUp();
    setenv("LV2_PATH", SENVOLA_BINARY_DIR "/test-lv2-ui", 1);
    au::reloadComponents();
    for (au::Component c = au::findNextComponent(nullptr, {}); c && !unit; c = au::findNextComponent(c, {})) {
      std::string name;
      au::getComponentInfo(c, nullptr, &name);
      if (name == "GTK Editor") unit = au::Instance::open(c, nullptr);
    }
    ASSERT_TRUE(unit);
    au::EditorProcess::setHelperPath(FAKE_EDITOR_HOST);
    setenv("FAKE_EDITOR_PORT", "2", 1);
    setenv("FAKE_EDITOR_VALUE", "1.5", 1);
    window = std::make_unique<ak::Window>(ak::Size{120, 40}, ak::WindowStyle::titled);
    parent = window->contentView().addSubview(std::make_unique<ak::ContainerView>(ak::Rect{{0, 0}, {120, 40}}));
  }
  void TearDown() override {
    unsetenv("FAKE_EDITOR_MODE");
    unsetenv("LV2_PATH");
    au::reloadComponents();
  }

  // Whether a label of the window shows `text`.
  bool showsText(const std::string& text) {
    for (QLabel* label : ak::widgetOf(*parent)->findChildren<QLabel*>())
      if (label->text().toStdString() == text && label->isVisible()) return true;
    return false;
  }

  std::unique_ptr<au::Instance> unit;
  std::unique_ptr<ak::Window> window;
  ak::View* parent = nullptr;
};

TEST_F(SeparateEditorTest, TheEditorOpensApartAndTheGenericViewFollowsIt) {
  setenv("FAKE_EDITOR_MODE", "turn", 1);
  auto controller = PLVViewController::controllerWithDefaultGUIForAudioUnit(unit.get(), *parent, *window);
  ASSERT_TRUE(controller);
  ASSERT_TRUE(controller->separateEditor());
  EXPECT_FALSE(controller->showsOwnEditor());
  window->orderFront();
  for (int i = 0; i < 100 && unit->parameter(kLevelPort) != 1.5f; ++i) QTest::qWait(20);
  EXPECT_EQ(unit->parameter(kLevelPort), 1.5f);
  EXPECT_TRUE(showsText("The plug-in's editor is open in a window of its own."));
  const PLVParameterRow& level = controller->layout().rows.at(0);
  EXPECT_TRUE(showsText(PLVParameterValueText(level, 1.5f)));
}

TEST_F(SeparateEditorTest, AnEditorThatCrashesLeavesTheGenericViewWorking) {
  setenv("FAKE_EDITOR_MODE", "crash", 1);
  auto controller = PLVViewController::controllerWithDefaultGUIForAudioUnit(unit.get(), *parent, *window);
  ASSERT_TRUE(controller);
  window->orderFront();
  for (int i = 0; i < 100 && controller->separateEditor(); ++i) QTest::qWait(20);
  EXPECT_FALSE(controller->separateEditor());
  ASSERT_TRUE(controller->separateEditorNotice());
  EXPECT_FALSE(showsText("The plug-in's editor is open in a window of its own."));
  const auto sliders = ak::widgetOf(*parent)->findChildren<QSlider*>();
  ASSERT_EQ(sliders.size(), 1);
  QTest::keyClick(sliders.front(), Qt::Key_End);
  EXPECT_EQ(unit->parameter(kLevelPort), 2.0f);
}

}  // namespace
