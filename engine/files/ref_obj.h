#pragma once
// Reference-counted base of engine audio files, sector caches and I/O
// objects: created with one reference, deleted by the last release.

#include <atomic>
#include <cstdint>

class CRefObj {
 public:
  CRefObj() = default;
  CRefObj(const CRefObj&) = delete;
  CRefObj& operator=(const CRefObj&) = delete;

  virtual int32_t AddRef() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  virtual int32_t Release() {
    const int32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  virtual int32_t RefCount() const { return count_.load(std::memory_order_relaxed); }

 protected:
  virtual ~CRefObj() = default;

 private:
  std::atomic<int32_t> count_{1};
};
