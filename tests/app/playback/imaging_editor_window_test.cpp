// The program offers the imaging and pitch plug-ins' own editors: each,
// made from the built-in plug-in table as the program registers the
// modulation family, opens its editor in the plug-in window at its own
// size, and a drag on Lateska's mix fader reaches the plug-in's parameter
// as the host sees it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/modulation-pitch/delay_spread_shell.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;
namespace fs = std::filesystem;

constexpr const char* kProgram = "app_playback_imaging_editor_tests";

class ImagingEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("imaging", {},
                    [] { return RegisterModulationPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(ImagingEditorWindowTest, EachPlugInOpensItsEditorAtItsSize) {
  struct Row {
    uint32_t id;
    long width, height;
    const char* name;
  };
  for (const Row& row : {Row{258, 298, 178, "Lateska"}, Row{198, 500, 219, "Breitan"},
                         Row{182, 275, 202, "Richtane"}, Row{159, 270, 177, "Hobrel II"}}) {
    SCOPED_TRACE(row.name);
    const SvPiID id{row.id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto pi = SvPluginInstance::piWithID(&id, &owner_);
    ASSERT_NE(pi, nullptr);
    pi->doOpenEditor();
    ASSERT_TRUE(pi->piEditorIsOpen());
    EXPECT_NE(EditorHost(row.width, row.height), nullptr);
    pi->closeEditorWithoutClick();
    EXPECT_FALSE(pi->piEditorIsOpen());
  }
}

TEST_F(ImagingEditorWindowTest, LateskasMixFaderMovesTheHostsParameter) {
  const SvPiID id{CDelaySpreadShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(298, 178);
  ASSERT_NE(host, nullptr);
  const uint32_t before = value(*pi, CDelaySpreadShell::kMix);
  // The mix fader at (234, 26): its thumb stands at the top (100 %), its
  // centre 24 pixels right of the fader and 12 below its top.
  const QPoint thumb(258, 38);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(thumb).lightness() > 150; }, 3000));
  QTest::mousePress(host, Qt::LeftButton, {}, thumb);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(thumb) + QPointF(0, 60) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host, &move);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, thumb + QPoint(0, 60));
  ASSERT_TRUE(QTest::qWaitFor([&] { return value(*pi, CDelaySpreadShell::kMix) < before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "lateska-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
