// The built program on a virtual display, on a machine without a sound card:
// it starts, opens the document named on its command line in its document
// window (a picture of the screen is kept), hands a second
// start's request to the running instance, quits in order on SIGTERM and
// leaves no process behind; the first start's alert about a plug-in that
// fails validation shows drawn over the splash, and a SIGTERM while it is
// up ends the program just as cleanly.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/document/document.h"
#include "app/document/files/engine_disk_files.h"
#include "app/shell/open_documents.h"
#include "app/prefs/prefs_sv3.h"
#include "platform/appkit/window.h"
#include "platform/foundation/user_defaults.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/screen_picture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using screen_picture::colourCount;
using screen_picture::readXwd;
using screen_picture::ScreenPicture;
using screen_picture::shareOf;

const fs::path kProgram = fs::path(SENVOLA_BINARY_DIR) / "bin" / "senvola";

// The parent process id of `pid`; -1 when it is gone.
pid_t parentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  char state = 0;
  int parent = -1;
  if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2 || state == 'Z') return -1;
  return parent;
}

std::string executableOf(pid_t pid) {
  std::error_code ec;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).string();
}

std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (parentOf(pid) == parent) children.push_back(pid);
  }
  return children;
}

// Processes running the program, wherever they came from.
// Whether the program started as `pid` is gone: other tests may run the
// same program at the same time, so only this one is looked for.
bool programGone(pid_t pid) { return executableOf(pid) != kProgram.string() || parentOf(pid) == -1; }

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return condition();
}

// Exit status of the child; nothing when it has not ended within the limit.
std::optional<int> waitForExit(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  const bool ended = waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit);
  if (!ended) return std::nullopt;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}


// One variable of a running process's environment; empty when it has none.
std::string environmentOf(pid_t pid, const std::string& name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  std::string entry;
  while (std::getline(file, entry, '\0'))
    if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
  return {};
}

// The share of pure black pixels: where another window (the splash) still
// covers it, or parts not drawn yet.
double blackShare(const ScreenPicture& picture) {
  return shareOf(picture, [](int r, int g, int b) { return r == 0 && g == 0 && b == 0; });
}

// The window of that title on the display the program runs on, through xwd.
std::optional<ScreenPicture> windowOf(pid_t program, const std::string& title, const fs::path& scratch) {
  const std::string display = environmentOf(program, "DISPLAY");
  const std::string authority = environmentOf(program, "XAUTHORITY");
  if (display.empty()) return std::nullopt;
  const fs::path dump = scratch / "screen.xwd";
  const std::string command = "DISPLAY='" + display + "' XAUTHORITY='" + authority + "' xwd -name '" + title + "' -silent > '" +
                              dump.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream file(dump, std::ios::binary);
  return readXwd(std::string((std::istreambuf_iterator<char>(file)), {}));
}

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where a modal window (an alert) shows on the display the program runs
// on, as the window manager is told of it; nothing while none shows.
std::optional<ScreenArea> modalWindowArea(pid_t program, const fs::path& scratch) {
  const std::string display = environmentOf(program, "DISPLAY");
  const std::string authority = environmentOf(program, "XAUTHORITY");
  if (display.empty()) return std::nullopt;
  const fs::path found = scratch / "modal-window.txt";
  const std::string command =
      "export DISPLAY='" + display + "' XAUTHORITY='" + authority +
      "'; for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do "
      "xprop -id $id _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL || continue; "
      "xwininfo -id $id 2>/dev/null > '" + found.string() + "'; grep -q IsViewable '" + found.string() +
      "' && exit 0; done; exit 1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream file(found);
  ScreenArea area;
  for (std::string line; std::getline(file, line);) {
    auto number = [&](const char* label, int* value) {
      if (const size_t at = line.find(label); at != std::string::npos) *value = std::atoi(line.c_str() + at + std::strlen(label));
    };
    number("Absolute upper-left X:", &area.x);
    number("Absolute upper-left Y:", &area.y);
    number("Width:", &area.width);
    number("Height:", &area.height);
  }
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return area;
}

// An area of the display the program runs on, as the screen shows it. It
// is read as a screen recorder reads it: xwd gives a dialog tied to
// another window as black on the virtual display even once it is drawn.
std::optional<ScreenPicture> screenAreaOf(pid_t program, const ScreenArea& area, const fs::path& scratch) {
  const std::string display = environmentOf(program, "DISPLAY");
  const std::string authority = environmentOf(program, "XAUTHORITY");
  if (display.empty()) return std::nullopt;
  const fs::path dump = scratch / "screen-area.rgba";
  const std::string command = "DISPLAY='" + display + "' XAUTHORITY='" + authority +
                              "' ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size " +
                              std::to_string(area.width) + "x" + std::to_string(area.height) + " -i '" + display +
                              "+" + std::to_string(area.x) + "," + std::to_string(area.y) +
                              "' -frames:v 1 -f rawvideo -pix_fmt rgba '" + dump.string() + "' </dev/null 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream file(dump, std::ios::binary);
  ScreenPicture picture{area.width, area.height, {}};
  picture.rgba.assign(std::istreambuf_iterator<char>(file), {});
  if (picture.rgba.size() != static_cast<size_t>(area.width) * area.height * 4) return std::nullopt;
  return picture;
}

// What a crash or a sanitizer leaves in a log.
bool logShowsAFault(const fs::path& log) {
  std::ifstream file(log);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  for (const char* sign : {"Segmentation fault", "core dumped", "Aborted", "Sanitizer", "runtime error:"})
    if (text.find(sign) != std::string::npos) return true;
  return false;
}

class ProgramStartTest : public shelltest::XdgFolderTest {
 protected:
  void SetUp() override {
    XdgFolderTest::SetUp();
    ASSERT_TRUE(fs::exists("/usr/bin/xvfb-run")) << "xvfb-run is missing: install the Debian packages xvfb and xauth";
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    fs::create_directories(folder / "no-plugins");
    // The program's environment: its own folders, no plug-ins to scan, no
    // display but the virtual one, the sound card's absence left as it is.
    for (char** variable = environ; *variable; ++variable) {
      const std::string entry = *variable;
      const std::string name = entry.substr(0, entry.find('='));
      if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || name == "LV2_PATH" ||
          name == "XDG_RUNTIME_DIR")
        continue;
      environment.push_back(entry);
    }
    environment.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    environment.push_back("LV2_PATH=" + (folder / "no-plugins").string());
  }
  void TearDown() override {
    for (pid_t pid : started)
      if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    // What the program said, for a failure's reader.
    if (HasFailure())
      for (size_t i = 0; i < started.size(); ++i) {
        std::ifstream log(folder / ("program-" + std::to_string(i) + ".log"));
        std::cout << "program " << i << ":\n" << log.rdbuf() << "\n";
      }
    XdgFolderTest::TearDown();
  }

  pid_t startOnVirtualDisplay(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x800x24", kProgram.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (folder / ("program-" + std::to_string(started.size()) + ".log")).string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    started.push_back(pid);
    return pid;
  }

  // Sets a variable of the program's environment.
  void setProgramVariable(const std::string& name, const std::string& value) {
    std::erase_if(environment, [&](const std::string& entry) { return entry.rfind(name + "=", 0) == 0; });
    environment.push_back(name + "=" + value);
  }

  fs::path logOf(size_t start) const { return folder / ("program-" + std::to_string(start) + ".log"); }

  // Starts the first instance and answers its xvfb-run wrapper once the
  // instance holds the one-instance channel; -1 when it did not start.
  // Two virtual displays started at the same moment elsewhere on the
  // machine can claim the same number; such a start is tried again.
  pid_t startFirstInstance(const std::vector<std::string>& arguments) {
    const fs::path socket = folder / "runtime" / "senvola" / "instance";
    pid_t wrapper = -1;
    for (int attempt = 0; attempt < 3 && !fs::exists(socket); ++attempt) {
      wrapper = startOnVirtualDisplay(arguments);
      if (wrapper <= 0) return -1;
      waitFor([&] { return fs::exists(socket) || ::waitpid(wrapper, nullptr, WNOHANG) == wrapper; }, 90s);
    }
    return fs::exists(socket) ? wrapper : -1;
  }

  // The program and the virtual display under the wrapper.
  bool findChildren(pid_t wrapper, pid_t* program, pid_t* server) {
    return waitFor(
        [&] {
          for (pid_t child : childrenOf(wrapper)) {
            if (executableOf(child) == kProgram.string()) *program = child;
            else if (executableOf(child).find("Xvfb") != std::string::npos) *server = child;
          }
          return *program > 0;
        },
        10s);
  }

  // A one-region document package made with the document model itself.
  std::string makeDocument() {
    const fs::path tone = folder / "tone.wav";
    const std::string command = "sox -n -r 44100 -c 2 -b 16 '" + tone.string() + "' synth 6 sine 440 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    SvInstallEngineDiskFiles();
    SvDocument document;
    if (document.docData().addOneRgnAtEnd_withSinglePath(tone.string()) != 1) return {};
    const std::string package = (folder / "Demo Disc.sv3").string();
    platform::documents::DocumentError error;
    if (!document.saveToFile(package, SvDocument::kDocumentType, platform::documents::SaveOperation::SaveAs, &error))
      return {};
    return package;
  }

  std::vector<std::string> environment;
  std::vector<pid_t> started;
};

TEST_F(ProgramStartTest, StartsWithoutSoundOpensTheDocumentAndQuitsCleanlyOnSigterm) {
  const std::string package = makeDocument();
  ASSERT_FALSE(package.empty());
  // The level meter, open by default, floats over the top right of a
  // document window restored to the whole screen: this start looks at the
  // document window alone.
  {
    platform::foundation::UserDefaults defaults(folder / "config" / "senvola" / "preferences.plist");
    SvPrefsSv3(&defaults, "/unused").set_LevelMeter_IsOpen(false);
    ASSERT_TRUE(defaults.synchronize());
  }
  const pid_t wrapper = startFirstInstance({package});
  ASSERT_GT(wrapper, 0) << "the program did not start";
  pid_t program = -1, server = -1;
  ASSERT_TRUE(findChildren(wrapper, &program, &server));

  // The document opens in its full window, titled without the extension;
  // once it is drawn whole (the splash gone) it shows far more than a few
  // colours and nothing black.
  ASSERT_TRUE(fs::exists("/usr/bin/xwd")) << "xwd is missing: install the Debian package x11-apps";
  std::optional<ScreenPicture> screen;
  EXPECT_TRUE(waitFor(
      [&] {
        screen = windowOf(program, "Demo Disc", folder);
        return screen && colourCount(*screen) > 200 && blackShare(*screen) < 0.01;
      },
      30s))
      << "the document window did not show";
  ASSERT_TRUE(screen.has_value());
  const fs::path shots = fs::path(SENVOLA_BINARY_DIR) / "test-output" / "app_shell_tests";
  fs::create_directories(shots);
  EXPECT_TRUE(platform::appkit::Image::fromRGBA(screen->width, screen->height, screen->rgba.data(),
                                                static_cast<size_t>(screen->width) * 4)
                  .savePNG(shots / "program-document-window.png"));

  // A second start hands its request over and ends at once; the running
  // instance refuses a document after launch, so nothing changes there.
  std::optional<int> secondExit;
  for (int attempt = 0; attempt < 3 && secondExit != 0; ++attempt)
    secondExit = waitForExit(startOnVirtualDisplay({package}), 30s);
  EXPECT_EQ(secondExit, 0);
  EXPECT_EQ(parentOf(program), wrapper);

  // A quit request reaches the running program whenever its loop runs.
  ASSERT_EQ(::kill(program, SIGTERM), 0);
  EXPECT_EQ(waitForExit(wrapper, 60s), 0);
  EXPECT_TRUE(programGone(program)) << "the program stayed";
  if (server > 0) {
    EXPECT_TRUE(waitFor([&] { return parentOf(server) == -1; }, 10s)) << "the virtual display stayed";
  }

  // The quit ran in order: the open document was listed for the next launch.
  platform::foundation::UserDefaults defaults(folder / "config" / "senvola" / "preferences.plist");
  SvPrefsSv3 prefs(&defaults, "/unused");
  EXPECT_EQ(SvOpenDocs_ListedPaths(prefs), std::vector<std::string>{package});
}

// The first start in a fresh home with a plug-in installed that fails
// validation stops at its alert over the splash, drawn as the screen shows
// it (a picture is kept); a quit asked for there is no failure: the program
// ends with status 0, without a crash, leaving no process behind.
TEST_F(ProgramStartTest, TheFirstStartsPlugInAlertIsDrawnAndASigtermThereQuitsCleanly) {
  const fs::path plugins = folder / "plugins";
  fs::copy(fs::path(SENVOLA_BINARY_DIR) / "test-lv2", plugins, fs::copy_options::recursive);
  setProgramVariable("LV2_PATH", plugins.string());
  ASSERT_TRUE(fs::exists("/usr/bin/xwininfo") && fs::exists("/usr/bin/xprop"))
      << "xwininfo or xprop is missing: install the Debian package x11-utils";
  ASSERT_TRUE(fs::exists("/usr/bin/ffmpeg")) << "ffmpeg is missing: install the Debian package ffmpeg";

  const pid_t wrapper = startFirstInstance({});
  ASSERT_GT(wrapper, 0) << "the program did not start";
  pid_t program = -1, server = -1;
  ASSERT_TRUE(findChildren(wrapper, &program, &server));
  std::optional<ScreenArea> alert;
  ASSERT_TRUE(waitFor([&] { return (alert = modalWindowArea(program, folder)).has_value(); }, 90s))
      << "the plug-in alert did not show";

  // Drawn: its text, icon and buttons, nothing left black, the splash's
  // picture around it. The box may still take its final size after it is
  // first mapped, so its place is read again with each look.
  std::optional<ScreenPicture> screen;
  EXPECT_TRUE(waitFor(
      [&] {
        if (const auto now = modalWindowArea(program, folder)) alert = now;
        screen = screenAreaOf(program, *alert, folder);
        return screen && colourCount(*screen) > 40 && blackShare(*screen) < 0.02;
      },
      30s))
      << "the alert shows undrawn: " << (screen ? colourCount(*screen) : 0) << " colours, "
      << (screen ? blackShare(*screen) : 1.0) << " of it black";
  const ScreenArea around{std::max(0, alert->x - 200), std::max(0, alert->y - 60), alert->width + 400,
                          alert->height + 120};
  if (const auto both = screenAreaOf(program, around, folder)) {
    const fs::path shots = fs::path(SENVOLA_BINARY_DIR) / "test-output" / "app_shell_tests";
    fs::create_directories(shots);
    EXPECT_TRUE(platform::appkit::Image::fromRGBA(both->width, both->height, both->rgba.data(),
                                                  static_cast<size_t>(both->width) * 4)
                    .savePNG(shots / "program-first-start-alert.png"));
  }

  ASSERT_EQ(::kill(program, SIGTERM), 0);
  EXPECT_EQ(waitForExit(wrapper, 60s), 0);
  EXPECT_FALSE(logShowsAFault(logOf(started.size() - 1)));
  EXPECT_TRUE(programGone(program)) << "the program stayed";
  if (server > 0) {
    EXPECT_TRUE(waitFor([&] { return parentOf(server) == -1; }, 10s)) << "the virtual display stayed";
  }
}

}  // namespace
