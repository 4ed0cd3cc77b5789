// The program offers Krumblar's and Krazzel II's own editors: made from the
// built-in plug-in table as the program registers the distortion family,
// each opens in the plug-in window at its own size, and a drag on Krazzel
// II's Drive knob reaches the plug-in's parameter as the host sees it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <set>
#include <string>

#include "app/playback/plugin_window.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/organ_distortion_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_distortion_editor_tests";

// Colours on a 16 x 16 grid of points of the widget's picture.
int DistinctColours(QWidget& widget) {
  const QImage shot = widget.grab().toImage();
  std::set<QRgb> colours;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) colours.insert(shot.pixel(shot.width() * i / 16, shot.height() * j / 16));
  return static_cast<int>(colours.size());
}

class DistortionEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  // The program's own rows, so that every plug-in of the family finds its row.
  void SetUp() override {
    StartWithFamily("distortion", {}, [] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(DistortionEditorWindowTest, EachPlugInOpensItsEditorAtItsSize) {
  struct Row {
    uint32_t id;
    long width, height;
    const char* name;
  };
  for (const Row& row : {Row{CBitReductionShell::kPlugInId, 372, 183, "krumblar"},
                         Row{COrganDistortionShell::kPlugInId, 269, 102, "krazzel-ii"}}) {
    SCOPED_TRACE(row.name);
    const SvPiID id{row.id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto pi = SvPluginInstance::piWithID(&id, &owner_);
    ASSERT_NE(pi, nullptr);
    pi->doOpenEditor();
    ASSERT_TRUE(pi->piEditorIsOpen());
    QWidget* host = EditorHost(row.width, row.height);
    ASSERT_NE(host, nullptr);
    // Drawn, not blank: the artwork and controls give many colours.
    ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(*host) >= 8; }, 3000));
    guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram,
                            std::string(row.name) + "-window");
    pi->closeEditorWithoutClick();
    EXPECT_FALSE(pi->piEditorIsOpen());
  }
}

TEST_F(DistortionEditorWindowTest, KrazzelIIsDriveKnobMovesTheHostsParameter) {
  const SvPiID id{COrganDistortionShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(269, 102);
  ASSERT_NE(host, nullptr);
  const uint32_t before = value(*pi, COrganDistortionShell::kDrive);
  // The Drive knob at (117, 21), 34 pixels square: a drag up from its centre raises it.
  const QPoint centre(117 + 17, 21 + 17);
  QTest::mousePress(host, Qt::LeftButton, {}, centre);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(centre) + QPointF(0, -40) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host, &move);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, centre + QPoint(0, -40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return value(*pi, COrganDistortionShell::kDrive) > before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "krazzel-ii-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
