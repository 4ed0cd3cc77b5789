#include "engine/files/sector_cache.h"

#include <cstring>

// --- Sector -------------------------------------------------------------

uint64_t CZEPTSector::Pack(Word w) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(w.block)) << 32) |
         (static_cast<uint64_t>(static_cast<uint32_t>(w.uses) & 0xFFFFFF) << 8) |
         static_cast<uint64_t>(w.state & 0xFF);
}

CZEPTSector::Word CZEPTSector::Unpack(uint64_t bits) {
  Word w;
  w.state = static_cast<int>(bits & 0xFF);
  w.uses = static_cast<int32_t>((bits >> 8) & 0xFFFFFF);
  w.block = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
  return w;
}

CZEPTSector::CZEPTSector(CZEPTSectorCache* cache, uint8_t* data)
    : cache_(cache), data_(data), word_(Pack({kEmpty, 0, 0})) {}

int CZEPTSector::State() const { return Unpack(word_.load(std::memory_order_acquire)).state; }
int32_t CZEPTSector::Uses() const { return Unpack(word_.load(std::memory_order_acquire)).uses; }
int32_t CZEPTSector::Block() const { return Unpack(word_.load(std::memory_order_acquire)).block; }

void CZEPTSector::SubmitBlock(int32_t block, bool read, bool async) {
  cache_->Submit(data_, base_ + static_cast<int64_t>(block) * kBytes, kBytes, read, async, this);
}

int32_t CZEPTSector::Load(int32_t block, bool async) {
  if (!data_) return 0;
  uint64_t bits = word_.load(std::memory_order_acquire);
  for (;;) {
    Word w = Unpack(bits);
    Word next = w;
    bool startRead = false;
    if ((w.state == kLoading || w.state == kLoaded) && w.block == block) {
      ++next.uses;
    } else if (w.state >= kLoading) {
      return 0;
    } else if (w.state == kFree && w.block == block && block != 0) {
      next = {kLoaded, 1, block};  // the data are still those of the block
    } else {
      next = {kLoading, 1, block};
      startRead = true;
    }
    if (word_.compare_exchange_weak(bits, Pack(next), std::memory_order_acq_rel)) {
      if (startRead) SubmitBlock(block, true, async);
      return next.uses;
    }
  }
}

bool CZEPTSector::UseLoaded(int32_t block) {
  uint64_t bits = word_.load(std::memory_order_acquire);
  for (;;) {
    Word w = Unpack(bits);
    if (w.state != kLoaded || w.block != block) return false;
    ++w.uses;
    if (word_.compare_exchange_weak(bits, Pack(w), std::memory_order_acq_rel)) return true;
  }
}

int32_t CZEPTSector::Release(bool async) {
  uint64_t bits = word_.load(std::memory_order_acquire);
  for (;;) {
    Word w = Unpack(bits);
    if (w.uses <= 0) {
      cache_->NoteAsymmetricFree();
      return 0;
    }
    Word next = w;
    --next.uses;
    bool write = false;
    if (next.uses == 0) {
      if (w.state == kDirty) {
        next.state = kWriting;
        write = true;
      } else if (w.state == kLoaded) {
        next.state = kFree;
      }
      // A loading sector stays loading; its completion frees it.
    }
    if (word_.compare_exchange_weak(bits, Pack(next), std::memory_order_acq_rel)) {
      if (write) SubmitBlock(w.block, false, async);
      return next.uses;
    }
  }
}

void CZEPTSector::Flush() {
  uint64_t bits = word_.load(std::memory_order_acquire);
  for (;;) {
    Word w = Unpack(bits);
    Word next = w;
    next.uses = 0;
    const bool write = w.state == kDirty;
    if (write) next.state = kWriting;
    else if (w.state == kLoaded) next.state = kFree;
    if (word_.compare_exchange_weak(bits, Pack(next), std::memory_order_acq_rel)) {
      if (write) SubmitBlock(w.block, false, false);
      return;
    }
  }
}

void CZEPTSector::Reset() { word_.store(Pack({kEmpty, 0, 0}), std::memory_order_release); }

void CZEPTSector::MarkDirty() {
  Word w = Unpack(word_.load());
  w.state = kDirty;
  word_.store(Pack(w));
}

void CZEPTSector::MarkLoaded() {
  Word w = Unpack(word_.load());
  w.state = kLoaded;
  word_.store(Pack(w));
}

void CZEPTSector::MarkFree() {
  Word w = Unpack(word_.load());
  w.state = kFree;
  word_.store(Pack(w));
}

void CZEPTSector::Completed(bool read) {
  uint64_t bits = word_.load(std::memory_order_acquire);
  for (;;) {
    Word w = Unpack(bits);
    Word next = w;
    if (read && (w.state == kLoading || w.state == kWriting)) {
      next.state = w.uses > 0 ? kLoaded : kFree;
    } else if (!read && !(w.state == kEmpty || w.state == kFree)) {
      next.state = kFree;
    } else {
      return;
    }
    if (word_.compare_exchange_weak(bits, Pack(next), std::memory_order_acq_rel)) return;
  }
}

// --- Cache --------------------------------------------------------------

// Each sector, the header cursor's included, has at most one asynchronous
// request in flight: a load or a write-back.
CZEPTSectorCache::CZEPTSectorCache(int32_t sectors)
    : CZEPTAsyncIO(sectors + 1), storage_(new uint8_t[static_cast<size_t>(sectors + 1) * CZEPTSector::kBytes]) {
  auto bytesOf = [this](int32_t sector) { return storage_.get() + static_cast<size_t>(sector) * CZEPTSector::kBytes; };
  sectors_.reserve(static_cast<size_t>(sectors));
  for (int32_t i = 0; i < sectors; ++i) sectors_.push_back(std::make_unique<CZEPTSector>(this, bytesOf(i)));
  cursorSector_ = std::make_unique<CZEPTSector>(this, bytesOf(sectors));
  CacheBytesTotal().fetch_add(static_cast<int64_t>(sectors) * CZEPTSector::kBytes);
}

CZEPTSectorCache::~CZEPTSectorCache() {
  CacheBytesTotal().fetch_sub(static_cast<int64_t>(sectors_.size()) * CZEPTSector::kBytes);
}

bool CZEPTSectorCache::Open(const std::filesystem::path& path, bool readOnly) {
  if (ForkIsOpen()) return false;
  // The file may have changed while the cache was closed: trust no block.
  WaitForEmptyQueue();
  for (auto& s : sectors_) s->Reset();
  cursorSector_->Reset();
  cursor_ = 0;
  ForgetReads();
  return OpenFork(path, readOnly);
}

void CZEPTSectorCache::Close() {
  FlushAll();
  CloseFork();
}

void CZEPTSectorCache::SetBase(int64_t offset) {
  base_ = offset;
  ForgetReads();
  for (auto& s : sectors_) s->SetBase(offset);
}

void CZEPTSectorCache::ForgetReads() {
  lastReadBlock_ = -1;
  lastReadSector_ = nullptr;
  batchFrom_ = batchTo_ = -1;
}

void CZEPTSectorCache::DropAll() {
  WaitForEmptyQueue();
  for (auto& s : sectors_) s->Reset();
  ForgetReads();
}

CZEPTSector* CZEPTSectorCache::GetBlock(int32_t block) {
  CZEPTSector* chosen = nullptr;
  for (auto& s : sectors_) {
    if (s->Block() == block && s->State() != CZEPTSector::kEmpty) {
      chosen = s.get();
      break;
    }
  }
  if (!chosen) {
    for (auto& s : sectors_) {
      if (s->IsFree()) {
        chosen = s.get();
        break;
      }
    }
  }
  if (!chosen) {
    overflows_.fetch_add(1);
    return nullptr;
  }
  chosen->Load(block, true);
  return chosen;
}

int CZEPTSectorCache::Hint(int64_t offset, int64_t count) {
  if (offset < 0 || count <= 0) return 1;
  const int32_t first = static_cast<int32_t>(offset / CZEPTSector::kBytes);
  int64_t remaining = count;
  int32_t block = first;
  int64_t inBlock = CZEPTSector::kBytes - offset % CZEPTSector::kBytes;
  while (remaining > 0) {
    CZEPTSector* s = GetBlock(block);
    if (!s || s->Block() != block || s->IsFree()) {
      // Give back what this hint took.
      for (int32_t b = first; b < block; ++b) {
        for (auto& held : sectors_) {
          if (held->Block() == b && !held->IsFree()) {
            held->Release(true);
            break;
          }
        }
      }
      return 0;
    }
    remaining -= inBlock;
    inBlock = CZEPTSector::kBytes;
    ++block;
  }
  return 1;
}

int CZEPTSectorCache::Unhint(int64_t offset, int64_t count) {
  if (offset < 0 || count <= 0) return 1;
  const int32_t first = static_cast<int32_t>(offset / CZEPTSector::kBytes);
  const int32_t last = static_cast<int32_t>((offset + count - 1) / CZEPTSector::kBytes);
  for (int32_t b = first; b <= last; ++b) {
    bool released = false;
    for (auto& s : sectors_) {
      if (s->Block() == b && !s->IsFree() && s->Uses() > 0) {
        s->Release(true);
        released = true;
        break;
      }
    }
    if (!released) {
      unhintFailures_.fetch_add(1);
      FlushAll();
      break;
    }
  }
  return 1;
}

CZEPTSector* CZEPTSectorCache::Read(int64_t offset, int32_t* wanted, bool hinted) {
  if (offset < 0 || !wanted) return nullptr;
  const int32_t block = static_cast<int32_t>(offset / CZEPTSector::kBytes);
  const int32_t left = CZEPTSector::kBytes - static_cast<int32_t>(offset % CZEPTSector::kBytes);
  if (*wanted > left) *wanted = left;
  CZEPTSector* chosen = nullptr;
  // A hinted read takes only a sector that holds the block's data now: one
  // found loaded may be let go and read into again before a separate load
  // would take it, and its data would be read while they are written.
  if (hinted) {
    for (auto& s : sectors_)
      if (s->UseLoaded(block)) return s.get();
    return nullptr;
  }
  // A block an earlier read brought in (or is bringing in) serves without a
  // read of its own; a block still loading is waited for, so that the
  // answer never overtakes a queued read.
  // Consecutive reads mostly stay in the block of the last one.
  if (lastReadSector_ && lastReadSector_->Block() == block && lastReadSector_->State() == CZEPTSector::kFree)
    chosen = lastReadSector_;
  else
    chosen = HeldSector(block);
  if (chosen && chosen->State() == CZEPTSector::kLoading) WaitForLoad(*chosen);
  if (!chosen) chosen = FreeSectorOutside(block, block + kReadAheadBlocks);
  if (!chosen || chosen->Load(block, false) == 0) return nullptr;
  // Let go and taken for the same block again since the wait above: its
  // read is waited for too.
  if (chosen->State() == CZEPTSector::kLoading) WaitForLoad(*chosen);
  lastReadSector_ = chosen;
  ReadAhead(block);
  return chosen;
}

// Only the block's own read is waited for: the rest of its read-ahead batch
// goes on while the caller works on this one.
void CZEPTSectorCache::WaitForLoad(const CZEPTSector& sector) {
  WaitForRequest([](const void* loading) { return static_cast<const CZEPTSector*>(loading)->State() != CZEPTSector::kLoading; },
                 &sector);
}

CZEPTSector* CZEPTSectorCache::HeldSector(int32_t block) const {
  for (auto& s : sectors_) {
    const int state = s->State();
    if (s->Block() == block && (state == CZEPTSector::kFree || state == CZEPTSector::kLoading ||
                                state == CZEPTSector::kLoaded))
      return s.get();
  }
  return nullptr;
}

CZEPTSector* CZEPTSectorCache::FreeSectorOutside(int32_t first, int32_t last) const {
  CZEPTSector* fallback = nullptr;
  for (auto& s : sectors_) {
    if (!s->IsFree()) continue;
    const int32_t held = s->Block();
    if (s->State() == CZEPTSector::kEmpty || held < first || held > last) return s.get();
    if (!fallback) fallback = s.get();
  }
  return fallback;
}

// Unhinted reads go through the file front to back: each new block starts
// asynchronous reads of the blocks after it, so the disk works while the
// caller renders and the next blocks are there when it asks.  The sectors
// are let go at once and end free, still holding their blocks.  The window
// is topped up in batches, once half of it is used up or when the next block
// is missing, so that the I/O thread is woken once per batch rather than
// once per block.
void CZEPTSectorCache::ReadAhead(int32_t block) {
  if (block == lastReadBlock_) return;
  lastReadBlock_ = block;
  // Moving on inside the last batch, with less than half of the window past
  // its end, there is nothing to top up yet: no walk over the sectors. (Should
  // one of its blocks have been taken meanwhile, its read loads it.)
  if (block >= batchFrom_ && block + 1 < batchTo_ && block + 1 + kReadAheadBlocks - batchTo_ < kReadAheadBlocks / 2)
    return;
  // One walk over the sectors: which blocks of the window are held already,
  // and which free sectors hold nothing of it.
  uint32_t held = 0;  // bit i: block + 1 + i
  CZEPTSector* spare[kReadAheadBlocks];
  int32_t spares = 0;
  for (auto& s : sectors_) {
    const int state = s->State();
    const int32_t b = s->Block();
    const bool inWindow = state != CZEPTSector::kEmpty && b >= block && b <= block + kReadAheadBlocks;
    if (inWindow && b > block &&
        (state == CZEPTSector::kFree || state == CZEPTSector::kLoading || state == CZEPTSector::kLoaded))
      held |= 1u << (b - block - 1);
    if (!inWindow && (state == CZEPTSector::kEmpty || state == CZEPTSector::kFree) && spares < kReadAheadBlocks)
      spare[spares++] = s.get();
  }
  int32_t missing = 0;
  for (int32_t i = 0; i < kReadAheadBlocks; ++i) {
    if (base_ + static_cast<int64_t>(block + 1 + i) * CZEPTSector::kBytes >= ForkLength()) break;
    if (!(held & (1u << i))) ++missing;
  }
  const bool nextMissing = missing > 0 && !(held & 1u);
  if (!nextMissing && missing < kReadAheadBlocks / 2) return;
  const Batch batch;
  int32_t used = 0;
  bool whole = true;  // every missing block of the window was asked for
  for (int32_t i = 0; i < kReadAheadBlocks; ++i) {
    const int32_t b = block + 1 + i;
    if (base_ + static_cast<int64_t>(b) * CZEPTSector::kBytes >= ForkLength()) break;
    if (held & (1u << i)) continue;
    if (used == spares) {
      whole = false;
      break;
    }
    CZEPTSector* s = spare[used++];
    if (s->Load(b, true) > 0) s->Release(true);
    else whole = false;
  }
  batchFrom_ = whole ? block : -1;
  batchTo_ = whole ? block + 1 + kReadAheadBlocks : -1;
}

bool CZEPTSectorCache::ReleaseRead(CZEPTSector* sector, bool async) {
  return sector && sector->Release(async) > 0;
}

void CZEPTSectorCache::FlushAll() {
  for (auto& s : sectors_) s->Flush();
  cursorSector_->Flush();
}

void CZEPTSectorCache::Completion(void* userValue, bool read, bool ok) {
  // The sector still completes (with zeros) so that nobody waits on it; the
  // flag lets a bounce or burn learn that its audio is not the file's.
  if (read && !ok) readFailed_.store(true, std::memory_order_release);
  if (userValue) static_cast<CZEPTSector*>(userValue)->Completed(read);
}

bool CZEPTSectorCache::Seek(int64_t position) {
  if (position < 0) return false;
  const int32_t block = static_cast<int32_t>(position / CZEPTSector::kBytes);
  if (cursorSector_->Block() != block || cursorSector_->IsFree()) {
    if (!cursorSector_->IsFree()) cursorSector_->Release(false);
    // Cursor blocks count from the start of the fork, whatever the base.
    cursorSector_->SetBase(0);
    if (cursorSector_->Load(block, false) == 0) return false;
  }
  cursor_ = position;
  return true;
}

bool CZEPTSectorCache::ReadByte(uint8_t* out) {
  if (cursor_ >= ForkLength()) return false;
  if (!Seek(cursor_)) return false;
  if (!cursorSector_->IsUsable()) return false;
  *out = cursorSector_->Data()[cursor_ % CZEPTSector::kBytes];
  ++cursor_;
  return true;
}

bool CZEPTSectorCache::ReadBytes(uint8_t* out, int count) {
  for (int i = 0; i < count; ++i)
    if (!ReadByte(out + i)) return false;
  return true;
}

namespace {

uint64_t Assemble(const uint8_t* bytes, int count, bool bigEndian) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t b = bigEndian ? bytes[i] : bytes[count - 1 - i];
    value = (value << 8) | b;
  }
  return value;
}

}  // namespace

bool CZEPTSectorCache::Read16(uint16_t* out, bool bigEndian) {
  uint8_t b[2];
  if (!ReadBytes(b, 2)) return false;
  *out = static_cast<uint16_t>(Assemble(b, 2, bigEndian));
  return true;
}

bool CZEPTSectorCache::Read32(uint32_t* out, bool bigEndian) {
  uint8_t b[4];
  if (!ReadBytes(b, 4)) return false;
  *out = static_cast<uint32_t>(Assemble(b, 4, bigEndian));
  return true;
}

bool CZEPTSectorCache::Read64(uint64_t* out, bool bigEndian) {
  uint8_t b[8];
  if (!ReadBytes(b, 8)) return false;
  *out = Assemble(b, 8, bigEndian);
  return true;
}

bool CZEPTSectorCache::ReadExtended(uint32_t* rate) {
  uint8_t b[10];
  if (!ReadBytes(b, 10)) return false;
  *rate = ExtendedToRate(static_cast<uint16_t>(Assemble(b, 2, true)),
                         static_cast<uint16_t>(Assemble(b + 2, 2, true)));
  return true;
}

bool CZEPTSectorCache::ReadDouble(double* out) {
  uint64_t bits = 0;
  if (!Read64(&bits, true)) return false;
  std::memcpy(out, &bits, sizeof bits);
  return true;
}

uint32_t ExtendedToRate(uint16_t exponent, uint16_t mantissaTop) {
  const int shift = static_cast<int>(exponent) - 16398;
  // Shifts of 32 places or more, either way, leave nothing of a 32-bit value.
  if (shift >= 32 || shift <= -32) return 0;
  const uint32_t m = mantissaTop;
  return shift >= 0 ? (m << shift) : (m >> -shift);
}

void RateToExtended(uint32_t rate, uint8_t out[10]) {
  uint32_t e = 16398;
  uint32_t m = rate;
  while (m > 32767) {
    ++e;
    m >>= 1;
  }
  out[0] = static_cast<uint8_t>(e >> 8);
  out[1] = static_cast<uint8_t>(e);
  out[2] = static_cast<uint8_t>(m >> 8);
  out[3] = static_cast<uint8_t>(m);
  std::memset(out + 4, 0, 6);
}
