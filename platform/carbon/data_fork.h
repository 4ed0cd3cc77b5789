#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/carbon/errors.h"
#include "platform/carbon/file_ref.h"

namespace platform::carbon {

enum class ForkAccess {
  readOnly,
  readWrite,
  // Creates the file when it is missing, opens it read-write and empties it.
  create,
};

// An open data fork (the ordinary contents of a file) with 64-bit positions.
// Owns its descriptor; closes it when destroyed. Not shared between threads
// without the caller's own locking (the current position is shared state).
class DataFork {
 public:
  DataFork() = default;
  ~DataFork();
  DataFork(DataFork&& other) noexcept;
  DataFork& operator=(DataFork&& other) noexcept;
  DataFork(const DataFork&) = delete;
  DataFork& operator=(const DataFork&) = delete;

  // alreadyOpen when this object holds an open fork already.
  Status open(const std::filesystem::path& path, ForkAccess access);
  Status open(const FileRef& file, ForkAccess access);
  bool isOpen() const { return descriptor_ >= 0; }
  // notOpen when nothing was open.
  Status close();

  // Positioned I/O that neither uses nor moves the current position.
  // A read that reaches the end answers endOfFile with the bytes it got.
  Status readAt(std::int64_t position, void* buffer, std::size_t count, std::size_t& bytesRead);
  Status writeAt(std::int64_t position, const void* data, std::size_t count,
                 std::size_t& bytesWritten);

  // I/O at the current position, which moves past the bytes transferred.
  Status read(void* buffer, std::size_t count, std::size_t& bytesRead);
  Status write(const void* data, std::size_t count, std::size_t& bytesWritten);

  std::int64_t position() const { return position_; }
  // Moves the current position; a position past the end first extends the
  // fork to it (the new bytes read as zeros). positionError when negative.
  Status setPosition(std::int64_t position);

  Status size(std::int64_t& bytes) const;
  // Sets the size; the fork is cut or extended with zeros.
  Status setSize(std::int64_t bytes);
  // Cuts the fork at the current position.
  Status truncateAtPosition();
  // Waits until the written bytes are on the disk; an error the disk
  // reports for earlier writes comes back here.
  Status flush();

 private:
  int descriptor_ = -1;
  bool writable_ = false;
  std::int64_t position_ = 0;
};

// Waits until a folder's entries are on the disk, so that a file made in it
// is still found after a power cut.
Status flushFolder(const std::filesystem::path& folder);

}  // namespace platform::carbon
