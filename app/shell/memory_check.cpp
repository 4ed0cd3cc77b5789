#include "app/shell/memory_check.h"

#include <unistd.h>

#include <fstream>
#include <iostream>

std::optional<std::int64_t> SvApp_VirtualSizeMiB() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0;
  if (!(statm >> pages)) return std::nullopt;
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return std::nullopt;
  return (pages * pageSize) >> 20;
}

bool SvApp_CheckMemory(std::int64_t virtualSizeMiB, bool smallAddressSpace, std::ostream& console) {
  if (!smallAddressSpace || virtualSizeMiB <= kSvMemoryWarningMiB) return false;
  console << kSvMemoryWarning << '\n';
  return true;
}

void SvApp_CheckMemory() {
  if (const auto size = SvApp_VirtualSizeMiB()) SvApp_CheckMemory(*size, sizeof(void*) <= 4, std::cerr);
}
