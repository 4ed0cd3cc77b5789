#pragma once

#include <cstdint>

// Result codes of the file layer. The numbers are the classic negative file
// and resource error numbers, so that code which compares against them (or
// stores them) keeps working; ok is 0.
namespace platform::carbon {

enum class Status : std::int16_t {
  ok = 0,
  directoryFull = -33,
  diskFull = -34,
  ioError = -36,
  badName = -37,
  notOpen = -38,
  endOfFile = -39,
  positionError = -40,
  tooManyOpenFiles = -42,
  fileNotFound = -43,
  writeProtected = -44,
  fileLocked = -45,
  volumeLocked = -46,
  fileBusy = -47,
  duplicateName = -48,
  alreadyOpen = -49,
  // A wrong argument, or a damaged alias record.
  paramError = -50,
  permissionDenied = -54,
  // Writing through a fork opened read-only.
  writePermissionDenied = -61,
  memoryFull = -108,
  directoryNotFound = -120,
  resourceNotFound = -192,
  resourceFileNotFound = -193,
  addResourceFailed = -194,
  removeResourceFailed = -196,
  // The resource map, or the sidecar file that holds it, is damaged.
  mapReadError = -199,
  notAFile = -1302,
};

constexpr bool succeeded(Status status) { return status == Status::ok; }

// The number that callers store or compare (0 or a negative code).
constexpr int code(Status status) { return static_cast<int>(status); }

// A short English description for logs and error messages.
const char* describe(Status status);

// Maps a POSIX errno value to the nearest status.
Status statusFromErrno(int errorNumber);

}  // namespace platform::carbon
