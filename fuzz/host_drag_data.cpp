// What another program drags onto a hosted editor: a URI list, text and
// bytes. Every file taken is an absolute path on this machine whose URL
// names the same file, and no file contents pass the cap.

#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/appkit/toolkit_host_drag.h"

namespace {

constexpr std::size_t kCap = 64;

QByteArray BytesOf(std::string_view part) {
  return QByteArray(part.data(), static_cast<qsizetype>(part.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  QMimeData mime;
  if (parts.size() > 0) mime.setData(platform::appkit::kUriListMime, BytesOf(parts[0]));
  if (parts.size() > 1) mime.setData(platform::appkit::kUtf8TextMime, BytesOf(parts[1]));
  if (parts.size() > 2) mime.setData(platform::appkit::kBytesMime, BytesOf(parts[2]));
  namespace dragType = platform::appkit::dragType;
  const platform::appkit::DragData taken = platform::appkit::dragDataFromMime(mime, kCap);
  if (const auto names = taken.find(dragType::kFileNames); names != taken.end()) {
    const auto urls = taken.find(dragType::kUrls);
    fuzz::Require(urls != taken.end() && urls->second.strings.size() == names->second.strings.size(),
                  "every file taken has its URL");
    for (std::size_t i = 0; i < names->second.strings.size(); ++i) {
      const std::string& name = names->second.strings[i];
      fuzz::Require(!name.empty() && name[0] == '/', "a dropped file is an absolute path");
      const QUrl url(QString::fromStdString(urls->second.strings[i]));
      fuzz::Require(url.isLocalFile() && url.toLocalFile().toStdString() == name, "the URL names the same file");
    }
  }
  if (const auto contents = taken.find(dragType::kFileContents); contents != taken.end())
    fuzz::Require(contents->second.bytes.size() <= kCap, "file contents stay under the cap");
  return 0;
}
