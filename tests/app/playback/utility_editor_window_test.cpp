// The program offers Tolp's own editor in the plug-in window: made from the
// built-in plug-in table as the program registers the metering family, it
// opens at its size on the program's artwork; a click on the mono button
// switches mono on and rests the swap button, and a second click switches
// it off again.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>
#include <string>
#include <tuple>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/gain_utility_shell.h"
#include "plugins/metering-utility/harmonic_exciter_shell.h"
#include "plugins/metering-utility/sub_octave_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/editors/graphs/fx_graph_sub_bass.h"
#include "toolkit/views/controls/control.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_utility_editor_tests";

class UtilityEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("utility", {},
                    [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
  template <typename Shell = CGainUtilityShell>
  static Shell* ShellOf(SvPluginInstance* pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi->kestinPlugin()));
    return node ? dynamic_cast<Shell*>(node->Instance()->Shell()) : nullptr;
  }
};

TEST_F(UtilityEditorWindowTest, TolpOpensItsEditorAndTheMonoButtonRestsTheSwapButton) {
  const SvPiID id{CGainUtilityShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  CGainUtilityShell* shell = ShellOf(pi.get());
  ASSERT_NE(shell, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(CGainUtilityShell::kEditorWidth, CGainUtilityShell::kEditorHeight);
  ASSERT_NE(host, nullptr);
  for (long control : {CGainUtilityShell::kGainFader, CGainUtilityShell::kPhaseLeftButton,
                       CGainUtilityShell::kPhaseRightButton, CGainUtilityShell::kBalanceKnob,
                       CGainUtilityShell::kSwapButton, CGainUtilityShell::kMonoButton})
    EXPECT_NE(shell->GetControl(control), nullptr) << control;

  QTest::qWait(300);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "tolp");
  // The picture is the artwork, not an empty window: the fader's bar is
  // lit blue beside the dark plate, and the two channel labels differ.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 3)
          for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
        return colours.size() > 50;
      },
      3000));
  const QImage shot = host->grab().toImage();
  auto labelPixels = [&](int left) {
    std::vector<QRgb> pixels;
    for (int y = 30; y < 44; ++y)
      for (int x = left; x < left + 20; ++x) pixels.push_back(shot.pixel(x, y));
    return pixels;
  };
  EXPECT_NE(labelPixels(119), labelPixels(221)) << "the left and right labels";

  // The mono button's middle (24 x 14 at 218, 123); the buttons' pictures
  // before the click.
  const QPoint mono(218 + 12, 123 + 7);
  auto buttonPixels = [&](int top) {
    const QImage now = host->grab().toImage();
    std::vector<QRgb> pixels;
    for (int y = top; y < top + 14; ++y)
      for (int x = 218; x < 218 + 24; ++x) pixels.push_back(now.pixel(x, y));
    return pixels;
  };
  const std::vector<QRgb> monoOff = buttonPixels(123), swapEnabled = buttonPixels(82);
  QTest::mouseClick(host, Qt::LeftButton, {}, mono);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(CGainUtilityShell::kMono) == 1; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->GetControl(CGainUtilityShell::kSwapButton)->IsEnabled(); }, 3000));
  // Both buttons show it: the mono button pressed, the swap button resting.
  EXPECT_TRUE(QTest::qWaitFor([&] { return buttonPixels(123) != monoOff && buttonPixels(82) != swapEnabled; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "tolp-mono");
  QTest::mouseClick(host, Qt::LeftButton, {}, mono);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(CGainUtilityShell::kMono) == 0; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetControl(CGainUtilityShell::kSwapButton)->IsEnabled(); }, 3000));
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

// Brilzo's graph shows the split's upper part from 20 Hz to 20 kHz on a
// logarithmic axis, two pixels per dB: at the split frequency the upper part
// of a first-order split lies at 20 log10(1 - 1/sqrt 2) dB. A click on the
// second colour button picks "Color2"; a click on the input button switches
// the dry signal off.
TEST_F(UtilityEditorWindowTest, BrilzoShowsItsSplitResponseAndItsButtonsSetTheirParameters) {
  using B = CHarmonicExciterShell;
  const SvPiID id{B::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  B* shell = ShellOf<B>(pi.get());
  ASSERT_NE(shell, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(B::kEditorWidth, B::kEditorHeight);
  ASSERT_NE(host, nullptr);
  GFXGraphCurve* graph = shell->GetResponseGraph();
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return graph->GetCurveCount(0) == 151 - 4; }, 3000));
  float split = 0;
  ASSERT_TRUE(shell->GetParameter(B::kFrequency, &split));
  const long n = 151 - 4, h = 99 - 4;
  const long column = std::lround(n * std::log10(split / 20.0) / 3.0);
  const double atSplit = 20 * std::log10(1 - std::sqrt(0.5));
  EXPECT_NEAR(graph->GetCurve(0)[column], 5 - h - std::trunc(2 * atSplit), 2.0);
  EXPECT_LT(graph->GetCurve(0)[n - 1], graph->GetCurve(0)[column]) << "higher up near 20 kHz";
  QTest::qWait(200);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "brilzo");

  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(178 + 12, 166 + 7));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(B::kColor) == 1; }, 3000));
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(178 + 12, 6 + 7));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(B::kInput) == 0; }, 3000));
  pi->closeEditorWithoutClick();
}

// Grondo's graph: per band a wave of 9 - ratio cycles across the graph and
// a box at the centre and width controllers' positions in their ranges; a
// ratio changed from the host redraws its wave on the next pulse.
TEST_F(UtilityEditorWindowTest, GrondoShowsItsBandsAndRatios) {
  using G = CSubOctaveShell;
  const SvPiID id{G::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  G* shell = ShellOf<G>(pi.get());
  ASSERT_NE(shell, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  ASSERT_NE(EditorHost(G::kEditorWidth, G::kEditorHeight), nullptr);
  GFXGraphSubBass* graph = shell->GetBandGraph();
  ASSERT_NE(graph, nullptr);
  const long n = 158 - 4;
  ASSERT_TRUE(QTest::qWaitFor([&] { return graph->GetCurveCount(0) == n && graph->GetCurveCount(1) == n; }, 3000));
  // Sign changes of a wave: two per cycle.
  auto cycles = [&](long slot) {
    const int32_t* v = graph->GetCurve(slot);
    int changes = 0;
    for (long i = 1; i < n; ++i)
      if ((v[i - 1] < 0) != (v[i] < 0)) ++changes;
    return (changes + 1) / 2;
  };
  EXPECT_EQ(cycles(0), 9 - 2);  // ratio 2 by default
  for (auto [index, band, centre] : {std::tuple{G::kCenterHigh, 0L, true}, {G::kCenterLow, 1L, true},
                                     {G::kBandwidthHigh, 0L, false}, {G::kBandwidthLow, 1L, false}}) {
    // The marker lies at that fraction of the graph's width, in pixels.
    const double fraction = double(shell->GetParameterStep(index)) / shell->GetController(index)->GetStepCount();
    const double expected = fraction * graph->GetGraphRect().Width();
    EXPECT_NEAR(centre ? graph->GetBandCentre(band) : graph->GetBandWidth(band), expected, 1e-3) << index;
  }
  shell->SetParameterStep(G::kRatioLow, 6, kReasonUser);  // ratio 7
  ASSERT_TRUE(QTest::qWaitFor([&] { return cycles(1) == 9 - 7; }, 3000));
  QTest::qWait(200);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "grondo");
  pi->closeEditorWithoutClick();
}

// The program runs built-in plug-ins in their stereo configuration, so Tolp
// is made here by the built-in table in its one-input configuration and its
// editor put into a plug-in window as the program makes them. The layout
// keeps the gain fader and a single phase button and shows the blank plate
// where the balance knob would be, and resting buttons in place of swap and
// mono. A click on the phase button turns the one channel's polarity.
TEST_F(UtilityEditorWindowTest, TolpInItsOneInputConfigurationShowsTheMonoLayout) {
  using T = CGainUtilityShell;
  std::unique_ptr<CPlugInShell> made(CPlugTab::CreateByID(T::kPlugInId));
  auto* shell = dynamic_cast<T*>(made.get());
  ASSERT_NE(shell, nullptr);
  CTestHost testHost;
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&testHost);
  ASSERT_TRUE(shell->SelectConfiguration(shell->FindConfiguration(1, 1)));
  ASSERT_EQ(shell->Init(), 0);
  ASSERT_EQ(shell->GetInputChannels(0), 1);

  std::unique_ptr<SvPluginWindow> window = SvPluginWindow::piPanelWithContentRect({T::kEditorWidth, T::kEditorHeight});
  ASSERT_NE(window, nullptr);
  auto* view = window->contentView().addSubview(
      std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
  window->orderFront();
  ASSERT_EQ(shell->OpenEditor(view, 0), CEditorShellBasis::kEditorOpened);
  QWidget* host = appkit::widgetOf(*view);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->width() == T::kEditorWidth && host->height() == T::kEditorHeight; },
                              3000));
  EXPECT_NE(shell->GetControl(T::kGainFader), nullptr);
  EXPECT_NE(shell->GetControl(T::kPhaseLeftButton), nullptr);
  for (long control : {T::kPhaseRightButton, T::kBalanceKnob, T::kSwapButton, T::kMonoButton})
    EXPECT_EQ(shell->GetControl(control), nullptr) << control << " has no use with one input";

  // The balance knob's place (74 x 73 at 107, 70) shows the blank plate as
  // Qt's own decoder reads the bundled picture; its inner part is opaque.
  const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_graph_disable_01");
  QImage plate;
  ASSERT_TRUE(plate.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  const QRect inner(4, 4, 66, 65);
  const QImage expected = plate.convertToFormat(QImage::Format_RGB32).copy(inner);
  auto shot = [&] { return host->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        shell->EditorIdle();
        return shot().copy(inner.translated(107, 70)) == expected;
      },
      3000));
  guitest::saveScreenshot(appkit::widgetOf(*window), kProgram, "tolp-one-input");

  // The single phase button (24 x 14 at 174, 23).
  ASSERT_EQ(shell->GetParameterStep(T::kPhaseLeft), 0);
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(174 + 12, 23 + 7));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(T::kPhaseLeft) == 1; }, 3000));
  shell->CloseEditor();
  shell->CloseEditor();
}

}  // namespace
