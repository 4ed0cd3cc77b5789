#pragma once
// Each audio file reads its data fork through a fixed set of 48 KB block
// buffers filled by the I/O thread.  The render side announces the ranges it
// will need (hints) and later takes only blocks that are already loaded, so
// it never waits for the disk.  A separate cursor block serves the header
// parser byte by byte.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/files/async_io.h"

class CZEPTSectorCache;

class CZEPTSector {
 public:
  static constexpr int32_t kBytes = 0xC000;

  enum State { kEmpty = 0, kFree = 1, kLoading = 2, kLoaded = 3, kDirty = 4, kWriting = 5 };

  // `data` holds kBytes and belongs to the cache.
  CZEPTSector(CZEPTSectorCache* cache, uint8_t* data);

  // Answers the number of users, 0 when refused.
  int32_t Load(int32_t block, bool async);
  // One user more, only while the sector holds the block as loaded (as Load
  // takes it): checked and taken in one step, so that the sector cannot be
  // let go and read into again in between. False, taking nothing, otherwise.
  bool UseLoaded(int32_t block);
  // One user less; at none a dirty sector is written back.  Answers the users
  // left, 0 for a sector that had none.
  int32_t Release(bool async);
  void Flush();
  // Forgets the block: the sector is empty again.
  void Reset();
  void MarkDirty();
  void MarkLoaded();
  void MarkFree();

  int State() const;
  int32_t Uses() const;
  int32_t Block() const;
  bool IsFree() const { const int s = State(); return s == kEmpty || s == kFree; }
  bool IsUsable() const { const int s = State(); return s == kLoaded || s == kDirty; }
  uint8_t* Data() const { return data_; }
  void SetBase(int64_t base) { base_ = base; }

  // Called by the cache when the I/O thread finished a request of this sector.
  void Completed(bool read);

 private:
  // State, users and block live in one word so that the render thread, the
  // I/O thread and the main thread change them together without a lock.
  struct Word {
    int state;
    int32_t uses;
    int32_t block;
  };
  static uint64_t Pack(Word w);
  static Word Unpack(uint64_t bits);
  void SubmitBlock(int32_t block, bool read, bool async);

  CZEPTSectorCache* cache_;
  uint8_t* data_;
  std::atomic<uint64_t> word_;
  int64_t base_ = 0;
};

class CZEPTSectorCache : public CZEPTAsyncIO {
 public:
  static constexpr int32_t kDefaultSectors = 108;
  // Blocks an unhinted read asks for ahead of its own: 768 KB.
  static constexpr int32_t kReadAheadBlocks = 16;

  explicit CZEPTSectorCache(int32_t sectors = kDefaultSectors);

  bool Open(const std::filesystem::path& path, bool readOnly);
  void Close();
  void SetBase(int64_t offset);
  int64_t Base() const { return base_; }

  CZEPTSector* GetBlock(int32_t block);
  // 1 when every block of the range was obtained; otherwise releases the
  // blocks this hint took and answers 0.
  int Hint(int64_t offset, int64_t count);
  int Unhint(int64_t offset, int64_t count);
  // The sector holding the byte at offset; the wanted count is cut to the
  // bytes left in its block.  Hinted reads take only loaded blocks and never
  // start I/O.  Unhinted reads wait for their block and read the blocks after
  // it ahead.  The caller releases the sector after use.
  CZEPTSector* Read(int64_t offset, int32_t* wanted, bool hinted);
  bool ReleaseRead(CZEPTSector* sector, bool async);
  void FlushAll();
  // Drops every block held, so that blocks are counted afresh from the base.
  void DropAll();

  // Byte cursor over the data fork for header parsing.
  bool Seek(int64_t position);
  int64_t Tell() const { return cursor_; }
  int64_t Length() const { return ForkLength(); }
  bool ReadBytes(uint8_t* out, int count);
  bool Read16(uint16_t* out, bool bigEndian);
  bool Read32(uint32_t* out, bool bigEndian);
  bool Read64(uint64_t* out, bool bigEndian);
  bool ReadExtended(uint32_t* rate);  // 80-bit sample rate
  bool ReadDouble(double* out);       // big-endian

  int32_t SectorCount() const { return static_cast<int32_t>(sectors_.size()); }
  CZEPTSector* Sector(int32_t i) const { return sectors_[static_cast<size_t>(i)].get(); }

  // Diagnostics kept as counts rather than printed, so that the render
  // thread never writes to a stream.
  int32_t OverflowCount() const { return overflows_.load(); }
  int32_t UnhintFailureCount() const { return unhintFailures_.load(); }
  int32_t AsymmetricFreeCount() const { return asymmetricFrees_.load(); }
  void NoteAsymmetricFree() { asymmetricFrees_.fetch_add(1); }
  // Set when a read of the fork failed or came back short of the length the
  // fork had when it was opened; kept until cleared.
  bool ReadFailed() const { return readFailed_.load(std::memory_order_acquire); }
  void ClearReadFailure() { readFailed_.store(false, std::memory_order_release); }

  void Completion(void* userValue, bool read, bool ok) override;

 protected:
  ~CZEPTSectorCache() override;

 private:
  bool ReadByte(uint8_t* out);
  // The sector holding a block, free or not, that a load can take; none when
  // no sector holds it.
  CZEPTSector* HeldSector(int32_t block) const;
  static void WaitForLoad(const CZEPTSector& sector);
  // A free sector, one holding no block of [first, last] when there is one.
  CZEPTSector* FreeSectorOutside(int32_t first, int32_t last) const;
  void ReadAhead(int32_t block);
  // Forgets the last unhinted read and read-ahead batch.
  void ForgetReads();

  // The sectors' bytes in one allocation, the cursor's last: one request to
  // the allocator, and the system maps only the pages a sector fills, where
  // a block each would have it touch a page of every block at once.
  std::unique_ptr<uint8_t[]> storage_;
  std::vector<std::unique_ptr<CZEPTSector>> sectors_;
  std::unique_ptr<CZEPTSector> cursorSector_;
  int64_t cursor_ = 0;
  int64_t base_ = 0;
  int32_t lastReadBlock_ = -1;  // the block whose read-ahead was started last
  // The last read-ahead batch, made at block batchFrom_, asked for every
  // block up to batchTo_ (exclusive) that was not held; -1 when none did.
  int32_t batchFrom_ = -1;
  int32_t batchTo_ = -1;
  CZEPTSector* lastReadSector_ = nullptr;  // the sector of the last unhinted read
  std::atomic<int32_t> overflows_{0};
  std::atomic<int32_t> unhintFailures_{0};
  std::atomic<int32_t> asymmetricFrees_{0};
  std::atomic<bool> readFailed_{false};
};

// The 80-bit extended sample rate, taken from its first four bytes: a
// 16-bit exponent and the top 16 bits of the mantissa.
uint32_t ExtendedToRate(uint16_t exponent, uint16_t mantissaTop);
void RateToExtended(uint32_t rate, uint8_t out[10]);
