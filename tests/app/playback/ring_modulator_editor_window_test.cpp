// The program offers Zirkolan's own editor: made from the built-in plug-in
// table as the program registers the modulation family, it opens in the
// plug-in window at its size, and a click on a mode button reaches the
// plug-in's "Operating Mode" as the host sees it.

#include <QImage>
#include <QTest>


#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/modulation-pitch/ring_freq_shift_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;

class RingModulatorEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("ring-modulator", {},
                    [] { return RegisterModulationPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(RingModulatorEditorWindowTest, ZirkolanOpensItsEditorAndItsModeButtonsReachThePlugIn) {
  const SvPiID id{CRingFreqShiftShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(605, 382);
  ASSERT_NE(host, nullptr);
  // The host lists the plug-in's parameters by name.
  SKestinParameter* mode = nullptr;
  for (int32_t i = 0; i < KestinGetParameterCount(pi->kestinPlugin()); ++i)
    if (KestinGetParameterCFName(parameter(*pi, i)) == "Operating Mode") mode = parameter(*pi, i);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(KestinGetParameterValue(mode), 2u) << "\"Frequency Shift Single\" by default";
  // "Ringmodulation Sine", the third button from the left, once drawn.
  const QPoint button(91 + 16, 34 + 8);
  const QColor plate = host->grab().toImage().pixelColor(300, 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(button) != plate; }, 3000));
  QTest::mouseClick(host, Qt::LeftButton, {}, button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(mode) == 0u; }, 3000));
  EXPECT_STREQ(KestinGetParameterText(mode, 0), "Ringmodulation Sine");
  guitest::saveScreenshot(host, "app_playback_imaging_editor_tests", "zirkolan-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
