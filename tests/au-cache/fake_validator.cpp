// Stands in for the validation tool in tests. Its behaviour comes from the
// environment, per unit subtype where a variable ends in the subtype:
//   PLV_FAKE_EXIT[_<subtype>]      exit status, or "signal" to die by SIGKILL
//   PLV_FAKE_DELAY_MS[_<subtype>]  time to take
//   PLV_FAKE_VERSION               the line "-vers" prints
//   PLV_FAKE_LOG                   file that gets "S <pid>" when a run starts and
//                                  "E <pid> <start ms> <end ms> <arguments>" when
//                                  it ends
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

const char* setting(const char* name, const std::string& subtype) {
  const std::string specific = std::string(name) + "_" + subtype;
  if (const char* value = std::getenv(specific.c_str())) return value;
  return std::getenv(name);
}

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "-vers") {
    const char* line = std::getenv("PLV_FAKE_VERSION");
    std::printf("%s\n", line ? line : "1.2.0 (fake)");
    return 0;
  }
  const std::string subtype = argc > 3 ? argv[3] : "";
  const long long start = nowMs();
  const char* log = std::getenv("PLV_FAKE_LOG");
  if (log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "S %d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  std::printf("fake checks %s\n", subtype.c_str());
  std::fflush(stdout);
  if (const char* delay = setting("PLV_FAKE_DELAY_MS", subtype))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
  if (log) {
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "E %d %lld %lld", static_cast<int>(getpid()), start, nowMs());
      for (int i = 1; i < argc; ++i) std::fprintf(f, " %s", argv[i]);
      std::fprintf(f, "\n");
      std::fclose(f);
    }
  }
  const char* exitSetting = setting("PLV_FAKE_EXIT", subtype);
  if (exitSetting && std::string(exitSetting) == "signal") ::kill(::getpid(), SIGKILL);
  return exitSetting ? std::atoi(exitSetting) : 0;
}
