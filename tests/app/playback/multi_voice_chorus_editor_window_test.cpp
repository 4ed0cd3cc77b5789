// The program offers Plurvo's own editor: made from the built-in plug-in
// table as the program registers the modulation family, it opens in the
// plug-in window at its size on the program's artwork, and the Voices
// slider dragged to its end gives eight voices, which the voice picture
// takes up on the window's own pulse.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <optional>

#include "app/playback/plugin_window.h"
#include "engine/catalogue.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/appkit/view_impl.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/modulation-pitch/multi_voice_chorus_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;
using Plurvo = CMultiVoiceChorusShell;

constexpr const char* kProgram = "app_playback_imaging_editor_tests";
constexpr long kWidth = 476, kHeight = 348;

class PlurvoEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("plurvo", {}, [] { return RegisterModulationPlugIns(&CPlugTab::RegisterFactory); });
  }
  static Plurvo* ShellOf(SvPluginInstance* pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi->kestinPlugin()));
    return node ? dynamic_cast<Plurvo*>(node->Instance()->Shell()) : nullptr;
  }
};

TEST_F(PlurvoEditorWindowTest, OpensItsEditorAndTheVoicesSliderRedrawsThePicture) {
  const SvPiID id{Plurvo::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  Plurvo* shell = ShellOf(pi.get());
  ASSERT_NE(shell, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(kWidth, kHeight);
  ASSERT_NE(host, nullptr);
  for (long control : {Plurvo::kIntensity1Fader, Plurvo::kIntensity2Fader, Plurvo::kRandomIntensityFader,
                       Plurvo::kRate1Knob, Plurvo::kRate2Knob, Plurvo::kRandomRateKnob, Plurvo::kVoicesSlider,
                       Plurvo::kPhaseKnob, Plurvo::kSpreadSlider, Plurvo::kMixFader, Plurvo::kVolumeKnob})
    EXPECT_NE(shell->GetControl(control), nullptr) << control;
  ASSERT_NE(shell->GetVoiceGraph(), nullptr);

  // The window's pulse draws the picture of the default three voices.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetVoiceGraphWord(13) == 3.0f && !shell->IsVoiceGraphMarked(); },
                              3000));
  const QRect picture(234, 54, 149, 148);
  QTest::qWait(200);
  const QImage before = host->grab().toImage().copy(picture);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "plurvo");

  // The Voices slider at (236, 15): its thumb's centre 24 pixels down,
  // from x + 12 (one voice) to x + 131 (eight); three voices stand at 2/7.
  const QPoint thumb(236 + 12 + 34, 15 + 24);
  const QPoint end(236 + 131 + 10, 15 + 24);
  QTest::mousePress(host, Qt::LeftButton, {}, thumb);
  for (int step = 1; step <= 8; ++step) {
    const QPointF at = QPointF(thumb) + QPointF(end - thumb) * (step / 8.0);
    QMouseEvent move(QEvent::MouseMove, at, host->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(host, &move);
  }
  QTest::mouseRelease(host, Qt::LeftButton, {}, end);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetParameterStep(Plurvo::kVoices) == 7; }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetVoiceGraphWord(13) == 8.0f && !shell->IsVoiceGraphMarked(); },
                              3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().copy(picture) != before; }, 3000))
      << "eight voices draw another picture";
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "plurvo-eight-voices");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
