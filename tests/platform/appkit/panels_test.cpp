// The open and save panels on real widgets: a file chosen, a document
// folder taken as a file, and Cancel.

#include "platform/appkit/panels.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <fstream>

#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::appkit;

class PanelsTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    std::string pattern = ::testing::TempDir() + "svpanel-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::ofstream(folder / "take.wav") << "RIFF";
    fs::create_directories(folder / "Album.sv3" / "SvDoc");
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(PanelsTest, OpenPanelAnswersTheChosenFileOrNothing) {
  OpenPanelOptions options;
  options.title = "Load audio file";
  options.directory = folder;
  options.allowedExtensions = {"wav"};
  guitest::whenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Load audio file");
    dialog->selectFile("take.wav");
    guitest::saveScreenshot(dialog, "platform_appkit_tests", "open-panel");
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  const auto chosen = runOpenPanel(options);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, std::vector<fs::path>{folder / "take.wav"});

  guitest::whenModalShown([](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); });
  EXPECT_FALSE(runOpenPanel(options).has_value());
}

TEST_F(PanelsTest, ADocumentFolderIsChosenNotEntered) {
  OpenPanelOptions options;
  options.directory = folder;
  options.allowedExtensions = {"sv3"};
  options.treatsPackagesAsFiles = true;
  guitest::whenModalShown([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString((folder / "Album.sv3").string()));
    emit dialog->directoryEntered(QString::fromStdString((folder / "Album.sv3").string()));
  });
  const auto chosen = runOpenPanel(options);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, std::vector<fs::path>{folder / "Album.sv3"});
}

TEST_F(PanelsTest, ADocumentFolderTypedIntoTheNameFieldIsChosen) {
  OpenPanelOptions options;
  options.directory = folder;
  options.allowedExtensions = {"sv3", "wav"};
  options.treatsPackagesAsFiles = true;
  guitest::whenModalShown([&](QWidget* modal) {
    auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString((folder / "Album.sv3").string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  const auto chosen = runOpenPanel(options);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, std::vector<fs::path>{folder / "Album.sv3"});
}

TEST_F(PanelsTest, SavePanelAddsTheRequiredExtension) {
  SavePanelOptions options;
  options.directory = folder;
  options.suggestedName = "Mastering Notes";
  options.requiredExtension = "txt";
  guitest::whenModalShown([](QWidget* modal) { QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection); });
  const auto chosen = runSavePanel(options);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, folder / "Mastering Notes.txt");
}

}  // namespace
