// The one-instance channel while the program launches, the program started
// in this process: a later start's request sent during the launch (here
// while an alert about a damaged package on the command line is up) is not
// taken then, and is opened once the launch has put up its window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/document/doc_data.h"
#include "app/document/document.h"
#include "app/document/files/audio_file.h"
#include "app/document/region.h"
#include "app/shell/document_controller.h"
#include "app/shell/program.h"
#include "app/shell/resources.h"
#include "platform/appkit/instance_channel.h"
#include "platform/appkit/menu.h"
#include "platform/coreaudio/device_list.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void screenshot(QWidget* widget, const std::string& name) {
  const fs::path folder = fs::path(SENVOLA_BINARY_DIR) / "test-output" / "program_journey_tests";
  fs::create_directories(folder);
  if (widget) widget->grab().save(QString::fromStdString((folder / (name + ".png")).string()));
}

void clickButton(QMessageBox* box, const QString& title) {
  for (QAbstractButton* button : box->buttons())
    if (button->text() == title) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
  ADD_FAILURE() << "the alert has no button " << title.toStdString();
  box->reject();
}

// Calls `step` with the alert once one is up; looks again every 10 ms.
void whenAlert(std::function<void(QMessageBox*)> step) {
  QTimer::singleShot(10, qApp, [step] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->isVisible()) step(box);
    else whenAlert(step);
  });
}

bool anyDocumentPlays(const fs::path& file) {
  SvDocumentController* controller = SvDocumentController::sharedController();
  if (!controller) return false;
  for (SvDocument* document : controller->orderedDocuments())
    for (const auto& region : document->docData().rgnArray())
      if (region->audioFile() && region->audioFile()->filePath(0) == file.string()) return true;
  return false;
}

class InstanceLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/senvola-instance-XXXXXX";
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
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    SvResources_SetFolder(fs::path(SENVOLA_BINARY_DIR) / "bin" / "Resources");
    platform::coreaudio::setSystemDevicesHidden(true);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  fs::path home;
};

TEST_F(InstanceLaunchTest, ARequestSentDuringTheLaunchIsOpenedOnceTheWindowIsUp) {
  const fs::path work = home / "work";
  const fs::path damaged = work / "Damaged.sv3";
  fs::create_directories(damaged);
  std::ofstream(damaged / "Contents.plist") << "this is no document";
  const fs::path take = work / "Later.wav";
  ASSERT_EQ(std::system(("sox -n -r 44100 -b 16 -c 2 '" + take.string() + "' synth 1 sine 440 2>/dev/null").c_str()), 0);
  const fs::path socket = home / "runtime" / "senvola" / "instance";

  // The later start: once the socket is there, it hands over its file and
  // waits for the answer. It also has the launch alert watched from the
  // program's own thread.
  std::atomic<bool> sending{false}, answered{false}, answeredDuringLaunch{true};
  std::string launchAlert;
  std::thread later([&] {
    for (int waited = 0; !fs::exists(socket) && waited < 60000; waited += 10) std::this_thread::sleep_for(10ms);
    if (!fs::exists(socket)) return;
    QMetaObject::invokeMethod(qApp, [&] {
      whenAlert([&](QMessageBox* box) {
        launchAlert = (box->text() + "\n" + box->informativeText()).toStdString();
        // The request is in the socket, the alert's event loop runs: a
        // channel served now would answer within this wait.
        (void)QTest::qWaitFor([&] { return sending.load(); }, 5000);
        QTest::qWait(700);
        answeredDuringLaunch = answered.load();
        screenshot(box, "launch-alert-with-a-request-waiting");
        clickButton(box, QStringLiteral("OK"));
      });
    }, Qt::QueuedConnection);
    sending = true;
    answered = platform::appkit::InstanceChannel(socket).sendToRunningInstance({"open", take.string()}, 60000);
  });

  bool opened = false;
  std::vector<std::string> words{"senvola", damaged.string()};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int run = SvProgram_Run(static_cast<int>(words.size()), argv.data(), [&] {
    opened = QTest::qWaitFor([&] { return anyDocumentPlays(take); }, 20000);
    if (QWidget* front = QApplication::activeWindow()) screenshot(front, "request-opened-after-launch");
    // Quits without keeping the untitled documents.
    auto* dontSave = new QTimer(qApp);
    QObject::connect(dontSave, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
        clickButton(box, QStringLiteral("Don't Save"));
    });
    dontSave->start(50);
    platform::appkit::Menu* menu = platform::appkit::MainMenu::shared().menuWithTitle("Senvola");
    if (platform::appkit::MenuItem* quit = menu ? menu->itemWithAction("terminate:") : nullptr) quit->perform();
  });
  later.join();
  EXPECT_EQ(run, 0);
  EXPECT_NE(launchAlert.find("Damaged"), std::string::npos) << launchAlert;
  EXPECT_FALSE(answeredDuringLaunch) << "the request was taken before the launch ended";
  EXPECT_TRUE(answered);
  EXPECT_TRUE(opened) << "the file sent during the launch was not opened";
}

// The channel's folder is there but not this user's alone (someone else's,
// or open to others, which root cannot be kept out of either): the program
// runs on without the channel and says so, once, on stderr.
TEST_F(InstanceLaunchTest, AChannelFolderNotOursIsToldOnceAndTheProgramRunsOn) {
  const fs::path shared = home / "runtime" / "senvola";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all,
                  fs::perm_options::replace);
  const fs::path errors = home / "stderr.txt";
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 2);
  ::close(file);
  bool launched = false;
  std::vector<std::string> words{"senvola"};
  std::vector<char*> argv{words[0].data(), nullptr};
  const int run = SvProgram_Run(1, argv.data(), [&] {
    launched = true;
    auto* dontSave = new QTimer(qApp);
    QObject::connect(dontSave, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
        clickButton(box, QStringLiteral("Don't Save"));
    });
    dontSave->start(50);
    platform::appkit::Menu* menu = platform::appkit::MainMenu::shared().menuWithTitle("Senvola");
    if (platform::appkit::MenuItem* quit = menu ? menu->itemWithAction("terminate:") : nullptr) quit->perform();
  });
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  EXPECT_EQ(run, 0);
  EXPECT_TRUE(launched);
  EXPECT_FALSE(fs::exists(shared / "instance")) << "no channel in a folder that is not ours";
  std::ifstream in(errors);
  const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string note = "one-instance channel";
  const size_t first = told.find(note);
  EXPECT_NE(first, std::string::npos) << told;
  EXPECT_EQ(told.find(note, first + 1), std::string::npos) << "told more than once:\n" << told;
}

}  // namespace
