#pragma once
// One audio file of the engine: where it is, its format, its sector cache
// and, for a split-stereo pair, the right-channel file read with it.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/files/file_header.h"
#include "engine/files/ref_obj.h"
#include "platform/carbon/data_fork.h"

class CZEPTSectorCache;

class CZEPTAudioFile : public CRefObj {
 public:
  enum EFileFormat { kCreateWave = 1, kCreateAiff = 2, kCreateSd2 = 3 };

  // Recognises the file's header; the object ends closed.
  static CZEPTAudioFile* FromFile(const std::filesystem::path& path);
  // Only names a file that CreateFile will make.
  static CZEPTAudioFile* ForNewFile(const std::filesystem::path& path);

  bool IsValid() const { return valid_; }
  bool Exists() const { return exists_; }
  bool IsOpen() const { return open_; }
  const std::filesystem::path& Path() const { return path_; }
  const SFileFormat& Format() const { return header_.Format(); }
  int32_t ApplicationFileType() const { return header_.ApplicationFileType(); }
  // A recognised container the engine does not play (see
  // CZEPTFileHeader::UnplayableFormat); null when the file plays or was not
  // recognised at all.
  const SFileFormat* UnplayableFormat() const { return exists_ ? nullptr : header_.UnplayableFormat(); }

  // Only when valid, existing and not open.
  bool Open(bool readOnly);
  // Only when valid, existing and open; waits until no request is pending.
  bool Close();
  // Closes the cache without touching the open mark.
  void CloseCacheOnly();

  void SetRightFile(CZEPTAudioFile* right) { right_ = right; }
  CZEPTAudioFile* RightFile() const { return right_; }
  bool IsStereo() const { return Format().channels == 2; }
  int32_t FramesAsStored() const { return Format().frames; }
  int32_t FramesAtEngineRate() const;

  // Forwarded to this file and then to the right file; the conjunction.
  bool Hint(int32_t startFrame, int32_t frames);
  bool Unhint(int32_t startFrame, int32_t frames);
  // Reads at least one render block, or wantedFrames when more (see
  // CZEPTFileHeader::ReadSamples).
  bool Read(int32_t startFrame, bool hinted, SFileRead* out, SFileRead* rightOut, int32_t wantedFrames = 0);
  void ReleaseRead(SFileRead* read, SFileRead* rightRead);
  void Flush();

  // A read of frames the file claims to hold failed, here or in the right
  // file. Set from the render and I/O threads without a lock; kept until
  // cleared, so that a bounce or burn can fail with the file's name.
  void NoteReadFailure() { readFailed_.store(true, std::memory_order_release); }
  bool ReadFailed() const;
  void ClearReadFailure();

  // Makes the file on disk with an empty or silent body and reads it back.
  bool CreateFile(int32_t channels, int32_t frames, int format, int32_t bytesPerSample,
                  int32_t rate);
  bool FinishHeader(int32_t frames);
  // Opens the data fork for writing at the header size (at the end when the
  // size is negative); false when it is open already or cannot be opened.
  bool OpenForAppending(int64_t headerSize);
  // Writes what is still gathered, then closes; false when either failed.
  bool CloseWriteFork();
  // Appends count samples, every stride-th float, in the file's own sample
  // format.  They are gathered and reach the disk in large writes: when the
  // gathering buffer is full, at FlushWrites and at CloseWriteFork.  False
  // when the fork is not open or the disk refused an earlier write.
  bool WriteSamples(const float* samples, int32_t count, int32_t stride);
  // Hands the gathered samples to the disk; false when this or an earlier
  // write since opening was refused.
  bool FlushWrites();
  bool DeleteFile();

  CZEPTSectorCache* Cache() const { return cache_; }

 protected:
  ~CZEPTAudioFile() override;

 private:
  explicit CZEPTAudioFile(const std::filesystem::path& path);
  bool Recognise();

  std::filesystem::path path_;
  bool open_ = false;
  bool exists_ = false;
  bool valid_ = false;
  CZEPTAudioFile* right_ = nullptr;
  CZEPTSectorCache* cache_;
  CZEPTFileHeader header_;
  platform::carbon::DataFork writeFork_;
  std::unique_ptr<uint8_t[]> converted_;  // samples as the file stores them, not yet written
  size_t pendingBytes_ = 0;
  bool writeFailed_ = false;
  std::atomic<bool> readFailed_{false};
};

// The cell behind a disk-file handle: one reference to its audio file.
struct SDiskFile {
  CZEPTAudioFile* file = nullptr;
};
