#include "app/playback/batch/placeholder_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "app/document/files/file_references.h"
#include "app/playback/batch/batch_host.h"

namespace fs = std::filesystem;

namespace {
int codeOfErrno(int error) {
  switch (error) {
    case EEXIST: return kSvPlaceholderNameExists;
    case ENOSPC:
    case EDQUOT: return kSvPlaceholderDiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return kSvPlaceholderLocked;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR: return kSvPlaceholderBadName;
    default: return kSvPlaceholderOtherError;
  }
}
}  // namespace

int SvFile_CreatePlaceholder(const std::string& path, platform::carbon::FileRef& ref, int64_t byteCount) {
  const fs::path target(path);
  const std::string name = target.filename().string();
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return kSvPlaceholderBadName;
  std::error_code error;
  if (fs::symlink_status(target, error).type() != fs::file_type::not_found) return kSvPlaceholderNameExists;
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  if (!fs::is_directory(folder, error)) return kSvPlaceholderOtherError;
  const int space = SvTestDiskSpace(folder, byteCount < 0 ? 0 : byteCount);
  if (space != 1) return space;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return codeOfErrno(errno);
  int code = kSvPlaceholderOk;
  if (::ftruncate(fd, 4) != 0) code = codeOfErrno(errno);
  if (::close(fd) != 0 && code == kSvPlaceholderOk) code = codeOfErrno(errno);
  if (code == kSvPlaceholderOk && platform::carbon::FileRef::fromPath(target, ref) != platform::carbon::Status::ok)
    code = kSvPlaceholderOtherError;
  if (code != kSvPlaceholderOk) fs::remove(target, error);
  return code;
}

std::string SvPlaceholderAlertText(int code, int64_t byteCount) {
  switch (code) {
    case kSvPlaceholderDiskFull:
      return SvBatch_Format(SvBatch_Str("There is not enough space on the disk (%1.2f MB needed). ").c_str(),
                            static_cast<double>(static_cast<float>(static_cast<double>(byteCount) / 1048576.0)));
    case kSvPlaceholderLocked: return SvBatch_Str("The volume is locked. ");
    case kSvPlaceholderNameExists: return SvBatch_Str("The name already exists. ");
    case kSvPlaceholderBadName: return SvBatch_Str("The file name is not correct. ");
    default: return SvBatch_Str("There was a error creating the disk file. ");
  }
}
