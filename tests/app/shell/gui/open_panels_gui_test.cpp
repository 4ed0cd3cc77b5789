// The program's open panels on the real file dialog: the type menu offers
// the audio files an import takes, or the documents with the audio read as
// it is, each followed by every file, and the first entry hides what it
// does not name.

#include <QAbstractItemView>
#include <QFileDialog>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include "app/document/document.h"
#include "app/document/files/folder_prefs.h"
#include "app/document/files/open_panels.h"
#include "app/shell/document_controller.h"
#include "app/prefs/prefs_sv3.h"
#include "app/shell/program_seams.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace fs = std::filesystem;

const char* const kAudioFilter =
    "Audio Files (*.aiff *.aif *.sd2 *.wave *.wav *.caf *.mp3 *.m4a *.flac *.ogg *.mov)";
const char* const kDocumentFilter =
    "Senvola Documents and Audio Files (*.sv3 *.aiff *.aif *.sd2 *.wave *.wav *.caf)";
const char* const kEveryFile = "All Files (*)";

class OpenPanelsGuiTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    std::string pattern = ::testing::TempDir() + "svpanels-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::optional<std::string>(std::getenv("XDG_CONFIG_HOME"))
                                                 : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    for (const char* name : {"take.wav", "song.mp3", "notes.txt"}) std::ofstream(folder / name) << "x";
  }
  void TearDown() override {
    if (savedConfig) ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // The names the dialog's file list shows, once it shows `expected`.
  static QStringList shownNames(QFileDialog* dialog, const QString& expected) {
    // The dialog shows its files in a list or in a tree of details.
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (!list || !list->isVisible()) list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QStringList names;
    const auto collect = [&] {
      names.clear();
      if (!list || !list->model()) return false;
      const QModelIndex root = list->rootIndex();
      for (int row = 0; row < list->model()->rowCount(root); ++row)
        names << list->model()->index(row, 0, root).data().toString();
      return names.contains(expected);
    };
    (void)QTest::qWaitFor(collect, 5000);
    return names;
  }

  // Answers the next panel: what its type menu offered and which files the
  // first entry showed, then Cancel.
  void readNextPanel(const std::string& screenshot) {
    guitest::whenModalShown([this, screenshot](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      filters = dialog->nameFilters();
      chosenFilter = dialog->selectedNameFilter();
      shown = shownNames(dialog, QStringLiteral("take.wav"));
      shownIn = dialog->directory().absolutePath();
      guitest::saveScreenshot(dialog, "app_shell_gui_tests", screenshot);
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
  }

  fs::path folder;
  std::optional<std::string> savedConfig;
  QStringList filters, shown;
  QString chosenFilter, shownIn;
};

TEST_F(OpenPanelsGuiTest, TheImportPanelOffersTheAudioFilesAnImportTakes) {
  SvProgramSeams seams;
  const std::string start = folder.string();
  SvFolderPrefs::shared().set_Directory_audioFiles(&start);
  readNextPanel("import-panel-filters");
  EXPECT_TRUE(SvChooseFilesToImport().empty());
  EXPECT_EQ(filters, (QStringList{kAudioFilter, kEveryFile}));
  EXPECT_EQ(chosenFilter, kAudioFilter);
  EXPECT_TRUE(shown.contains("take.wav")) << shown.join(", ").toStdString();
  EXPECT_TRUE(shown.contains("song.mp3")) << shown.join(", ").toStdString();
  EXPECT_FALSE(shown.contains("notes.txt")) << shown.join(", ").toStdString();
}

TEST_F(OpenPanelsGuiTest, TheOpenPanelOffersDocumentsWithTheAudioFiles) {
  fs::create_directories(folder / "Album.sv3");
  SvDocumentController controller;
  controller.setAudioFileOpener([](const std::string&) {});
  const std::string start = folder.string();
  SvPrefsSv3::sharedPrefs_sv3().set_Directory_svDocFiles(&start);
  readNextPanel("document-panel-filters");
  controller.openDocument();
  EXPECT_EQ(filters, (QStringList{kDocumentFilter, kEveryFile}));
  EXPECT_EQ(chosenFilter, kDocumentFilter);
  EXPECT_TRUE(shown.contains("Album.sv3")) << shown.join(", ").toStdString() << " in " << shownIn.toStdString();
  // Audio opened here is read as it is: what needs converting is imported.
  EXPECT_FALSE(shown.contains("song.mp3")) << shown.join(", ").toStdString();
  EXPECT_FALSE(shown.contains("notes.txt")) << shown.join(", ").toStdString();
}

}  // namespace
