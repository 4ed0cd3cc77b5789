#include "engine/catalogue.h"

#include <mutex>

namespace {

struct Catalogue {
  std::mutex mutex;  // start, end and entry reads happen on the main thread
  int32_t starts = 0;
  std::vector<TPlugInCatalogEntry> entries;
  CatalogueBuilder builder;
  std::atomic<bool> chainChanged{false};
  std::atomic<ParameterCallback> parameterCallback{nullptr};
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

void SetCatalogueBuilder(CatalogueBuilder builder) {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.builder = std::move(builder);
}

int32_t StartCatalogue() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts++ > 0) return c.starts - 1;
  c.entries = c.builder ? c.builder() : std::vector<TPlugInCatalogEntry>{};
  return static_cast<int32_t>(c.entries.size());
}

void EndCatalogue() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts <= 0) return;
  if (--c.starts == 0) c.entries.clear();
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
