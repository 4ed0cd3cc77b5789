// The program offers the dynamics plug-ins' own editors: each plug-in, made
// from the built-in plug-in table as the program registers the family,
// opens its editor in the plug-in window at its own size on the program's
// artwork, and a drag on the compressor's threshold fader reaches the
// plug-in's parameter as the host sees it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "plugins/dynamics/compressor_shell.h"
#include "plugins/dynamics/dynamics_family.h"
#include "plugins/dynamics/limiter_shell.h"
#include "plugins/dynamics/maximizer_shell.h"
#include "plugins/dynamics/multiband_shell.h"
#include "plugins/dynamics/expander_shell.h"
#include "plugins/dynamics/noise_gate_shell.h"
#include "plugins/dynamics/simple_compressor_shell.h"
#include "plugins/dynamics/simple_gate_shell.h"
#include "plugins/dynamics/transient_shaper_shell.h"
#include "plugins/dynamics/width_gain_balance_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/control.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;
namespace fs = std::filesystem;

constexpr const char* kProgram = "app_playback_dynamics_editor_tests";

class DynamicsEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("dynamics", {},
                    [] { return RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(DynamicsEditorWindowTest, EachDynamicsPlugInOpensItsEditorAtItsSize) {
  struct Row {
    long id, width, height;
    const char* name;
  };
  const Row rows[] = {
      {CCompressorShell::kPlugInId, CCompressorShell::kEditorWidth, CCompressorShell::kEditorHeight, "Dunkaro"},
      {CLimiterShell::kPlugInId, CLimiterShell::kEditorWidth, CLimiterShell::kEditorHeight, "Capstrel"},
      {CMaximizerShell::kPlugInId, CMaximizerShell::kEditorWidth, CMaximizerShell::kEditorHeight, "Kendrova"},
      {CMultibandCompressorShell::kPlugInId, CMultibandCompressorShell::kEditorWidth,
       CMultibandCompressorShell::kEditorHeight, "Brenzara"},
      {CExpanderShell::kPlugInId, CExpanderShell::kEditorWidth, CExpanderShell::kEditorHeight, "Widmaro"},
      {CSimpleCompressorShell::kPlugInId, CSimpleCompressorShell::kEditorWidth,
       CSimpleCompressorShell::kEditorHeight, "Drossel"},
      {CThresholdGateShell::kPlugInId, CThresholdGateShell::kEditorWidth, CThresholdGateShell::kEditorHeight,
       "Klosmer"},
      {CSimpleGateShell::kPlugInId, CSimpleGateShell::kEditorWidth, CSimpleGateShell::kEditorHeight, "Blokkan"},
      {CTransientShaperShell::kPlugInId, CTransientShaperShell::kEditorWidth, CTransientShaperShell::kEditorHeight,
       "Contorel"},
      {CWidthGainBalanceShell::kPlugInId, CWidthGainBalanceShell::kEditorWidth,
       CWidthGainBalanceShell::kEditorHeight, "Sarvik"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const SvPiID id{static_cast<int32_t>(row.id), CDSPLibDescriptor::kMakerCode, 2, 2};
    auto pi = SvPluginInstance::piWithID(&id, &owner_);
    ASSERT_NE(pi, nullptr);
    pi->doOpenEditor();
    ASSERT_TRUE(pi->piEditorIsOpen());
    EXPECT_NE(EditorHost(row.width, row.height), nullptr);
    pi->closeEditorWithoutClick();
    EXPECT_FALSE(pi->piEditorIsOpen());
  }
}

TEST_F(DynamicsEditorWindowTest, TheCompressorOpensItsEditorAndItsFaderMovesTheParameter) {
  const SvPiID id{CCompressorShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  ASSERT_EQ(SvPluginWindow::panels().size(), 1u);
  QWidget* panel = appkit::widgetOf(*SvPluginWindow::panels().front());
  ASSERT_NE(panel, nullptr);
  QWidget* host = EditorHost(CCompressorShell::kEditorWidth, CCompressorShell::kEditorHeight);
  ASSERT_NE(host, nullptr);

  // The threshold fader's thumb, found where the host view shows it, dragged
  // down by 40 pixels: the host's parameter value falls.
  const uint32_t before = value(*pi, CCompressorShell::kThreshold);
  // The fader's track runs down x 355..380; its thumb is the brightest
  // thing on it.
  QPoint thumb;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage();
        int best = 0;
        for (int y = 55; y < 180; ++y) {
          const int lightness = shot.pixelColor(367, y).lightness();
          if (lightness > best) best = lightness, thumb = QPoint(367, y);
        }
        return best > 200;
      },
      3000));
  auto dragTo = [&](QPoint from, QPoint to) {
    QTest::mousePress(host, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
      const QPointF at = QPointF(from) + QPointF(to - from) * (step / 8.0);
      QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(host, &move);
    }
    QTest::mouseRelease(host, Qt::LeftButton, {}, to);
  };
  dragTo(thumb, thumb + QPoint(0, 40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return value(*pi, CCompressorShell::kThreshold) < before; }, 3000));
  // The fields show their values in the program's font: the threshold's
  // box under its fader holds pixels of text, not just its plate.
  auto textPixels = [&] {
    const QImage shot = host->grab().toImage();
    const QColor plate = shot.pixelColor(346, 182);
    int count = 0;
    for (int y = 178; y < 192; ++y)
      for (int x = 345; x < 393; ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - plate.red()) + std::abs(c.green() - plate.green()) + std::abs(c.blue() - plate.blue()) > 120)
          ++count;
      }
    return count;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return textPixels() > 20; }, 3000));
  guitest::saveScreenshot(panel, kProgram, "dunkaro-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
