#pragma once
// Block reads and writes of data forks, executed strictly in submission
// order, one at a time, by one process-wide I/O thread.  A synchronous
// request waits for everything queued before it, so it never overtakes an
// earlier read; finding nothing before it, it runs on its submitter's
// thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/files/ref_obj.h"
#include "platform/carbon/data_fork.h"

class CZEPTAsyncIO : public CRefObj {
 public:
  // The number of asynchronous requests this object may have in flight at
  // once; their records are made here, so submitting never allocates.
  explicit CZEPTAsyncIO(int32_t requestsInFlight = kDefaultRequestsInFlight);
  static constexpr int32_t kDefaultRequestsInFlight = 16;

  // Refuses when a fork is open already; notes the fork's length.
  bool OpenFork(const std::filesystem::path& path, bool readOnly);
  // Waits for the queue to drain before closing.
  void CloseFork();
  bool ForkIsOpen() const { return fork_.isOpen(); }
  int64_t ForkLength() const { return forkLength_; }
  const std::filesystem::path& Path() const { return path_; }

  // Reads or writes count bytes at position.  A read that meets the end of
  // the file delivers zeros beyond the bytes read; it counts as done when the
  // file ends where it ended at opening, and as failed when it ends earlier.
  // Synchronous requests return after their completion has run.
  bool Submit(void* buffer, int64_t position, size_t count, bool read, bool async, void* userValue);

  // Runs when a request has been executed: on the I/O thread, on a thread
  // in WaitForEmptyQueue(), or for a synchronous request that found the
  // queue idle, on the submitter's.
  virtual void Completion(void* userValue, bool read, bool ok) = 0;

  // Waits until no request of any file is queued or running, running queued
  // requests itself while the I/O thread is not running one.
  static void WaitForEmptyQueue();
  // Waits until done(context) holds after a request has been executed, or
  // until the queue is empty, whichever comes first; done is asked under the
  // queue's lock.
  static void WaitForRequest(bool (*done)(const void* context), const void* context);

  // While one lives, asynchronous requests queue without waking the I/O
  // thread; it is woken once when the last one ends. Synchronous requests
  // wake it as always.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
  // Bytes held by all sector caches together.
  static std::atomic<int64_t>& CacheBytesTotal();

 protected:
  ~CZEPTAsyncIO() override;

 private:
  friend struct IoQueue;
  platform::carbon::DataFork fork_;
  int64_t forkLength_ = 0;
  std::filesystem::path path_;
  size_t reservedRecords_;
};

// Swaps each group of `width` bytes in place: pairs for 2, quads for 4,
// nothing for 1, any other width reverses each group of that many bytes.
void SwapBytes(void* buffer, int width, size_t byteCount);
