#pragma once
// Placeholder files that reserve a batch element's destination names before
// anything renders, so that a full disk, a locked volume or a bad name is
// reported at set-up.

#include <cstdint>
#include <string>

#include "platform/carbon/file_ref.h"

inline constexpr int kSvPlaceholderOk = 1;
inline constexpr int kSvPlaceholderDiskFull = 2;
inline constexpr int kSvPlaceholderLocked = 3;
inline constexpr int kSvPlaceholderNameExists = 4;
inline constexpr int kSvPlaceholderBadName = 5;
inline constexpr int kSvPlaceholderOtherError = 6;

// Proves that `byteCount` bytes fit where the path lies and leaves a 4-byte
// file there: 1 ok (reference filled), 2 disk full, 3 volume locked or
// write-protected, 4 name already exists, 5 bad name, 6 any other error.
// Nothing is left behind on failure.
int SvFile_CreatePlaceholder(const std::string& path, platform::carbon::FileRef& ref, int64_t byteCount);

// The alert text for a failure code (the byte count for a full disk).
std::string SvPlaceholderAlertText(int code, int64_t byteCount);
