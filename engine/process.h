#pragma once
// A processor bound to the buffers it reads and writes, and the ordered,
// reference-counted list of them that a render cycle runs once per slice.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CZEPTBuffer;
class CZEPTProcessor;
class CZEPTSwitch;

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

  // Lets each group of processors sit out the slices in which running it
  // would change nothing: every input its processes read from outside the
  // group is silent and every processor of the group is idle while silent.
  // The scratch buffers only the group touches are cleared with it. A group
  // whose processes do not follow one another in the list always runs.
  // Off the render thread, before the list is installed; answers how many
  // groups may sit out.
  int32_t GateGroups(const std::vector<std::vector<const CZEPTProcessor*>>& groups);
  int32_t GateCount() const { return static_cast<int32_t>(gates_.size()); }

  int32_t AddRef();
  int32_t Release();

  int32_t virtualBufferCount = 0;

 private:
  ~CZEPTProcessList();

  // A group's processes are [first, end); the inputs it reads from outside
  // and the processors it must ask are ranges of the flat lists below.
  struct Gate {
    int32_t first;
    int32_t end;
    int32_t inputsBegin;
    int32_t inputsEnd;
    int32_t feedsBegin;
    int32_t feedsEnd;
    int32_t askBegin;
    int32_t askEnd;
  };
  void RunRange(int32_t first, int32_t end);
  bool SitsOut(const Gate& gate) const;
  void RunScheduled();
  void BuildSchedule();

  std::vector<CZEPTProcess*> processes_;
  std::vector<Gate> gates_;  // in list order
  // Input slots, read as the render thread finds them (binding refills them).
  std::vector<CZEPTBuffer* const*> gateInputs_;
  // Inputs that a switch alone writes, answered by the switch's own record
  // of the outputs it fed.
  struct Feed {
    const CZEPTSwitch* from;
    int32_t output;
    CZEPTBuffer* const* slot;  // the input it reaches
  };
  std::vector<Feed> gateFeeds_;
  std::vector<const CZEPTProcessor*> gateAsks_;
  // Where every gate's only outside inputs are switch outputs and it has no
  // processor to ask, it can sit out unless a switch fed it: such gates are
  // looked at only in the slices a switch feeds them, so a slice costs what
  // sounds in it.
  struct SwitchFeeds {
    const CZEPTSwitch* from;
    int32_t at;                   // its process
    std::vector<int32_t> gateOf;  // per output, the gate it feeds or -1
  };
  void AddFed(const SwitchFeeds& feeds, size_t from);
  bool scheduled_ = false;
  int32_t firstGated_ = 0;
  std::vector<SwitchFeeds> switchFeeds_;
  std::vector<int32_t> alwaysLooked_;  // gates looked at in every slice, in order
  std::vector<uint8_t> lookedAlways_;  // per gate
  std::vector<std::pair<int32_t, int32_t>> stretches_;  // ungated processes from the first gate on
  std::vector<int32_t> due_;  // the slice's gates to look at; its capacity is reserved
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
