#pragma once
// The process-wide plug-in catalogue record: start counter, entries, the
// chain-changed flag and the parameter callback.  The loaders that fill the
// entries register through SetCatalogueBuilder.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

struct TPlugInCatalogEntry {
  int32_t cells[4] = {-1, -1, -1, -1};  // (inputs - 1) * 2 + (outputs - 1)
};

class CKestinDescriptor;

// The loaders the catalogue may use: the built-in plug-in library, then the
// third-party units that the unit cache lists as enabled for this host. A
// start makes the built-in loader only; the units join when something asks
// for them, so that work that uses no third-party plug-in never pays for
// the unit cache.
enum ECatalogueSources : unsigned { kBuiltInPlugIns = 1, kThirdPartyUnits = 2 };
void SetCatalogueSources(unsigned sources);

// Replaces the loaders (for tests): called on the first start, it answers
// descriptors in registry order that someone else owns.
using CatalogueBuilder = std::function<std::vector<CKestinDescriptor*>()>;
// Called when the last start ends, so that the loaders can go.
using CatalogueTeardown = std::function<void()>;
void SetCatalogueBuilder(CatalogueBuilder builder, CatalogueTeardown teardown = nullptr);

// Groups consecutive descriptors of one identity into entries.
std::vector<TPlugInCatalogEntry> GroupCatalogueEntries(const std::vector<CKestinDescriptor*>& registry);

// Answers the previous count when already started, else the new entry count.
int32_t StartCatalogue();
void EndCatalogue();
bool CatalogueExists();
int32_t CatalogueEntryCount();
const TPlugInCatalogEntry* CatalogueEntry(int32_t index);
// The entry's descriptor, preferring cells 3, 0, 1, 2; null when absent.
CKestinDescriptor* CatalogueDescriptor(int32_t index);
// The entry's descriptor of one layout (1 or 2 inputs and outputs); null
// when the entry has none such.
CKestinDescriptor* CatalogueLayoutDescriptor(int32_t index, int32_t inputs, int32_t outputs);
// Ends and restarts the catalogue when it exists, else starts it; units
// that were listed before are listed again.
void RescanCatalogue();
// Appends the third-party units to a started catalogue, after the built-in
// entries, whose indices stay. True when this call added the units' loader;
// false when it ran already, the sources leave units out, a builder stands
// in for the loaders or the catalogue is not started.
bool StartThirdPartyUnits();
bool ThirdPartyUnitsStarted();

// Set from any thread when a plug-in's processing configuration changes;
// taken and cleared by the position query.
void SetChainChanged();
bool TakeChainChanged();

using ParameterCallback = void (*)(int32_t parameterIndex, void* owner);
void SetParameterCallback(ParameterCallback callback);
void InvokeParameterCallback(int32_t parameterIndex, void* owner);
