// The program offers Krumblar's, Krazzel II's, Knickel's and Snabbel's own
// editors: made from the built-in plug-in table as the program registers the
// distortion family, each opens in the plug-in window at its own size, and
// drags on Krazzel II's Drive knob and Knickel's Cutoff knob reach the
// plug-in's parameters as the host sees them; Knickel's picture follows.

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
#include "plugins/distortion-amp/bit_reduction_shell.h"
#include "plugins/distortion-amp/clip_drive_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "plugins/distortion-amp/organ_distortion_shell.h"
#include "plugins/distortion-amp/phase_mod_distort_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_distortion_editor_tests";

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
                         Row{COrganDistortionShell::kPlugInId, 269, 102, "krazzel-ii"},
                         Row{CPhaseModDistortShell::kPlugInId, 280, 274, "knickel"},
                         Row{CClipDriveShell::kPlugInId, 458, 227, "snabbel"}}) {
    SCOPED_TRACE(row.name);
    const SvPiID id{row.id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto pi = SvPluginInstance::piWithID(&id, &owner_);
    ASSERT_NE(pi, nullptr);
    pi->doOpenEditor();
    ASSERT_TRUE(pi->piEditorIsOpen());
    QWidget* host = EditorHost(row.width, row.height);
    ASSERT_NE(host, nullptr);
    // Drawn, not blank: the artwork and controls give many colours.
    ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage()) >= 8; }, 3000));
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

TEST_F(DistortionEditorWindowTest, KnickelsCutoffKnobMovesTheHostsParameter) {
  const SvPiID id{CPhaseModDistortShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(280, 274);
  ASSERT_NE(host, nullptr);
  // The host lists the plug-in's parameters by name.
  SKestinParameter* cutoff = nullptr;
  for (int32_t i = 0; i < KestinGetParameterCount(pi->kestinPlugin()); ++i)
    if (KestinGetParameterCFName(parameter(*pi, i)) == "Cutoff") cutoff = parameter(*pi, i);
  ASSERT_NE(cutoff, nullptr);
  const uint32_t before = KestinGetParameterValue(cutoff);
  // The program's idle pulse draws the plane picture at (97, 43), 102 x 102,
  // and redraws it when the cutoff moves.
  const QRect picture(97, 43, 102, 102);
  auto shownPicture = [&] { return host->grab().toImage().copy(picture); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return DistinctColours(host->grab().toImage()) >= 8; }, 3000));
  QImage drawn;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    drawn = shownPicture();
    std::set<QRgb> colours;
    for (int y = 0; y < drawn.height(); y += 3)
      for (int x = 0; x < drawn.width(); x += 3) colours.insert(drawn.pixel(x, y));
    return colours.size() >= 100u;
  }, 3000));
  // The Cutoff knob at (11, 57), 74 x 73: a drag up from its centre raises it.
  const QPoint centre(11 + 37, 57 + 36);
  QTest::mousePress(host, Qt::LeftButton, {}, centre);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(centre) + QPointF(0, -40) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host, &move);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, centre + QPoint(0, -40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(cutoff) > before; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shownPicture() != drawn; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "knickel-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
