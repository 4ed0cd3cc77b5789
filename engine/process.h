#pragma once
// A processor bound to the buffers it reads and writes, and the ordered,
// reference-counted list of them that a render cycle runs once per slice.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CZEPTBuffer;
class CZEPTProcessor;

class CZEPTProcess {
 public:
  // Takes over the caller's reference on the processor.
  explicit CZEPTProcess(CZEPTProcessor* processor);
  CZEPTProcess(const CZEPTProcess&) = delete;
  CZEPTProcess& operator=(const CZEPTProcess&) = delete;

  // Each slot holds one reference; an index at or past the count is ignored.
  void SetInput(int32_t i, CZEPTBuffer* buffer);
  void SetOutput(int32_t i, CZEPTBuffer* buffer);

  CZEPTProcessor* Processor() const { return processor_; }
  int32_t InputCount() const { return inputCount_; }
  int32_t OutputCount() const { return outputCount_; }
  CZEPTBuffer* Input(int32_t i) const;
  CZEPTBuffer* Output(int32_t i) const;
  CZEPTBuffer** Inputs() { return inputs_.get(); }
  CZEPTBuffer** Outputs() { return outputs_.get(); }

  int32_t AddRef();
  int32_t Release();

 private:
  ~CZEPTProcess();
  static void Store(CZEPTBuffer*& slot, CZEPTBuffer* buffer);

  CZEPTProcessor* processor_;
  int32_t inputCount_;
  int32_t outputCount_;
  std::unique_ptr<CZEPTBuffer*[]> inputs_;
  std::unique_ptr<CZEPTBuffer*[]> outputs_;
  std::atomic<int32_t> refCount_{1};
};

class CZEPTProcessList {
 public:
  CZEPTProcessList();
  CZEPTProcessList(const CZEPTProcessList&) = delete;
  CZEPTProcessList& operator=(const CZEPTProcessList&) = delete;

  // Takes over the caller's reference.
  void Append(CZEPTProcess* process);
  int32_t Count() const { return static_cast<int32_t>(processes_.size()); }
  CZEPTProcess* Process(int32_t i) const;
  CZEPTProcessor* Processor(int32_t i) const;
  // Runs every process in order; takes no lock and allocates nothing.
  void Run();

  int32_t AddRef();
  int32_t Release();

  int32_t virtualBufferCount = 0;

 private:
  ~CZEPTProcessList();

  std::vector<CZEPTProcess*> processes_;
  std::atomic<int32_t> refCount_{1};
};

// Hands process lists from the thread that builds them to the render thread
// without a lock: the builder publishes by an atomic swap, the render thread
// picks the list up at the start of a cycle, and the list it stops using is
// parked for the builder to release, so the render thread never frees memory.
class CZEPTProcessListExchange {
 public:
  CZEPTProcessListExchange() = default;
  CZEPTProcessListExchange(const CZEPTProcessListExchange&) = delete;
  CZEPTProcessListExchange& operator=(const CZEPTProcessListExchange&) = delete;
  ~CZEPTProcessListExchange();

  // Builder side: takes over the caller's reference (null installs none).
  void Install(CZEPTProcessList* list);
  // Builder side: releases lists the render thread has given back.
  void CollectRetired();
  // Render side: the list to run this cycle, or null.
  CZEPTProcessList* Acquire();

 private:
  // pending_ is null when nothing waits; the sentinel asks to run no list.
  std::atomic<CZEPTProcessList*> pending_{nullptr};
  std::atomic<CZEPTProcessList*> current_{nullptr};
  std::atomic<CZEPTProcessList*> retired_{nullptr};
};
