// The program offers Pindo's own editor: made from the built-in plug-in
// table as the program registers the metering family, it opens in the
// plug-in window at its size, and dragging the reference needle with the
// mouse reaches the plug-in's parameter as the host sees it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tuner_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_tuner_editor_tests";

class TunerEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("tuner", {},
                    [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(TunerEditorWindowTest, TheReferenceNeedleMovesTheHostsParameter) {
  const SvPiID id{CTunerShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(300, 300);
  ASSERT_NE(host, nullptr);
  const uint32_t before = value(*pi, CTunerShell::kReference);
  // The needle's tip hangs 33 pixels into the knob at (74, 207), under its
  // pivot 76 pixels from the knob's left; it swings right towards 470 Hz.
  const QPoint tip(74 + 76, 207 + 33);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(tip).lightness() > 150; }, 3000));
  QTest::mousePress(host, Qt::LeftButton, {}, tip);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(tip) + QPointF(30, 0) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host, &move);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, tip + QPoint(30, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return value(*pi, CTunerShell::kReference) > before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "pindo-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
