#include "engine/process.h"

#include <algorithm>
#include <set>
#include <typeinfo>
#include <unordered_map>

#include "engine/buffer.h"
#include "engine/engine_globals.h"
#include "engine/processors.h"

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

void CZEPTProcessList::RunRange(int32_t first, int32_t end) {
  for (int32_t i = first; i < end; ++i) {
    CZEPTProcess* process = processes_[static_cast<size_t>(i)];
    if (CZEPTProcessor* processor = process->Processor()) {
      processor->Process(process->Inputs(), process->Outputs());
      processor->CheckOutputs(process->Outputs());
    }
  }
}

inline bool CZEPTProcessList::SitsOut(const Gate& gate) const {
  for (int32_t i = gate.feedsBegin; i < gate.feedsEnd; ++i) {
    const Feed& feed = gateFeeds_[static_cast<size_t>(i)];
    if (feed.output >= feed.from->FedFirst() && feed.output <= feed.from->FedLast()) return false;
  }
  CZEPTBuffer* const* const* inputs = gateInputs_.data();
  for (int32_t i = gate.inputsBegin; i < gate.inputsEnd; ++i) {
    const CZEPTBuffer* b = *inputs[i];
    if (b && b->view.data) return false;
  }
  for (int32_t i = gate.askBegin; i < gate.askEnd; ++i)
    if (!gateAsks_[static_cast<size_t>(i)]->IdleWhileSilent()) return false;
  return true;
}

// A gated group that sits out skips processes which, by the group's own
// answers, would have changed nothing; the plain path runs them all.
void CZEPTProcessList::Run() {
  const int32_t count = Count();
  if (gates_.empty() || !EngineGlobals().gatedProcessLists.load(std::memory_order_relaxed)) {
    RunRange(0, count);
    return;
  }
  if (scheduled_) {
    RunScheduled();
    return;
  }
  int32_t at = 0;
  for (const Gate& gate : gates_) {
    if (at < gate.first) RunRange(at, gate.first);
    at = SitsOut(gate) ? gate.end : gate.first;
  }
  RunRange(at, count);
}

// Puts the gates the switch fed this slice among the due ones after
// `from`, in list order and once each.
void CZEPTProcessList::AddFed(const SwitchFeeds& feeds, size_t from) {
  const int32_t last = std::min(feeds.from->FedLast(), static_cast<int32_t>(feeds.gateOf.size()) - 1);
  for (int32_t o = std::max(feeds.from->FedFirst(), 0); o <= last; ++o) {
    const int32_t g = feeds.gateOf[static_cast<size_t>(o)];
    if (g < 0 || lookedAlways_[static_cast<size_t>(g)]) continue;
    auto at = std::lower_bound(due_.begin() + static_cast<std::ptrdiff_t>(from), due_.end(), g);
    if (at == due_.end() || *at != g) due_.insert(at, g);  // within the reserved capacity
  }
}

// The gates due this slice, those always looked at and those a switch fed,
// taken in list order with the ungated stretches between them; a switch's
// feeds are read once it has run.
void CZEPTProcessList::RunScheduled() {
  due_.assign(alwaysLooked_.begin(), alwaysLooked_.end());
  size_t next = 0, stretch = 0, feeds = 0;
  auto run = [&](int32_t first, int32_t end) {
    RunRange(first, end);
    for (; feeds < switchFeeds_.size() && switchFeeds_[feeds].at < end; ++feeds) AddFed(switchFeeds_[feeds], next);
  };
  run(0, firstGated_);
  for (;;) {
    const bool gateLeft = next < due_.size();
    const bool stretchLeft = stretch < stretches_.size();
    if (!gateLeft && !stretchLeft) break;
    if (stretchLeft && (!gateLeft || stretches_[stretch].first < gates_[static_cast<size_t>(due_[next])].first)) {
      run(stretches_[stretch].first, stretches_[stretch].second);
      ++stretch;
      continue;
    }
    const Gate& gate = gates_[static_cast<size_t>(due_[next++])];
    if (SitsOut(gate)) continue;
    // A switch that clears only what it feeds left its other outputs as
    // they were: those this group reads are silent for it.
    for (int32_t i = gate.feedsBegin; i < gate.feedsEnd; ++i) {
      const Feed& feed = gateFeeds_[static_cast<size_t>(i)];
      CZEPTBuffer* b = *feed.slot;
      if (b && (feed.output < feed.from->FedFirst() || feed.output > feed.from->FedLast())) b->view.data = nullptr;
    }
    run(gate.first, gate.end);
  }
}

void CZEPTProcessList::BuildSchedule() {
  scheduled_ = false;
  for (CZEPTProcess* process : processes_)
    if (process->Processor() && typeid(*process->Processor()) == typeid(CZEPTSwitch))
      static_cast<CZEPTSwitch*>(process->Processor())->SetClearsOnlyWhatItFeeds(false);
  switchFeeds_.clear();
  alwaysLooked_.clear();
  stretches_.clear();
  if (gates_.empty()) return;
  firstGated_ = gates_.front().first;
  lookedAlways_.assign(gates_.size(), 0);
  size_t feedCount = 0;
  for (size_t g = 0; g < gates_.size(); ++g) {
    const Gate& gate = gates_[g];
    const bool fedOnly = gate.inputsBegin == gate.inputsEnd && gate.askBegin == gate.askEnd;
    if (!fedOnly) {
      alwaysLooked_.push_back(static_cast<int32_t>(g));
      lookedAlways_[g] = 1;
      continue;
    }
    for (int32_t i = gate.feedsBegin; i < gate.feedsEnd; ++i) {
      const Feed& feed = gateFeeds_[static_cast<size_t>(i)];
      auto it = std::find_if(switchFeeds_.begin(), switchFeeds_.end(),
                             [&](const SwitchFeeds& f) { return f.from == feed.from; });
      if (it == switchFeeds_.end()) {
        int32_t at = -1;
        for (int32_t p = 0; p < Count() && at < 0; ++p)
          if (processes_[static_cast<size_t>(p)]->Processor() == feed.from) at = p;
        if (at < 0 || at >= gate.first) return;
        switchFeeds_.push_back(
            SwitchFeeds{feed.from, at, std::vector<int32_t>(static_cast<size_t>(feed.from->OutputCount()), -1)});
        it = switchFeeds_.end() - 1;
      }
      if (feed.output < 0 || feed.output >= static_cast<int32_t>(it->gateOf.size())) return;
      it->gateOf[static_cast<size_t>(feed.output)] = static_cast<int32_t>(g);
      ++feedCount;
    }
  }
  // Everything from the first gate on that no gate holds, groups that
  // could not be gated included.
  int32_t at = firstGated_;
  for (const Gate& gate : gates_) {
    if (at < gate.first) stretches_.emplace_back(at, gate.first);
    at = gate.end;
  }
  if (at < Count()) stretches_.emplace_back(at, Count());
  std::sort(switchFeeds_.begin(), switchFeeds_.end(),
            [](const SwitchFeeds& a, const SwitchFeeds& b) { return a.at < b.at; });
  due_.clear();
  due_.reserve(alwaysLooked_.size() + feedCount);
  scheduled_ = true;
  // A switch may clear only what it feeds when every reader of each output
  // is a process of the fed-only gate that output feeds.
  for (const SwitchFeeds& feeds : switchFeeds_) {
    const CZEPTProcess* source = processes_[static_cast<size_t>(feeds.at)];
    bool onlyGates = true;
    for (int32_t i = 0; i < Count() && onlyGates; ++i) {
      const CZEPTProcess* process = processes_[static_cast<size_t>(i)];
      for (int32_t j = 0; j < process->InputCount() && onlyGates; ++j)
        for (int32_t o = 0; o < source->OutputCount(); ++o) {
          if (!process->Input(j) || process->Input(j) != source->Output(o)) continue;
          const int32_t g = feeds.gateOf[static_cast<size_t>(o)];
          const bool inGate = g >= 0 && i >= gates_[static_cast<size_t>(g)].first &&
                              i < gates_[static_cast<size_t>(g)].end && !lookedAlways_[static_cast<size_t>(g)];
          if (!inGate) onlyGates = false;
        }
    }
    static_cast<CZEPTSwitch*>(source->Processor())->SetClearsOnlyWhatItFeeds(onlyGates);
  }
}

namespace {

// A buffer's writers, clearing processes left out: a switch that alone
// writes a buffer says itself whether it fed it.
struct TBufferWriter {
  int32_t count = 0;
  const CZEPTSwitch* from = nullptr;
  int32_t output = -1;
};
using TBufferWriters = std::unordered_map<const CZEPTBuffer*, TBufferWriter>;

TBufferWriters BufferWriters(const std::vector<CZEPTProcess*>& processes) {
  TBufferWriters writers;
  for (const CZEPTProcess* process : processes) {
    const CZEPTProcessor* p = process->Processor();
    if (!p || typeid(*p) == typeid(CZEPTSilence)) continue;
    const auto* from = typeid(*p) == typeid(CZEPTSwitch) ? static_cast<const CZEPTSwitch*>(p) : nullptr;
    for (int32_t j = 0; j < process->OutputCount(); ++j)
      if (const CZEPTBuffer* b = process->Output(j)) {
        TBufferWriter& w = writers[b];
        ++w.count;
        w.from = from;
        w.output = j;
      }
  }
  return writers;
}

// The group of each process, -1 for none: the group its processor was given
// in, and for a clearing process the group that alone uses what it clears.
std::vector<int32_t> GroupMembers(const std::vector<CZEPTProcess*>& processes,
                                  const std::vector<std::vector<const CZEPTProcessor*>>& groups) {
  std::unordered_map<const CZEPTProcessor*, int32_t> groupOf;
  for (size_t g = 0; g < groups.size(); ++g)
    for (const CZEPTProcessor* p : groups[g])
      if (p) groupOf.emplace(p, static_cast<int32_t>(g));
  // Which groups touch each buffer, by the processes of the groups.
  std::unordered_map<const CZEPTBuffer*, std::set<int32_t>> touchedBy;
  std::vector<int32_t> member(processes.size(), -1);
  for (size_t i = 0; i < processes.size(); ++i) {
    const CZEPTProcess* process = processes[i];
    auto found = groupOf.find(process->Processor());
    const int32_t g = found == groupOf.end() ? -1 : found->second;
    member[i] = g;
    if (dynamic_cast<const CZEPTSilence*>(process->Processor())) continue;
    for (int32_t j = 0; j < process->InputCount(); ++j)
      if (const CZEPTBuffer* b = process->Input(j)) touchedBy[b].insert(g);
    for (int32_t j = 0; j < process->OutputCount(); ++j)
      if (const CZEPTBuffer* b = process->Output(j)) touchedBy[b].insert(g);
  }
  for (size_t i = 0; i < processes.size(); ++i) {
    const CZEPTProcess* process = processes[i];
    if (!dynamic_cast<const CZEPTSilence*>(process->Processor()) || process->OutputCount() < 1) continue;
    int32_t g = -1;
    for (int32_t j = 0; j < process->OutputCount(); ++j) {
      auto users = touchedBy.find(process->Output(j));
      const int32_t only = users != touchedBy.end() && users->second.size() == 1 ? *users->second.begin() : -1;
      g = (j == 0 || g == only) ? only : -1;
    }
    member[i] = g;
  }
  return member;
}

// Where a group's processes stand in the list; broken when others stand
// between them.
struct TGroupSpan {
  int32_t first = -1;
  int32_t end = -1;
  bool broken = false;
};

// The groups' spans in the order of their first processes.
std::vector<TGroupSpan> GroupSpans(const std::vector<int32_t>& member, size_t groupCount) {
  std::vector<TGroupSpan> spans(groupCount);
  for (size_t i = 0; i < member.size(); ++i) {
    const int32_t g = member[i];
    if (g < 0) continue;
    TGroupSpan& span = spans[static_cast<size_t>(g)];
    const int32_t at = static_cast<int32_t>(i);
    if (span.first < 0) span.first = at;
    else if (span.end != at) span.broken = true;
    span.end = at + 1;
  }
  std::sort(spans.begin(), spans.end(), [](const TGroupSpan& a, const TGroupSpan& b) { return a.first < b.first; });
  return spans;
}

}  // namespace

int32_t CZEPTProcessList::GateGroups(const std::vector<std::vector<const CZEPTProcessor*>>& groups) {
  gates_.clear();
  gateInputs_.clear();
  gateFeeds_.clear();
  gateAsks_.clear();
  const TBufferWriters writers = BufferWriters(processes_);
  for (const TGroupSpan& span : GroupSpans(GroupMembers(processes_, groups), groups.size())) {
    if (span.first < 0 || span.broken) continue;
    Gate gate{span.first, span.end, static_cast<int32_t>(gateInputs_.size()), 0,
              static_cast<int32_t>(gateFeeds_.size()), 0, static_cast<int32_t>(gateAsks_.size()), 0};
    std::set<const CZEPTBuffer*> written;
    for (int32_t i = span.first; i < span.end; ++i) {
      const CZEPTProcess* process = processes_[static_cast<size_t>(i)];
      const CZEPTProcessor* p = process->Processor();
      if (dynamic_cast<const CZEPTSilence*>(p)) continue;
      // Gains and mono mixes are always idle while silent: nothing to ask.
      if (p && typeid(*p) != typeid(CZEPTGain) && typeid(*p) != typeid(CZEPTMonoMix)) gateAsks_.push_back(p);
      for (int32_t j = 0; j < process->OutputCount(); ++j) written.insert(process->Output(j));
    }
    for (int32_t i = span.first; i < span.end; ++i) {
      CZEPTProcess* process = processes_[static_cast<size_t>(i)];
      for (int32_t j = 0; j < process->InputCount(); ++j) {
        const CZEPTBuffer* b = process->Input(j);
        if (!b || written.count(b)) continue;
        auto w = writers.find(b);
        if (w != writers.end() && w->second.count == 1 && w->second.from)
          gateFeeds_.push_back(Feed{w->second.from, w->second.output, process->Inputs() + j});
        else
          gateInputs_.push_back(process->Inputs() + j);
      }
    }
    gate.inputsEnd = static_cast<int32_t>(gateInputs_.size());
    gate.feedsEnd = static_cast<int32_t>(gateFeeds_.size());
    gate.askEnd = static_cast<int32_t>(gateAsks_.size());
    gates_.push_back(gate);
  }
  BuildSchedule();
  return static_cast<int32_t>(gates_.size());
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
