#include "engine/plugins/builtin_library.h"

#include <chrono>
#include <mutex>

#include "engine/plugins/builtin_node.h"
#include "engine/plugins/builtin_table.h"
#include "platform/foundation/run_loop.h"
#include "plugin-framework/plugin_shell.h"

namespace {

constexpr std::chrono::milliseconds kPulseInterval{50};

// Shared by every plug list; lists are made and deleted on the main thread.
struct ToolkitState {
  std::mutex mutex;
  SToolkitSeam seam;
  int32_t liveLists = 0;
  bool started = false;
  platform::foundation::TimerId pulseTimer = platform::foundation::kNoTimer;
};

ToolkitState& Toolkit() {
  static ToolkitState state;
  return state;
}

void StartToolkit(ToolkitState& t) {
  t.started = t.seam.start ? t.seam.start("Senvola") : true;
  if (!t.started) return;
  void (*pulse)() = t.seam.pulse;
  if (pulse)
    t.pulseTimer = platform::foundation::mainRunLoop().addTimer(std::chrono::milliseconds::zero(), kPulseInterval,
                                                                [pulse] { pulse(); });
}

void StopToolkit(ToolkitState& t) {
  if (t.pulseTimer != platform::foundation::kNoTimer) platform::foundation::mainRunLoop().cancelTimer(t.pulseTimer);
  t.pulseTimer = platform::foundation::kNoTimer;
  if (t.started && t.seam.stop) t.seam.stop();
  t.started = false;
}

// The first configuration whose bus 0 takes and gives the layout.
void FindConfigurations(CPlugInShell& shell, TPlugInfo& info) {
  const long count = shell.GetConfigurationCount();
  for (long c = 0; c < count; ++c) {
    if (shell.GetInputBusCount(c) < 1 || shell.GetOutputBusCount(c) < 1) continue;
    const long in = shell.GetInputBusLayout(c, 0);
    if (in != shell.GetOutputBusLayout(c, 0)) continue;
    if (info.monoConfig < 0 && in == 1) info.monoConfig = static_cast<int32_t>(c);
    if (info.stereoConfig < 0 && in == 2) info.stereoConfig = static_cast<int32_t>(c);
  }
}

}  // namespace

void SetToolkitSeam(const SToolkitSeam& seam) {
  std::lock_guard<std::mutex> lock(Toolkit().mutex);
  Toolkit().seam = seam;
}

bool ToolkitStarted() {
  std::lock_guard<std::mutex> lock(Toolkit().mutex);
  return Toolkit().started;
}

CDSPLibPlugList::CDSPLibPlugList() {
  {
    ToolkitState& t = Toolkit();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.liveLists++ == 0) StartToolkit(t);
    if (!t.started) return;
  }
  Scan();
}

CDSPLibPlugList::~CDSPLibPlugList() {
  // Unlinks iteratively, so that a long list cannot exhaust the stack.
  while (first_) first_ = std::move(first_->next);
  ToolkitState& t = Toolkit();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (t.liveLists > 0 && --t.liveLists == 0) StopToolkit(t);
}

void CDSPLibPlugList::Scan() {
  for (int32_t row = 0; row < CPlugTab::GetTableSize(); ++row) {
    std::unique_ptr<CPlugInShell> shell(CPlugTab::CreateByIndex(row));
    if (!shell) continue;
    auto info = std::make_unique<TPlugInfo>();
    info->hasEditor = shell->HasEditor() > 0;
    FindConfigurations(*shell, *info);
    const int32_t variant = CPlugTab::GetVariant(row);
    info->id = variant != 0 ? variant : CPlugTab::GetPlugInID(row);
    if (info->monoConfig < 0 && info->stereoConfig < 0) continue;
    info->longName = shell->GetLongName() ? shell->GetLongName() : "";
    info->category = shell->GetCategory() ? shell->GetCategory() : "";
    info->hasShortName = shell->GetShortName() != nullptr;
    if (info->hasShortName) info->shortName = shell->GetShortName();
    info->flags = (shell->GetInfoFlags() & kInfoBit8) ? 11 : 10;
    Append(std::move(info));
  }
}

TPlugInfo* CDSPLibPlugList::GetRecord(int32_t index) const {
  TPlugInfo* record = first_.get();
  for (int32_t i = 0; record && i < index; ++i) record = record->next.get();
  return index < 0 ? nullptr : record;
}

void CDSPLibPlugList::Append(std::unique_ptr<TPlugInfo> record) {
  if (!record) return;
  std::unique_ptr<TPlugInfo>* slot = &first_;
  while (*slot) slot = &(*slot)->next;
  *slot = std::move(record);
  ++count_;
}

CDSPLibDescriptor::CDSPLibDescriptor(const TPlugInfo& record, CDSPLibLoader* loader, int32_t channels)
    : record_(&record), loader_(loader) {
  SetCFName("Senvola:" + record.category + ":" + record.longName);
  if (record.hasShortName) SetShortName(record.shortName.c_str());
  SetNumIns(channels);
  SetNumOuts(channels);
  SetUniqueID(record.id);
  SetFlags(record.flags);
  SetReservedValue(0);
  SetSubID(kMakerCode);
}

CZEPTPlugInProcessor* CDSPLibDescriptor::CreateInstance(int32_t) {
  return new CZEPTDSPLibProcessor(new CDSPLibInstance(UniqueID()), this);
}

CDSPLibLoader::CDSPLibLoader(CKestinLoaderList* registry)
    : CKestinLoader(registry, kType, "DSPlib plugin loader"), plugList_(std::make_unique<CDSPLibPlugList>()) {
  // Each layout of a plug-in is listed, side by side, so that the catalogue
  // keeps them in one entry and a mono chain can have the mono one.
  for (int32_t i = 0; i < plugList_->GetCount(); ++i) {
    const TPlugInfo& record = *plugList_->GetRecord(i);
    if (record.stereoConfig >= 0) AddDescriptor(new CDSPLibDescriptor(record, this, 2));
    if (record.monoConfig >= 0) AddDescriptor(new CDSPLibDescriptor(record, this, 1));
  }
}

CDSPLibLoader::~CDSPLibLoader() { plugList_.reset(); }
