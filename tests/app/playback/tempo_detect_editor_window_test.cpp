// The program offers Taktoren's own editor: made from the built-in plug-in
// table as the program registers the metering family, it opens in the
// plug-in window at its own size on its artwork, and its readout shows the
// tempo and state the host's parameters carry.

#include <QApplication>
#include <QImage>
#include <QTest>

#include <string>

#include "app/playback/plugin_window.h"
#include "engine/plugins/builtin_node.h"
#include "plugins/metering-utility/metering_family.h"
#include "plugins/metering-utility/tempo_detect_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "toolkit/views/special/blink_seven_segment.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;
using Shell = CTempoDetectShell;

constexpr const char* kProgram = "app_playback_tempo_detect_editor_tests";

class TempoDetectEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("tempo-detect", {}, [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
  static Shell* ShellOf(SvPluginInstance& pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi.kestinPlugin()));
    return node ? dynamic_cast<Shell*>(node->Instance()->Shell()) : nullptr;
  }
};

TEST_F(TempoDetectEditorWindowTest, OpensInThePlugInWindowAndShowsTheTempoParameter) {
  const SvPiID id{Shell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  Shell* shell = ShellOf(*pi);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetInfoFlags(), 1u);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(Shell::kEditorWidth, Shell::kEditorHeight);
  ASSERT_NE(host, nullptr);
  auto* display = dynamic_cast<GBlinkEdit7Segment*>(shell->GetControl(Shell::kBpmDisplay));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetShownText(), GBlinkEdit7Segment::kUnknownText);

  SKestinParameter* bpm = Named(*pi, "measured BPM");
  SKestinParameter* state = Named(*pi, "State");
  ASSERT_NE(bpm, nullptr);
  ASSERT_NE(state, nullptr);
  // 3200 steps over 0..320: step 1234 is 123.4 beats per minute.
  ASSERT_TRUE(KestinSetParameterValue(bpm, 1234));
  ASSERT_TRUE(KestinSetParameterValue(state, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return display->GetShownText() == "123.4"; }, 3000)) << display->GetShownText();
  // Drawn: lit segments (the readout's light blue) inside the readout.
  const auto frame = display->GetFrame();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = host->grab().toImage();
        int lit = 0;
        for (int y = int(frame.top); y < int(frame.bottom); ++y)
          for (int x = int(frame.left); x < int(frame.right); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 170) ++lit;
          }
        return lit > 100;
      },
      3000));
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "taktoren-opened");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
