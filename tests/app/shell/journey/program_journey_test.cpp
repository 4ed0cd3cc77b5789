// The program as a user meets it: started in this process, drawn off screen,
// driven through its real menus, toolbar, file dialogs and alerts with mouse
// and key events. The audio comes from sox, the bounce is read back with
// sox, and the pictures of the window and of each dialog are kept.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_interface.h"
#include "platform/appkit/file_manager.h"
#include "app/document/doc_data.h"
#include "app/document/document.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/document/time_format.h"
#include "app/playback/level_meter.h"
#include "app/playback/player.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "app/playback/plugin_window.h"
#include "app/shell/document_controller.h"
#include "app/window/controller/docw_controller.h"
#include "app/window/lists/plugin_chain_list.h"
#include "app/window/lists/pop_up_button.h"
#include "app/window/wave/wave_handler.h"
#include "app/window/wave/wave_view.h"
#include "app/shell/about_box.h"
#include "app/shell/program.h"
#include "toolkit/foundation/file_ref.h"
#include "app/shell/resources.h"
#include "au-cache/progress_window.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/view_impl.h"
#include "platform/coreaudio/device_list.h"
#include "platform/foundation/property_list.h"

namespace {

namespace fs = std::filesystem;
using platform::appkit::MainMenu;
using platform::appkit::MenuItem;

const char* const kProgramName = "program_journey_tests";

// What a shell command printed; empty when it failed.
std::string outputOf(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) text.append(buffer.data(), read);
    if (::pclose(pipe) != 0) text.clear();
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

void screenshot(QWidget* widget, const std::string& name) {
  const fs::path folder = fs::path(SENVOLA_BINARY_DIR) / "test-output" / kProgramName;
  fs::create_directories(folder);
  if (widget) widget->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (condition()) return true;
    QTest::qWait(20);
  }
  return condition();
}

// Runs `step` once a modal window of the kind is up; a failure is recorded
// when none comes within the time.
template <typename Kind>
struct ModalWait {
  std::function<void(Kind*)> step;
  std::shared_ptr<bool> seen;
  int looksLeft = 1000;
  void operator()() {
    if (auto* modal = qobject_cast<Kind*>(QApplication::activeModalWidget()); modal && modal->isVisible()) {
      *seen = true;
      step(modal);
      return;
    }
    if (--looksLeft > 0) QTimer::singleShot(10, qApp, *this);
  }
};

template <typename Kind>
std::shared_ptr<bool> whenModal(std::function<void(Kind*)> step) {
  auto seen = std::make_shared<bool>(false);
  QTimer::singleShot(0, qApp, ModalWait<Kind>{std::move(step), seen});
  return seen;
}


// Types the path into the file dialog and confirms it with Return, as a
// user does; a folder typed so is a document package.
std::shared_ptr<bool> answerFileDialog(const fs::path& path, const std::string& picture) {
  return whenModal<QFileDialog>([path, picture](QFileDialog* dialog) {
    screenshot(dialog, picture);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->setText(QString::fromStdString(path.string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
}

// Clicks the alert's button of that title and keeps what the alert said.
std::shared_ptr<bool> answerAlert(const std::string& button, std::string* said, const std::string& picture) {
  return whenModal<QMessageBox>([button, said, picture](QMessageBox* box) {
    screenshot(box, picture);
    if (said) *said = (box->text() + "\n" + box->informativeText()).toStdString();
    for (QAbstractButton* candidate : box->buttons())
      if (candidate->text().toStdString() == button) {
        QTest::mouseClick(candidate, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "the alert has no button " << button;
    box->reject();
  });
}

MenuItem* menuItem(const std::string& menu, const std::string& action) {
  platform::appkit::Menu* found = MainMenu::shared().menuWithTitle(menu);
  return found ? found->itemWithAction(action) : nullptr;
}

// Chooses the item as the user does after opening its menu.
void choose(const std::string& menu, const std::string& action) {
  MenuItem* item = menuItem(menu, action);
  ASSERT_NE(item, nullptr) << menu << " has no " << action;
  item->menu()->update();
  ASSERT_TRUE(item->isEnabled()) << menu << " > " << item->title() << " is disabled";
  item->perform();
}

SvDocument* frontDocument() {
  SvDocumentController* controller = SvDocumentController::sharedController();
  return controller ? controller->currentDocument() : nullptr;
}

// The front document window, made the active window as a click on it
// would: its menu bar's key equivalents then reach their items.
QWidget* frontWindowWidget() {
  SvDocwController* front = SvFrontmostDocwController();
  QWidget* widget = front ? platform::appkit::widgetOf(front->window()) : nullptr;
  if (widget && QApplication::activeWindow() != widget) {
    QApplication::setActiveWindow(widget);
    QTest::qWait(20);
  }
  return widget;
}

QToolButton* toolbarButton(const QString& label) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QToolButton* button : top->findChildren<QToolButton*>())
      if (button->isVisible() && button->text() == label) return button;
  }
  return nullptr;
}

std::vector<fs::path> findFiles(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == extension) found.push_back(it->path());
  return found;
}

size_t regionCount() {
  SvDocument* document = frontDocument();
  return document ? document->docData().rgnArray().size() : 0;
}

class ProgramJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/senvola-journey-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home = pattern;
    for (const char* sub : {"config", "data", "cache", "runtime", "no-plugins", "work"})
      fs::create_directories(home / sub);
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    ::setenv("LV2_PATH", (home / "no-plugins").c_str(), 1);
    // Off screen, unless run on a virtual screen under a window manager,
    // which places and activates the windows as a desktop does.
    if (!std::getenv("UNDER_VIRTUAL_SCREEN")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    SvResources_SetFolder(fs::path(SENVOLA_BINARY_DIR) / "bin" / "Resources");
    // The editors' pictures, where the program beside them finds them.
    GSetResourceFolderForTesting(fs::path(SENVOLA_BINARY_DIR) / "share" / "senvola" / "Resources");
    platform::coreaudio::setSystemDevicesHidden(true);
    work = home / "work";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(home, ec);
  }

  // Two seconds of a stereo tone at 44.1 kHz, 16 bits.
  fs::path makeWave(const std::string& name, double seconds = 2.0) {
    const fs::path path = work / name;
    const std::string command = "sox -n -r 44100 -b 16 -c 2 '" + path.string() + "' synth " +
                                std::to_string(seconds) + " sine 440 vol 0.5 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
  }

  // Runs the program with the files on its command line and `journey` from
  // its event loop; a watchdog ends a journey stuck behind a window nobody
  // answers.
  int runProgram(const std::vector<fs::path>& files, std::function<void()> journey) {
    std::vector<std::string> words{"senvola"};
    for (const fs::path& file : files) words.push_back(file.string());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return SvProgram_Run(static_cast<int>(words.size()), argv.data(), [journey = std::move(journey)] {
      auto* watchdog = new QTimer(qApp);
      QObject::connect(watchdog, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
          ADD_FAILURE() << "a window nobody expected: " << modal->windowTitle().toStdString();
          screenshot(modal, "unexpected-window");
          modal->close();
        }
      });
      watchdog->start(60000);
      journey();
      // A journey that did not quit through the menu (a step failed) ends
      // here, its changes dropped.
      answerAlert("Don't Save", nullptr, "unsaved-at-the-end");
      if (MenuItem* quit = menuItem("Senvola", "terminate:")) quit->perform();
    });
  }

  fs::path home;
  fs::path work;
};

TEST_F(ProgramJourneyTest, ImportEditSaveBounceQuitAndOpenAgain) {
  // Five seconds: a disc's tracks last four at least.
  const fs::path tone = makeWave("Tone.wav", 5.0);
  const fs::path package = work / "Journey.sv3";
  const fs::path bounce = work / "Journey-bounce.wav";

  const int firstRun = runProgram({}, [&] {
    // Without a start action the program opens an empty document.
    ASSERT_TRUE(waitUntil([] { return frontDocument() != nullptr; }));

    // A plug-in's "Show in File Manager" reaches the file manager on the
    // session bus through the program.
    std::vector<std::string> shown;
    platform::appkit::setFileManagerSeam([&](const std::vector<std::string>& uris) {
      shown = uris;
      return true;
    });
    EXPECT_TRUE(KestinRevealFile("/tmp/Impulse Responses/hall #1.wav"));
    platform::appkit::setFileManagerSeam(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"file:///tmp/Impulse%20Responses/hall%20%231.wav"}));

    // The toolbar's Import asks for the file in the open panel.
    QToolButton* import = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (import = toolbarButton(QStringLiteral("Import"))) && import->isEnabled(); }));
    auto panelSeen = answerFileDialog(tone, "import-panel");
    QTest::mouseClick(import, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return regionCount() == 1; })) << "the panel was " << (*panelSeen ? "" : "not ") << "shown";
    QTest::qWait(300);
    screenshot(frontWindowWidget(), "window-after-import");

    // Undo and Redo say what they undo and work from the keyboard too.
    MenuItem* undo = menuItem("Edit", "undo:");
    ASSERT_NE(undo, nullptr);
    undo->menu()->update();
    EXPECT_EQ(undo->title(), "Undo Add Region");
    EXPECT_TRUE(undo->isEnabled());
    QTest::keyClick(frontWindowWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([] { return regionCount() == 0; }, 3000)) << "Ctrl+Z did not undo the import";
    undo->menu()->update();
    EXPECT_EQ(menuItem("Edit", "redo:")->title(), "Redo Add Region");
    QTest::keyClick(frontWindowWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([] { return regionCount() == 1; }, 3000)) << "Ctrl+Shift+Z did not redo the import";

    // A file dropped on the wave view is imported after the last region;
    // the drop is undone like any edit.
    {
      const fs::path dropped = work / "Dropped.wav";
      ASSERT_EQ(std::system(("sox -n -r 44100 -b 16 -c 2 '" + dropped.string() + "' synth 1 sine 220 2>/dev/null").c_str()), 0);
      QWidget* wave = platform::appkit::widgetOf(SvFrontmostDocwController()->mainWaveView());
      ASSERT_NE(wave, nullptr);
      QMimeData files;
      files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped.string()))});
      QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(wave, &enter);
      QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(wave, &drop);
      EXPECT_TRUE(waitUntil([] { return regionCount() == 2; }, 5000)) << "the dropped file was not imported";
      screenshot(frontWindowWidget(), "window-after-drop");
      MenuItem* undoDrop = menuItem("Edit", "undo:");
      undoDrop->menu()->update();
      EXPECT_EQ(undoDrop->title(), "Undo Add Region");
      choose("Edit", "undo:");
      EXPECT_TRUE(waitUntil([] { return regionCount() == 1; }, 3000)) << regionCount();
    }

    // Save asks where for the untitled document.
    answerFileDialog(package, "save-panel");
    choose("File", "saveDocument:");
    EXPECT_TRUE(fs::is_directory(package));
    ASSERT_NE(frontDocument(), nullptr);
    EXPECT_EQ(fs::path(frontDocument()->fileName()), package);
    EXPECT_FALSE(frontDocument()->isDocumentEdited());

    // Bounce Project asks for the destination and the format in its panel,
    // then renders.
    whenModal<QFileDialog>([bounce](QFileDialog* dialog) {
      for (QComboBox* box : dialog->findChildren<QComboBox*>())
        if (int wave = box->findText(QStringLiteral("WAVE")); wave >= 0) box->setCurrentIndex(wave);
      screenshot(dialog, "bounce-panel");
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(QString::fromStdString(bounce.string()));
      QTest::keyClick(name, Qt::Key_Return);
    });
    // The batch ends with its result log.
    auto resultsSeen = std::make_shared<bool>(false);
    QTimer::singleShot(0, qApp, [resultsSeen] {
      auto wait = std::make_shared<std::function<void()>>();
      *wait = [resultsSeen, wait] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->windowTitle() == QStringLiteral("Batch Results")) {
          *resultsSeen = true;
          screenshot(modal, "bounce-results");
          for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("OK")) QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
        QTimer::singleShot(20, qApp, *wait);
      };
      (*wait)();
    });
    choose("File", "bounceProject:");
    EXPECT_TRUE(waitUntil([&] { return *resultsSeen; }, 60000)) << "the bounce showed no result log";
    EXPECT_TRUE(fs::exists(bounce));

    // The burn onto the image recorder, the only recorder of a machine
    // without drives: its setup sheet's Burn button starts it.
    choose("Burn", "doBurnDisc:");
    std::string imageSaved;
    QAbstractButton* burn = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
          if (button->isVisible() && button->isEnabled() && button->text() == QStringLiteral("Burn")) burn = button;
      return burn != nullptr;
    }, 5000)) << "no burn sheet";
    if (burn) {
      screenshot(burn->window(), "burn-sheet");
      // The burn ends by naming the image and its folder.
      auto imageSavedSeen = answerAlert("OK", &imageSaved, "disc-image-saved");
      QTest::mouseClick(burn, Qt::LeftButton);
      EXPECT_TRUE(waitUntil([&] { return !findFiles(home, ".cue").empty(); }, 60000)) << "no disc image was written";
      EXPECT_TRUE(waitUntil([&] { return *imageSavedSeen; }, 60000)) << "the burn did not say where the image is";
      EXPECT_NE(imageSaved.find("Disc Images"), std::string::npos) << imageSaved;
    }

    choose("Senvola", "terminate:");
  });
  EXPECT_EQ(firstRun, 0);

  // The image's cue sheet: one audio track, the image
  // long enough for the tone (2 s = 150 CD frames of 2352 bytes).
  const std::vector<fs::path> cues = findFiles(home, ".cue");
  ASSERT_EQ(cues.size(), 1u);
  std::ifstream cueFile(cues.front());
  const std::string cue((std::istreambuf_iterator<char>(cueFile)), {});
  EXPECT_NE(cue.find("FILE"), std::string::npos) << cue;
  EXPECT_NE(cue.find("TRACK 01 AUDIO"), std::string::npos) << cue;
  EXPECT_NE(cue.find("INDEX 01 "), std::string::npos) << cue;
  EXPECT_EQ(cue.find("TRACK 02"), std::string::npos) << cue;
  const size_t nameStart = cue.rfind("FILE \"") + 6;  // after the CD-Text file's line
  const fs::path image = cues.front().parent_path() / cue.substr(nameStart, cue.find('"', nameStart) - nameStart);
  ASSERT_TRUE(fs::exists(image)) << image;
  EXPECT_GE(fs::file_size(image), 150u * 2352u);
  EXPECT_EQ(fs::file_size(image) % 2352u, 0u);
  const std::string info = outputOf("cd-info --no-device-info --no-cddb --cue-file '" + cues.front().string() + "' 2>&1");
  // cd-info reads the image as an audio disc of one track.
  EXPECT_NE(info.find("CD-DA"), std::string::npos) << info;
  EXPECT_NE(info.find("Track List (1 - 1)"), std::string::npos) << info;

  // The bounce as sox reads it: the tone's rate, channels and length.
  ASSERT_TRUE(fs::exists(bounce));
  EXPECT_EQ(outputOf("sox --i -r '" + bounce.string() + "'"), "44100");
  EXPECT_EQ(outputOf("sox --i -c '" + bounce.string() + "'"), "2");
  EXPECT_EQ(outputOf("sox --i -s '" + bounce.string() + "'"), std::to_string(5 * 44100));

  // Started again with the package and a second file on its command line:
  // the package opens and the file becomes its second region.
  const fs::path second = makeWave("Second.wav", 1.0);
  std::string quitQuestion;
  const int secondRun = runProgram({package, second}, [&] {
    ASSERT_TRUE(waitUntil([] { return frontDocument() != nullptr && regionCount() == 2; }));
    EXPECT_EQ(fs::path(frontDocument()->fileName()), package);
    // The saved package is listed under Open Recent.
    MenuItem* recent = nullptr;
    for (size_t i = 0; i < MainMenu::shared().menuWithTitle("File")->itemCount(); ++i)
      if (MainMenu::shared().menuWithTitle("File")->itemAt(i)->submenu()) recent = MainMenu::shared().menuWithTitle("File")->itemAt(i);
    ASSERT_NE(recent, nullptr);
    recent->submenu()->update();
    ASSERT_GE(recent->submenu()->itemCount(), 1u);
    EXPECT_EQ(recent->submenu()->itemAt(0)->representedObject(), package.string());
    answerAlert("Don't Save", &quitQuestion, "quit-question");
    choose("Senvola", "terminate:");
  });
  EXPECT_EQ(secondRun, 0);
  EXPECT_NE(quitQuestion.find("Journey"), std::string::npos) << quitQuestion;
}

TEST_F(ProgramJourneyTest, BadFilesAreSaidInAlerts) {
  // A package whose document file is not a property list.
  const fs::path damaged = work / "Damaged.sv3";
  fs::create_directories(damaged);
  std::ofstream(damaged / "Contents.plist") << "this is no document";
  std::ofstream(work / "Broken.wav") << "RIFF????WAVEnothing useful";

  std::string openAlert;
  std::string importAlert;
  const int run = runProgram({}, [&] {
    answerFileDialog(damaged, "open-panel");
    auto alertSeen = answerAlert("OK", &openAlert, "damaged-package-alert");
    choose("File", "openDocument:");
    EXPECT_TRUE(waitUntil([&] { return *alertSeen; }, 5000)) << "no alert for the damaged package";
    // The launch left an empty document so that the menus are there; the
    // damaged package added none.
    ASSERT_NE(frontDocument(), nullptr);
    EXPECT_EQ(SvDocumentController::sharedController()->orderedDocuments().size(), 1u);
    EXPECT_TRUE(frontDocument()->fileName().empty());
    QToolButton* import = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (import = toolbarButton(QStringLiteral("Import"))) && import->isEnabled(); }));
    answerFileDialog(work / "Broken.wav", "import-broken-panel");
    answerAlert("OK", &importAlert, "unreadable-wave-alert");
    QTest::mouseClick(import, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !importAlert.empty(); }, 5000)) << "no alert for the unreadable file";
    EXPECT_EQ(regionCount(), 0u);
  });
  EXPECT_EQ(run, 0);
  EXPECT_NE(openAlert.find("Damaged"), std::string::npos) << openAlert;
}

// The front document as it would be saved, with the disc layout derived
// from it: two equal states are the same document.
std::string documentState() {
  SvDocument* document = frontDocument();
  if (!document) return "no document";
  SvDocData& data = document->docData();
  const auto saved = data.docDataSaverDict(false);
  const auto xml = saved ? platform::foundation::toXmlPropertyList(*saved) : std::nullopt;
  std::string state = xml ? *xml : "no document data";
  for (const auto& region : data.rgnArray())
    state += "region " + std::to_string(region->startAbsTime()) + "-" + std::to_string(region->stopAbsTime()) + "\n";
  for (const SvRegionMarker* marker : data.sortedMarkers())
    state += "marker " + std::to_string(marker->uniqueID_marker()) + " at " + std::to_string(marker->absTime()) + "\n";
  return state;
}

constexpr int64_t kRate = 44100;  // sample frames a second

SvRegion& regionAt(size_t index) { return *frontDocument()->docData().rgnArray().at(index); }

// The first line where two document states part, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return "no difference";
    if (!moreA || !moreB || lineA != lineB)
      return "line " + std::to_string(line) + ": expected [" + (moreA ? lineA : "end") + "] got [" +
             (moreB ? lineB : "end") + "]";
  }
}

std::string fileSafe(std::string text);

// Keeps two document states that should be equal beside the screenshots.
void keepStates(const std::string& name, const std::string& expected, const std::string& actual) {
  const fs::path folder = fs::path(SENVOLA_BINARY_DIR) / "test-output" / kProgramName;
  fs::create_directories(folder);
  std::ofstream(folder / (name + "-expected.txt")) << expected;
  std::ofstream(folder / (name + "-actual.txt")) << actual;
}

// Undo and Redo, chosen from the Edit menu under the action's name, give
// back the document as it was before the edit and after it.
void expectUndoAndRedo(const std::string& action, const std::string& before, const std::string& after) {
  MenuItem* undo = menuItem("Edit", "undo:");
  ASSERT_NE(undo, nullptr);
  undo->menu()->update();
  ASSERT_EQ(undo->title(), "Undo " + action);
  choose("Edit", "undo:");
  if (!waitUntil([&] { return documentState() == before; }, 3000)) {
    ADD_FAILURE() << "Undo " << action << " left another document: " << firstDifference(before, documentState());
    keepStates("undo-" + fileSafe(action), before, documentState());
  }
  undo->menu()->update();
  ASSERT_EQ(menuItem("Edit", "redo:")->title(), "Redo " + action);
  choose("Edit", "redo:");
  if (!waitUntil([&] { return documentState() == after; }, 3000)) {
    ADD_FAILURE() << "Redo " << action << " left another document: " << firstDifference(after, documentState());
    keepStates("redo-" + fileSafe(action), after, documentState());
  }
}

// The main wave view's widget and a point of its: x over the disc time,
// y in the middle of the first band of the given part (lane, time bar).
QWidget* waveWidget() {
  SvDocwController* front = SvFrontmostDocwController();
  return front ? platform::appkit::widgetOf(front->mainWaveView()) : nullptr;
}

QPoint wavePoint(int64_t discTime, int part) {
  SvWaveView& view = SvFrontmostDocwController()->mainWaveView();
  const int x = static_cast<int>(std::lround(view.waveHandler()->locPixelsFromAudioFrames(discTime)));
  const auto partAt = [&](int y) { return view.getWaveViewPart({static_cast<double>(x), static_cast<double>(y)}); };
  int top = 0;
  while (top < waveWidget()->height() && partAt(top) != part) ++top;
  if (top == waveWidget()->height()) return {-1, -1};
  int bottom = top;
  while (bottom + 1 < waveWidget()->height() && partAt(bottom + 1) == part) ++bottom;
  return {x, (top + bottom) / 2};
}

// The text field right of the label with that text in the dialog's visible
// page; of two such labels, the one further left.
QLineEdit* fieldAfterLabel(QWidget* dialog, const QString& label) {
  QLabel* leftmost = nullptr;
  for (QLabel* found : dialog->findChildren<QLabel*>())
    if (found->text() == label && found->isVisible() && (!leftmost || found->x() < leftmost->x())) leftmost = found;
  if (!leftmost) return nullptr;
  QLineEdit* best = nullptr;
  for (QLineEdit* field : leftmost->parentWidget()->findChildren<QLineEdit*>()) {
    if (!field->isVisible() || field->x() <= leftmost->x()) continue;
    if (std::abs(field->geometry().center().y() - leftmost->geometry().center().y()) > 8) continue;
    if (!best || field->x() < best->x()) best = field;
  }
  return best;
}

void typeInto(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

QAbstractButton* buttonTitled(QWidget* window, const QString& title) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text() == title) return button;
  return nullptr;
}

// Opens Region Info with a double click on the region at `at` in the wave
// view, lets `fill` change its fields and confirms with OK.
void editInRegionInfo(QPoint at, const std::string& picture, std::function<void(QWidget*)> fill) {
  auto seen = whenModal<QWidget>([picture, fill](QWidget* dialog) {
    screenshot(dialog, picture + "-opened");
    fill(dialog);
    screenshot(dialog, picture);
    QAbstractButton* ok = buttonTitled(dialog, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  // The window takes clicks again once the last dialog is gone.
  ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 3000));
  frontWindowWidget();
  // As the window system sends a double click: a click, then the second
  // press as a double click, then its release.
  QTest::mouseClick(waveWidget(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(waveWidget(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(waveWidget(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(waitUntil([&] { return *seen && QApplication::activeModalWidget() == nullptr; }, 5000))
      << "Region Info did not open and close";
}

TEST_F(ProgramJourneyTest, CutFadeGainAndMarkerAreEachUndoneAndRedone) {
  const fs::path tone = makeWave("Edits.wav", 10.0);
  const int run = runProgram({tone}, [&] {
    ASSERT_TRUE(waitUntil([] { return regionCount() == 1; }));
    QWidget* window = frontWindowWidget();
    QWidget* wave = waveWidget();
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(waitUntil([&] { return wave->isVisible() && wave->width() > 100; }));
    const int64_t start = regionAt(0).startAbsTime();
    ASSERT_EQ(regionAt(0).audioLength(), 10 * kRate);

    // The cut: Control held turns the pointer into the cut tool; a click in
    // the lane four seconds in cuts there and starts a new track.
    const std::string beforeCut = documentState();
    const QPoint cutAt = wavePoint(start + 4 * kRate, kSvPartUpperLane);
    ASSERT_GT(cutAt.x(), 0);
    ASSERT_LT(cutAt.x(), wave->width());
    ASSERT_GE(cutAt.y(), 0) << "no lane in the wave view";
    QTest::keyPress(wave, Qt::Key_Control);
    EXPECT_TRUE(waitUntil([] { return SvDocWaveHandler::commandKeyHeld(); }, 2000)) << "Control was not seen";
    QTest::mouseClick(wave, Qt::LeftButton, Qt::ControlModifier, cutAt);
    QTest::keyRelease(wave, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([] { return regionCount() == 2; }, 3000)) << "the click did not cut";
    const int64_t framesPerPixel = static_cast<int64_t>(std::ceil(SvFrontmostDocwController()->waveHandler().framesPerPixel_main()));
    EXPECT_EQ(regionAt(0).audioLength() + regionAt(1).audioLength(), 10 * kRate);
    EXPECT_LE(std::llabs(regionAt(1).startAbsTime() - (start + 4 * kRate)), framesPerPixel + 1);
    EXPECT_EQ(regionAt(1).startAbsTime(), regionAt(0).stopAbsTime());
    EXPECT_EQ(frontDocument()->docData().numTracks(), 2u);
    QTest::qWait(200);
    screenshot(window, "edits-after-cut");
    const std::string afterCut = documentState();
    expectUndoAndRedo("Cut Region", beforeCut, afterCut);

    // A plain click on the first region selects it; it edits nothing. A
    // double click on it opens its Region Info.
    const QPoint onFirst = wavePoint(start + 2 * kRate, kSvPartUpperLane);
    QTest::mouseClick(wave, Qt::LeftButton, {}, onFirst);
    ASSERT_TRUE(waitUntil([] { return regionAt(0).isSelected(); }, 2000)) << "the click did not select the region";
    EXPECT_EQ(documentState(), afterCut);
    menuItem("Edit", "undo:")->menu()->update();
    EXPECT_EQ(menuItem("Edit", "undo:")->title(), "Undo Cut Region");

    // The gain: both channels of the first region at -6 dB in Region Info.
    editInRegionInfo(onFirst, "edits-region-info-gain", [](QWidget* dialog) {
      QLineEdit* left = fieldAfterLabel(dialog, QStringLiteral("Gain left (dB):"));
      QLineEdit* right = fieldAfterLabel(dialog, QStringLiteral("Gain right (dB):"));
      ASSERT_NE(left, nullptr);
      ASSERT_NE(right, nullptr);
      typeInto(left, QStringLiteral("-6"));
      typeInto(right, QStringLiteral("-6"));
    });
    for (int channel : {0, 1})
      EXPECT_NEAR(20.0 * std::log10(regionAt(0).gainForChannel(channel)), -6.0, 1e-9) << "channel " << channel;
    EXPECT_DOUBLE_EQ(regionAt(1).gainForChannel(0), 1.0);
    screenshot(window, "edits-after-gain");
    const std::string afterGain = documentState();
    expectUndoAndRedo("Change Region Gain", afterCut, afterGain);

    // The fade: a one-second fade-in of the first region, typed in Region
    // Info's Fades tab in the program's time format.
    editInRegionInfo(onFirst, "edits-region-info-fade", [](QWidget* dialog) {
      QTabBar* tabs = dialog->findChild<QTabBar*>();
      ASSERT_NE(tabs, nullptr);
      int fades = -1;
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("Fades")) fades = i;
      ASSERT_GE(fades, 0);
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(fades).center());
      ASSERT_TRUE(waitUntil([&] { return tabs->currentIndex() == fades; }, 2000));
      // A fade without a curve has no length: a curve is chosen first.
      QComboBox* curve = nullptr;
      for (QComboBox* box : dialog->findChildren<QComboBox*>())
        if (box->isVisible() && box->findText(QStringLiteral("Free Curve")) >= 0 && (!curve || box->x() < curve->x()))
          curve = box;
      ASSERT_NE(curve, nullptr);
      if (curve->currentIndex() == 0) {
        curve->setFocus();
        QTest::keyClick(curve, Qt::Key_Down);
      }
      QLineEdit* length = fieldAfterLabel(dialog, QStringLiteral("Length:"));
      ASSERT_NE(length, nullptr);
      ASSERT_TRUE(length->isEnabled());
      typeInto(length, QString::fromStdString(SvStringFromAudioFrames(kRate)));
      // Editing ends where a user's Tab would end it.
      QTest::keyClick(length, Qt::Key_Tab);
    });
    EXPECT_EQ(regionAt(0).fadeInLength(), kRate);
    EXPECT_FALSE(regionAt(0).autoFadeIn());
    QTest::qWait(200);
    screenshot(window, "edits-after-fade");
    const std::string afterFade = documentState();
    expectUndoAndRedo("Change Fade-in Length", afterGain, afterFade);

    // The marker: a click in the time bar puts the play cursor six seconds
    // into the disc's audio; while it plays, T adds a track start there.
    const int64_t cursorAt = start + 6 * kRate;
    QTest::mouseClick(wave, Qt::LeftButton, {}, wavePoint(cursorAt, kSvPartUpperTimeBar));
    SvDocwController* front = SvFrontmostDocwController();
    // The time bar may hold the cursor to a CD frame (588 sample frames).
    ASSERT_TRUE(waitUntil([&] { return std::llabs(front->playCursorPosition() - cursorAt) <= 2 * framesPerPixel + 588; }, 2000))
        << "the play cursor is at " << front->playCursorPosition();
    const size_t markersBefore = frontDocument()->docData().sortedMarkers().size();
    const int64_t playedFrom = front->playCursorPosition();
    QTest::keyClick(wave, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return front->player() && front->player()->isPlaying(); }, 3000)) << "Space did not play";
    QTest::keyClick(wave, Qt::Key_T);
    const bool added = waitUntil([&] { return frontDocument()->docData().sortedMarkers().size() == markersBefore + 1; }, 3000);
    const int64_t playedTo = front->playCursorPosition();
    QTest::keyClick(wave, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !front->player()->isPlaying(); }, 3000)) << "Space did not stop";
    ASSERT_TRUE(added) << "T added no marker";
    const SvRegionMarker* marker = nullptr;
    for (const SvRegionMarker* m : frontDocument()->docData().sortedMarkers())
      if (m->absTime() >= playedFrom && m->absTime() <= playedTo) marker = m;
    ASSERT_NE(marker, nullptr) << "no marker between " << playedFrom << " and " << playedTo;
    EXPECT_TRUE(marker->isTrackStart());
    EXPECT_EQ(frontDocument()->docData().numTracks(), 3u);
    QTest::qWait(200);
    screenshot(window, "edits-after-marker");
    const std::string afterMarker = documentState();
    expectUndoAndRedo("Add Marker", afterFade, afterMarker);
  });
  EXPECT_EQ(run, 0);
}

// What a user can see of the program's state, to tell whether a command
// did anything.
struct Observed {
  std::vector<std::string> windows;
  size_t documents = 0;
  std::string frontFile;
  bool edited = false;
  size_t regions = 0;
  bool canUndo = false, canRedo = false;
  double zoom = 0;
  int64_t playPosition = 0;
  std::vector<std::string> itemStates;
  bool operator==(const Observed&) const = default;
};

Observed observe() {
  Observed seen;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) seen.windows.push_back(top->metaObject()->className() + (":" + top->windowTitle().toStdString()));
  std::sort(seen.windows.begin(), seen.windows.end());
  if (SvDocumentController* controller = SvDocumentController::sharedController())
    seen.documents = controller->orderedDocuments().size();
  if (SvDocument* document = frontDocument()) {
    seen.frontFile = document->fileName();
    seen.edited = document->isDocumentEdited();
    seen.regions = document->docData().rgnArray().size();
    seen.canUndo = document->undoManager().canUndo();
    seen.canRedo = document->undoManager().canRedo();
  }
  if (SvDocwController* front = SvFrontmostDocwController()) {
    seen.zoom = front->waveHandler().framesPerPixel_main();
    seen.playPosition = front->playCursorPosition();
  }
  for (size_t m = 0; m < MainMenu::shared().menuCount(); ++m) {
    platform::appkit::Menu* menu = MainMenu::shared().menuAt(m);
    for (size_t i = 0; i < menu->itemCount(); ++i)
      seen.itemStates.push_back(menu->itemAt(i)->title() + std::to_string(menu->itemAt(i)->state()));
  }
  return seen;
}

// Closes whatever modal window a command opened, keeping its picture; the
// alerts are cancelled where they can be.
struct ModalCloser {
  std::shared_ptr<std::vector<std::string>> opened;
  std::string name;
  std::shared_ptr<bool> stop;
  void operator()() const {
    if (*stop) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
      opened->push_back(modal->metaObject()->className() + (":" + modal->windowTitle().toStdString()));
      screenshot(modal, "walk-" + name + "-" + std::to_string(opened->size()));
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* last = nullptr;
        for (QAbstractButton* button : box->buttons()) {
          last = button;
          if (button->text() == QStringLiteral("Cancel")) break;
        }
        if (last) QTest::mouseClick(last, Qt::LeftButton);
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        QTest::keyClick(modal, Qt::Key_Escape);
        if (modal->isVisible()) modal->close();
      }
    }
    QTimer::singleShot(50, qApp, *this);
  }
};

// Performs `act` and answers whether it showed anything or changed what a
// user sees; windows it left open are closed again.
bool actsVisibly(const std::string& name, const std::function<void()>& act) {
  const Observed before = observe();
  auto opened = std::make_shared<std::vector<std::string>>();
  auto stop = std::make_shared<bool>(false);
  QTimer::singleShot(0, qApp, ModalCloser{opened, name, stop});
  act();
  QTest::qWait(150);
  *stop = true;
  const Observed after = observe();
  bool acted = !opened->empty() || !(after == before);
  // Windows that are not modal stay until closed here.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    const std::string id = top->metaObject()->className() + (":" + top->windowTitle().toStdString());
    if (std::find(before.windows.begin(), before.windows.end(), id) != before.windows.end()) continue;
    acted = true;
    screenshot(top, "walk-" + name + "-window");
    top->close();
  }
  QTest::qWait(50);
  return acted;
}

std::string fileSafe(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  return text;
}

TEST_F(ProgramJourneyTest, EveryEnabledMenuAndToolbarItemDoesSomething) {
  // Items whose effect lies outside the program, with the reason.
  const std::map<std::string, std::string> allowed = {
      {"terminate:", "ends the program; the journey quits through it"},
      {"openHelpMenuItem:", "hands a page to the system's viewer"},
      {"ejectDisc:", "ejects the media of drives this machine does not have"},
      {"toggleUnderrunProtection:", "flips a burn option; its check mark is compared"},
  };
  // Two tracks, so that the View menu's track steps have somewhere to go
  // from the first track's start and back.
  const fs::path tone = makeWave("Walk.wav", 5.0);
  const fs::path second = makeWave("Walk 2.wav", 5.0);
  std::vector<std::string> idle;
  const int run = runProgram({tone, second}, [&] {
    ASSERT_TRUE(waitUntil([] { return regionCount() == 2; }));
    for (size_t m = 0; m < MainMenu::shared().menuCount(); ++m) {
      platform::appkit::Menu* menu = MainMenu::shared().menuAt(m);
      menu->update();
      for (size_t i = 0; i < menu->itemCount(); ++i) {
        MenuItem* item = menu->itemAt(i);
        if (item->isSeparator() || item->submenu() || !item->isEnabled() || allowed.count(item->action())) continue;
        const std::string name = fileSafe(menu->title() + "-" + item->title());
        // The View menu's items are the wave view's arrow keys, which it
        // takes at most once in 0.2 s (a held key's repeats): the walk waits
        // as long between them.
        if (menu->title() == "View") QTest::qWait(250);
        if (!actsVisibly(name, [item] { item->perform(); })) idle.push_back(menu->title() + " > " + item->title());
        menu->update();
      }
    }
    for (const QString& label : {QStringLiteral("Import"), QStringLiteral("Customize Toolbar")}) {
      QToolButton* button = toolbarButton(label);
      if (!button || !button->isEnabled()) continue;
      if (!actsVisibly("toolbar-" + fileSafe(label.toStdString()), [button] { QTest::mouseClick(button, Qt::LeftButton); }))
        idle.push_back("toolbar " + label.toStdString());
    }
  });
  EXPECT_EQ(run, 0);
  EXPECT_TRUE(idle.empty()) << "enabled but doing nothing: " << ::testing::PrintToString(idle);
}

// A dialog's modal run ends with the dialog: the window's buttons take
// clicks again. (Kept apart from the journey: the end of modal runs is
// being reworked in the window layer.)
TEST_F(ProgramJourneyTest, AfterADialogClosesThePlayButtonPlays) {
  const fs::path tone = makeWave("Play.wav", 5.0);
  bool played = false;
  const int run = runProgram({tone}, [&] {
    ASSERT_TRUE(waitUntil([] { return regionCount() == 1; }));
    auto dialogSeen = whenModal<QWidget>([](QWidget* dialog) {
      screenshot(dialog, "preferences-dialog");
      QTest::keyClick(dialog, Qt::Key_Escape);
      if (dialog->isVisible()) dialog->close();
    });
    choose("Senvola", "presentPreferences:");
    EXPECT_TRUE(waitUntil([&] { return *dialogSeen && QApplication::activeModalWidget() == nullptr; }, 5000));
    QAbstractButton* play = nullptr;
    for (QAbstractButton* button : frontWindowWidget()->findChildren<QAbstractButton*>())
      if (button->isVisible() && button->text() == QStringLiteral("Play")) play = button;
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    played = waitUntil([] {
      SvDocwController* front = SvFrontmostDocwController();
      return front && front->player() && front->player()->isPlaying();
    }, 3000);
    screenshot(frontWindowWidget(), "window-playing");
    if (SvDocwController* front = SvFrontmostDocwController()) front->doPlayStop();
  });
  EXPECT_EQ(run, 0);
  EXPECT_TRUE(played);
}

// Every title of the front window's add-plug-in menu, submenus included.
std::vector<std::string> addPluginTitles() {
  std::vector<std::string> titles;
  SvDocwController* front = SvFrontmostDocwController();
  SvPopUpButton* button = front ? front->mixChainList().addPluginButton() : nullptr;
  if (!button) return titles;
  std::function<void(const platform::appkit::Menu&)> collect = [&](const platform::appkit::Menu& menu) {
    for (size_t i = 0; i < menu.itemCount(); ++i) {
      MenuItem* item = menu.itemAt(i);
      titles.push_back(item->title());
      if (item->submenu()) collect(*item->submenu());
    }
  };
  collect(button->menu());
  return titles;
}

// Walks the pop-up menu that opens next down `path` with the keyboard, as a
// user does, and chooses its last item.
void chooseInNextPopUp(std::vector<QString> path) {
  auto level = std::make_shared<size_t>(0);
  auto last = std::make_shared<QMenu*>(nullptr);
  auto tries = std::make_shared<int>(0);
  auto attempt = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> self = attempt;
  *attempt = [path, level, last, tries, self] {
    auto retry = [self] {
      if (auto strong = self.lock()) QTimer::singleShot(10, [strong] { (*strong)(); });
    };
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu == *last) {
      if (++*tries < 500) retry();
      return;
    }
    *last = menu;
    for (QAction* action : menu->actions()) {
      if (action->text() != path[*level] || !action->isVisible()) continue;
      menu->setActiveAction(action);
      if (++*level < path.size()) {
        QTest::keyClick(menu, Qt::Key_Right);
        retry();
      } else {
        QTest::keyClick(menu, Qt::Key_Return);
      }
      return;
    }
    std::string titles;
    for (QAction* action : menu->actions()) titles += " [" + action->text().toStdString() + "]";
    ADD_FAILURE() << "the menu has no " << path[*level].toStdString() << ", only" << titles;
    while (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->close();
  };
  QTimer::singleShot(0, [attempt] { (*attempt)(); });
}

bool listsPlugin(const std::string& title) {
  const auto titles = addPluginTitles();
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// The window of an open document, as the user sees it.
QWidget* windowOf(SvDocument* document) {
  if (!document) return nullptr;
  for (const auto& controller : document->windowControllers())
    if (auto* window = dynamic_cast<SvDocwController*>(controller.get())) return platform::appkit::widgetOf(window->window());
  return nullptr;
}

// Makes the window the active one without a click into it, as a click on
// its title bar or the window manager's switcher does.
bool activate(QWidget* window) {
  window->raise();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  return waitUntil([window] { return QApplication::activeWindow() == window; }, 2000);
}

// The window a modal panel, sheet or alert was opened for.
QWidget* ownerOf(QWidget* modal) {
  if (!modal) return nullptr;
  if (modal->parentWidget()) return modal->parentWidget()->window();
  const QWindow* parent = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (parent && top->windowHandle() == parent) return top;
  return nullptr;
}

// Two document windows: whichever the user activated last, however, takes
// the commands of the menus and their keys; the names tell the untitled
// documents apart, and a Save As renames the window.
TEST_F(ProgramJourneyTest, CommandsGoToTheDocumentWindowTheUserActivated) {
  const fs::path tone = makeWave("Tone.wav");
  const fs::path trial = work / "Trial1.sv3";
  std::string savePanelName;
  const int run = runProgram({}, [&] {
    ASSERT_TRUE(waitUntil([] { return frontDocument() != nullptr; }));
    SvDocument* first = frontDocument();
    choose("File", "newDocument:");
    ASSERT_TRUE(waitUntil([] { return SvDocumentController::sharedController()->orderedDocuments().size() == 2; }));
    SvDocument* second = frontDocument();
    ASSERT_NE(second, first);
    QWidget* firstWindow = windowOf(first);
    QWidget* secondWindow = windowOf(second);
    ASSERT_TRUE(firstWindow && secondWindow);
    EXPECT_EQ(firstWindow->windowTitle().toStdString(), "Untitled");
    EXPECT_EQ(secondWindow->windowTitle().toStdString(), "Untitled 2");

    // Import goes to the window activated, not to the one made last.
    ASSERT_TRUE(activate(firstWindow));
    EXPECT_EQ(frontDocument(), first);
    auto importPanel = answerFileDialog(tone, "two-windows-import-panel");
    QTest::keyClick(firstWindow, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return first->docData().rgnArray().size() == 1; })) << *importPanel;
    EXPECT_TRUE(second->docData().rgnArray().empty());

    // Undo in the other window leaves the import alone; in its own it
    // takes it back, and Redo brings it again.
    ASSERT_TRUE(activate(secondWindow));
    QTest::keyClick(secondWindow, Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_EQ(first->docData().rgnArray().size(), 1u);
    ASSERT_TRUE(activate(firstWindow));
    QTest::keyClick(firstWindow, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return first->docData().rgnArray().empty(); }));
    QTest::keyClick(firstWindow, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitUntil([&] { return first->docData().rgnArray().size() == 1; }));

    // Bounce opens for the window activated.
    QWidget* bounceOwner = nullptr;
    auto bounceSeen = whenModal<QFileDialog>([&](QFileDialog* panel) {
      bounceOwner = ownerOf(panel);
      screenshot(panel, "two-windows-bounce");
      panel->reject();
    });
    choose("File", "bounceProject:");
    EXPECT_TRUE(waitUntil([&] { return *bounceSeen && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(bounceOwner, firstWindow);

    // Save: the panel names the document in front, which takes the name
    // of its file, in its window's title too. The panel offers the
    // document type.
    ASSERT_TRUE(activate(secondWindow));
    ASSERT_TRUE(activate(firstWindow));
    auto savePanel = whenModal<QFileDialog>([&](QFileDialog* dialog) {
      screenshot(dialog, "two-windows-save-panel");
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      savePanelName = name->text().toStdString();
      EXPECT_TRUE(dialog->nameFilters().join(' ').contains(QStringLiteral("*.sv3"))) << dialog->nameFilters().join(' ').toStdString();
      name->setText(QString::fromStdString(trial.string()));
      QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(firstWindow, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return first->fileName() == trial.string(); })) << *savePanel;
    EXPECT_TRUE(second->fileName().empty());
    EXPECT_TRUE(waitUntil([&] { return firstWindow->windowTitle() == QStringLiteral("Trial1"); }))
        << firstWindow->windowTitle().toStdString();

    // Close goes to the window activated: the unsaved untitled one stays.
    ASSERT_TRUE(activate(secondWindow));
    ASSERT_TRUE(activate(firstWindow));
    QTest::keyClick(firstWindow, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([] { return SvDocumentController::sharedController()->orderedDocuments().size() == 1; }));
    EXPECT_EQ(frontDocument(), second);
  });
  EXPECT_EQ(run, 0);
  EXPECT_EQ(savePanelName, "Untitled");
  EXPECT_TRUE(fs::exists(trial));
}

// The toolbar button of that label in the window's own toolbar.
QToolButton* toolbarButtonOf(QWidget* window, const QString& label) {
  for (QToolButton* button : window->findChildren<QToolButton*>())
    if (button->isVisible() && button->text() == label) return button;
  return nullptr;
}

// Two document windows again: a toolbar button acts on the document of the
// window it is in, and the normalize batch, with its dialog and the alert
// that tells the gains it set, leaves the window it ran for in front and
// taking the next command.
TEST_F(ProgramJourneyTest, TheToolbarAndTheNormalizeAlertKeepToTheWindowInFront) {
  const fs::path tone = makeWave("Quiet.wav", 5.0);
  const fs::path other = makeWave("Other.wav", 1.0);
  const int run = runProgram({tone}, [&] {
    ASSERT_TRUE(waitUntil([] { return regionCount() == 1; }));
    SvDocument* first = frontDocument();
    choose("File", "newDocument:");
    ASSERT_TRUE(waitUntil([] { return SvDocumentController::sharedController()->orderedDocuments().size() == 2; }));
    SvDocument* second = frontDocument();
    ASSERT_NE(second, first);
    QWidget* firstWindow = windowOf(first);
    QWidget* secondWindow = windowOf(second);
    ASSERT_TRUE(firstWindow && secondWindow);

    // Import in the second window's toolbar, that window in front: the
    // file goes to its document.
    ASSERT_TRUE(activate(firstWindow));
    ASSERT_TRUE(activate(secondWindow));
    QToolButton* import = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      return (import = toolbarButtonOf(secondWindow, QStringLiteral("Import"))) && import->isEnabled();
    }));
    auto importPanel = answerFileDialog(other, "toolbar-import-panel");
    QTest::mouseClick(import, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return second->docData().rgnArray().size() == 1; })) << *importPanel;
    EXPECT_EQ(first->docData().rgnArray().size(), 1u);

    // The first window in front with its region selected by a click.
    ASSERT_TRUE(activate(firstWindow));
    ASSERT_EQ(frontDocument(), first);
    SvRegion& region = *first->docData().rgnArray().at(0);
    QWidget* wave = waveWidget();
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->window(), firstWindow);
    ASSERT_TRUE(waitUntil([&] { return wave->isVisible() && wave->width() > 100; }));
    const QPoint onRegion = wavePoint(region.startAbsTime() + 2 * kRate, kSvPartUpperLane);
    ASSERT_GE(onRegion.y(), 0);
    QTest::mouseClick(wave, Qt::LeftButton, {}, onRegion);
    ASSERT_TRUE(waitUntil([&] { return region.isSelected(); }, 2000));

    // Normalize Region in its toolbar: the dialog, then the alert with
    // the gains, each answered; both belong to the first window.
    QWidget* dialogOwner = nullptr;
    QWidget* alertOwner = nullptr;
    std::string gains;
    auto alertSeen = std::make_shared<bool>(false);
    auto dialogSeen = whenModal<QWidget>([&, alertSeen](QWidget* dialog) {
      dialogOwner = ownerOf(dialog);
      screenshot(dialog, "two-windows-normalize-dialog");
      QAbstractButton* ok = buttonTitled(dialog, QStringLiteral("OK"));
      ASSERT_NE(ok, nullptr);
      QTimer::singleShot(0, qApp, [&, alertSeen] {
        auto seen = whenModal<QMessageBox>([&, alertSeen](QMessageBox* box) {
          *alertSeen = true;
          alertOwner = ownerOf(box);
          gains = (box->text() + "\n" + box->informativeText()).toStdString();
          screenshot(box, "two-windows-normalize-alert");
          QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        });
      });
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    QToolButton* normalize = toolbarButtonOf(firstWindow, QStringLiteral("Normalize Region"));
    ASSERT_NE(normalize, nullptr);
    ASSERT_TRUE(waitUntil([&] { return normalize->isEnabled(); }, 2000));
    QTest::mouseClick(normalize, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return *alertSeen && QApplication::activeModalWidget() == nullptr; }, 30000))
        << "dialog " << *dialogSeen << ", alert " << *alertSeen;
    EXPECT_EQ(dialogOwner, firstWindow);
    EXPECT_EQ(alertOwner, firstWindow);
    EXPECT_NE(gains.find("\"Quiet\""), std::string::npos) << gains;
    // The tone's peak, half of full scale, is raised to 100 steps of 16 bits
    // below full scale.
    EXPECT_NEAR(20.0 * std::log10(region.gainForChannel(0)), 20.0 * std::log10((32767.0 - 100.0) / 32767.0 / 0.5), 0.01);
    EXPECT_DOUBLE_EQ(second->docData().rgnArray().at(0)->gainForChannel(0), 1.0);

    // After the alert the first window is still in front, and the next
    // command, Undo from the menu, takes the gain back in its document.
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), firstWindow);
    EXPECT_EQ(frontDocument(), first);
    screenshot(QApplication::activeWindow(), "two-windows-after-normalize");
    MenuItem* undo = menuItem("Edit", "undo:");
    ASSERT_NE(undo, nullptr);
    undo->menu()->update();
    EXPECT_EQ(undo->title().rfind("Undo ", 0), 0u) << undo->title();
    choose("Edit", "undo:");
    EXPECT_TRUE(waitUntil([&] { return region.gainForChannel(0) == 1.0; }, 3000)) << region.gainForChannel(0);
    EXPECT_EQ(second->docData().rgnArray().size(), 1u);
    // Both documents changed: the quit asks about each.
    answerAlert("Don't Save", nullptr, "unsaved-first-at-the-end");
  });
  EXPECT_EQ(run, 0);
}

// What a first start with a plug-in that fails validation showed of its
// alert, seen from inside the alert's own run.
struct StartAlertSeen {
  bool shown = false;
  bool splashUp = false;
  bool inFrontOfSplash = false;
  std::string text;
  std::vector<std::string> buttons;
};
StartAlertSeen& startAlertSeen() {
  static StartAlertSeen seen;
  return seen;
}

// Started with the application object, before the launch that validates
// the plug-ins: the alert comes while the engine starts, before the
// program's own run loop and so before any journey step.
void answerTheStartAlert() {
  auto* watcher = new QTimer(qApp);
  QObject::connect(watcher, &QTimer::timeout, [watcher] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    watcher->stop();
    StartAlertSeen& seen = startAlertSeen();
    seen.shown = true;
    seen.text = (box->text() + "\n" + box->informativeText()).toStdString();
    for (QAbstractButton* button : box->buttons()) seen.buttons.push_back(button->text().toStdString());
    QWidget* splash = SvDlogAbout::splashWindow() ? platform::appkit::widgetOf(*SvDlogAbout::splashWindow()) : nullptr;
    seen.splashUp = splash && splash->isVisible();
    // In front: the alert belongs to the splash and stays on top as the
    // splash does, so the window manager keeps it above.
    const QWindow* parent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
    seen.inFrontOfSplash = splash && parent == splash->windowHandle() &&
                           box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    screenshot(box, "first-start-alert");
    if (splash) {
      // The two windows as the screen shows them, the alert over the splash.
      QImage both = splash->grab().toImage();
      QPainter painter(&both);
      const QPoint at = box->frameGeometry().topLeft() - splash->frameGeometry().topLeft();
      painter.drawPixmap(at, box->grab());
      painter.end();
      both.save(QString::fromStdString(
          (fs::path(SENVOLA_BINARY_DIR) / "test-output" / kProgramName / "first-start-alert-over-splash.png").string()));
    }
    for (QAbstractButton* button : box->buttons())
      if (button->text() == QStringLiteral("Continue")) QTest::mouseClick(button, Qt::LeftButton);
  });
  watcher->start(50);
}

// The first start in a fresh home with a plug-in installed that fails
// validation: the alert about it comes in front of the splash, offers the
// manager its text speaks of, and once answered the document window is
// there to work in.
TEST_F(ProgramJourneyTest, AFirstStartWithAFailingPlugInGoesThroughItsAlertToTheWindow) {
  const fs::path plugins = home / "plugins";
  fs::copy(fs::path(SENVOLA_BINARY_DIR) / "test-lv2", plugins, fs::copy_options::recursive);
  ::setenv("LV2_PATH", plugins.c_str(), 1);
  startAlertSeen() = {};
  qAddPreRoutine(answerTheStartAlert);

  bool windowUsable = false;
  const int run = runProgram({}, [&] {
    windowUsable = waitUntil([] { return frontDocument() != nullptr && frontWindowWidget() != nullptr; });
    if (!windowUsable) return;
    screenshot(frontWindowWidget(), "first-start-window");
    // Nothing is left above the window: the splash went with the launch.
    EXPECT_TRUE(waitUntil([] { return SvDlogAbout::splashWindow() == nullptr; }, 2000));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window takes commands: a new document opens beside it.
    choose("File", "newDocument:");
    EXPECT_TRUE(waitUntil([] { return SvDocumentController::sharedController()->orderedDocuments().size() == 2; }));
    if (MenuItem* quit = menuItem("Senvola", "terminate:")) quit->perform();
  });
  EXPECT_EQ(run, 0);
  const StartAlertSeen& seen = startAlertSeen();
  ASSERT_TRUE(seen.shown) << "the start showed no alert about the plug-in that fails validation";
  EXPECT_NE(seen.text.find("Incompatible LV2 plug-ins found."), std::string::npos) << seen.text;
  EXPECT_NE(seen.text.find("Plug-in Manager"), std::string::npos) << seen.text;
  EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Continue", "Start Plug-in Manager"}));
  EXPECT_TRUE(seen.splashUp);
  EXPECT_TRUE(seen.inFrontOfSplash);
  EXPECT_TRUE(windowUsable);
}

// A start after an installed plug-in changed shows its window with the
// plug-ins as the cache kept them, reads the changed folder behind it, and
// the add-plug-in menu then offers the plug-in as it is now.
TEST_F(ProgramJourneyTest, AChangedPlugInReachesTheMenusAfterTheWindowIsUp) {
  const fs::path plugins = home / "plugins";
  fs::copy(fs::path(SENVOLA_BINARY_DIR) / "test-lv2", plugins, fs::copy_options::recursive);
  ::setenv("LV2_PATH", plugins.c_str(), 1);
  // Without the plug-in that fails validation, whose alert would stop the start.
  const fs::path manifest = plugins / "senvola-test.lv2" / "manifest.ttl";
  std::ifstream manifestIn(manifest);
  std::string kept, line;
  while (std::getline(manifestIn, line))
    if (line.find("urn:senvola:test:nan") == std::string::npos) kept += line + "\n";
  manifestIn.close();
  std::ofstream(manifest, std::ios::trunc) << kept;

  bool listedAtFirst = false;
  bool builtInsListed = false;
  std::string progressText;
  EXPECT_EQ(runProgram({}, [&] {
              listedAtFirst = waitUntil([] { return listsPlugin("Stereo Gain"); });
              // The program's own dynamics family is offered beside them.
              builtInsListed = listsPlugin("Dunkaro") && listsPlugin("Capstrel");
              screenshot(frontWindowWidget(), "plugins-first-start");
              // The first start validated the plug-ins in the cache's own panel.
              progressText = PLVProgressController::shared().mainText();
            }),
            0);
  ASSERT_TRUE(listedAtFirst);
  EXPECT_TRUE(builtInsListed);
  EXPECT_NE(progressText.find("(finalized 2 of 2)"), std::string::npos) << progressText;

  // A new release of the gain: a new name and version in its description.
  const fs::path description = plugins / "senvola-test.lv2" / "plugins.ttl";
  std::ifstream in(description);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  text.replace(text.find("\"Stereo Gain\""), 13, "\"Stereo Gain Two\"");
  text.replace(text.find("lv2:minorVersion 2"), 18, "lv2:minorVersion 3");
  std::ofstream(description, std::ios::trunc) << text;
  fs::last_write_time(description, fs::last_write_time(description) + std::chrono::seconds(2));

  bool windowBeforeRecheck = false, changedLater = false;
  std::vector<std::string> mixChainNames;
  EXPECT_EQ(runProgram({}, [&] {
              windowBeforeRecheck = frontWindowWidget() && frontWindowWidget()->isVisible() &&
                                    listsPlugin("Stereo Gain") && !listsPlugin("Stereo Gain Two");
              screenshot(frontWindowWidget(), "plugins-before-recheck");
              changedLater = waitUntil([] { return listsPlugin("Stereo Gain Two") && !listsPlugin("Stereo Gain"); },
                                       30000);
              if (!changedLater) return;
              // The user adds the plug-in as it is now to the mix chain.
              SvDocwController* front = SvFrontmostDocwController();
              ASSERT_NE(front, nullptr);
              chooseInNextPopUp({"LV2 Plug-ins", "Senvola Tests", "Stereo Gain Two"});
              QTest::mouseClick(platform::appkit::widgetOf(front->mixChainList().addPluginButton()->button()),
                                Qt::LeftButton);
              SvDocData& docData = frontDocument()->docData();
              ASSERT_TRUE(waitUntil([&] { return !SvPluginChainRegistry::shared().mixChain(docData).instances().empty(); }));
              mixChainNames.clear();
              for (SvPluginInstance* instance : SvPluginChainRegistry::shared().mixChain(docData).instances())
                mixChainNames.push_back(instance->name());
              screenshot(frontWindowWidget(), "plugins-after-recheck");
              answerAlert("Don't Save", nullptr, "unsaved-plugin-chain");
              if (MenuItem* quit = menuItem("Senvola", "terminate:")) quit->perform();
            }),
            0);
  EXPECT_TRUE(windowBeforeRecheck);
  EXPECT_TRUE(changedLater);
  EXPECT_EQ(mixChainNames, (std::vector<std::string>{"Stereo Gain Two"}));
}

}  // namespace

namespace {

// The widgets of a document window a click reaches: its buttons, fields,
// lists and views, each with its frame on the screen.
std::vector<std::pair<QWidget*, QRect>> documentControls(QWidget* window) {
  std::vector<std::pair<QWidget*, QRect>> controls;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (!child->isVisible() || (child->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(child))) continue;
    controls.emplace_back(child, QRect(child->mapToGlobal(QPoint(0, 0)), child->size()));
  }
  return controls;
}

QWidget* meterWindow() {
  return SvLevelMeter_IsEditorOpen() && !SvPluginWindow::panels().empty()
             ? platform::appkit::widgetOf(*SvPluginWindow::panels().front())
             : nullptr;
}

// The meter's frame meets none of the window's toolbar buttons.
void expectTheToolbarUncovered(QWidget* window, const QRect& meter) {
  int buttons = 0;
  for (QToolButton* button : window->findChildren<QToolButton*>()) {
    if (!button->isVisible()) continue;
    ++buttons;
    const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_FALSE(at.intersects(meter)) << "the meter covers the toolbar's " << button->text().toStdString();
  }
  EXPECT_GE(buttons, 5) << "the toolbar's buttons are shown";
}

// The screen as the user sees it: the windows back to front.
void screenshotOfTheScreen(const std::vector<QWidget*>& windows, const std::string& name) {
  const QRect screen = windows.front()->screen()->geometry();
  QImage shot(screen.size(), QImage::Format_RGB32);
  shot.fill(QColor(40, 60, 80));
  QPainter painter(&shot);
  for (QWidget* window : windows) painter.drawPixmap(window->geometry().topLeft() - screen.topLeft(), window->grab());
  painter.end();
  const fs::path folder = fs::path(SENVOLA_BINARY_DIR) / "test-output" / kProgramName;
  fs::create_directories(folder);
  shot.save(QString::fromStdString((folder / (name + ".png")).string()));
}

// The main level meter opened from the menu over the first start's window,
// which fills the screen, goes below its toolbar rather than over the
// toolbar's right-hand buttons at the screen's corner; a new document's
// window then leaves the meter uncovered, beside it where the screen has
// room, else below it, so that the meter floats over none of its controls.
void expectTheMeterCoversNoControl(const std::string& picture, QWidget** newWindow = nullptr) {
  ASSERT_TRUE(waitUntil([] { return frontDocument() != nullptr && frontWindowWidget() != nullptr; }));
  QWidget* first = frontWindowWidget();
  ASSERT_EQ(meterWindow(), nullptr) << "closed at the last quit";
  choose("Window", "openMainLevelMeter:");
  ASSERT_TRUE(waitUntil([] { return meterWindow() != nullptr; })) << "the menu opens the main level meter";
  QTest::qWait(200);
  QWidget* meter = meterWindow();
  const QRect meterFrame = meter->frameGeometry();
  EXPECT_TRUE(first->screen()->availableGeometry().contains(meterFrame)) << "the meter lies on the screen";
  expectTheToolbarUncovered(first, meterFrame);
  screenshotOfTheScreen({first, meter}, picture + "-first-window");

  SvDocument* firstDocument = frontDocument();
  choose("File", "newDocument:");
  SvDocumentController* documents = SvDocumentController::sharedController();
  ASSERT_TRUE(waitUntil([&] { return documents->orderedDocuments().size() == 2; }));
  QTest::qWait(300);
  QWidget* second = nullptr;
  for (SvDocument* document : documents->orderedDocuments())
    if (auto* window = dynamic_cast<SvDocwController*>(document->docWindow()); window && document != firstDocument)
      second = platform::appkit::widgetOf(window->window());
  ASSERT_NE(second, nullptr);
  if (newWindow) *newWindow = second;
  EXPECT_EQ(meter->frameGeometry(), meterFrame) << "the meter stays where it is";
  expectTheToolbarUncovered(second, meterFrame);
  for (const auto& [control, at] : documentControls(second))
    EXPECT_FALSE(at.intersects(meterFrame)) << "the meter covers a " << control->metaObject()->className();
  // The new window still takes most of the screen.
  const QRect screen = second->screen()->availableGeometry();
  EXPECT_GE(second->frameGeometry().width() * second->frameGeometry().height(), screen.width() * screen.height() / 2);
  screenshotOfTheScreen({first, second, meter}, picture + "-new-window");
}

}  // namespace

// The meter was closed at the last quit and has no place of its own yet.
// On a screen wide enough for both, the new window stands beside the meter.
TEST_F(ProgramJourneyTest, TheLevelMeterCoversNoControlOfTheDocumentWindowsOnAWideScreen) {
  const fs::path config = home / "wide-screen.json";
  std::ofstream(config) << "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": 1600, "
                           "\"height\": 1000, \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}";
  ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
  SvLevelMeterPrefs().set_LevelMeter_IsOpen(false);
  const int run = runProgram({}, [&] {
    QWidget* second = nullptr;
    expectTheMeterCoversNoControl("level-meter-wide-screen", &second);
    QWidget* meter = meterWindow();
    ASSERT_TRUE(second && meter);
    EXPECT_FALSE(second->frameGeometry().intersects(meter->frameGeometry())) << "beside the meter";
    if (MenuItem* quit = menuItem("Senvola", "terminate:")) quit->perform();
  });
  EXPECT_EQ(run, 0);
}

// On the test's own smaller screen the new window opens below the meter.
TEST_F(ProgramJourneyTest, TheLevelMeterCoversNoControlOfTheDocumentWindowsOnASmallScreen) {
  SvLevelMeterPrefs().set_LevelMeter_IsOpen(false);
  const int run = runProgram({}, [&] {
    expectTheMeterCoversNoControl("level-meter-small-screen");
    if (MenuItem* quit = menuItem("Senvola", "terminate:")) quit->perform();
  });
  EXPECT_EQ(run, 0);
}

// A first start shows the meter, and the first window, opened after it,
// leaves it over none of its controls; closed from the menu, the meter
// stays closed at the next start, and the menu opens it again there.
TEST_F(ProgramJourneyTest, TheLevelMeterOpensAtAFirstStartAndStaysClosedOnceClosed) {
  bool openedAtStart = false;
  bool closedFromTheMenu = false;
  const int firstRun = runProgram({}, [&] {
    ASSERT_TRUE(waitUntil([] { return frontDocument() != nullptr && frontWindowWidget() != nullptr; }));
    QWidget* window = frontWindowWidget();
    openedAtStart = waitUntil([] { return meterWindow() != nullptr && meterWindow()->isVisible(); });
    ASSERT_TRUE(openedAtStart);
    QTest::qWait(200);
    const QRect meterFrame = meterWindow()->frameGeometry();
    EXPECT_TRUE(window->screen()->availableGeometry().contains(meterFrame)) << "the meter lies on the screen";
    expectTheToolbarUncovered(window, meterFrame);
    for (const auto& [control, at] : documentControls(window))
      EXPECT_FALSE(at.intersects(meterFrame)) << "the meter covers a " << control->metaObject()->className();
    screenshotOfTheScreen({window, meterWindow()}, "level-meter-first-start");
    MenuItem* item = menuItem("Window", "openMainLevelMeter:");
    ASSERT_NE(item, nullptr);
    item->menu()->update();
    EXPECT_EQ(item->title(), "Close Level Meter");
    choose("Window", "openMainLevelMeter:");
    closedFromTheMenu = waitUntil([] { return !SvLevelMeter_IsEditorOpen(); });
    if (MenuItem* quit = menuItem("Senvola", "terminate:")) quit->perform();
  });
  EXPECT_EQ(firstRun, 0);
  EXPECT_TRUE(openedAtStart);
  EXPECT_TRUE(closedFromTheMenu);

  bool closedAtTheNextStart = false;
  bool reopenedFromTheMenu = false;
  const int secondRun = runProgram({}, [&] {
    ASSERT_TRUE(waitUntil([] { return frontDocument() != nullptr && frontWindowWidget() != nullptr; }));
    // Time for a window that should not come.
    QTest::qWait(500);
    closedAtTheNextStart = !SvLevelMeter_IsEditorOpen() && meterWindow() == nullptr;
    screenshot(frontWindowWidget(), "level-meter-closed-at-the-next-start");
    MenuItem* item = menuItem("Window", "openMainLevelMeter:");
    ASSERT_NE(item, nullptr);
    item->menu()->update();
    EXPECT_EQ(item->title(), "Open Level Meter");
    choose("Window", "openMainLevelMeter:");
    reopenedFromTheMenu = waitUntil([] { return meterWindow() != nullptr; });
    if (MenuItem* quit = menuItem("Senvola", "terminate:")) quit->perform();
  });
  EXPECT_EQ(secondRun, 0);
  EXPECT_TRUE(closedAtTheNextStart);
  EXPECT_TRUE(reopenedFromTheMenu);
}
