// The document controller and the document window on real widgets: the
// window's lists, Open Recent without the files moved to the trash, and
// the question about unsaved changes before quitting.

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>

#include "app/burn/burn_doc_controller.h"
#include "app/burn/burn_setup.h"
#include "app/burn/burn_setup_sheet.h"
#include "app/burn/burn_window_host.h"
#include "app/document/document.h"
#include "app/document/document_commands.h"
#include "app/document/package.h"
#include "app/document/plist_forms.h"
#include "app/document/region.h"
#include "app/shell/document_controller.h"
#include "app/shell/program_seams.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/lists/column_setup.h"
#include "app/window/lists/region_list.h"
#include "app/window/lists/track_list.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/discrecording/image_recorder.h"
#include "platform/documents/document_controller.h"
#include "tests/app/document/test_support.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

// The process-wide preferences of this program live in a folder of its own,
// removed when the program ends.
std::string& configFolder() {
  static std::string folder;
  return folder;
}
const bool kOwnConfigFolder = [] {
  std::string pattern = (fs::temp_directory_path() / "svgui-config-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return false;
  configFolder() = pattern;
  ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(configFolder(), ec);
  });
  return true;
}();

class DocumentWindowsTest : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    guitest::application();
    DocumentTest::SetUp();
    savedData = std::getenv("XDG_DATA_HOME") ? std::optional<std::string>(std::getenv("XDG_DATA_HOME")) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    SvOutlineSetup_SetResourceFolder(fs::path(SENVOLA_SOURCE_DIR) / "app/window/lists/resources");
    SvSetDocWindowFactory([](SvDocData& docData) { return std::make_unique<SvDocwController>(docData); });
    SvDocument::registerDocumentTypes();
  }
  void TearDown() override {
    if (controller) controller->closeAllDocuments();
    controller.reset();
    SvSetDocWindowFactory(nullptr);
    SvOutlineSetup_SetResourceFolder({});
    if (savedData) ::setenv("XDG_DATA_HOME", savedData->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    DocumentTest::TearDown();
  }
  std::unique_ptr<SvDocumentController> controller = std::make_unique<SvDocumentController>();
  std::optional<std::string> savedData;
};

TEST_F(DocumentWindowsTest, TheDocumentWindowListsRegionsAndTracks) {
  SvDocument* document = controller->newDocument();
  ASSERT_NE(document, nullptr);
  fillDocument(document->docData(), {{441000, 88200}, {882000, 44100}});
  document->docData().dataChange_structure();
  auto* window = dynamic_cast<SvDocwController*>(document->docWindow());
  ASSERT_NE(window, nullptr);
  window->bringToFront();
  QTest::qWait(30);
  EXPECT_TRUE(SvIsDocWindow(&window->window()));
  EXPECT_EQ(window->window().title(), document->displayName());
  EXPECT_EQ(window->regionList().outlineView()->numberOfRows(), 2);
  EXPECT_GE(window->trackList().outlineView()->numberOfRows(), static_cast<int>(document->docData().numTracks()));
  EXPECT_EQ(window->numberOfTracksText(), document->docData().numTracks() == 1 ? "1 Track" : std::to_string(document->docData().numTracks()) + " Tracks");
  EXPECT_TRUE(window->window().saveSnapshot(guitest::outputFolder("app_shell_gui_tests") / "document-window.png"));
  EXPECT_EQ(controller->currentDocument(), document);
}

TEST_F(DocumentWindowsTest, OpenRecentDropsFilesInTheTrashButKeepsMissingOnes) {
  controller->clearRecentDocuments();
  const fs::path kept = folder / "Kept.sv3", trashed = folder / "Trashed.sv3", deleted = folder / "Deleted.sv3";
  for (const auto& path : {kept, trashed, deleted}) {
    fs::create_directories(path);
    controller->noteNewRecentDocumentPath(path.string());
  }
  fs::create_directories(folder / "data" / "Trash" / "files");
  const fs::path inTrash = folder / "data" / "Trash" / "files" / "Trashed.sv3";
  fs::rename(trashed, inTrash);
  controller->noteNewRecentDocumentPath(inTrash.string());
  fs::remove_all(deleted);
  EXPECT_TRUE(SvIsInTrash(inTrash.string()));
  EXPECT_FALSE(SvIsInTrash(kept.string()));

  platform::appkit::Menu menu("Open Recent");
  controller->populateOpenRecentMenu(menu);
  std::vector<std::string> titles;
  for (size_t i = 0; i < menu.itemCount(); ++i) titles.push_back(menu.itemAt(i)->title());
  // Newest first, then the separator and the item that clears the list.
  EXPECT_EQ(titles, (std::vector<std::string>{"Deleted.sv3", "Trashed.sv3", "Kept.sv3", "", "Clear Menu"}));
  EXPECT_EQ(menu.itemAt(1)->representedObject(), trashed.string());
  EXPECT_EQ(controller->recentDocumentPaths(),
            (std::vector<std::string>{kept.string(), trashed.string(), deleted.string()}));
}

TEST_F(DocumentWindowsTest, UnsavedChangesAreAskedAboutBeforeQuitting) {
  SvDocument* document = controller->newDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(controller->reviewUnsavedDocuments());  // nothing changed: no question
  fillDocument(document->docData(), {{441000, 88200}});
  document->docData().dataChange_structure();
  ASSERT_TRUE(document->isDocumentEdited());

  QString question;
  auto answerWith = [&](const char* button) {
    guitest::whenModalShown([&question, button](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      question = box->text();
      guitest::saveScreenshot(box, "app_shell_gui_tests", "unsaved-changes");
      for (auto* candidate : box->findChildren<QPushButton*>())
        if (candidate->text() == button) QTest::mouseClick(candidate, Qt::LeftButton);
    });
  };
  answerWith("Cancel");
  EXPECT_FALSE(controller->reviewUnsavedDocuments());
  EXPECT_EQ(question.toStdString(),
            "Do you want to save the changes you made in the document \"" + document->displayName() + "\"?");
  answerWith("Don't Save");
  EXPECT_TRUE(controller->reviewUnsavedDocuments());
}

TEST_F(DocumentWindowsTest, BurningShowsTheSetupSheetOnTheDocumentWindowUntilCancelled) {
  SvBurnWindowHost host([](void* handle) -> platform::appkit::Window* {
    SvDocwController* window = SvDocwController::fromHandle(handle);
    return window ? &window->window() : nullptr;
  });
  host.setListsDrives(false);
  host.setExtraRecorders({std::make_shared<platform::discrecording::ImageRecorder>(folder, "disc")});
  SvBurn_SetHost(&host);
  SvDocument* document = controller->newDocument();
  ASSERT_NE(document, nullptr);
  fillDocument(document->docData(), {{441000, 88200}});
  auto* window = dynamic_cast<SvDocwController*>(document->docWindow());
  ASSERT_NE(window, nullptr);
  window->bringToFront();

  EXPECT_TRUE(SvDocCommands(*document).docCommand_burnDisc(false));
  ASSERT_NE(window->burnController(), nullptr);
  SvBurnSetupSheet* sheet = host.setupSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(window->window().attachedSheet(), &sheet->window());
  EXPECT_EQ(sheet->deviceName().text(), "Disc Image");
  // A second burn of the same window is refused while the first is set up.
  window->doBurn();
  EXPECT_EQ(host.setupSheet(), sheet);
  EXPECT_TRUE(window->window().saveSnapshot(guitest::outputFolder("app_shell_gui_tests") / "document-window-under-burn-setup.png"));

  sheet->cancelButton().performClick();
  EXPECT_EQ(window->window().attachedSheet(), nullptr);
  EXPECT_FALSE(window->isBurning());
  // The finished controller is let go a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->burnController() == nullptr; }, 2000));
  SvBurn_SetHost(nullptr);
}

// Calls `step` once a modal window holding a table is up (the chooser, not
// the folder panel before it).
void whenModalTableShown(std::function<void(QWidget* modal, QTableWidget* table)> step, int looksLeft = 500) {
  QTimer::singleShot(10, qApp, [step, looksLeft] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* table = modal && modal->isVisible() ? modal->findChild<QTableWidget*>() : nullptr;
    if (table) step(modal, table);
    else if (looksLeft > 0) whenModalTableShown(step, looksLeft - 1);
    else ADD_FAILURE() << "no chooser came up";
  });
}

// A document of the first version names its audio by path; the file was
// moved, and a copy of it lies in two folders. The search finds both, and
// the user picks one in the list.
TEST_F(DocumentWindowsTest, AMissingFileFoundTwiceIsChosenFromAList) {
  SvProgramSeams seams;
  const std::string original = makeAudioFile("recorded/take.wav", doctest::cdFormat(441000));
  PropertyList storedRegion;
  {
    SvDocData source;
    auto region = SvRegion::fileRegionWithPathArray({original}, &source, 0);
    ASSERT_NE(region, nullptr);
    storedRegion = *region->docDict_forUndo(false);
  }
  PropertyList fileDict = *sv::getDict(storedRegion, "sv_AudioFile");
  fileDict.asDictionary()->erase("sv_AudioFileRefs");
  sv::setArray(*fileDict.asDictionary(), "sv_AudioFilePaths", PlistArray{PropertyList(original)});
  sv::setDict(*storedRegion.asDictionary(), "sv_AudioFile", fileDict);
  PlistDictionary dict;
  sv::setLong(dict, "sv_DocSaverVers", 1);
  sv::setLong(dict, "sv_DocNumChannels", 2);
  sv::setLong(dict, "sv_DocSampleBits", 16);
  sv::setLong(dict, "sv_DocSampleRate", 44100);
  sv::setArray(dict, "sv_RegionsList", PlistArray{storedRegion});
  SvDocPackageContents contents;
  contents.documentData = PropertyList(std::move(dict));
  const fs::path package = folder / "Old.sv3";
  ASSERT_TRUE(SvDocPackage_Write(contents, package.string(), false, SvDocPackageAudio{}));
  fs::remove(original);
  const std::string first = makeAudioFile("moved/first/take.wav", doctest::cdFormat(441000));
  const std::string second = makeAudioFile("moved/second/take.wav", doctest::cdFormat(441000));

  // The folder to search from, typed into the folder panel.
  guitest::whenModalShown([this](QWidget* modal) {
    auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->setText(QString::fromStdString((folder / "moved").string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  QStringList offered;
  bool chooseEnabledBeforeAPick = true;
  whenModalTableShown([&](QWidget* modal, QTableWidget* table) {
    QPushButton* choose = nullptr;
    for (auto* button : modal->findChildren<QPushButton*>())
      if (button->text() == "Choose") choose = button;
    ASSERT_NE(choose, nullptr);
    chooseEnabledBeforeAPick = choose->isEnabled();
    int secondRow = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
      offered << table->item(row, 0)->text();
      if (table->item(row, 0)->text().toStdString() == second) secondRow = row;
    }
    ASSERT_GE(secondRow, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(secondRow, 0)).center());
    guitest::saveScreenshot(modal, "app_shell_gui_tests", "missing-file-chooser");
    QTest::mouseClick(choose, Qt::LeftButton);
  });
  SvDocument* document = controller->openDocumentWithContentsOfFile(package.string(), false);
  ASSERT_NE(document, nullptr);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (QStringList{QString::fromStdString(first), QString::fromStdString(second)}));
  EXPECT_FALSE(chooseEnabledBeforeAPick);
  ASSERT_EQ(document->docData().rgnArray().size(), 1u);
  EXPECT_EQ(document->docData().rgnArray()[0]->audioFilePath(), second);

  // Cancel in the list: the document is not opened.
  controller->closeDocument(document);
  guitest::whenModalShown([this](QWidget* modal) {
    auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString((folder / "moved").string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  whenModalTableShown([](QWidget* modal, QTableWidget*) {
    for (auto* button : modal->findChildren<QPushButton*>())
      if (button->text() == "Cancel") QTest::mouseClick(button, Qt::LeftButton);
  });
  EXPECT_EQ(controller->openDocumentWithContentsOfFile(package.string(), false), nullptr);
  EXPECT_TRUE(controller->orderedDocuments().empty());
}

}  // namespace
