#include "platform/carbon/data_fork.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

namespace platform::carbon {
namespace {

constexpr std::int64_t maxPosition = std::numeric_limits<off_t>::max();

int openFlags(ForkAccess access) {
  switch (access) {
    case ForkAccess::readOnly: return O_RDONLY;
    case ForkAccess::readWrite: return O_RDWR;
    case ForkAccess::create: return O_RDWR | O_CREAT;
  }
  return O_RDONLY;
}

bool rangeFits(std::int64_t position, std::size_t count) {
  return position >= 0 && count <= static_cast<std::size_t>(maxPosition - position);
}

}  // namespace

DataFork::~DataFork() { close(); }

DataFork::DataFork(DataFork&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      writable_(std::exchange(other.writable_, false)),
      position_(std::exchange(other.position_, 0)) {}

DataFork& DataFork::operator=(DataFork&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    writable_ = std::exchange(other.writable_, false);
    position_ = std::exchange(other.position_, 0);
  }
  return *this;
}

Status DataFork::open(const std::filesystem::path& path, ForkAccess access) {
  if (isOpen()) return Status::alreadyOpen;
  if (path.empty()) return Status::paramError;
  int descriptor = ::open(path.c_str(), openFlags(access) | O_CLOEXEC, 0666);
  if (descriptor < 0) return statusFromErrno(errno);
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(descriptor);
    return Status::notAFile;
  }
  if (access == ForkAccess::create && ::ftruncate(descriptor, 0) != 0) {
    Status status = statusFromErrno(errno);
    ::close(descriptor);
    return status;
  }
  descriptor_ = descriptor;
  writable_ = access != ForkAccess::readOnly;
  position_ = 0;
  return Status::ok;
}

Status DataFork::open(const FileRef& file, ForkAccess access) {
  if (!file.isDefined()) return Status::paramError;
  return open(file.path(), access);
}

Status DataFork::close() {
  if (!isOpen()) return Status::notOpen;
  const int result = ::close(std::exchange(descriptor_, -1));
  const int error = errno;
  writable_ = false;
  position_ = 0;
  // The descriptor is released whatever close answers. An interrupted close
  // lost nothing; any other error (EIO, a full disk or quota reported
  // late) means written data may not have reached the disk.
  if (result == 0 || error == EINTR) return Status::ok;
  return error == EIO ? Status::ioError : statusFromErrno(error);
}

Status DataFork::readAt(std::int64_t position, void* buffer, std::size_t count,
                        std::size_t& bytesRead) {
  bytesRead = 0;
  if (!isOpen()) return Status::notOpen;
  if (!rangeFits(position, count)) return Status::positionError;
  if (count > 0 && buffer == nullptr) return Status::paramError;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  while (bytesRead < count) {
    ssize_t got = ::pread(descriptor_, bytes + bytesRead, count - bytesRead,
                          static_cast<off_t>(position + static_cast<std::int64_t>(bytesRead)));
    if (got < 0) {
      if (errno == EINTR) continue;
      return statusFromErrno(errno);
    }
    if (got == 0) return Status::endOfFile;
    bytesRead += static_cast<std::size_t>(got);
  }
  return Status::ok;
}

Status DataFork::writeAt(std::int64_t position, const void* data, std::size_t count,
                         std::size_t& bytesWritten) {
  bytesWritten = 0;
  if (!isOpen()) return Status::notOpen;
  if (!writable_) return Status::writePermissionDenied;
  if (!rangeFits(position, count)) return Status::positionError;
  if (count > 0 && data == nullptr) return Status::paramError;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (bytesWritten < count) {
    ssize_t put = ::pwrite(descriptor_, bytes + bytesWritten, count - bytesWritten,
                           static_cast<off_t>(position + static_cast<std::int64_t>(bytesWritten)));
    if (put < 0) {
      if (errno == EINTR) continue;
      return statusFromErrno(errno);
    }
    if (put == 0) return Status::diskFull;
    bytesWritten += static_cast<std::size_t>(put);
  }
  return Status::ok;
}

Status DataFork::read(void* buffer, std::size_t count, std::size_t& bytesRead) {
  Status status = readAt(position_, buffer, count, bytesRead);
  position_ += static_cast<std::int64_t>(bytesRead);
  return status;
}

Status DataFork::write(const void* data, std::size_t count, std::size_t& bytesWritten) {
  Status status = writeAt(position_, data, count, bytesWritten);
  position_ += static_cast<std::int64_t>(bytesWritten);
  return status;
}

Status DataFork::setPosition(std::int64_t position) {
  if (!isOpen()) return Status::notOpen;
  if (position < 0) return Status::positionError;
  std::int64_t current = 0;
  if (Status status = size(current); status != Status::ok) return status;
  if (position > current) {
    if (!writable_) return Status::writePermissionDenied;
    if (Status status = setSize(position); status != Status::ok) return status;
  }
  position_ = position;
  return Status::ok;
}

Status DataFork::size(std::int64_t& bytes) const {
  bytes = 0;
  if (!isOpen()) return Status::notOpen;
  struct stat info {};
  if (::fstat(descriptor_, &info) != 0) return statusFromErrno(errno);
  bytes = static_cast<std::int64_t>(info.st_size);
  return Status::ok;
}

Status DataFork::setSize(std::int64_t bytes) {
  if (!isOpen()) return Status::notOpen;
  if (!writable_) return Status::writePermissionDenied;
  if (bytes < 0) return Status::positionError;
  while (::ftruncate(descriptor_, static_cast<off_t>(bytes)) != 0) {
    if (errno != EINTR) return statusFromErrno(errno);
  }
  return Status::ok;
}

Status DataFork::truncateAtPosition() { return setSize(position_); }

Status DataFork::flush() {
  if (!isOpen()) return Status::notOpen;
  // A file system that keeps nothing to flush (a pipe, some special ones)
  // answers EINVAL: nothing of ours is left unwritten there.
  while (::fdatasync(descriptor_) != 0) {
    if (errno == EINVAL) return Status::ok;
    if (errno != EINTR) return statusFromErrno(errno);
  }
  return Status::ok;
}

Status flushFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder this process may not open holds no entry it made.
  if (descriptor < 0) return Status::ok;
  const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(descriptor);
  return synced ? Status::ok : statusFromErrno(error);
}

}  // namespace platform::carbon
