// The program's start over the plug-ins installed on this machine (mda-lv2,
// x42-plugins and lsp-plugins-lv2 on the project's machines), off screen,
// without a sound card: the time from starting a process to its first
// document window, for a first start (every plug-in is listed and validated)
// and for warm starts after it. Each start is a process of its own, as the
// program allows one application per process; the figures are printed.

#include <stdlib.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/program.h"
#include "app/shell/resources.h"
#include "platform/appkit/menu.h"
#include "platform/coreaudio/device_list.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmStarts = 5;

// An alert of the first start (plug-ins that failed validation) is answered
// with its default button, as a user in a hurry would.
void answerAlertsSoon() {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      if (QAbstractButton* button = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                                         : box->buttons().value(0))
        button->click();
  });
  timer->start(100);
}
Q_COREAPP_STARTUP_FUNCTION(answerAlertsSoon)

// In the child: starts the program; once its window is up, says so and quits.
int runChild(const char* self) {
  platform::coreaudio::setSystemDevicesHidden(true);
  SvResources_SetFolder(fs::path(SENVOLA_BINARY_DIR) / "bin" / "Resources");
  std::vector<std::string> words{self};
  std::vector<char*> argv{words[0].data(), nullptr};
  return SvProgram_Run(1, argv.data(), [] {
    std::printf("window\n");
    std::fflush(stdout);
    if (auto* menu = platform::appkit::MainMenu::shared().menuWithTitle("Senvola"))
      if (auto* quit = menu->itemWithAction("terminate:")) quit->perform();
  });
}

// Seconds from starting a child to its window; negative when none came.
double timeOneStart(const std::string& self) {
  const auto began = Clock::now();
  FILE* child = ::popen(("'" + self + "' --child 2>/dev/null").c_str(), "r");
  if (!child) return -1;
  char line[64] = {};
  double seconds = -1;
  while (std::fgets(line, sizeof line, child))
    if (std::string(line) == "window\n" && seconds < 0)
      seconds = std::chrono::duration<double>(Clock::now() - began).count();
  ::pclose(child);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--child") return runChild(argv[0]);

  // A home of the bench's own, kept across starts so that they are warm.
  std::string pattern = (fs::temp_directory_path() / "senvola-start-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path home = pattern;
  for (const char* sub : {"config", "data", "cache", "runtime"}) fs::create_directories(home / sub);
  fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!getenv("LV2_PATH")) setenv("LV2_PATH", "/usr/lib/lv2", 1);

  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::printf("first start (every plug-in listed and validated): %.2f s\n", timeOneStart(self));
  double best = 1e9, total = 0;
  for (int i = 0; i < kWarmStarts; ++i) {
    const double seconds = timeOneStart(self);
    std::printf("warm start %d: %.3f s\n", i + 1, seconds);
    best = std::min(best, seconds);
    total += seconds;
  }
  std::printf("warm start to window: best %.3f s, mean %.3f s\n", best, total / kWarmStarts);
  fs::remove_all(home);
  return 0;
}
