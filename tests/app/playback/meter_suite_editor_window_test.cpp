// The program offers Panoskel's own editor for a stereo input: made from the
// built-in plug-in table as the program registers the metering family, it
// opens in the plug-in window at its own size, the window's pulse feeds its
// displays from the audio the plug-in plays, and its display buttons take
// clicks. The program's documents are stereo and its instances stereo
// only, so the surround editor is shown by a shell from the same table set
// up for 5.1 with the speaker angles the program's hosts report, in a
// plug-in window of the program.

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
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/host_tables.h"
#include "plugin-framework/controller.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "platform/appkit/toolkit_host_view.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/meters/correlation_meter.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/editors/meters/fx_gonio_meter.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/editors/meters/multi_balance_correlation_meter.h"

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

// The speaker angles and channel roles the program's hosts report.
class ProgramHost : public CTestHost {
 public:
  ProgramHost() {
    channelPosition = [](long layout, long c) { return SpeakerAngle(layout, c); };
  }
  int32_t GetChannelRole(long layout, long c) override { return ChannelRole(layout, c); }
};

TEST_F(MeterSuiteEditorWindowTest, OpensItsFivePointOneEditorAtItsSizeAndMetersEachChannel) {
  std::unique_ptr<CPlugInShell> made(CPlugTab::CreateByID(CMeterSuiteShell::kPlugInId));
  auto* shell = dynamic_cast<CMeterSuiteShell*>(made.get());
  ASSERT_NE(shell, nullptr);
  ProgramHost programHost;
  shell->SetSampleRate(44100.0f);
  shell->SetMaxBlockSize(512);
  shell->SetHost(&programHost);
  // 5.1 is the fourth configuration.
  ASSERT_EQ(shell->GetConfigurations()[3]->identifier, 29);
  ASSERT_TRUE(shell->SelectConfiguration(3));
  ASSERT_EQ(shell->Init(), 0);
  ASSERT_EQ(shell->GetInfoFlags() & 1u, 1u) << "its own editor";
  const TEditorSize size = shell->GetEditorSize();
  auto panel = SvPluginWindow::piPanelWithContentRect({double(size.width), double(size.height)});
  auto* view = panel->contentView().addSubview(
      std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
  panel->orderFront();
  ASSERT_EQ(shell->OpenEditor(view, 0), CEditorShellBasis::kEditorOpened);
  QWidget* host = EditorHost(635, 348);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(shell->GetSurroundView(), nullptr);
  ASSERT_NE(shell->GetChannelMeter(5), nullptr);

  // Channel c at amplitude 0.8 / 2^c; the meters run in speaker order
  // Ls, L, C, R, Rs, LFE (host channels 2, 0, 4, 1, 3, 5).
  constexpr long kFrames = 512, kChannels = 6;
  std::vector<std::vector<float>> in(kChannels, std::vector<float>(kFrames)), out = in;
  float* inPtr[kChannels];
  float* outPtr[kChannels];
  for (long c = 0; c < kChannels; ++c) {
    inPtr[c] = in[c].data();
    outPtr[c] = out[c].data();
  }
  const double rate = shell->GetSampleRate();
  for (int block = 0; block * kFrames < rate / 2; ++block) {
    for (long i = 0; i < kFrames; ++i) {
      const float s = float(std::sin(2.0 * M_PI * 1000.0 * double(block * kFrames + i) / rate));
      for (long c = 0; c < kChannels; ++c) in[c][i] = 0.8f / float(1 << c) * s;
    }
    TBufferList list{int32_t(block * kFrames), int32_t(kFrames), inPtr, outPtr};
    shell->Process(list);
  }
  const long order[kChannels] = {2, 0, 4, 1, 3, 5};
  for (long i = 0; i < kChannels; ++i) {
    const float db = 20.0f * std::log10(0.8f / float(1 << order[i]));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::fabs(shell->GetChannelMeter(i)->GetLevelValue(0) - db) < 0.1f; }, 3000))
        << i;
  }

  // The third display button shows the surround correlation display.
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(15 + 60, 239 + 9));
  EXPECT_EQ(shell->GetController(CMeterSuiteShell::kDisplaySelect)->GetValue(), 2.0f);
  EXPECT_TRUE(shell->GetSurroundView()->IsShown());
  EXPECT_FALSE(shell->GetBandView()->IsShown());
  QTest::qWait(100);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram,
                          "panoskel-51-in-plugin-window");
  shell->CloseEditor();
  EXPECT_FALSE(shell->GetWrapper()->IsEditorOpen());
}

}  // namespace
