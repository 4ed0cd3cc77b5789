#include "platform/carbon/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace platform::carbon::file_bytes {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  int release() {
    int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }

 private:
  int descriptor_;
};

Status writeFully(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return statusFromErrno(errno);
    }
    if (put == 0) return Status::diskFull;
    done += static_cast<std::size_t>(put);
  }
  return Status::ok;
}

// A name that no other writer uses at the same moment, in the same folder so
// that the rename stays on one file system.
std::filesystem::path temporarySibling(const std::filesystem::path& path) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".tmp-%016llx",
                static_cast<unsigned long long>(random()));
  std::filesystem::path sibling = path;
  sibling += suffix;
  return sibling;
}

}  // namespace

Status readAll(const std::filesystem::path& path, std::size_t maxBytes,
               std::vector<std::uint8_t>& out) {
  out.clear();
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return statusFromErrno(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return statusFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return Status::notAFile;
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > maxBytes)
    return Status::mapReadError;
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t got = ::read(file.get(), out.data() + done, out.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      out.clear();
      return statusFromErrno(errno);
    }
    if (got == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(got);
  }
  out.resize(done);
  return Status::ok;
}

Status replaceAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temporary;
  int descriptor = -1;
  for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
    temporary = temporarySibling(path);
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) return statusFromErrno(errno);
  }
  if (descriptor < 0) return Status::duplicateName;
  Descriptor file(descriptor);
  // Keep the permissions of the file being replaced.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) ::fchmod(file.get(), old.st_mode & 07777);
  Status status = writeFully(file.get(), bytes);
  if (status == Status::ok && ::fsync(file.get()) != 0 && errno != EINVAL)
    status = statusFromErrno(errno);
  if (status == Status::ok && ::close(file.release()) != 0) status = statusFromErrno(errno);
  if (status == Status::ok && ::rename(temporary.c_str(), path.c_str()) != 0)
    status = statusFromErrno(errno);
  if (status != Status::ok) ::unlink(temporary.c_str());
  return status;
}

}  // namespace platform::carbon::file_bytes
