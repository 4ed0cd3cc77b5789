#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/carbon/errors.h"
#include "platform/carbon/file_ref.h"

namespace platform::carbon {

// A stored reference to a file that survives moves of the document: the
// file's path, name, device and inode, encoded in our own small format.
// Resolution tries the path first, then the name in a given folder (the
// document's), so a document moved together with its audio still finds it.
class AliasRecord {
 public:
  AliasRecord() = default;

  // paramError for an undefined reference.
  static Status fromFileRef(const FileRef& file, AliasRecord& out);
  // fileNotFound when nothing exists at the path.
  static Status fromPath(const std::filesystem::path& path, AliasRecord& out);

  // Decodes stored bytes; paramError when they are damaged (wrong magic or
  // version, lengths beyond the bytes, a name that is not a plain file name).
  static Status decode(std::span<const std::uint8_t> bytes, AliasRecord& out);
  std::vector<std::uint8_t> encode() const;
  // The size of the record that begins the bytes (stored records may be
  // followed by padding); 0 when the bytes do not hold a whole record.
  static std::size_t storedSize(std::span<const std::uint8_t> bytes);

  bool isDefined() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  const std::string& name() const { return name_; }
  std::uint64_t device() const { return device_; }
  std::uint64_t inode() const { return inode_; }

  // Resolves by the recorded path. changed is set when the object found is
  // not the recorded one (other device or inode). fileNotFound when nothing
  // is there.
  Status resolve(FileRef& out, bool& changed) const;
  // Resolves by the recorded name inside the folder; ok only when such a
  // file exists there and is not a directory (notAFile); fileNotFound when
  // there is nothing of that name.
  Status resolveInFolder(const std::filesystem::path& folder, FileRef& out) const;
  // By path first, then by name in the folder (skipped when folder is empty).
  // changed is set when the file found is not the recorded object.
  Status resolve(const std::filesystem::path& folder, FileRef& out, bool& changed) const;

  bool operator==(const AliasRecord& other) const = default;

 private:
  std::filesystem::path path_;
  std::string name_;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
};

}  // namespace platform::carbon
