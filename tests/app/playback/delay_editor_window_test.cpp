// The program offers the tape echo's, the stereo delay's and the multi-tap
// delay's own editors:
// each, made from the built-in plug-in table as the program registers the
// delay family, opens its editor in the plug-in window at its own size, and
// a drag on a fader reaches the plug-in's parameter as the host sees it. A
// drag on the multi-tap delay's overview strip zooms its tap graph.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <string>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "plugins/delay/delay_family.h"
#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_delay_editor_tests";

class DelayEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("delay", {}, [] { return RegisterDelayPlugIns(&CPlugTab::RegisterFactory); });
  }
  // The host skips empty and hidden controllers: its parameters are found
  // by name.
  static SKestinParameter* named(const SvPluginInstance& pi, const std::string& name) {
    for (int32_t i = 0; i < KestinGetParameterCount(pi.kestinPlugin()); ++i) {
      SKestinParameter* p = parameter(pi, i);
      if (p && KestinGetParameterCFName(p) == name) return p;
    }
    return nullptr;
  }
  // Presses at `from`, moves `pixels` down in eight steps with the button
  // held and releases there.
  static void dragDown(QWidget* host, QPoint from, int pixels) {
    QTest::mousePress(host, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
      const QPointF at = QPointF(from) + QPointF(0, pixels) * (step / 8.0);
      QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(host, &move);
    }
    QTest::mouseRelease(host, Qt::LeftButton, {}, from + QPoint(0, pixels));
  }
  // Presses the thumb of the factory's vertical fader at (x, y) standing at
  // `share` of its range and drags it 60 pixels down.
  static void dragFaderDown(QWidget* host, long x, long y, float share) {
    dragDown(host, QPoint(static_cast<int>(x) + 24, static_cast<int>(y + 111 - 99.0f * share)), 60);
  }
  // Opens Tappolin's editor in the plug-in window and answers its host view
  // (null when the editor did not come up).
  QWidget* openTappolin(std::unique_ptr<SvPluginInstance>& pi) {
    const SvPiID id{CMultiTapDelayShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
    pi = SvPluginInstance::piWithID(&id, &owner_);
    if (!pi) return nullptr;
    pi->doOpenEditor();
    return pi->piEditorIsOpen() ? EditorHost(733, 383) : nullptr;
  }
};

TEST_F(DelayEditorWindowTest, EachDelayOpensItsEditorAndAFaderMovesTheHostsParameter) {
  struct Row {
    uint32_t id;
    long width, height;
    const char* name;
    const char* parameter;  // a fader's parameter, with the fader's place and share
    long faderX, faderY;
    float share;
  };
  for (const Row& row : {Row{CTapeEchoShell::kPlugInId, 569, 214, "Spulvo", "Wet", 509, 45, 0.5f},
                         Row{CDualDelayShell::kPlugInId, 465, 318, "Duplenne", "Left Mix", 177, 69, 0.3f}}) {
    SCOPED_TRACE(row.name);
    const SvPiID id{row.id, CDSPLibDescriptor::kMakerCode, 2, 2};
    auto pi = SvPluginInstance::piWithID(&id, &owner_);
    ASSERT_NE(pi, nullptr);
    pi->doOpenEditor();
    ASSERT_TRUE(pi->piEditorIsOpen());
    QWidget* host = EditorHost(row.width, row.height);
    ASSERT_NE(host, nullptr);
    SKestinParameter* parameter = named(*pi, row.parameter);
    ASSERT_NE(parameter, nullptr);
    const uint32_t before = KestinGetParameterValue(parameter);
    // The fader's thumb is drawn before it is pressed.
    const QPoint thumb(static_cast<int>(row.faderX) + 24, static_cast<int>(row.faderY + 111 - 99.0f * row.share));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(thumb).lightness() > 150; }, 3000));
    dragFaderDown(host, row.faderX, row.faderY, row.share);
    ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(parameter) < before; }, 3000));
    guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram,
                            std::string(row.name) + "-in-plugin-window");
    pi->closeEditorWithoutClick();
    EXPECT_FALSE(pi->piEditorIsOpen());
  }
}

TEST_F(DelayEditorWindowTest, TappolinOpensItsEditorAndItsDryFaderMovesTheHostsParameter) {
  std::unique_ptr<SvPluginInstance> pi;
  QWidget* host = openTappolin(pi);
  ASSERT_NE(host, nullptr);
  SKestinParameter* dry = named(*pi, "Dry Signal");
  ASSERT_NE(dry, nullptr);
  const uint32_t before = KestinGetParameterValue(dry);
  // Fader A at (665, 177): its thumb runs from y 247 (minimum) up to y 182
  // (maximum), 6 pixels right of the fader's left edge. Dry starts at its
  // top, 0 dB.
  const QPoint thumb(665 + 6, 182);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(thumb).red() > 150; }, 3000));
  dragDown(host, thumb, 40);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(dry) < before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "Tappolin-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

// The Level graph lies at (113, 68) and its overview strip at (303, 13) in
// it, 200 x 18 px. Dragging down from the strip's middle zooms the time
// window in: the taps move and the strip shows a narrower window.
TEST_F(DelayEditorWindowTest, TappolinsOverviewStripZoomsTheTapGraph) {
  std::unique_ptr<SvPluginInstance> pi;
  QWidget* host = openTappolin(pi);
  ASSERT_NE(host, nullptr);
  const QRect graph(113, 68, 505, 193), strip(113 + 303, 68 + 13, 200, 18);
  const QPoint middle = strip.center();
  // The strip's frame is drawn once the editor has painted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(strip.topLeft()).blue() > 80; }, 3000));
  const QImage before = host->grab().toImage().copy(graph);
  dragDown(host, middle, 40);
  EXPECT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().copy(graph) != before; }, 3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "Tappolin-overview-zoomed");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
