// The program offers Brutzel's, Krazzel's and Vultarin's own editors: made
// from the built-in plug-in table as the program registers the distortion
// family, each opens in the plug-in window at its own size; a drag on
// Brutzel's Drive fader reaches the host's parameter and the program's idle
// redraws the picture, and a click on Vultarin's FX switch turns the effect
// on and lights its section.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <string>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/drive_shell.h"
#include "plugins/distortion-amp/guitar_amp_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_distortion_editor_tests";

class AmpDriveEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("amp-drive", {}, [] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); });
  }
  std::unique_ptr<SvPluginInstance> Open(uint32_t plugInId) {
    const SvPiID id{plugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto pi = SvPluginInstance::piWithID(&id, &owner_);
    if (pi) pi->doOpenEditor();
    return pi;
  }
  static void DragInHost(QWidget* host, QPoint from, QPoint by) {
    QTest::mousePress(host, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
      const QPointF at = QPointF(from) + QPointF(by) * (step / 8.0);
      QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(host, &move);
    }
    QTest::mouseRelease(host, Qt::LeftButton, {}, from + by);
  }
  static void SavePanel(const std::string& name) {
    guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, name);
  }
};

TEST_F(AmpDriveEditorWindowTest, EachPlugInOpensItsEditorAtItsSize) {
  struct Row {
    uint32_t id;
    long width, height;
    const char* name;
  };
  for (const Row& row : {Row{COverdriveShell::kPlugInId, 270, 187, "brutzel"},
                         Row{CDistortionShell::kPlugInId, 270, 191, "krazzel"},
                         Row{CGuitarAmpModelShell::kPlugInId, 640, 335, "vultarin"}}) {
    SCOPED_TRACE(row.name);
    auto pi = Open(row.id);
    ASSERT_NE(pi, nullptr);
    ASSERT_TRUE(pi->piEditorIsOpen());
    QWidget* host = EditorHost(row.width, row.height);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage(), 16) >= 8; }, 3000));
    SavePanel(std::string(row.name) + "-window");
    pi->closeEditorWithoutClick();
    EXPECT_FALSE(pi->piEditorIsOpen());
  }
}

TEST_F(AmpDriveEditorWindowTest, BrutzelsDriveFaderMovesTheHostsParameterAndThePicture) {
  auto pi = Open(COverdriveShell::kPlugInId);
  ASSERT_NE(pi, nullptr);
  QWidget* host = EditorHost(270, 187);
  ASSERT_NE(host, nullptr);
  SKestinParameter* drive = Named(*pi, "Drive");
  ASSERT_NE(drive, nullptr);
  const uint32_t before = KestinGetParameterValue(drive);
  // The picture at (103, 14), 64 x 64, drawn by the time the editor shows.
  const QRect picture(103, 14, 64, 64);
  auto shownPicture = [&] { return host->grab().toImage().copy(picture); };
  QImage drawn;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    drawn = shownPicture();
    return DistinctColours(drawn, 20) >= 40;
  }, 3000));
  // The Drive fader at (25 + 12, 29), 25 x 124: a drag up from its middle.
  DragInHost(host, QPoint(25 + 12 + 12, 29 + 62), QPoint(0, -40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(drive) > before; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownPicture() != drawn; }, 3000));
  SavePanel("brutzel-in-plugin-window");
  pi->closeEditorWithoutClick();
}

TEST_F(AmpDriveEditorWindowTest, VultarinsFxSwitchTurnsTheEffectOnAndLightsItsSection) {
  auto pi = Open(CGuitarAmpModelShell::kPlugInId);
  ASSERT_NE(pi, nullptr);
  QWidget* host = EditorHost(640, 335);
  ASSERT_NE(host, nullptr);
  SKestinParameter* fx = Named(*pi, "FX Enable");
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage(), 16) >= 8; }, 3000));
  const uint32_t before = KestinGetParameterValue(fx);
  // The FX mode menu at (298, 160), 89 x 18, dimmed while the effect is off.
  const QRect menu(298, 160, 89, 18);
  const QImage dimmed = host->grab().toImage().copy(menu);
  // The FX switch at (258, 216), 30 x 16.
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(258 + 15, 216 + 8));
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(fx) != before; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().copy(menu) != dimmed; }, 3000));
  SavePanel("vultarin-in-plugin-window");
  pi->closeEditorWithoutClick();
}

}  // namespace
