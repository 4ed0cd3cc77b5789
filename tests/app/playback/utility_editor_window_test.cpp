// The program offers Tolp's own editor in the plug-in window: made from the
// built-in plug-in table as the program registers the metering family, it
// opens at its size on the program's artwork; a click on the mono button
// switches mono on and rests the swap button, and a second click switches
// it off again.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/views/controls/control.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_utility_editor_tests";

class UtilityEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("utility", {{nullptr, 255, 0}, {nullptr, CGainUtilityShell::kPlugInId, 0}, {nullptr, 197, 0},
                                {nullptr, 187, 0}},
                    [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
  static CGainUtilityShell* ShellOf(SvPluginInstance* pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi->kestinPlugin()));
    return node ? dynamic_cast<CGainUtilityShell*>(node->Instance()->Shell()) : nullptr;
  }
};

TEST_F(UtilityEditorWindowTest, TolpOpensItsEditorAndTheMonoButtonRestsTheSwapButton) {
  const SvPiID id{CGainUtilityShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  CGainUtilityShell* shell = ShellOf(pi.get());
  ASSERT_NE(shell, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(CGainUtilityShell::kEditorWidth, CGainUtilityShell::kEditorHeight);
  ASSERT_NE(host, nullptr);
  for (long control : {CGainUtilityShell::kGainFader, CGainUtilityShell::kPhaseLeftButton,
                       CGainUtilityShell::kPhaseRightButton, CGainUtilityShell::kBalanceKnob,
                       CGainUtilityShell::kSwapButton, CGainUtilityShell::kMonoButton})
    EXPECT_NE(shell->GetControl(control), nullptr) << control;

  QTest::qWait(300);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "tolp");
  // The picture is the artwork, not an empty window: the fader's bar is
  // lit blue beside the dark plate, and the two channel labels differ.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3)
          for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
        return colours.size() > 50;
      },
      3000));
  const QImage shot = host->grab().toImage();
  auto labelPixels = [&](int left) {
    std::vector<QRgb> pixels;
    for (int y = 30; y < 44; ++y)
      for (int x = left; x < left + 20; ++x) pixels.push_back(shot.pixel(x, y));
    return pixels;
  };
  EXPECT_NE(labelPixels(119), labelPixels(221)) << "the left and right labels";

  // The mono button's middle (24 x 14 at 218, 123); the buttons' pictures
  // before the click.
  const QPoint mono(218 + 12, 123 + 7);
  auto buttonPixels = [&](int top) {
    const QImage now = host->grab().toImage();
    std::vector<QRgb> pixels;
    for (int y = top; y < top + 14; ++y)
      for (int x = 218; x < 218 + 24; ++x) pixels.push_back(now.pixel(x, y));
    return pixels;
  };
  const std::vector<QRgb> monoOff = buttonPixels(123), swapEnabled = buttonPixels(82);
  QTest::mouseClick(host, Qt::LeftButton, {}, mono);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(CGainUtilityShell::kMono) == 1; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->GetControl(CGainUtilityShell::kSwapButton)->IsEnabled(); }, 3000));
  // Both buttons show it: the mono button pressed, the swap button resting.
  EXPECT_TRUE(QTest::qWaitFor([&] { return buttonPixels(123) != monoOff && buttonPixels(82) != swapEnabled; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "tolp-mono");
  QTest::mouseClick(host, Qt::LeftButton, {}, mono);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(CGainUtilityShell::kMono) == 0; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetControl(CGainUtilityShell::kSwapButton)->IsEnabled(); }, 3000));
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
