// The bounce save panel on real widgets: the accessory's choices become the
// descriptor's format and paths and are kept for the next panel; a split
// part that exists is only replaced when the user says so; a blank name is
// refused; the conversion panel offers the apply-to-all box only.

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

#include <fstream>

#include "app/playback/batch/batch_prefs.h"
#include "app/playback/batch/nav_audio_descr.h"
#include "tests/app/playback/batch/batch_gui_fixture.h"
#include "tests/app/playback/batch/batch_host_fixture.h"

namespace {

namespace fs = std::filesystem;
using batch_gui_test::kProgram;

class BatchSavePanelTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    dir = batch_test::makeTempDir("savepanel").lexically_normal();
    host = std::make_unique<batch_gui_test::TestWindowHost>(dir / "prefs.plist");
    SvBatch_SetHost(host.get());
    SvBatchPrefs_SetDirectoryAudioFiles(dir.string());
  }
  void TearDown() override {
    SvBatch_SetHost(nullptr);
    fs::remove_all(dir);
  }
  static QLineEdit* nameField(QWidget* panel) { return panel->findChild<QLineEdit*>("fileNameEdit"); }
  static QComboBox* popUp(QWidget* panel, int index) {
    return panel->findChild<QComboBox*>(QStringLiteral("popUp%1").arg(index));
  }
  static QCheckBox* box(QWidget* panel, int index) {
    return panel->findChild<QCheckBox*>(QStringLiteral("checkBox%1").arg(index));
  }
  static void accept(QWidget* panel) { QMetaObject::invokeMethod(panel, "accept", Qt::DirectConnection); }

  fs::path dir;
  std::unique_ptr<batch_gui_test::TestWindowHost> host;
  batch_gui_test::ScriptedAlerts alerts;
};

TEST_F(BatchSavePanelTest, TheAccessorysChoicesMakeTheDescriptorAndAreKept) {
  guitest::whenModalShown([&](QWidget* panel) {
    ASSERT_NE(qobject_cast<QFileDialog*>(panel), nullptr);
    EXPECT_EQ(panel->windowTitle(), "Bounce Mix to Hard Disk");
    ASSERT_TRUE(popUp(panel, 0) && popUp(panel, 1) && popUp(panel, 2) && box(panel, 0) && box(panel, 1));
    // A fresh accessory: AIFF, 16-bit, interleaved, no dithering; the
    // apply-to-all box shows the caller's flag.
    EXPECT_EQ(popUp(panel, 0)->currentText(), "AIFF");
    EXPECT_EQ(popUp(panel, 1)->currentText(), "16-bit");
    EXPECT_EQ(popUp(panel, 2)->currentText(), "Interleaved Stereo");
    EXPECT_FALSE(box(panel, 0)->isChecked());
    EXPECT_TRUE(box(panel, 1)->isEnabled());
    EXPECT_TRUE(box(panel, 1)->isChecked());
    popUp(panel, 0)->setCurrentIndex(2);  // WAVE
    popUp(panel, 1)->setCurrentIndex(2);  // 24-bit
    popUp(panel, 2)->setCurrentIndex(1);  // split stereo
    box(panel, 0)->setChecked(true);
    box(panel, 1)->setChecked(false);
    nameField(panel)->setText("Mix");
    guitest::saveScreenshot(panel, kProgram, "bounce-save-panel");
    accept(panel);
  });
  bool applyToAll = true;
  auto descr = SvBatch_RunAudioSavePanel("Untitled", "Bounce Mix to Hard Disk", "Bounces Mix to Hard Disk",
                                         &applyToAll, SvSavePanelKind::bounce);
  ASSERT_NE(descr, nullptr);
  EXPECT_EQ(descr->fileType(), SvNavAudioDescr::kFileTypeWave);
  EXPECT_EQ(descr->sampleSize(), 3);
  EXPECT_EQ(descr->fileMode(), SvNavAudioDescr::kFileModeSplit);
  EXPECT_TRUE(descr->useDithering());
  EXPECT_EQ(descr->filePath_L(), (dir / "Mix.L.wav").string());
  EXPECT_EQ(descr->filePath_R(), (dir / "Mix.R.wav").string());
  EXPECT_FALSE(applyToAll);
  EXPECT_EQ(SvBatchPrefs_DirectoryAudioFiles(), dir.string());

  // The next panel opens on the same choices; without a flag the box is
  // cleared and disabled; Cancel answers nothing.
  guitest::whenModalShown([&](QWidget* panel) {
    EXPECT_EQ(popUp(panel, 0)->currentText(), "WAVE");
    EXPECT_EQ(popUp(panel, 1)->currentText(), "24-bit");
    EXPECT_EQ(popUp(panel, 2)->currentText(), "Split Stereo");
    EXPECT_TRUE(box(panel, 0)->isChecked());
    EXPECT_FALSE(box(panel, 1)->isEnabled());
    EXPECT_FALSE(box(panel, 1)->isChecked());
    QMetaObject::invokeMethod(panel, "reject", Qt::QueuedConnection);
  });
  EXPECT_EQ(SvBatch_RunAudioSavePanel("Untitled", "Bounce", "", nullptr, SvSavePanelKind::bounce), nullptr);
}

TEST_F(BatchSavePanelTest, AnExistingSplitPartIsReplacedOnlyWhenTheUserSaysSo) {
  std::ofstream(dir / "Mix.R.aiff") << "old";
  alerts.answers = {platform::appkit::kAlertFirstButton + 1, platform::appkit::kAlertFirstButton};
  guitest::whenModalShown([&](QWidget* panel) {
    popUp(panel, 2)->setCurrentIndex(1);  // split stereo
    // A name of blanks is refused without a question.
    nameField(panel)->setText("   ");
    accept(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(alerts.shown.empty());
    // Cancel in the replace question keeps the panel open.
    nameField(panel)->setText("Mix");
    accept(panel);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message,
              "The split stereo file part \"Mix.R.aiff\" already exists. Do you want to replace it?");
    EXPECT_EQ(alerts.shown[0].buttons, (std::vector<std::string>{"Replace", "Cancel"}));
    EXPECT_TRUE(fs::exists(dir / "Mix.R.aiff"));
    accept(panel);
  });
  auto descr = SvBatch_RunAudioSavePanel("Mix", "Bounce", "", nullptr, SvSavePanelKind::bounce);
  ASSERT_NE(descr, nullptr);
  EXPECT_EQ(alerts.shown.size(), 2u);
  EXPECT_FALSE(fs::exists(dir / "Mix.R.aiff"));
  EXPECT_EQ(descr->filePath_L(), (dir / "Mix.L.aiff").string());
  EXPECT_EQ(descr->filePath_R(), (dir / "Mix.R.aiff").string());
}

TEST_F(BatchSavePanelTest, TheConversionPanelOffersApplyToAllOnlyAndGivesTheDefaultFormat) {
  guitest::whenModalShown([&](QWidget* panel) {
    EXPECT_EQ(popUp(panel, 0), nullptr);
    ASSERT_NE(box(panel, 0), nullptr);
    EXPECT_EQ(box(panel, 0)->text(), "Apply to all");
    box(panel, 0)->setChecked(true);
    nameField(panel)->setText("Song");
    accept(panel);
  });
  bool applyToAll = false;
  auto descr = SvBatch_RunAudioSavePanel("Song", "Convert to audio file", "", &applyToAll, SvSavePanelKind::conversion);
  ASSERT_NE(descr, nullptr);
  EXPECT_TRUE(applyToAll);
  EXPECT_EQ(descr->fileType(), SvNavAudioDescr::kFileTypeAiff);
  EXPECT_EQ(descr->fileMode(), SvNavAudioDescr::kFileModeInterleaved);
  EXPECT_EQ(descr->filePath(), (dir / "Song.aiff").string());
}

}  // namespace
