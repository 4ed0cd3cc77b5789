#include "engine/files/async_io.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace carbon = platform::carbon;

struct IoRequest {
  CZEPTAsyncIO* owner;
  void* buffer;
  int64_t position;
  size_t count;
  bool read;
  bool async;
  void* userValue;
  bool done = false;  // synchronous requests: guarded by the queue mutex
};

// The process-wide queue and its thread.  The thread is stopped by a flag
// and joined when the program ends.
struct IoQueue {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable progress;
  std::deque<IoRequest*> queue;
  bool running = false;  // a request is being executed
  bool stop = false;
  std::thread thread;

  IoQueue() : thread([this] { Loop(); }) {}
  ~IoQueue() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }

  static void Execute(IoRequest& r) {
    size_t moved = 0;
    carbon::Status status;
    if (r.read) {
      status = r.owner->fork_.readAt(r.position, r.buffer, r.count, moved);
      if (status == carbon::Status::endOfFile || (status == carbon::Status::ok && moved < r.count)) {
        std::memset(static_cast<char*>(r.buffer) + moved, 0, r.count - moved);
        status = carbon::Status::ok;
      }
    } else {
      status = r.owner->fork_.writeAt(r.position, r.buffer, r.count, moved);
    }
    r.owner->Completion(r.userValue, r.read, status == carbon::Status::ok);
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !queue.empty(); });
      if (queue.empty()) return;
      IoRequest* r = queue.front();
      queue.pop_front();
      running = true;
      lock.unlock();
      Execute(*r);
      lock.lock();
      running = false;
      if (r->async) {
        CZEPTAsyncIO* owner = r->owner;
        delete r;
        lock.unlock();
        owner->Release();  // the reference taken at submission
        lock.lock();
      } else {
        r->done = true;
      }
      progress.notify_all();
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

CZEPTAsyncIO::CZEPTAsyncIO() { Queue(); }

CZEPTAsyncIO::~CZEPTAsyncIO() = default;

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
  auto* request = new IoRequest{this, buffer, position, count, read, async, userValue};
  std::unique_lock<std::mutex> lock(q.mutex);
  if (async) AddRef();
  q.queue.push_back(request);
  q.wake.notify_one();
  if (async) return true;
  q.progress.wait(lock, [request] { return request->done; });
  delete request;
  return true;
}

void CZEPTAsyncIO::WaitForEmptyQueue() {
  IoQueue& q = Queue();
  std::unique_lock<std::mutex> lock(q.mutex);
  q.progress.wait(lock, [&q] { return q.queue.empty() && !q.running; });
}

void SwapBytes(void* buffer, int width, size_t byteCount) {
  if (!buffer || width <= 1) return;
  auto* bytes = static_cast<uint8_t*>(buffer);
  const size_t w = static_cast<size_t>(width);
  for (size_t at = 0; at + w <= byteCount; at += w) std::reverse(bytes + at, bytes + at + w);
}
