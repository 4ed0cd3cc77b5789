// Stands in for the validation tool in tests. Its behaviour comes from the
// environment, per unit subtype where a variable ends in the subtype:
//   PLV_FAKE_EXIT[_<subtype>]      exit status, or "signal" to die by SIGKILL
//   PLV_FAKE_DELAY_MS[_<subtype>]  time to take
//   PLV_FAKE_WAIT_STARTS           wait (at most 5 s) until the log holds this
//                                  many starts, so that runs the library
//                                  starts side by side surely overlap
//   PLV_FAKE_VERSION               the line "-vers" prints
//   PLV_FAKE_LOG                   file that gets "S <pid> <subtype>" when a
//                                  run starts and "E <pid> <arguments>" when
//                                  it ends
//   PLV_FAKE_FLOOD_BYTES           write this many bytes of output, or
//                                  "endless" to write until ended
//   PLV_FAKE_HELPER                start a helper process that sleeps for a
//                                  minute; the log gets "H <pid>" for it
//   PLV_FAKE_PROPERTIES            write this text where the host asked for
//                                  the unit's property snapshot; exit 99
//                                  when the host named no such descriptor
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

const char* setting(const char* name, const std::string& subtype) {
  const std::string specific = std::string(name) + "_" + subtype;
  if (const char* value = std::getenv(specific.c_str())) return value;
  return std::getenv(name);
}

// One write per line, so that lines of runs side by side never mix.
void appendLine(const char* log, const std::string& line) {
  const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) < 0) std::perror("log");
  ::close(fd);
}

int startsLogged(const char* log) {
  std::ifstream in(log);
  std::string line;
  int starts = 0;
  while (std::getline(in, line)) starts += line.rfind("S ", 0) == 0;
  return starts;
}

// Lines of 64 characters, as a chatty tool writes them.
void flood(const char* amount) {
  const bool endless = std::string(amount) == "endless";
  long long left = endless ? 0 : std::atoll(amount);
  const std::string line(63, 'x');
  const std::string block = [&] {
    std::string b;
    for (int i = 0; i < 64; ++i) b += line + "\n";
    return b;
  }();
  while (endless || left > 0) {
    const std::size_t size = endless ? block.size() : static_cast<std::size_t>(std::min<long long>(left, block.size()));
    const ssize_t written = ::write(STDOUT_FILENO, block.data(), size);
    if (written <= 0) return;
    left -= written;
  }
}

void startHelper(const char* log) {
  const pid_t helper = ::fork();
  if (helper == 0) {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    ::_exit(0);
  }
  if (helper > 0 && log) appendLine(log, "H " + std::to_string(helper));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "-vers") {
    const char* line = std::getenv("PLV_FAKE_VERSION");
    std::printf("%s\n", line ? line : "1.2.0 (fake)");
    return 0;
  }
  const std::string subtype = argc > 3 ? argv[3] : "";
  const char* log = std::getenv("PLV_FAKE_LOG");
  const std::string pid = std::to_string(::getpid());
  if (log) appendLine(log, "S " + pid + " " + subtype);
  std::printf("fake checks %s\n", subtype.c_str());
  std::fflush(stdout);
  if (const char* wanted = std::getenv("PLV_FAKE_WAIT_STARTS"); wanted && log) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (startsLogged(log) < std::atoi(wanted) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (std::getenv("PLV_FAKE_HELPER")) startHelper(log);
  if (const char* snapshot = std::getenv("PLV_FAKE_PROPERTIES")) {
    const char* fd = std::getenv("SENVOLA_UNIT_PROPERTIES_FD");
    const std::string text = snapshot;
    if (!fd || ::write(std::atoi(fd), text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 99;
  }
  if (const char* amount = std::getenv("PLV_FAKE_FLOOD_BYTES")) flood(amount);
  if (const char* delay = setting("PLV_FAKE_DELAY_MS", subtype))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
  if (log) {
    std::string line = "E " + pid;
    for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
    appendLine(log, line);
  }
  const char* exitSetting = setting("PLV_FAKE_EXIT", subtype);
  if (exitSetting && std::string(exitSetting) == "signal") ::kill(::getpid(), SIGKILL);
  return exitSetting ? std::atoi(exitSetting) : 0;
}
