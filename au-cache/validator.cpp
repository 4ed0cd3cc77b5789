#include "au-cache/validator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <thread>

#include "au-cache/properties_handback.h"
#include "au-cache/transformers.h"

extern char** environ;

namespace au = platform::audiounit;

namespace {

constexpr std::uint32_t kToolWithModernStatuses = 0x10200;  // 1.2.0
// The tool's output is read in large pieces, and only so much of one run is
// kept: a tool that floods its output must neither stall on a full pipe nor
// fill the results view without end.
constexpr std::size_t kOutputPieceBytes = 64 * 1024;
constexpr std::size_t kKeptOutputBytes = 256 * 1024;
// After the cut, one call drops at most this many pieces, so that a tool
// that never stops writing cannot keep the caller in its reading loop.
constexpr int kDroppedPiecesPerCall = 16;
constexpr const char* kOutputCutNotice = "\n[The validation tool wrote more than 256 KiB; the rest was left out.]\n";
constexpr auto kVersionPollInterval = std::chrono::milliseconds(5);
constexpr double kVersionTimeLimitSeconds = 1.0;
constexpr auto kAbortGrace = std::chrono::milliseconds(10);
constexpr const char* kHeapPerturbVariable = "MALLOC_PERTURB_";
constexpr const char* kHeapPerturbValue = "128";
// A tool built with AddressSanitizer takes its heap from the sanitizer, which
// ignores the C library's pattern: its own options fill fresh memory alike
// (0x7f bytes, as the pattern above gives), far enough for a plug-in's buffers.
constexpr const char* kSanitizerOptionsVariable = "ASAN_OPTIONS";
constexpr const char* kSanitizerHeapFill = "malloc_fill_byte=127:max_malloc_fill_size=16777216";
// Where the tool finds the file for the unit's property snapshot.
constexpr int kToolPropertiesFd = 3;

#ifndef SENVOLA_UNIT_VALIDATOR_PATH
#define SENVOLA_UNIT_VALIDATOR_PATH "/usr/libexec/senvola/senvola-unit-validator"
#endif

std::filesystem::path& configuredToolPath() {
  static std::filesystem::path path = SENVOLA_UNIT_VALIDATOR_PATH;
  return path;
}

std::uint32_t& knownToolVersion() {
  static std::uint32_t version = 0;
  return version;
}

// The integer at the start of a text, after blanks, as a number reads in the
// tool's version line; 0 when there is none.
long leadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return std::strtol(text.c_str() + i, nullptr, 10);
}

// The environment of the host plus the given extra entries. The tool is
// told where the unit is installed, so that it reads that plug-in alone
// rather than every installed one.
using UnitPlace = PLVValidator::UnitPlace;

std::vector<std::string> childEnvironment(bool collectOutput, const UnitPlace& unit, bool takeProperties) {
  std::vector<std::string> env;
  const std::string propertiesEntry = std::string(kPLVPropertiesFdVariable) + "=";
  const std::string bundleEntry = std::string(au::kUnitBundleVariable) + "=";
  const std::string uriEntry = std::string(au::kUnitUriVariable) + "=";
  const std::string perturbEntry = std::string(kHeapPerturbVariable) + "=";
  const std::string sanitizerEntry = std::string(kSanitizerOptionsVariable) + "=";
  std::string sanitizerOptions;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    if (entry.substr(0, sanitizerEntry.size()) == sanitizerEntry) {
      sanitizerOptions = std::string(entry.substr(sanitizerEntry.size())) + ":";
      continue;
    }
    if (entry.substr(0, bundleEntry.size()) != bundleEntry && entry.substr(0, uriEntry.size()) != uriEntry &&
        entry.substr(0, perturbEntry.size()) != perturbEntry && entry.substr(0, propertiesEntry.size()) != propertiesEntry)
      env.emplace_back(entry);
  }
  // The C library fills fresh and freed heap memory with a pattern, so that a
  // plug-in that reads memory it never wrote fails every time rather than
  // by chance of what the heap held.
  env.emplace_back(perturbEntry + kHeapPerturbValue);
  env.emplace_back(sanitizerEntry + sanitizerOptions + kSanitizerHeapFill);
  if (collectOutput) env.emplace_back("NSUnbufferedIO=YES");
  if (!unit.bundle.empty()) {
    env.emplace_back(bundleEntry + unit.bundle);
    env.emplace_back(uriEntry + unit.uri);
  }
  if (takeProperties) env.emplace_back(propertiesEntry + std::to_string(kToolPropertiesFd));
  return env;
}

// An unnamed file in memory for the snapshot, above the tool's descriptor
// (moved onto it in the child) so that no other action of the spawn
// overwrites it first; -1 when none can be made.
int newPropertiesFile() {
  const int made = ::memfd_create("unit-properties", MFD_CLOEXEC);
  if (made < 0 || made > kToolPropertiesFd) return made;
  const int moved = ::fcntl(made, F_DUPFD_CLOEXEC, kToolPropertiesFd + 1);
  ::close(made);
  return moved;
}

UnitPlace placeOf(const au::ComponentDescription& unit) {
  UnitPlace place;
  if (au::Component component = au::findNextComponent(nullptr, unit))
    au::getComponentBundle(component, &place.bundle, &place.uri);
  return place;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

void PLVValidator::setToolPath(const std::filesystem::path& path) {
  configuredToolPath() = path;
  knownToolVersion() = 0;
}

std::filesystem::path PLVValidator::toolPath() { return configuredToolPath(); }

std::uint32_t PLVValidator::parseVersionOutput(const std::string& output) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t dot; (dot = line.find('.', start)) != std::string::npos; start = dot + 1)
      parts.push_back(line.substr(start, dot - start));
    parts.push_back(line.substr(start));
    if (parts.size() != 3) continue;
    const long major = leadingInteger(parts[0]), minor = leadingInteger(parts[1]), revision = leadingInteger(parts[2]);
    if (major < 1 || major > 20 || minor < 0 || minor > 20 || revision < 0 || revision > 40) return 0;
    return static_cast<std::uint32_t>((major << 16) | (minor << 8) | revision);
  }
  return 0;
}

std::uint32_t PLVValidator::scalarAuvalVersion() {
  if (knownToolVersion() != 0) return knownToolVersion();
  PLVValidator probe;
  if (!probe.launch({"-vers"}, true)) return 0;
  const PLVTimeMarker started;
  std::int16_t status = 0;
  while ((status = probe.status()) == 0) {
    if (started.secondsSinceMarker() > kVersionTimeLimitSeconds) {
      probe.abort();
      probe.status();
      return 0;
    }
    std::this_thread::sleep_for(kVersionPollInterval);
  }
  if (status != 1) return 0;
  std::string output;
  while (auto piece = probe.pendingOutput()) output += *piece;
  knownToolVersion() = parseVersionOutput(output);
  return knownToolVersion();
}

std::int16_t PLVValidator::statusForExitStatus(int exitStatus, std::uint32_t toolVersion) {
  const bool modernTool = toolVersion >= kToolWithModernStatuses;
  switch (exitStatus) {
    case 0: return 1;
    case 1: return modernTool ? -6 : -5;
    case 2: return modernTool ? -4 : -5;
    case 127: return -6;
    case 255:
    case 65280:
    case -1: return -3;
    default: return -5;
  }
}

std::vector<std::string> PLVValidator::validationArguments(const au::ComponentDescription& unit, bool collectOutput,
                                                           std::uint32_t toolVersion) {
  au::FourCharCode type = unit.type;
  if (type == au::fourCharCode("auol") && toolVersion < kToolWithModernStatuses) type = au::fourCharCode("aufc");
  return {"-v",
          PLVOSTypeTransformer::stringFromOSType(type),
          PLVOSTypeTransformer::stringFromOSType(unit.subtype),
          PLVOSTypeTransformer::stringFromOSType(unit.manufacturer),
          collectOutput ? "-qp" : "-q",
          "-de",
          "-work_ui"};
}

PLVValidator::~PLVValidator() { cleanUp(); }

void PLVValidator::cleanUp() {
  if (pid_ > 0 && !ended_) killGroupAndReap();
  if (outputFd_ >= 0) ::close(outputFd_);
  outputFd_ = -1;
  if (propertiesFd_ >= 0) ::close(propertiesFd_);
  propertiesFd_ = -1;
  pid_ = -1;
  ended_ = false;
  exitStatus_ = -1;
  aborted_ = false;
  outputKept_ = 0;
  outputCut_ = false;
}

void PLVValidator::killGroupAndReap() {
  // The tool leads its own process group, so its helpers go with it. Until
  // the tool is reaped its process id, and so the group's, stays ours.
  ::kill(-pid_, SIGKILL);
  reap(true);
}

void PLVValidator::reap(bool wait) {
  if (pid_ <= 0 || ended_) return;
  int raw = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &raw, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    ended_ = true;
    exitStatus_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  } else if (r < 0) {
    ended_ = true;  // not our child any more; nothing to wait for
    exitStatus_ = -2;
  }
}

bool PLVValidator::launch(const std::vector<std::string>& arguments, bool collectOutput, const UnitPlace& unit,
                          bool takeProperties) {
  cleanUp();
  int pipeFds[2] = {-1, -1};
  if (collectOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  // Without the file the tool only validates, and the snapshot is read here.
  if (takeProperties) propertiesFd_ = newPropertiesFile();
  takeProperties = propertiesFd_ >= 0;

  // The tool gets a process group of its own, so that a time-out or an
  // abort ends whatever it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (collectOutput) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  if (takeProperties) posix_spawn_file_actions_adddup2(&actions, propertiesFd_, kToolPropertiesFd);
  std::vector<std::string> argv{toolPath().string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = childEnvironment(collectOutput, unit, takeProperties);
  auto argvPointers = pointersTo(argv);
  auto envPointers = pointersTo(env);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, argvPointers.data(), envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (collectOutput) ::close(pipeFds[1]);
  if (rc != 0) {
    if (collectOutput) ::close(pipeFds[0]);
    return false;
  }
  pid_ = pid;
  if (collectOutput) {
    outputFd_ = pipeFds[0];
    ::fcntl(outputFd_, F_SETFL, ::fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

bool PLVValidator::startValidationForAU(const au::ComponentDescription& unit, bool collectOutput) {
  const std::uint32_t toolVersion = scalarAuvalVersion();
  return launch(validationArguments(unit, collectOutput, toolVersion), collectOutput, placeOf(unit), true);
}

std::optional<std::vector<std::uint8_t>> PLVValidator::handedBackProperties() const {
  if (!ended_) return std::nullopt;
  return PLVReadHandedBackProperties(propertiesFd_);
}

std::optional<std::string> PLVValidator::pendingOutput() {
  if (outputFd_ < 0) return std::nullopt;
  if (outputCut_) {
    dropOutput();
    return std::nullopt;
  }
  char buffer[kOutputPieceBytes];
  const ssize_t n = readPiece(buffer, sizeof buffer);
  if (n <= 0) return std::nullopt;
  const std::size_t room = kKeptOutputBytes - outputKept_;
  std::string piece(buffer, std::min(static_cast<std::size_t>(n), room));
  outputKept_ += piece.size();
  if (outputKept_ == kKeptOutputBytes) {
    outputCut_ = true;
    piece += kOutputCutNotice;
  }
  return piece;
}

ssize_t PLVValidator::readPiece(char* buffer, std::size_t size) {
  pollfd readable{outputFd_, POLLIN, 0};
  if (::poll(&readable, 1, 0) <= 0 || !(readable.revents & (POLLIN | POLLHUP))) return 0;
  ssize_t n;
  do {
    n = ::read(outputFd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

void PLVValidator::dropOutput() {
  char buffer[kOutputPieceBytes];
  for (int i = 0; i < kDroppedPiecesPerCall; ++i)
    if (readPiece(buffer, sizeof buffer) <= 0) return;
}

std::int16_t PLVValidator::status() {
  if (pid_ <= 0) return -6;
  if (aborted_) {
    if (!ended_) {
      std::this_thread::sleep_for(kAbortGrace);
      killGroupAndReap();
    }
    return 0;
  }
  reap(false);
  if (!ended_) return 0;
  return statusForExitStatus(exitStatus_, knownToolVersion());
}

void PLVValidator::abort() {
  if (pid_ <= 0) return;
  // The tool is not reaped here: its group must still be ours to end.
  if (!ended_) ::kill(-pid_, SIGTERM);
  aborted_ = true;
}
