#pragma once
// Copies the regions that need no processing straight from their files into
// CD audio, and tells the caller which frames it must render itself.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/carbon/data_fork.h"

struct SRegion;

class CSVDirectMappedReader {
 public:
  struct SEntry {
    std::filesystem::path file;
    platform::carbon::DataFork fork;
    int64_t start = 0;
    int64_t end = 0;
    int64_t fileOffset = 0;  // byte position of the region's first frame
    bool stereo = true;
    bool open = false;
    bool swap = false;
  };

  CSVDirectMappedReader() = default;
  CSVDirectMappedReader(const CSVDirectMappedReader&) = delete;
  CSVDirectMappedReader& operator=(const CSVDirectMappedReader&) = delete;

  // Ignores a null region or one without a recognised file.
  void Add(const SRegion* region);
  void Clear();
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

  // Copies 16-bit stereo frames of the entries that cover [position,
  // position + count) into the buffer, advancing position and count. Stops
  // at the first frame no entry covers and sets renderCount to the frames the
  // caller must render from there: up to the next entry, or all that remain.
  // Answers the frames copied.
  int64_t Read(int16_t* buffer, int64_t& position, int64_t& count, int64_t& renderCount);

  // The first file that could not be opened or read in full since the
  // entries were added or the failure was cleared; none when all were read.
  const std::optional<std::filesystem::path>& FailedFile() const { return failedFile_; }
  void ClearFailure() { failedFile_.reset(); }

 private:
  void NoteFailure(const SEntry& entry);
  SEntry* Covering(int64_t position, int64_t count);
  void CopyFrames(SEntry& entry, int16_t* buffer, int64_t position, int64_t frames);
  void CloseCurrent();

  std::vector<std::unique_ptr<SEntry>> entries_;
  SEntry* current_ = nullptr;
  std::optional<std::filesystem::path> failedFile_;
};
