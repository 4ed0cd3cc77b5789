#include "engine/catalogue.h"

#include <memory>
#include <mutex>

#include "engine/descriptor.h"
#include "engine/plugins/builtin_library.h"
#include "engine/plugins/loader.h"
#include "engine/plugins/unit_loader.h"

namespace {

struct Catalogue {
  std::mutex mutex;  // start, end and entry reads happen on the main thread
  int32_t starts = 0;
  std::vector<TPlugInCatalogEntry> entries;
  std::vector<CKestinDescriptor*> registry;
  CatalogueBuilder builder;
  CatalogueTeardown teardown;
  unsigned sources = kBuiltInPlugIns | kThirdPartyUnits;
  // The loaders' registry and the loaders, deleted in reverse order.
  std::unique_ptr<CKestinLoaderList> loaders;
  std::unique_ptr<CDSPLibLoader> builtIn;
  std::unique_ptr<CAudioUnitsLoader> units;
  std::atomic<bool> chainChanged{false};
  std::atomic<ParameterCallback> parameterCallback{nullptr};
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

std::vector<CKestinDescriptor*> RegistryOf(const CKestinLoaderList& loaders) {
  std::vector<CKestinDescriptor*> registry;
  const int32_t n = loaders.GetDescriptorCount();
  for (int32_t j = 0; j < n; ++j) registry.push_back(loaders.GetDescriptor(j));
  return registry;
}

// Makes the registry and the built-in loader; units register after it when
// they are asked for.
std::vector<CKestinDescriptor*> StartLoaders(Catalogue& c) {
  c.loaders = std::make_unique<CKestinLoaderList>();
  if (c.sources & kBuiltInPlugIns) c.builtIn = std::make_unique<CDSPLibLoader>(c.loaders.get());
  return RegistryOf(*c.loaders);
}

void EndLoaders(Catalogue& c) {
  c.units.reset();
  c.builtIn.reset();
  c.loaders.reset();
}

}  // namespace

void SetCatalogueSources(unsigned sources) {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.sources = sources;
}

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
  c.registry = c.builder ? c.builder() : StartLoaders(c);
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
    EndLoaders(c);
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

CKestinDescriptor* CatalogueLayoutDescriptor(int32_t index, int32_t inputs, int32_t outputs) {
  if (inputs < 1 || inputs > 2 || outputs < 1 || outputs > 2) return nullptr;
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts <= 0 || index < 0 || index >= static_cast<int32_t>(c.entries.size())) return nullptr;
  const int32_t j = c.entries[static_cast<size_t>(index)].cells[(inputs - 1) * 2 + (outputs - 1)];
  return j >= 0 && j < static_cast<int32_t>(c.registry.size()) ? c.registry[static_cast<size_t>(j)] : nullptr;
}

void RescanCatalogue() {
  const bool units = ThirdPartyUnitsStarted();
  if (CatalogueExists()) EndCatalogue();
  StartCatalogue();
  if (units) StartThirdPartyUnits();
}

bool StartThirdPartyUnits() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.starts <= 0 || c.builder || !c.loaders || c.units || !(c.sources & kThirdPartyUnits)) return false;
  c.units = std::make_unique<CAudioUnitsLoader>(c.loaders.get());
  c.registry = RegistryOf(*c.loaders);
  c.entries = GroupCatalogueEntries(c.registry);
  return true;
}

bool ThirdPartyUnitsStarted() {
  Catalogue& c = TheCatalogue();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.units != nullptr;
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
