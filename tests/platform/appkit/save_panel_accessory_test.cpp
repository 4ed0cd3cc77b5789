// The save panel with an accessory on real widgets: the controls reported
// as they change, the required extension following them, the delegate
// refusing names or keeping the panel open, and Cancel.

#include "platform/appkit/save_panel_accessory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::appkit;

class SavePanelAccessoryTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    std::string pattern = ::testing::TempDir() + "svaccessory-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    options.title = "Bounce";
    options.message = "Bounces the mix";
    options.directory = folder;
    options.suggestedName = "Mix";
    options.requiredExtension = "aiff";
    options.minimumWidth = 650;
    options.popUps = {{"Type:", {"One", "Two", "Three"}, 1}};
    options.checkBoxes = {{"Box", true, true}, {"Off", false, false}};
  }
  void TearDown() override { fs::remove_all(folder); }

  static QLineEdit* nameField(QWidget* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }
  static void accept(QWidget* dialog) { QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection); }

  fs::path folder;
  AccessorySavePanelOptions options;
};

TEST_F(SavePanelAccessoryTest, ControlsAreReportedAndTheExtensionFollowsThem) {
  std::vector<AccessoryState> reported;
  options.controlsChanged = [&](const AccessoryState& state) {
    reported.push_back(state);
    return std::string(state.popUps.at(0) == 2 ? "wav" : "aiff");
  };
  guitest::whenModalShown([&](QWidget* modal) {
    ASSERT_NE(qobject_cast<QFileDialog*>(modal), nullptr);
    EXPECT_GE(modal->width(), 650);
    auto* popUp = modal->findChild<QComboBox*>("popUp0");
    auto* box = modal->findChild<QCheckBox*>("checkBox0");
    auto* disabled = modal->findChild<QCheckBox*>("checkBox1");
    ASSERT_TRUE(popUp && box && disabled);
    EXPECT_EQ(popUp->currentIndex(), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(disabled->isEnabled());
    nameField(modal)->setText("Take.aiff");
    popUp->setCurrentIndex(2);
    EXPECT_EQ(nameField(modal)->text(), "Take.wav");
    box->setChecked(false);
    guitest::saveScreenshot(modal, "platform_appkit_tests", "save-panel-accessory");
    accept(modal);
  });
  const auto result = runSavePanelWithAccessory(options);
  ASSERT_TRUE(result.confirmed);
  EXPECT_EQ(result.directory, folder);
  EXPECT_EQ(result.fileName, "Take.wav");
  EXPECT_EQ(result.state.popUps, std::vector<int>{2});
  EXPECT_EQ(result.state.checkBoxes, (std::vector<bool>{false, false}));
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0].popUps, std::vector<int>{2});
  EXPECT_EQ(reported[1].checkBoxes, (std::vector<bool>{false, false}));
}

TEST_F(SavePanelAccessoryTest, TheDelegateRefusesNamesAndKeepsThePanelOpen) {
  std::vector<std::string> validated;
  std::vector<fs::path> confirmed;
  options.isValidFilename = [&](const std::string& name) {
    validated.push_back(name);
    return name != "   .aiff";
  };
  // The first confirmed name is kept open (as when a replace was declined),
  // the second is taken under another name.
  options.userEnteredFilename = [&](const fs::path& path) -> std::optional<std::string> {
    confirmed.push_back(path);
    if (confirmed.size() == 1) return std::nullopt;
    return "Song.L.aiff";
  };
  guitest::whenModalShown([&](QWidget* modal) {
    nameField(modal)->setText("   ");
    accept(modal);
    EXPECT_TRUE(modal->isVisible());
    nameField(modal)->setText("Song");
    accept(modal);
    EXPECT_TRUE(modal->isVisible());
    accept(modal);
  });
  const auto result = runSavePanelWithAccessory(options);
  ASSERT_TRUE(result.confirmed);
  EXPECT_EQ(result.fileName, "Song.L.aiff");
  EXPECT_EQ(validated, (std::vector<std::string>{"   .aiff", "Song.aiff", "Song.aiff"}));
  EXPECT_EQ(confirmed, (std::vector<fs::path>{folder / "Song.aiff", folder / "Song.aiff"}));
}

TEST_F(SavePanelAccessoryTest, CancelKeepsTheControlsItWasLeftWith) {
  guitest::whenModalShown([](QWidget* modal) {
    modal->findChild<QComboBox*>("popUp0")->setCurrentIndex(0);
    QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
  });
  const auto result = runSavePanelWithAccessory(options);
  EXPECT_FALSE(result.confirmed);
  EXPECT_TRUE(result.fileName.empty());
  EXPECT_EQ(result.state.popUps, std::vector<int>{0});
  EXPECT_EQ(result.state.checkBoxes, (std::vector<bool>{true, false}));
}

}  // namespace
