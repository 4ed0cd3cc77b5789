#include "engine/process.h"

#include "engine/buffer.h"

namespace {

// Stands for "install no list" in the exchange's pending slot.
CZEPTProcessList* NoListSentinel() {
  static char marker;
  return reinterpret_cast<CZEPTProcessList*>(&marker);
}

}  // namespace

CZEPTProcess::CZEPTProcess(CZEPTProcessor* processor)
    : processor_(processor),
      inputCount_(processor ? processor->InputCount() : 0),
      outputCount_(processor ? processor->OutputCount() : 0),
      inputs_(new CZEPTBuffer*[static_cast<size_t>(inputCount_ > 0 ? inputCount_ : 0)]()),
      outputs_(new CZEPTBuffer*[static_cast<size_t>(outputCount_ > 0 ? outputCount_ : 0)]()) {}

CZEPTProcess::~CZEPTProcess() {
  if (processor_) processor_->Release();
  processor_ = nullptr;
  for (int32_t i = 0; i < outputCount_; ++i) Store(outputs_[i], nullptr);
  for (int32_t i = 0; i < inputCount_; ++i) Store(inputs_[i], nullptr);
}

void CZEPTProcess::Store(CZEPTBuffer*& slot, CZEPTBuffer* buffer) {
  if (buffer) buffer->AddRef();
  if (slot) slot->Release();
  slot = buffer;
}

void CZEPTProcess::SetInput(int32_t i, CZEPTBuffer* buffer) {
  if (i >= 0 && i < inputCount_) Store(inputs_[i], buffer);
}

void CZEPTProcess::SetOutput(int32_t i, CZEPTBuffer* buffer) {
  if (i >= 0 && i < outputCount_) Store(outputs_[i], buffer);
}

CZEPTBuffer* CZEPTProcess::Input(int32_t i) const {
  return (i >= 0 && i < inputCount_) ? inputs_[i] : nullptr;
}

CZEPTBuffer* CZEPTProcess::Output(int32_t i) const {
  return (i >= 0 && i < outputCount_) ? outputs_[i] : nullptr;
}

int32_t CZEPTProcess::AddRef() { return refCount_.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t CZEPTProcess::Release() {
  const int32_t left = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

CZEPTProcessList::CZEPTProcessList() = default;

CZEPTProcessList::~CZEPTProcessList() {
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) (*it)->Release();
}

void CZEPTProcessList::Append(CZEPTProcess* process) {
  if (process) processes_.push_back(process);
}

CZEPTProcess* CZEPTProcessList::Process(int32_t i) const {
  return (i >= 0 && i < Count()) ? processes_[static_cast<size_t>(i)] : nullptr;
}

CZEPTProcessor* CZEPTProcessList::Processor(int32_t i) const {
  CZEPTProcess* process = Process(i);
  return process ? process->Processor() : nullptr;
}

void CZEPTProcessList::Run() {
  for (CZEPTProcess* process : processes_) {
    if (CZEPTProcessor* processor = process->Processor())
      processor->Process(process->Inputs(), process->Outputs());
  }
}

int32_t CZEPTProcessList::AddRef() { return refCount_.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t CZEPTProcessList::Release() {
  const int32_t left = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

CZEPTProcessListExchange::~CZEPTProcessListExchange() {
  CollectRetired();
  CZEPTProcessList* pending = pending_.exchange(nullptr);
  if (pending && pending != NoListSentinel()) pending->Release();
  if (CZEPTProcessList* current = current_.exchange(nullptr)) current->Release();
}

void CZEPTProcessListExchange::Install(CZEPTProcessList* list) {
  CollectRetired();
  CZEPTProcessList* replaced = pending_.exchange(list ? list : NoListSentinel());
  // A list the render thread never picked up goes straight back.
  if (replaced && replaced != NoListSentinel()) replaced->Release();
}

void CZEPTProcessListExchange::CollectRetired() {
  if (CZEPTProcessList* retired = retired_.exchange(nullptr)) retired->Release();
}

CZEPTProcessList* CZEPTProcessListExchange::Acquire() {
  // With the parking slot still full the switch waits for the next cycle.
  if (retired_.load(std::memory_order_acquire) == nullptr) {
    if (CZEPTProcessList* next = pending_.exchange(nullptr, std::memory_order_acq_rel)) {
      CZEPTProcessList* old = current_.exchange(next == NoListSentinel() ? nullptr : next);
      if (old) retired_.store(old, std::memory_order_release);
    }
  }
  return current_.load(std::memory_order_relaxed);
}
