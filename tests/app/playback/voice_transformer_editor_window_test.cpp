// The program offers Larynthe's own editor: made from the built-in plug-in
// table as the program registers the modulation family, it opens in the
// plug-in window at its size, and a click on its Robotize button reaches
// the plug-in's "Robotize" as the host sees it, with the "Pitch" value then
// read as a note.

#include <QImage>
#include <QTest>

#include <string>

#include "app/playback/plugin_window.h"
#include "engine/engine_interface.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/builtin_table.h"
#include "plugins/modulation-pitch/formant_pitch_shell.h"
#include "plugins/modulation-pitch/modulation_family.h"
#include "tests/app/playback/builtin_editor_window_fixture.h"
#include "tests/app/playback/pi_fixture.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace playback_test;

class VoiceTransformerEditorWindowTest : public BuiltInEditorWindowTest {
 protected:
  void SetUp() override {
    StartWithFamily("voice-transformer", {},
                    [] { return RegisterModulationPlugIns(&CPlugTab::RegisterFactory); });
  }
};

TEST_F(VoiceTransformerEditorWindowTest, LaryntheOpensItsEditorAndItsRobotizeButtonReachesThePlugIn) {
  const SvPiID id{CFormantPitchShell::kPlugInId, CDSPLibDescriptor::kMakerCode, 2, 2};
  auto pi = SvPluginInstance::piWithID(&id, &owner_);
  ASSERT_NE(pi, nullptr);
  pi->doOpenEditor();
  ASSERT_TRUE(pi->piEditorIsOpen());
  QWidget* host = EditorHost(400, 166);
  ASSERT_NE(host, nullptr);
  SKestinParameter* robotize = Named(*pi, "Robotize");
  SKestinParameter* pitch = Named(*pi, "Pitch");
  ASSERT_NE(robotize, nullptr);
  ASSERT_NE(pitch, nullptr);
  EXPECT_EQ(KestinGetParameterValue(robotize), 0u);
  EXPECT_STREQ(KestinGetParameterText(pitch, KestinGetParameterValue(pitch)), "0");
  // The Robotize button (36 x 16 at (122, 34)), once drawn.
  const QPoint button(122 + 18, 34 + 8);
  const QColor plate = host->grab().toImage().pixelColor(300, 20);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->grab().toImage().pixelColor(button) != plate; }, 3000));
  QTest::mouseClick(host, Qt::LeftButton, {}, button);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KestinGetParameterValue(robotize) == 1u; }, 3000));
  EXPECT_STREQ(KestinGetParameterText(pitch, KestinGetParameterValue(pitch)), "A 2") << "semitone 0 names the note A 2";
  QTest::qWait(100);
  guitest::saveScreenshot(host, "app_playback_imaging_editor_tests", "larynthe-in-plugin-window");
  pi->closeEditorWithoutClick();
  EXPECT_FALSE(pi->piEditorIsOpen());
}

}  // namespace
