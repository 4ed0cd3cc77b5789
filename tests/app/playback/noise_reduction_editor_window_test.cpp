// The program offers Clarvik's own editor: made from the built-in plug-in
// table as the program registers the metering family, it opens in the
// plug-in window at its own size on its artwork, a drag down the threshold
// fader lowers the host's parameter, and the threshold graph follows it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "app/playback/plugin_window.h"
#include "engine/plugins/builtin_node.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/noise_reduction_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "toolkit/views/controls/control.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;
using Shell = CNoiseReductionShell;

constexpr const char* kProgram = "app_playback_noise_reduction_editor_tests";

class NoiseReductionEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("noise-reduction", {},
                    [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
  static Shell* ShellOf(SvPluginInstance& pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi.kestinPlugin()));
    return node ? dynamic_cast<Shell*>(node->Instance()->Shell()) : nullptr;
  }
};

TEST_F(NoiseReductionEditorWindowTest, ThresholdFaderMovesTheParameterAndTheGraph) {
  const SvPiID id{Shell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  Shell* shell = ShellOf(*pi);
  ASSERT_NE(shell, nullptr);
  // Threshold at the top of its range (0 dB, step 100): the thumb stands at
  // the top of the fader.
  ASSERT_TRUE(KestinSetParameterValue(parameter(*pi, Shell::kThreshold), 100));
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(Shell::kEditorWidth, Shell::kEditorHeight);
  ASSERT_NE(host, nullptr);
  GControl* fader = shell->GetControl(Shell::kThresholdFader);
  GControl* graph = shell->GetControl(Shell::kGraph);
  ASSERT_NE(fader, nullptr);
  ASSERT_NE(graph, nullptr);
  const long graphBefore = graph->GetValue(0);

  // The short fader at (17, 21): its thumb centre 24 pixels right of the
  // fader and 12 below its top, as the factory's faders have it.
  const QPoint thumb(17 + 24, 21 + 12);
  // Drawn: the dark background under the faders, the light thumb on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(5, 100).lightness() < 100; }, 3000));
  const QImage opened = host->grab().toImage();
  EXPECT_GT(opened.pixelColor(thumb).lightness(), opened.pixelColor(5, 100).lightness() + 40);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "clarvik-opened");
  QTest::mousePress(host, Qt::LeftButton, {}, thumb);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(thumb) + QPointF(0, 50) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host, &move);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, thumb + QPoint(0, 50));
  ASSERT_TRUE(QTest::qWaitFor([&] { return value(*pi, Shell::kThreshold) < 100; }, 3000));
  // The graph's threshold value is the parameter's step.
  ASSERT_TRUE(QTest::qWaitFor([&] { return graph->GetValue(0) == long(value(*pi, Shell::kThreshold)); }, 3000));
  EXPECT_LT(graph->GetValue(0), graphBefore);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "clarvik-threshold-lowered");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
