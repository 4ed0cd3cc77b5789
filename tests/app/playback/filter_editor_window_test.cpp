// The program offers the wah family's own editors: each plug-in, made from
// the built-in plug-in table as the program registers the family, opens its
// editor in the plug-in window at its own size on the program's artwork, and
// a click on Movikelor's "RND" waveform button reaches the plug-in's
// parameter as the host sees it.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "plugins/eq-filter/wah/modulated_filter_shell.h"
#include "plugins/eq-filter/wah/wah_family.h"
#include "plugins/eq-filter/wah/wah_pedal_shell.h"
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
using Movikelor = CModulatedFilterShell;

constexpr const char* kProgram = "app_playback_filter_editor_tests";

class FilterEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("filter", {},
                    [] { return RegisterWahFilterPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(FilterEditorWindowTest, EachWahFamilyPlugInOpensItsEditorAtItsSize) {
  struct Row {
    long id, width, height;
    const char* name;
  };
  const Row rows[] = {
      {CWahPedalShell::kPlugInId, CWahPedalShell::kEditorWidth, CWahPedalShell::kEditorHeight, "Grelvo"},
      {Movikelor::kPlugInId, Movikelor::kEditorWidth, Movikelor::kEditorHeight, "Movikelor"},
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

TEST_F(FilterEditorWindowTest, MovikelorsWaveformButtonSetsTheParameter) {
  const SvPiID id{Movikelor::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(Movikelor::kEditorWidth, Movikelor::kEditorHeight);
  ASSERT_NE(host, nullptr);
  QImage background;
  const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_movikelor");
  ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.pixelColor(740, 360) == background.pixelColor(740, 360);
      },
      3000));

  // "RND", the fifth waveform, is the 24 x 16 button at (272, 328).
  const uint32_t before = value(*pi, Movikelor::kWaveform);
  const QPoint rnd(272 + 12, 328 + 8);
  QMouseEvent onto(QEvent::MouseMove, QPointF(rnd), host->mapToGlobal(QPointF(rnd)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(host, &onto);
  QTest::mouseClick(host, Qt::LeftButton, {}, rnd);
  ASSERT_TRUE(QTest::qWaitFor([&] { return value(*pi, Movikelor::kWaveform) != before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram,
                          "movikelor-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
