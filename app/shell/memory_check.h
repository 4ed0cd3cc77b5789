#pragma once
// The warning written to the console, each time the main loop is about to
// wait, while the process's address space is nearly used up.

#include <cstdint>
#include <iosfwd>
#include <optional>

inline constexpr std::int64_t kSvMemoryWarningMiB = 3800;
inline constexpr const char* kSvMemoryWarning =
    " Available memory is getting low. Senvola may be come unstable... ";

// The process's virtual size in whole MiB; nothing when it cannot be read.
std::optional<std::int64_t> SvApp_VirtualSizeMiB();
// Writes the warning (and a line feed) to `console` when the size is above
// the threshold and the address space is one the threshold fits: a 4 GiB
// one. A 64-bit process reserves far more than that without being short of
// anything, so it is never warned. True when the warning was written.
bool SvApp_CheckMemory(std::int64_t virtualSizeMiB, bool smallAddressSpace, std::ostream& console);
// The check of the running process.
void SvApp_CheckMemory();
