// What another program drags onto a hosted editor: a URI list, text and
// bytes. Every file taken is an absolute path on this machine with a local
// URL beside it, and no file contents pass the cap.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/appkit/drag_payloads.h"

namespace {

constexpr std::size_t kCap = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace appkit = platform::appkit;
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  const char* types[] = {"text/uri-list", "text/plain;charset=utf-8", "application/octet-stream"};
  std::map<std::string, std::string> payloads;
  for (std::size_t i = 0; i < parts.size() && i < 3; ++i) payloads[types[i]] = std::string(parts[i]);
  const appkit::DragData taken = appkit::dragDataFromPayloads(payloads, kCap);
  if (const auto names = taken.find(appkit::dragType::kFileNames); names != taken.end()) {
    const auto urls = taken.find(appkit::dragType::kUrls);
    fuzz::Require(urls != taken.end() && urls->second.strings.size() == names->second.strings.size(),
                  "every file taken has its URL");
    for (std::size_t i = 0; i < names->second.strings.size(); ++i) {
      const std::string& name = names->second.strings[i];
      fuzz::Require(!name.empty() && name[0] == '/', "a dropped file is an absolute path");
      fuzz::Require(urls->second.strings[i].rfind("file:///", 0) == 0, "its URL is a local file's");
    }
  }
  if (const auto contents = taken.find(appkit::dragType::kFileContents); contents != taken.end())
    fuzz::Require(contents->second.bytes.size() <= kCap, "file contents stay under the cap");
  return 0;
}
