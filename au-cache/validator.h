#pragma once
// Runs the plug-in validation tool on one unit in a child process and maps
// its exit status to a validation status.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audiounit/component.h"

// Start time of a slot's current work.
class PLVTimeMarker {
 public:
  PLVTimeMarker() { setMarker(); }
  void setMarker() { start_ = std::chrono::steady_clock::now(); }
  double secondsSinceMarker() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class PLVValidator {
 public:
  PLVValidator() = default;
  PLVValidator(const PLVValidator&) = delete;
  PLVValidator& operator=(const PLVValidator&) = delete;
  // Ends a tool that still runs.
  ~PLVValidator();

  // The tool that runs validations; set before the first run (the default
  // is the tool built with the library). Setting it forgets the version.
  static void setToolPath(const std::filesystem::path& path);
  static std::filesystem::path toolPath();
  // The tool's version packed as major << 16 | minor << 8 | revision; 0
  // while it cannot be found out (asked again next time).
  static std::uint32_t scalarAuvalVersion();
  // The version from the tool's "-vers" output; 0 when none fits.
  static std::uint32_t parseVersionOutput(const std::string& output);
  // The validation status for a tool's exit status (or -1 when it did not
  // end normally).
  static std::int16_t statusForExitStatus(int exitStatus, std::uint32_t toolVersion);
  // The argument list a validation of `unit` passes to the tool.
  static std::vector<std::string> validationArguments(const platform::audiounit::ComponentDescription& unit,
                                                      bool collectOutput, std::uint32_t toolVersion);

  bool startValidationForAU(const platform::audiounit::ComponentDescription& unit, bool collectOutput);
  // The next piece of the tool's output, without waiting. Of one run only
  // the first 256 KiB are answered, the last piece ending in a line that
  // says the rest was left out; the rest is read and dropped.
  std::optional<std::string> pendingOutput();
  // 0 while the tool runs (or after an abort), else the validation status.
  std::int16_t status();
  // Brings the tool's window to the front where the desktop allows it; the
  // tool shows none here, so this only counts the requests.
  void bringAuvalToFront() { ++frontRequests_; }
  int frontRequests() const { return frontRequests_; }
  void abort();
  bool isRunning() const { return pid_ > 0 && !ended_; }
  // The property snapshot the tool handed back from the unit it validated
  // (see properties_handback.h); nothing while it runs, or when it gave none.
  std::optional<std::vector<std::uint8_t>> handedBackProperties() const;

  // Where the unit to check is installed, passed on to the tool.
  struct UnitPlace {
    std::string bundle, uri;
  };

 private:
  bool launch(const std::vector<std::string>& arguments, bool collectOutput, const UnitPlace& unit = {},
              bool takeProperties = false);
  void cleanUp();
  void reap(bool wait);
  void killGroupAndReap();
  // One read of what the tool wrote, without waiting; 0 when there is none.
  ssize_t readPiece(char* buffer, std::size_t size);
  void dropOutput();

  pid_t pid_ = -1;
  bool ended_ = false;
  int exitStatus_ = -1;
  int outputFd_ = -1;
  int propertiesFd_ = -1;  // the file the tool writes the snapshot to
  bool aborted_ = false;
  std::size_t outputKept_ = 0;
  bool outputCut_ = false;
  int frontRequests_ = 0;
};
