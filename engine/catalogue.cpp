#include "engine/catalogue.h"

#include <mutex>

#include "engine/descriptor.h"

namespace {

struct Catalogue {
  std::mutex mutex;  // start, end and entry reads happen on the main thread
  int32_t starts = 0;
  std::vector<TPlugInCatalogEntry> entries;
  std::vector<CKestinDescriptor*> registry;
  CatalogueBuilder builder;
  CatalogueTeardown teardown;
  std::atomic<bool> chainChanged{false};
  std::atomic<ParameterCallback> parameterCallback{nullptr};
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

void SetCatalogueBuilder(CatalogueBuilder builder, CatalogueTeardown teardown) {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.builder = std::move(builder);
  c.teardown = std::move(teardown);
}

std::vector<TPlugInCatalogEntry> GroupCatalogueEntries(const std::vector<CKestinDescriptor*>& registry) {
  std::vector<TPlugInCatalogEntry> entries;
  for (size_t j = 0; j < registry.size(); ++j) {
    const CKestinDescriptor* d = registry[j];
    const CKestinDescriptor* previous = j > 0 ? registry[j - 1] : nullptr;
    const bool sameIdentity = previous && previous->UniqueID() == d->UniqueID() &&
                              previous->SubID() == d->SubID();
    if (!sameIdentity || entries.empty()) entries.emplace_back();
    const int32_t ins = d->NumIns(), outs = d->NumOuts();
    if (ins >= 1 && ins <= 2 && outs >= 1 && outs <= 2)
      entries.back().cells[(ins - 1) * 2 + (outs - 1)] = static_cast<int32_t>(j);
  }
  return entries;
}

int32_t StartCatalogue() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts++ > 0) return c.starts - 1;
  c.registry = c.builder ? c.builder() : std::vector<CKestinDescriptor*>{};
  c.entries = GroupCatalogueEntries(c.registry);
  return static_cast<int32_t>(c.entries.size());
}

void EndCatalogue() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts <= 0) return;
  if (--c.starts == 0) {
    c.entries.clear();
    c.registry.clear();
    if (c.teardown) c.teardown();
  }
}

CKestinDescriptor* CatalogueDescriptor(int32_t index) {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts <= 0 || index < 0 || index >= static_cast<int32_t>(c.entries.size())) return nullptr;
  for (int cell : {3, 0, 1, 2}) {
    const int32_t j = c.entries[static_cast<size_t>(index)].cells[cell];
    if (j >= 0 && j < static_cast<int32_t>(c.registry.size())) return c.registry[static_cast<size_t>(j)];
  }
  return nullptr;
}

void RescanCatalogue() {
  if (CatalogueExists()) EndCatalogue();
  StartCatalogue();
}

bool CatalogueExists() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.starts > 0;
}

int32_t CatalogueEntryCount() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.starts > 0 ? static_cast<int32_t>(c.entries.size()) : 0;
}

const TPlugInCatalogEntry* CatalogueEntry(int32_t index) {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts <= 0 || index < 0 || index >= static_cast<int32_t>(c.entries.size())) return nullptr;
  return &c.entries[static_cast<size_t>(index)];
}

void SetChainChanged() { TheCatalogue().chainChanged.store(true, std::memory_order_relaxed); }

bool TakeChainChanged() { return TheCatalogue().chainChanged.exchange(false); }

void SetParameterCallback(ParameterCallback callback) { TheCatalogue().parameterCallback.store(callback); }

void InvokeParameterCallback(int32_t parameterIndex, void* owner) {
  if (ParameterCallback cb = TheCatalogue().parameterCallback.load()) cb(parameterIndex, owner);
}
