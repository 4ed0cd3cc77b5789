// The program offers Bindoral's own editor: made from the built-in plug-in
// table as the program registers the metering family, it opens in the
// plug-in window at its own size with the correlation bar on its
// background, and a click on the bar reaches the plug-in's DSP.

#include <QApplication>
#include <QImage>
#include <QTest>

#include "app/playback/plugin_window.h"
#include "engine/plugins/builtin_node.h"
#include "platform/appkit/view_impl.h"
#include "plugins/metering-utility/correlation_meter_shell.h"
#include "plugins/metering-utility/metering_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/editors/meters/correlation_meter_gradient_bar.h"

namespace {

using namespace playback_test;
namespace appkit = platform::appkit;

constexpr const char* kProgram = "app_playback_correlation_editor_tests";

class CorrelationEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("correlation", {},
                    [] { return RegisterMeteringPlugIns(&CPlugTab::RegisterFactory); });
  }
  static CPhaseCorrelationShell* shellOf(SvPluginInstance& pi) {
    auto* node = dynamic_cast<CZEPTDSPLibProcessor*>(reinterpret_cast<CZEPTPlugInProcessor*>(pi.kestinPlugin()));
    return node ? dynamic_cast<CPhaseCorrelationShell*>(node->Instance()->Shell()) : nullptr;
  }
};

TEST_F(CorrelationEditorWindowTest, OpensAtItsSizeAndTheBarTakesClicks) {
  const SvPiID id{CPhaseCorrelationShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  CPhaseCorrelationShell* shell = shellOf(*pi);
  ASSERT_NE(shell, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(373, 62);
  ASSERT_NE(host, nullptr);
  ASSERT_NE(shell->GetBar(), nullptr);

  // An inverted passage, then a click on the bar: the DSP latches its
  // lowest hold at its next block.
  std::vector<float> left(512), right(512), outLeft(512), outRight(512);
  for (long i = 0; i < 512; ++i) right[i] = -(left[i] = 0.5f * std::sin(0.06f * float(i)));
  float* in[] = {left.data(), right.data()};
  float* out[] = {outLeft.data(), outRight.data()};
  for (int block = 0; block < 40; ++block) {
    TBufferList list{block * 512, 512, in, out};
    shell->Process(list);
  }
  CCorrelationDSP& dsp = *shell->GetCorrelationDSP();
  dsp.ResetHolds();
  dsp.LatchLowest();
  ASSERT_NEAR(dsp.GetLowestLatched(0), -1.0f, 1e-3);
  for (long i = 0; i < 512; ++i) right[i] = left[i];
  for (int block = 40; block < 400; ++block) {
    TBufferList list{block * 512, 512, in, out};
    shell->Process(list);
  }
  ASSERT_GT(dsp.GetLowestHold(0), 0.0f) << "the hold fell back after the dip";
  ASSERT_NEAR(dsp.GetLowestLatched(0), -1.0f, 1e-3);
  QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(36 + 151, 35));
  TBufferList list{400 * 512, 512, in, out};
  shell->Process(list);
  EXPECT_NEAR(dsp.GetLowestLatched(0), dsp.GetLowestHold(0), 0.01f);
  // The refresh on the window's pulse shows the needle at the right end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shell->GetBar()->GetCorrelation() > 0.9f; }, 3000));
  QTest::qWait(100);
  guitest::saveScreenshot(appkit::widgetOf(*SvPluginWindow::panels().front()), kProgram, "bindoral-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
  EXPECT_EQ(shell->GetBar(), nullptr);
}

}  // namespace
