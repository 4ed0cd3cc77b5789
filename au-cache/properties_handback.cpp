#include "au-cache/properties_handback.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "au-cache/properties_info.h"

namespace {

// Far above any snapshot (channel lists and a few counts): a file larger
// than this is not one, and is not read.
constexpr off_t kMaxSnapshotBytes = 1 << 20;

std::optional<int> namedDescriptor() {
  const char* text = std::getenv(kPLVPropertiesFdVariable);
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 1024) return std::nullopt;
  return static_cast<int>(fd);
}

bool writeAll(int fd, const PLVData& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool PLVHandBackProperties(const platform::audiounit::Instance& unit) {
  const std::optional<int> fd = namedDescriptor();
  if (!fd) return false;
  const PLVData bytes = PLVPropertiesInfo(unit).archive();
  return !bytes.empty() && writeAll(*fd, bytes);
}

std::optional<PLVData> PLVReadHandedBackProperties(int fd) {
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size <= 0 || status.st_size > kMaxSnapshotBytes)
    return std::nullopt;
  PLVData bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}
