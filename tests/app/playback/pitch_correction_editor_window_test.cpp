// The program offers Intonara's own editor: made from the built-in plug-in
// table as the program registers the modulation family, it opens in the
// plug-in window at its size, and a click on a key of its keyboard reaches
// the plug-in's "Use E" and "Scale/Chord Type" as the host sees them.

#include <QImage>
#include <QTest>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;

class PitchCorrectionEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("pitch-correction", {},
                    [] { return RegisterModulationPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(PitchCorrectionEditorWindowTest, IntonaraOpensItsEditorAndItsKeysReachThePlugIn) {
  const SvPiID id{CPitchQuantizeShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(570, 269);
  ASSERT_NE(host, nullptr);
  SKestinParameter* useE = Named(*pi, "Use E");
  SKestinParameter* scale = Named(*pi, "Scale/Chord Type");
  ASSERT_NE(useE, nullptr);
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(KestinGetParameterValue(useE), 1u) << "every note in use by default";
  EXPECT_EQ(KestinGetParameterValue(scale), 1u) << "\"chromatic\" by default";
  // The E key (a white key 32 x 60 at (214, 96)), once drawn.
  const QPoint key(214 + 16, 96 + 48);
  const QColor plate = host->grab().toImage().pixelColor(540, 60);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(key) != plate; }, 3000));
  const QColor inUse = host->grab().toImage().pixelColor(key);
  QTest::mouseClick(host, Qt::LeftButton, {}, key);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(useE) == 0u; }, 3000));
  EXPECT_STREQ(KestinGetParameterText(useE, 0), "off");
  EXPECT_EQ(KestinGetParameterValue(scale), 0u);
  EXPECT_STREQ(KestinGetParameterText(scale, 0), "user scale");
  // The key is drawn raised once the editor has caught up.
  EXPECT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(key) != inUse; }, 3000));
  guitest::saveScreenshot(host, "app_playback_imaging_editor_tests", "intonara-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
