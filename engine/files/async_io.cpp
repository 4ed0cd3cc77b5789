#include "engine/files/async_io.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace carbon = platform::carbon;

struct IoRequest {
  CZEPTAsyncIO* owner = nullptr;
  void* buffer = nullptr;
  int64_t position = 0;
  size_t count = 0;
  bool read = false;
  bool async = false;
  void* userValue = nullptr;
  bool done = false;  // synchronous requests: guarded by the queue mutex
  IoRequest* next = nullptr;
};

// The process-wide queue and its thread.  The thread is stopped by a flag
// and joined when the program ends.
//
// Submitting never allocates once the I/O objects exist: every I/O object
// reserves as many request records as it can have asynchronous requests in
// flight, and a synchronous request lives in its submitter's frame until the
// I/O thread has run it.  The queue is linked through the records.
struct IoQueue {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable progress;
  IoRequest* head = nullptr;
  IoRequest* tail = nullptr;
  IoRequest* freeRecords = nullptr;
  size_t pooled = 0;    // records made, free or in use
  size_t reserved = 0;  // records the living I/O objects asked for
  bool running = false;  // a request is being executed
  bool stop = false;
  int32_t batches = 0;   // living batches: asynchronous requests do not wake the thread
  std::thread thread;

  IoQueue() : thread([this] { Loop(); }) {}
  ~IoQueue() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();
    while (IoRequest* r = freeRecords) {
      freeRecords = r->next;
      delete r;
    }
  }

  bool Empty() const { return head == nullptr; }

  // Under the mutex.
  void Append(IoRequest* r) {
    r->next = nullptr;
    if (tail) tail->next = r;
    else head = r;
    tail = r;
  }
  IoRequest* TakeHead() {
    IoRequest* r = head;
    head = r->next;
    if (!head) tail = nullptr;
    r->next = nullptr;
    return r;
  }
  void Recycle(IoRequest* r) {
    *r = IoRequest{};
    r->next = freeRecords;
    freeRecords = r;
  }
  // The pool holds at least what the living objects reserved; records made
  // for an object that is gone serve the next one.
  void Reserve(size_t records) {
    std::lock_guard<std::mutex> lock(mutex);
    reserved += records;
    for (; pooled < reserved; ++pooled) Recycle(new IoRequest);
  }
  void Unreserve(size_t records) {
    std::lock_guard<std::mutex> lock(mutex);
    reserved -= std::min(records, reserved);
  }
  // Under the mutex.  Only an object with more requests in flight than it
  // reserved makes a record here.
  IoRequest* TakeRecord() {
    if (!freeRecords) {
      ++pooled;
      return new IoRequest;
    }
    IoRequest* r = freeRecords;
    freeRecords = r->next;
    r->next = nullptr;
    return r;
  }

  static void Execute(IoRequest& r) {
    size_t moved = 0;
    carbon::Status status;
    if (r.read) {
      status = r.owner->fork_.readAt(r.position, r.buffer, r.count, moved);
      if (status == carbon::Status::endOfFile || (status == carbon::Status::ok && moved < r.count)) {
        std::memset(static_cast<char*>(r.buffer) + moved, 0, r.count - moved);
        // Only the fork's own end may cut a read short: bytes missing before
        // the length noted at opening mean the file shrank underneath us.
        const bool shrank = r.position + static_cast<int64_t>(moved) < r.owner->forkLength_;
        status = shrank ? carbon::Status::endOfFile : carbon::Status::ok;
      }
    } else {
      status = r.owner->fork_.writeAt(r.position, r.buffer, r.count, moved);
    }
    r.owner->Completion(r.userValue, r.read, status == carbon::Status::ok);
  }

  // Under the mutex, which it lets go while the request runs: executes the
  // head of the queue, then hands the record back.
  void RunHead(std::unique_lock<std::mutex>& lock) {
    IoRequest* r = TakeHead();
    running = true;
    lock.unlock();
    Execute(*r);
    lock.lock();
    running = false;
    if (r->async) {
      CZEPTAsyncIO* owner = r->owner;
      Recycle(r);
      lock.unlock();
      owner->Release();  // the reference taken at submission
      lock.lock();
    } else {
      r->done = true;  // the submitter owns the record again: not touched after this
    }
    progress.notify_all();
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      // A submitter running its own request keeps the queue waiting.
      wake.wait(lock, [this] { return !running && (stop || !Empty()); });
      if (Empty()) return;
      RunHead(lock);
    }
  }

  // Under the mutex: a thread that waits for the queue runs its requests
  // itself, in order and one at a time, whenever the I/O thread is not
  // running one, until `finished` holds. On a busy machine the I/O thread
  // may wait long to be scheduled after each request; the waiter is running
  // already.
  template <typename Finished>
  void HelpUntil(std::unique_lock<std::mutex>& lock, Finished finished) {
    while (!finished()) {
      if (running || Empty()) {
        progress.wait(lock);
        continue;
      }
      RunHead(lock);
      // The I/O thread may have seen the queue busy and gone back to sleep.
      if (!Empty() || stop) wake.notify_one();
    }
  }
};

namespace {

IoQueue& Queue() {
  static IoQueue queue;
  return queue;
}

}  // namespace

std::atomic<int64_t>& CZEPTAsyncIO::CacheBytesTotal() {
  static std::atomic<int64_t> total{0};
  return total;
}

CZEPTAsyncIO::CZEPTAsyncIO(int32_t requestsInFlight)
    : reservedRecords_(static_cast<size_t>(std::max(requestsInFlight, 0))) {
  Queue().Reserve(reservedRecords_);
}

CZEPTAsyncIO::~CZEPTAsyncIO() { Queue().Unreserve(reservedRecords_); }

bool CZEPTAsyncIO::OpenFork(const std::filesystem::path& path, bool readOnly) {
  if (fork_.isOpen()) return false;
  if (fork_.open(path, readOnly ? carbon::ForkAccess::readOnly : carbon::ForkAccess::readWrite) !=
      carbon::Status::ok)
    return false;
  int64_t length = 0;
  fork_.size(length);
  forkLength_ = length;
  path_ = path;
  return true;
}

void CZEPTAsyncIO::CloseFork() {
  WaitForEmptyQueue();
  fork_.close();
  forkLength_ = 0;
}

bool CZEPTAsyncIO::Submit(void* buffer, int64_t position, size_t count, bool read, bool async,
                          void* userValue) {
  if (!buffer || position < 0) return false;
  IoQueue& q = Queue();
  IoRequest local;
  std::unique_lock<std::mutex> lock(q.mutex);
  IoRequest* request = async ? q.TakeRecord() : &local;
  request->owner = this;
  request->buffer = buffer;
  request->position = position;
  request->count = count;
  request->read = read;
  request->async = async;
  request->userValue = userValue;
  if (async) AddRef();
  // A synchronous request with nothing queued or running before it runs
  // here and now, sparing two thread switches that a busy machine makes
  // slow; meanwhile the queue waits, as for a request of its own thread.
  if (!async && q.Empty() && !q.running) {
    q.running = true;
    lock.unlock();
    IoQueue::Execute(local);
    lock.lock();
    q.running = false;
    // The queue's thread waited for us: wake it for what came meanwhile, or
    // to let it see a stop asked for while we ran.
    const bool wakeQueue = !q.Empty() || q.stop;
    lock.unlock();
    if (wakeQueue) q.wake.notify_one();
    q.progress.notify_all();
    return true;
  }
  // Otherwise it joins the same queue, so it runs after every request
  // submitted before it.
  q.Append(request);
  if (async) {
    // Woken after the lock is let go, the thread does not wait for it again.
    const bool wake = q.batches == 0;
    lock.unlock();
    if (wake) q.wake.notify_one();
    return true;
  }
  q.wake.notify_one();
  q.progress.wait(lock, [&local] { return local.done; });
  return true;
}

CZEPTAsyncIO::Batch::Batch() {
  IoQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  ++q.batches;
}

CZEPTAsyncIO::Batch::~Batch() {
  IoQueue& q = Queue();
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    wake = --q.batches == 0 && !q.Empty();
  }
  if (wake) q.wake.notify_one();
}

void CZEPTAsyncIO::WaitForEmptyQueue() {
  IoQueue& q = Queue();
  std::unique_lock<std::mutex> lock(q.mutex);
  q.HelpUntil(lock, [&q] { return q.Empty() && !q.running; });
}

void CZEPTAsyncIO::WaitForRequest(bool (*done)(const void* context), const void* context) {
  IoQueue& q = Queue();
  std::unique_lock<std::mutex> lock(q.mutex);
  q.progress.wait(lock, [&q, done, context] { return done(context) || (q.Empty() && !q.running); });
}

void SwapBytes(void* buffer, int width, size_t byteCount) {
  if (!buffer || width <= 1) return;
  auto* bytes = static_cast<uint8_t*>(buffer);
  const size_t w = static_cast<size_t>(width);
  for (size_t at = 0; at + w <= byteCount; at += w) std::reverse(bytes + at, bytes + at + w);
}
