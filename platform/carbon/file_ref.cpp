#include "platform/carbon/file_ref.h"

#include "platform/carbon/apple_double.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::carbon {

Status FileRef::fromPath(const std::filesystem::path& path, FileRef& out) {
  out = FileRef();
  if (path.empty()) return Status::paramError;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return statusFromErrno(errno);
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return Status::badName;
  out.path_ = absolute.lexically_normal();
  out.device_ = static_cast<std::uint64_t>(info.st_dev);
  out.inode_ = static_cast<std::uint64_t>(info.st_ino);
  return Status::ok;
}

std::string FileRef::name(bool withExtension) const {
  std::filesystem::path leaf = path_.filename();
  if (leaf.empty()) leaf = path_.parent_path().filename();  // "/a/b/" names "b"
  return withExtension ? leaf.string() : leaf.stem().string();
}

Status FileRef::resolve(std::filesystem::path& out, bool& replaced) const {
  replaced = false;
  if (!isDefined()) return Status::paramError;
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0) return statusFromErrno(errno);
  replaced = static_cast<std::uint64_t>(info.st_dev) != device_ ||
             static_cast<std::uint64_t>(info.st_ino) != inode_;
  out = path_;
  return Status::ok;
}

bool FileRef::isDirectory() const {
  struct stat info {};
  return isDefined() && ::stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Status FileRef::deleteFile() const {
  if (!isDefined()) return Status::paramError;
  if (isDirectory()) return Status::notAFile;
  if (::unlink(path_.c_str()) != 0) return statusFromErrno(errno);
  // The sidecar is the file's other fork: it goes with the file, so that a
  // later file of the same name does not inherit its resources.
  ::unlink(appleDoublePath(path_).c_str());
  return Status::ok;
}

bool FileRef::operator==(const FileRef& other) const {
  if (!isDefined() || !other.isDefined()) return isDefined() == other.isDefined();
  return device_ == other.device_ && inode_ == other.inode_;
}

}  // namespace platform::carbon
