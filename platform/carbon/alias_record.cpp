#include "platform/carbon/alias_record.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/carbon/big_endian.h"

namespace platform::carbon {
namespace {

// Stored form, big-endian: magic 'SvAl', version, device, inode, then the
// path (32-bit length and bytes) and the name (16-bit length and bytes).
constexpr std::uint32_t recordMagic = 0x5376416C;  // 'SvAl'
constexpr std::uint16_t recordVersion = 1;
constexpr std::size_t fixedSize = 4 + 2 + 8 + 8;

// The name is joined to a folder when resolving, so it must stay a single
// path component: no separators, no "." or "..", no NUL.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

bool isUsablePath(const std::string& path) {
  return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

}  // namespace

Status AliasRecord::fromFileRef(const FileRef& file, AliasRecord& out) {
  out = AliasRecord();
  if (!file.isDefined()) return Status::paramError;
  const std::string name = file.name();
  if (!isPlainFileName(name) || !isUsablePath(file.path().string())) return Status::badName;
  out.path_ = file.path();
  out.name_ = name;
  out.device_ = file.device();
  out.inode_ = file.inode();
  return Status::ok;
}

Status AliasRecord::fromPath(const std::filesystem::path& path, AliasRecord& out) {
  out = AliasRecord();
  FileRef file;
  if (Status status = FileRef::fromPath(path, file); status != Status::ok) return status;
  return fromFileRef(file, out);
}

std::size_t AliasRecord::storedSize(std::span<const std::uint8_t> bytes) {
  using namespace big_endian;
  if (bytes.size() < fixedSize + 4 || read32(bytes, 0) != recordMagic) return 0;
  const std::size_t pathLength = read32(bytes, fixedSize);
  const std::size_t nameAt = fixedSize + 4;
  if (pathLength > bytes.size() - nameAt || bytes.size() - nameAt - pathLength < 2) return 0;
  const std::size_t size = nameAt + pathLength + 2 + read16(bytes, nameAt + pathLength);
  return size <= bytes.size() ? size : 0;
}

Status AliasRecord::decode(std::span<const std::uint8_t> bytes, AliasRecord& out) {
  using namespace big_endian;
  out = AliasRecord();
  if (bytes.size() < fixedSize + 4) return Status::paramError;
  if (read32(bytes, 0) != recordMagic || read16(bytes, 4) != recordVersion)
    return Status::paramError;
  AliasRecord record;
  record.device_ = read64(bytes, 6);
  record.inode_ = read64(bytes, 14);
  std::size_t at = fixedSize;
  const std::size_t pathLength = read32(bytes, at);
  at += 4;
  if (pathLength > bytes.size() - at) return Status::paramError;
  std::string path(reinterpret_cast<const char*>(bytes.data()) + at, pathLength);
  at += pathLength;
  if (bytes.size() - at < 2) return Status::paramError;
  const std::size_t nameLength = read16(bytes, at);
  at += 2;
  if (nameLength != bytes.size() - at) return Status::paramError;
  std::string name(reinterpret_cast<const char*>(bytes.data()) + at, nameLength);
  if (!isUsablePath(path) || !isPlainFileName(name)) return Status::paramError;
  record.path_ = path;
  record.name_ = std::move(name);
  out = std::move(record);
  return Status::ok;
}

std::vector<std::uint8_t> AliasRecord::encode() const {
  using namespace big_endian;
  std::vector<std::uint8_t> out;
  if (!isDefined()) return out;
  const std::string path = path_.string();
  put32(out, recordMagic);
  put16(out, recordVersion);
  put64(out, device_);
  put64(out, inode_);
  put32(out, static_cast<std::uint32_t>(path.size()));
  out.insert(out.end(), path.begin(), path.end());
  put16(out, static_cast<std::uint16_t>(name_.size()));
  out.insert(out.end(), name_.begin(), name_.end());
  return out;
}

Status AliasRecord::resolve(FileRef& out, bool& changed) const {
  out = FileRef();
  changed = false;
  if (!isDefined()) return Status::paramError;
  FileRef found;
  if (Status status = FileRef::fromPath(path_, found); status != Status::ok)
    return status == Status::directoryNotFound ? Status::fileNotFound : status;
  changed = found.device() != device_ || found.inode() != inode_;
  out = std::move(found);
  return Status::ok;
}

Status AliasRecord::resolveInFolder(const std::filesystem::path& folder, FileRef& out) const {
  out = FileRef();
  if (!isDefined() || folder.empty()) return Status::paramError;
  const std::filesystem::path candidate = folder / name_;
  struct stat info {};
  if (::stat(candidate.c_str(), &info) != 0)
    return errno == ENOTDIR ? Status::fileNotFound : statusFromErrno(errno);
  if (S_ISDIR(info.st_mode)) return Status::notAFile;
  return FileRef::fromPath(candidate, out);
}

Status AliasRecord::resolve(const std::filesystem::path& folder, FileRef& out,
                            bool& changed) const {
  Status status = resolve(out, changed);
  if (status == Status::ok || folder.empty()) return status;
  status = resolveInFolder(folder, out);
  changed = status == Status::ok && (out.device() != device_ || out.inode() != inode_);
  return status;
}

}  // namespace platform::carbon
