// The program offers Vokarin's easy view: the plug-in, made from the
// built-in plug-in table as the program registers the metering family,
// opens its editor in the plug-in window at 290 x 248 on the program's
// artwork, and a click on the "On" button of "Voice Enhance" reaches the
// plug-in's parameter as the host sees it.

#include <QApplication>
#include <QImage>
#include <QTest>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/voice_enhance_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;
using Shell = CVoiceEnhanceShell;

constexpr const char* kProgram = "app_playback_level_meter_window_tests";

QImage Shot(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

class VoiceEnhanceEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("voice-enhance", {}, [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(VoiceEnhanceEditorWindowTest, VokarinOpensItsEasyViewAndItsEnhanceButtonSetsTheParameter) {
  const SvPiID id{Shell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(290, 248);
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
  // The host lists only the plug-in's controllers, by name.
  SKestinParameter* enhance = nullptr;
  for (int32_t i = 0; i < KestinGetParameterCount(pi->kestinPlugin()); ++i)
    if (KestinGetParameterCFName(parameter(*pi, i)) == "Voice Enhance") enhance = parameter(*pi, i);
  ASSERT_NE(enhance, nullptr);
  ASSERT_EQ(KestinGetParameterValue(enhance), 0u);
  // The row's two buttons side by side at (10, 155); "Off" shows pressed.
  const QPoint off(10 + 100 + 8, 155 + 7 + 8), on(10 + 100 + 60 + 8, 155 + 7 + 8);
  const QColor pressed = Shot(host).pixelColor(off);
  ASSERT_NE(Shot(host).pixelColor(on), pressed);
  QTest::mouseClick(host, Qt::LeftButton, {}, on);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(enhance) == 1u; }, 3000));
  // The row shows the choice: "On" now has the pressed look.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shot(host).pixelColor(on) == pressed; }, 3000));
  EXPECT_NE(Shot(host).pixelColor(off), pressed);
  guitest::saveScreenshot(panel, kProgram, "vokarin-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
