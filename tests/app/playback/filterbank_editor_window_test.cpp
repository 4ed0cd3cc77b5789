// The program offers Zellvana's own editor: the plug-in, made from the
// built-in plug-in table as the program registers the filterbank family,
// opens its editor in the plug-in window at its own size on the program's
// artwork, and a click on its distortion button reaches the plug-in's
// parameter as the host sees it.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "plugins/eq-filter/filterbank/filterbank_dsp.h"
#include "plugins/eq-filter/filterbank/filterbank_family.h"
#include "plugins/eq-filter/filterbank/filterbank_shell.h"
#include "plugins/eq-filter/filterbank/spectral_gate_shell.h"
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
using Shell = CZellFilterbankShell;

constexpr const char* kProgram = "app_playback_filterbank_editor_tests";

class FilterbankEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("filterbank", {},
                    [] { return RegisterFilterbankPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(FilterbankEditorWindowTest, ZellvanaOpensItsEditorAndItsDistortionButtonSetsTheParameter) {
  const SvPiID id{Shell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  ASSERT_EQ(SvPluginWindow::panels().size(), 1u);
  QWidget* panel = appkit::widgetOf(*SvPluginWindow::panels().front());
  ASSERT_NE(panel, nullptr);
  QWidget* host = nullptr;
  for (QWidget* child : panel->findChildren<QWidget*>())
    if (child->width() == Shell::kEditorWidth && child->height() == Shell::kEditorHeight) host = child;
  ASSERT_NE(host, nullptr);

  // The generated background shows where no control lies.
  QImage background;
  const std::vector<uint8_t> png = editor_test::BundledPng("zell_back_fb");
  ASSERT_TRUE(background.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shot.pixelColor(5, 270) == background.pixelColor(5, 270);
      },
      3000));

  ASSERT_EQ(value(*pi, CZellFilterbankDSP::kDistortion), 0u);
  // The middle of the 36 x 16 button at (421, 16).
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(421 + 18, 16 + 8));
  ASSERT_TRUE(QTest::qWaitFor([&] { return value(*pi, CZellFilterbankDSP::kDistortion) == 1u; }, 3000));
  guitest::saveScreenshot(panel, kProgram, "zellvana-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
