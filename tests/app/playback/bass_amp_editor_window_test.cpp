// The program offers Grumbal's easy view: the plug-in, made from the
// built-in plug-in table as the program registers the distortion family,
// opens its editor in the plug-in window at 290 x 350 on the program's
// artwork, the host lists only the seven shown parameters, and a drag on
// the Treble slider reaches the plug-in's parameter as the host sees it.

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
#include "plugins/distortion-amp/bass_amp_shell.h"
#include "plugins/distortion-amp/distortion_amp_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_distortion_editor_tests";

class BassAmpEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("bass-amp", {}, [] { return RegisterDistortionAmpPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(BassAmpEditorWindowTest, GrumbalOpensItsEasyViewAndItsTrebleSliderSetsTheParameter) {
  const SvPiID id{CBassAmpModelShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(290, 350);
  ASSERT_NE(host, nullptr);
  QWidget* panel = appkit::widgetOf(*SvPluginWindow::panels().front());

  // The generated page background shows outside the frame.
  QImage background;
  const std::vector<uint8_t> png = editor_test::BundledPng("fx_back_easyview");
  ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.pixelColor(5, 120) == background.pixelColor(5, 120);
      },
      3000));
  // The host lists the shown controllers only, by name, beside its own bypass.
  std::set<std::string> names;
  SKestinParameter* treble = nullptr;
  for (int32_t i = 0; i < KestinGetParameterCount(pi->kestinPlugin()); ++i) {
    const std::string name = KestinGetParameterCFName(parameter(*pi, i));
    names.insert(name);
    if (name == "Treble") treble = parameter(*pi, i);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Bypass", "Model", "Pre Gain", "Bass", "Mid", "Mid Freq", "Treble", "Output Level"}));
  ASSERT_NE(treble, nullptr);
  const uint32_t before = KestinGetParameterValue(treble);
  // The Treble row at (10, 235): its slider spans x 112..260, y 245..270,
  // the thumb in the middle of the track at the default 5.
  const QPoint thumb(112 + 16 + 62, 245 + 12);
  QTest::mousePress(host, Qt::LeftButton, {}, thumb);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(thumb) + QPointF(40, 0) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host, &move);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, thumb + QPoint(40, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(treble) > before; }, 3000));
  guitest::saveScreenshot(panel, kProgram, "grumbal-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
