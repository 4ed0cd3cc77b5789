#pragma once
// Reference-counted base of processors and buffers, and the processor base.

#include <atomic>
#include <cstdint>

#include "engine/named_object.h"

class CZEPTBuffer;

class CZEPTObject : public CNamedObject {
 public:
  enum Kind { kObject = 0, kProcessor = 1, kBuffer = 2 };

  CZEPTObject(int32_t inputs, int32_t outputs) : inputs_(inputs), outputs_(outputs) {}

  virtual int32_t AddRef() { return refCount_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Deletes the object when the last reference goes.
  virtual int32_t Release() {
    const int32_t left = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  int32_t RefCount() const { return refCount_.load(std::memory_order_relaxed); }
  virtual int32_t InputCount() const { return inputs_; }
  virtual int32_t OutputCount() const { return outputs_; }
  virtual int ObjectKind() const { return kObject; }

 private:
  int32_t inputs_;
  int32_t outputs_;
  std::atomic<int32_t> refCount_{1};
};

class CZEPTProcessor : public CZEPTObject {
 public:
  CZEPTProcessor(int inputs, int outputs) : CZEPTObject(inputs, outputs) {}
  ~CZEPTProcessor() override = default;

  int ObjectKind() const override { return kProcessor; }
  // Turns this slice's input buffers into its output buffers; runs on the
  // render thread, so it never allocates, locks or logs.
  virtual void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs);
  // Runs on the render thread right after Process, with the same outputs:
  // where a kind of processor checks what it has just written.
  virtual void CheckOutputs(CZEPTBuffer** /*outputs*/) {}
  // True when a slice whose inputs are all silent would change nothing:
  // neither the processor's own state nor any output (each stays as silent
  // as it was). A process list may then leave the processor out of such a
  // slice. Render thread; the safe answer is false.
  virtual bool IdleWhileSilent() const { return false; }
  // True when Process starts by making every output it was bound to
  // silent, as a clearing process run just before it would.
  virtual bool SilencesOutputsFirst() const { return false; }
  // Constant per class: 1 for the gain, mono mix and track gain processors.
  virtual int ClassQuery() const { return 0; }
};
