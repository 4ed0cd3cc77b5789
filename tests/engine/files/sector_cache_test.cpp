#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/files/sector_cache.h"
#include "tests/engine/test_support.h"

namespace {

using namespace engine_test;
namespace fs = std::filesystem;
constexpr int64_t kBlock = CZEPTSector::kBytes;

// A file whose every byte holds the number of its block.
fs::path BlockFile(const fs::path& dir, int blocks) {
  std::vector<uint8_t> bytes(static_cast<size_t>(blocks * kBlock));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i / kBlock);
  const fs::path path = dir / "blocks.raw";
  WriteBytes(path, bytes);
  return path;
}

int CountInState(CZEPTSectorCache* cache, int state) {
  int n = 0;
  for (int32_t i = 0; i < cache->SectorCount(); ++i) n += cache->Sector(i)->State() == state;
  return n;
}

struct OpenCache {
  CZEPTSectorCache* cache = new CZEPTSectorCache;
  explicit OpenCache(const fs::path& path) { EXPECT_TRUE(cache->Open(path, true)); }
  ~OpenCache() {
    cache->Close();
    cache->Release();
  }
};

TEST(SectorCache, HintLoadsEveryBlockOfTheRangeAndUnhintFreesThem) {
  const fs::path dir = MakeTempDir();
  OpenCache c(BlockFile(dir, 4));
  ASSERT_EQ(c.cache->Hint(kBlock / 2, 2 * kBlock), 1);  // blocks 0, 1 and 2
  CZEPTAsyncIO::WaitForEmptyQueue();
  EXPECT_EQ(CountInState(c.cache, CZEPTSector::kLoaded), 3);
  int32_t wanted = 1000000;
  CZEPTSector* s = c.cache->Read(2 * kBlock + 10, &wanted, true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(wanted, kBlock - 10);
  EXPECT_EQ(s->Data()[10], 2);
  c.cache->ReleaseRead(s, true);
  EXPECT_EQ(c.cache->Unhint(kBlock / 2, 2 * kBlock), 1);
  EXPECT_EQ(CountInState(c.cache, CZEPTSector::kFree), 3);
  EXPECT_EQ(c.cache->UnhintFailureCount(), 0);
  // Asking again for a block a free sector still holds reads nothing, except block 0.
  EXPECT_EQ(c.cache->Hint(kBlock, 1), 1);
  EXPECT_EQ(CountInState(c.cache, CZEPTSector::kLoaded), 1);
  c.cache->Unhint(kBlock, 1);
  c.cache->Unhint(kBlock, 1);  // not held any more
  EXPECT_EQ(c.cache->UnhintFailureCount(), 1);
}

TEST(SectorCache, HintedReadsNeverStartIo) {
  const fs::path dir = MakeTempDir();
  OpenCache c(BlockFile(dir, 2));
  int32_t wanted = 16;
  EXPECT_EQ(c.cache->Read(kBlock, &wanted, true), nullptr);  // never hinted
  EXPECT_EQ(CountInState(c.cache, CZEPTSector::kLoading) + CountInState(c.cache, CZEPTSector::kLoaded), 0);
  CZEPTSector* s = c.cache->Read(kBlock, &wanted, false);  // unhinted: reads synchronously
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Data()[0], 1);
  c.cache->ReleaseRead(s, false);
  EXPECT_EQ(s->Release(false), 0);  // one release too many
  EXPECT_EQ(c.cache->AsymmetricFreeCount(), 1);
}

TEST(SectorCache, OverflowLeavesTheCacheAsBeforeTheHint) {
  const fs::path dir = MakeTempDir();
  const fs::path path = dir / "sparse.raw";
  WriteBytes(path, {});
  fs::resize_file(path, static_cast<uintmax_t>(120 * kBlock));
  OpenCache c(path);
  const int32_t sectors = c.cache->SectorCount();
  ASSERT_EQ(c.cache->Hint(0, sectors * kBlock), 1);
  CZEPTAsyncIO::WaitForEmptyQueue();
  ASSERT_EQ(CountInState(c.cache, CZEPTSector::kLoaded), sectors);
  EXPECT_EQ(c.cache->Hint((sectors - 2) * kBlock, 4 * kBlock), 0);  // two held, then the 109th
  EXPECT_EQ(c.cache->OverflowCount(), 1);
  for (int32_t i = 0; i < sectors; ++i) EXPECT_EQ(c.cache->Sector(i)->Uses(), 1) << i;
  c.cache->Unhint(0, sectors * kBlock);
}

TEST(SectorCache, CursorReadsNumbersAcrossBlockBoundaries) {
  const fs::path dir = MakeTempDir();
  OpenCache c(BlockFile(dir, 2));
  ASSERT_TRUE(c.cache->Seek(kBlock - 1));
  uint16_t value = 0;
  ASSERT_TRUE(c.cache->Read16(&value, true));
  EXPECT_EQ(value, 0x0001);  // last byte of block 0, first of block 1
  EXPECT_EQ(c.cache->Tell(), kBlock + 1);
  ASSERT_TRUE(c.cache->Seek(2 * kBlock - 2));
  uint32_t beyond = 0;
  EXPECT_FALSE(c.cache->Read32(&beyond, true));  // past the end of the fork
}

TEST(SectorCache, ExtendedRatesNeverShiftOutOfRange) {
  struct Case {
    uint16_t exponent, mantissa;
    uint32_t rate;
  } cases[] = {{16398, 44100, 44100}, {16399, 22050, 44100}, {16397, 48000, 24000},
               {16398 + 32, 1, 0},    {16398 - 32, 1, 0},    {0, 0xFFFF, 0},  {0xFFFF, 0xFFFF, 0}};
  for (const Case& c : cases) EXPECT_EQ(ExtendedToRate(c.exponent, c.mantissa), c.rate) << c.exponent;
  for (uint32_t rate : {8000u, 44100u, 96000u, 192000u}) {
    uint8_t bytes[10];
    RateToExtended(rate, bytes);
    EXPECT_EQ(ExtendedToRate(static_cast<uint16_t>(bytes[0] << 8 | bytes[1]),
                             static_cast<uint16_t>(bytes[2] << 8 | bytes[3])),
              rate);
  }
}

}  // namespace

namespace {

// Records the order in which its requests complete.
class OrderRecorder : public CZEPTAsyncIO {
 public:
  std::vector<intptr_t> order;  // written on the I/O thread, read after the queue drained
  std::vector<bool> results;
  void Completion(void* userValue, bool, bool ok) override {
    order.push_back(reinterpret_cast<intptr_t>(userValue));
    results.push_back(ok);
  }
};

TEST(AsyncIo, SynchronousRequestsRunAfterQueuedOnesAndReadsPastTheEndGiveZeros) {
  const fs::path dir = MakeTempDir();
  WriteBytes(dir / "short.raw", std::vector<uint8_t>(100, 0xAB));
  auto* io = new OrderRecorder;
  ASSERT_TRUE(io->OpenFork(dir / "short.raw", true));
  EXPECT_FALSE(io->OpenFork(dir / "short.raw", true));  // one fork at a time
  std::vector<std::vector<uint8_t>> buffers(4, std::vector<uint8_t>(256, 0x11));
  for (intptr_t i = 1; i <= 3; ++i)
    io->Submit(buffers[static_cast<size_t>(i)].data(), 0, 256, true, true, reinterpret_cast<void*>(i));
  io->Submit(buffers[0].data(), 50, 256, true, false, reinterpret_cast<void*>(intptr_t{4}));
  EXPECT_EQ(io->order, (std::vector<intptr_t>{1, 2, 3, 4}));
  EXPECT_EQ(io->results, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(buffers[0][49], 0xAB);
  EXPECT_EQ(buffers[0][50], 0x00);  // beyond the end of the file
  EXPECT_EQ(buffers[0][255], 0x00);
  io->CloseFork();
  io->Release();
}

// Threads waiting for the queue run its requests beside the I/O thread: still
// each once, in submission order and never two at a time, the reads' bytes
// landing where they were asked for.
TEST(AsyncIo, WaitersThatRunQueuedRequestsKeepThemInOrderAndOneAtATime) {
  struct OverlapRecorder : OrderRecorder {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    void Completion(void* userValue, bool read, bool ok) override {
      if (inside.fetch_add(1) != 0) overlapped = true;
      std::this_thread::yield();
      OrderRecorder::Completion(userValue, read, ok);
      inside.fetch_sub(1);
    }
  };
  const fs::path dir = MakeTempDir();
  const fs::path path = BlockFile(dir, 4);
  auto* io = new OverlapRecorder;
  ASSERT_TRUE(io->OpenFork(path, true));
  constexpr int kRequests = 400;
  std::vector<uint8_t> buffers(kRequests, 0xFF);
  std::atomic<bool> submitted{false};
  std::vector<std::thread> waiters;
  for (int w = 0; w < 3; ++w)
    waiters.emplace_back([&submitted] {
      while (!submitted) CZEPTAsyncIO::WaitForEmptyQueue();
    });
  for (int i = 0; i < kRequests; ++i) {
    // Half of them queue while a batch keeps the I/O thread asleep.
    std::optional<CZEPTAsyncIO::Batch> batch;
    if (i % 2 == 0) batch.emplace();
    io->Submit(&buffers[static_cast<size_t>(i)], (i % 4) * kBlock, 1, true, true, reinterpret_cast<void*>(intptr_t{i}));
  }
  CZEPTAsyncIO::WaitForEmptyQueue();
  submitted = true;
  for (auto& waiter : waiters) waiter.join();
  std::vector<intptr_t> expected(kRequests);
  for (int i = 0; i < kRequests; ++i) expected[static_cast<size_t>(i)] = i;
  EXPECT_EQ(io->order, expected);
  EXPECT_FALSE(io->overlapped);
  for (int i = 0; i < kRequests; ++i) ASSERT_EQ(buffers[static_cast<size_t>(i)], i % 4) << i;
  io->CloseFork();
  io->Release();
}

}  // namespace

namespace {

TEST(SectorCache, UnhintedReadsReadAheadAndStillAnswerEveryBlockInOrder) {
  const fs::path dir = MakeTempDir();
  constexpr int kBlocks = 40;
  OpenCache c(BlockFile(dir, kBlocks));
  int32_t wanted = 64;
  CZEPTSector* first = c.cache->Read(3 * kBlock, &wanted, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Data()[0], 3);
  c.cache->ReleaseRead(first, false);
  CZEPTAsyncIO::WaitForEmptyQueue();
  // The blocks after it are in, free for anyone and still holding their data.
  for (int32_t b = 4; b <= 3 + CZEPTSectorCache::kReadAheadBlocks; ++b) {
    int held = 0;
    for (int32_t i = 0; i < c.cache->SectorCount(); ++i) {
      const CZEPTSector* s = c.cache->Sector(i);
      if (s->Block() == b && s->State() == CZEPTSector::kFree && s->Data()[0] == b) ++held;
    }
    EXPECT_EQ(held, 1) << "block " << b;
  }
  // Front to back and then backwards, without waiting in between: every read
  // answers its own block, the last one included.
  std::vector<int> order;
  for (int b = 0; b < kBlocks; ++b) order.push_back(b);
  for (int b = kBlocks - 1; b >= 0; b -= 3) order.push_back(b);
  for (int b : order) {
    int32_t want = 16;
    CZEPTSector* s = c.cache->Read(static_cast<int64_t>(b) * kBlock + 100, &want, false);
    ASSERT_NE(s, nullptr) << b;
    EXPECT_EQ(s->Data()[100], b);
    EXPECT_EQ(s->Data()[kBlock - 1], b);
    c.cache->ReleaseRead(s, false);
  }
  CZEPTAsyncIO::WaitForEmptyQueue();
  EXPECT_EQ(CountInState(c.cache, CZEPTSector::kLoading) + CountInState(c.cache, CZEPTSector::kLoaded), 0)
      << "nothing stays held";
  EXPECT_EQ(c.cache->AsymmetricFreeCount(), 0);
}

}  // namespace

namespace {

// Block 0 held by a hint and let go again and again, so that its sector is
// read into anew each time, while another thread reads it hinted: a hinted
// read answers only a sector whose block is in, never one being read into
// (under ThreadSanitizer such a read is a race on the data).
TEST(SectorCacheConcurrency, HintedReadsTakeOnlyBlocksThatAreInWhileHintsComeAndGo) {
  const fs::path dir = MakeTempDir();
  OpenCache c(BlockFile(dir, 2));
  std::atomic<bool> done{false};
  std::atomic<int> answered{0};
  std::thread reader([&] {
    while (!done.load()) {
      int32_t wanted = 64;
      CZEPTSector* s = c.cache->Read(10, &wanted, true);
      if (!s) continue;
      EXPECT_EQ(s->State(), CZEPTSector::kLoaded);
      EXPECT_EQ(s->Block(), 0);
      int sum = 0;
      for (int i = 0; i < 64; ++i) sum += s->Data()[10 + i];
      EXPECT_EQ(sum, 0);
      c.cache->ReleaseRead(s, true);
      answered.fetch_add(1);
    }
  });
  for (int i = 0; i < 2000 || (answered.load() == 0 && i < 200000); ++i) {
    if (c.cache->Hint(0, kBlock) != 1) {
      ADD_FAILURE() << "hint " << i << " refused";
      break;
    }
    if (i % 3 == 0) CZEPTAsyncIO::WaitForEmptyQueue();
    c.cache->Unhint(0, kBlock);
  }
  done = true;
  reader.join();
  CZEPTAsyncIO::WaitForEmptyQueue();
  EXPECT_GT(answered.load(), 0);
  EXPECT_EQ(c.cache->AsymmetricFreeCount(), 0);
}

}  // namespace
