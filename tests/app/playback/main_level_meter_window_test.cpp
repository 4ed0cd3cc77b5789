// The program's main level meter opens Pegmora's own editor in the plug-in
// window: made from the built-in plug-in table as the program registers the
// metering family, toggled from the menu command, shown at the stereo
// editor's size on the program's artwork with a meter that follows the
// audio the meter is given.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/playback/level_meter.h"
#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/bar_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/value.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;
namespace fs = std::filesystem;

constexpr const char* kProgram = "app_playback_level_meter_window_tests";

class MainLevelMeterWindowTest : public PiTest {
 protected:
  void SetUp() override {
    guitest::application();
    PiTest::SetUp();
    ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
    SvPluginController_Install();
    CPlugTab::ReplaceRows({});  // the program's whole table: the family registers every row
    ASSERT_TRUE(RegisterMeteringPlugIns(&CPlugTab::RegisterFactory));
    SetCatalogueBuilder(nullptr);
    SetCatalogueSources(kBuiltInPlugIns);
    KestinRescanPlugins();
    SvLevelMeter_SetHost({[] { return sv::Rect{{0, 0}, {1440, 900}}; }, defaults_.get()});
  }
  void TearDown() override {
    SvLevelMeter_CloseEditor();
    SvLevelMeter_Release();
    SvLevelMeter_SetHost({});
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    PiTest::TearDown();
    CPlugTab::ReplaceRows({});
    GFont::ShutdownFonts();
    GMain::Instance()->Stop();
    fs::remove_all(home_);
  }
  static CBarMeterShell* shellOf(SvPluginInstance* pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi->kestinPlugin()));
    return node ? dynamic_cast<CBarMeterShell*>(node->Instance()->Shell()) : nullptr;
  }
  // The open plug-in window's child at the editor's size.
  static QWidget* EditorHost(long width, long height) {
    if (SvPluginWindow::panels().size() != 1u) return nullptr;
    QWidget* panel = appkit::widgetOf(*SvPluginWindow::panels().front());
    QWidget* host = nullptr;
    for (QWidget* child : panel->findChildren<QWidget*>())
      if (child->width() == width && child->height() == height) host = child;
    return host;
  }

  fs::path home_ = fs::temp_directory_path() / ("main-meter-window-" + std::to_string(::getpid()));
  GStartupFonts fonts_;
};

TEST_F(MainLevelMeterWindowTest, TheMenuCommandShowsPegmorasEditorInItsWindow) {
  // Closed at the last quit: the menu command opens it.
  SvLevelMeterPrefs(defaults_.get()).set_LevelMeter_IsOpen(false);
  SvLevelMeter_Setup();
  SvPluginInstance* meter = SvLevelMeter_Instance();
  ASSERT_NE(meter, nullptr);
  CBarMeterShell* shell = shellOf(meter);
  ASSERT_NE(shell, nullptr);
  EXPECT_FALSE(SvLevelMeter_IsEditorOpen());

  SvLevelMeter_Toggle();
  ASSERT_TRUE(SvLevelMeter_IsEditorOpen());
  EXPECT_EQ(SvLevelMeter_MenuItemTitle(), "Close Pegmora");
  QWidget* host = EditorHost(300, 116);
  ASSERT_NE(host, nullptr) << "the stereo editor at its size";

  // A block at -6 dB on both channels reaches the meters and readouts.
  std::vector<float> left(1024, 0.5f), right(1024, -0.5f);
  float* ins[] = {left.data(), right.data()};
  TBufferList list{0, 1024, ins, ins};
  shell->Process(list);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        shell->EditorIdle();
        GControl* readout = shell->GetControl(CBarMeterShell::kFirstReadout);
        return readout && readout->GetValueObject(0)->GetText() == "-6.0";
      },
      3000));
  // The meter's bar is lit on screen: its blues fill much of its frame.
  const auto frame = shell->GetControl(CBarMeterShell::kFirstMeter)->GetFrame();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage();
        int lit = 0;
        for (int y = int(frame.top); y < int(frame.bottom); ++y)
          for (int x = int(frame.left); x < int(frame.right); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > c.red() + 80) ++lit;
          }
        return lit > 500;
      },
      3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "main-meter-window");

  SvLevelMeter_Toggle();
  EXPECT_FALSE(SvLevelMeter_IsEditorOpen());
  EXPECT_EQ(SvLevelMeter_MenuItemTitle(), "Open Pegmora");
}

}  // namespace
