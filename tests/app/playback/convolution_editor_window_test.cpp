// The program offers Cavelle's own editor: made from the built-in plug-in
// table as the program registers the convolution reverb, it opens in the
// plug-in window at its own size with the envelope graph drawn, and a drag
// on its pre-delay knob moves the parameter the host sees.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <set>
#include <string>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/reverb/convolution/convolution_family.h"
#include "plugins/reverb/convolution/convolution_reverb_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_convolution_editor_tests";

// Colours on a 16 x 16 grid of points of the picture.
int DistinctColours(const QImage& shot) {
  std::set<QRgb> colours;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) colours.insert(shot.pixel(shot.width() * i / 16, shot.height() * j / 16));
  return static_cast<int>(colours.size());
}

class ConvolutionEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("convolution", {}, [] { return RegisterConvolutionReverbPlugIns(&CPlugTab::RegisterFactory); });
  }

  static SKestinParameter* Named(const SvPluginInstance& pi, const std::string& name) {
    for (int32_t i = 0; i < KestinGetParameterCount(pi.kestinPlugin()); ++i)
      if (KestinGetParameterCFName(parameter(pi, i)) == name) return parameter(pi, i);
    return nullptr;
  }

  static void DragUp(QWidget* host, QPoint from, int pixels) {
    QTest::mousePress(host, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
      const QPointF at = QPointF(from) + QPointF(0, -pixels) * (step / 8.0);
      QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(host, &move);
    }
    QTest::mouseRelease(host, Qt::LeftButton, {}, from + QPoint(0, -pixels));
  }
};

TEST_F(ConvolutionEditorWindowTest, OpensItsEditorAndTheKnobMovesTheHostsParameter) {
  const SvPiID id{CConvolutionReverbShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(740, 430);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage()) >= 8; }, 3000));
  // The envelope graph (354 x 184 at 209, 61) shows curves, not a blank plate.
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage().copy(209, 61, 354, 184)) >= 6; },
                              3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "cavelle-window");

  SKestinParameter* preDelay = Named(*pi, "pre-delay");
  ASSERT_NE(preDelay, nullptr);
  const uint32_t before = KestinGetParameterValue(preDelay);
  // The knob's centre: 30.5, 21 inside its 61 x 43 at (587, 295).
  DragUp(host, QPoint(587 + 30, 295 + 21), 40);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(preDelay) != before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "cavelle-after-drag");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
