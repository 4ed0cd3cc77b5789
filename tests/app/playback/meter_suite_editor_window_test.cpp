// The program offers Panoskel's own editor for a stereo input: made from the
// built-in plug-in table as the program registers the metering family, it
// opens in the plug-in window at its own size, the window's pulse feeds its
// displays from the audio the plug-in plays, and its display buttons take
// clicks.

// Before Qt's headers: the analyzer's declarations use a word Qt defines
// as a macro.
#include "plugins/metering-utility/meter_suite_shell.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <vector>

#include "app/playback/plugin_window.h"
#include "engine/plugins/builtin_node.h"
#include "plugin-framework/controller.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/editors/meters/correlation_meter.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/editors/meters/level_meter.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_meter_suite_editor_tests";

class MeterSuiteEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("meter-suite", {}, [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
  static CMeterSuiteShell* shellOf(SvPluginInstance& pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi.kestinPlugin()));
    return node ? dynamic_cast<CMeterSuiteShell*>(node->Instance()->Shell()) : nullptr;
  }
  // Half a second of a 1 kHz sine of that amplitude on both channels.
  static void PlaySine(CMeterSuiteShell& shell, float amplitude) {
    constexpr long kFrames = 512;
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    float* in[] = {left.data(), right.data()};
    float* out[] = {outLeft.data(), outRight.data()};
    const double rate = shell.GetSampleRate() > 0 ? shell.GetSampleRate() : 44100.0;
    for (int block = 0; block * kFrames < rate / 2; ++block) {
      for (long i = 0; i < kFrames; ++i)
        right[i] = left[i] = amplitude * float(std::sin(2.0 * M_PI * 1000.0 * double(block * kFrames + i) / rate));
      TBufferList list{int32_t(block * kFrames), int32_t(kFrames), in, out};
      shell.Process(list);
    }
  }
  // Whether the window's pulse brings the left meter's peak bar to that level.
  static bool MeterShows(CMeterSuiteShell& shell, float db) {
    return QTest::qWaitFor([&] { return std::fabs(shell.GetChannelMeter(0)->GetLevelValue(0) - db) < 0.1f; }, 3000);
  }
};

TEST_F(MeterSuiteEditorWindowTest, OpensAtItsSizeShowsThePlayedToneAndTakesClicks) {
  const SvPiID id{CMeterSuiteShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  CMeterSuiteShell* shell = shellOf(*pi);
  ASSERT_NE(shell, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(533, 291);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(shell->GetChannelMeter(1), nullptr);

  // Half a second of a sine of amplitude 0.5 on both sides: each meter's
  // peak bar at 20 log10(0.5) dB and the correlation at +1.
  PlaySine(*shell, 0.5f);
  const float peakDb = 20.0f * std::log10(0.5f);
  ASSERT_TRUE(MeterShows(*shell, peakDb));
  EXPECT_NEAR(shell->GetChannelMeter(1)->GetLevelValue(0), peakDb, 0.1f);
  EXPECT_NEAR(shell->GetCorrelationMeter()->GetCorrelation(), 1.0f, 1e-3);
  QTest::qWait(100);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "panoskel-in-plugin-window");

  // The second display button selects the goniometer.
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(15 + 60, 157 + 9));
  EXPECT_EQ(shell->GetController(CMeterSuiteShell::kDisplaySelect)->GetValue(), 1.0f);
  EXPECT_TRUE(shell->GetGonioView()->IsShown());

  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
  EXPECT_FALSE(shell->GetWrapper()->IsEditorOpen());

  // Opened again, the same widgets show the new audio.
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  EXPECT_TRUE(shell->GetWrapper()->IsEditorOpen());
  ASSERT_NE(shell->GetChannelMeter(0), nullptr);
  PlaySine(*shell, 0.25f);
  EXPECT_TRUE(MeterShows(*shell, 20.0f * std::log10(0.25f)));
  pi->closeEditorWithoutClick();
}

}  // namespace
