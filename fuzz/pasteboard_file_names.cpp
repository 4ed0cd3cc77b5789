// The file names another program drops on the region list: every path
// taken is absolute and holds no NUL.

#include <cstddef>
#include <cstdint>

#include "app/window/lists/pasteboard_paths.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::AsText(data, size));
  for (const std::string& path : SvPasteboard_FilePaths(text)) {
    fuzz::Require(!path.empty() && path[0] == '/', "a dropped path is absolute");
    fuzz::Require(path.find('\0') == std::string::npos, "a dropped path holds no NUL");
  }
  return 0;
}
