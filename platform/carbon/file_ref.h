#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/carbon/errors.h"

namespace platform::carbon {

// A reference to an existing file or folder: its path together with the
// device and inode it had when the reference was made, so that two
// references can be compared by identity and a replaced file can be noticed.
class FileRef {
 public:
  // An undefined reference: names nothing.
  FileRef() = default;

  // Makes a reference to the object at the path (links followed).
  // fileNotFound when nothing is there; out is left undefined on failure.
  static Status fromPath(const std::filesystem::path& path, FileRef& out);

  bool isDefined() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // The last path component, with or without its extension.
  std::string name(bool withExtension = true) const;
  std::uint64_t device() const { return device_; }
  std::uint64_t inode() const { return inode_; }

  // Answers the path when something still exists there. replaced is set
  // when that object is not the one the reference was made for (the file
  // was saved over or moved away and another put in its place).
  Status resolve(std::filesystem::path& out, bool& replaced) const;

  bool isDirectory() const;
  // Removes the file (not a folder) together with its sidecar, which holds
  // its resource fork and Finder info. fileNotFound when it is gone already.
  Status deleteFile() const;

  // Two defined references are equal when they name the same device and
  // inode; two undefined references are equal.
  bool operator==(const FileRef& other) const;

 private:
  std::filesystem::path path_;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
};

}  // namespace platform::carbon
