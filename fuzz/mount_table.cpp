// Mount tables the file browser lists volumes from: every volume listed is
// an absolute path without a NUL byte, the root first, none twice.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/window/widgets/file_browser_node.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> volumes = SvxFileBrowser_LocalVolumesIn(fuzz::AsText(data, size));
  fuzz::Require(!volumes.empty() && volumes.front() == "/", "the root comes first");
  for (size_t i = 0; i < volumes.size(); ++i) {
    fuzz::Require(!volumes[i].empty() && volumes[i][0] == '/', "a volume is an absolute path");
    fuzz::Require(volumes[i].find('\0') == std::string::npos, "a volume holds no NUL byte");
    fuzz::Require(std::count(volumes.begin(), volumes.end(), volumes[i]) == 1, "no volume is listed twice");
  }
  return 0;
}
