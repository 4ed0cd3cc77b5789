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

// Builds the entries on the first start; answers them (none by default).
using CatalogueBuilder = std::function<std::vector<TPlugInCatalogEntry>()>;
void SetCatalogueBuilder(CatalogueBuilder builder);

// Answers the previous count when already started, else the new entry count.
int32_t StartCatalogue();
void EndCatalogue();
bool CatalogueExists();
int32_t CatalogueEntryCount();
const TPlugInCatalogEntry* CatalogueEntry(int32_t index);

// Set from any thread when a plug-in's processing configuration changes;
// taken and cleared by the position query.
void SetChainChanged();
bool TakeChainChanged();

using ParameterCallback = void (*)(int32_t parameterIndex, void* owner);
void SetParameterCallback(ParameterCallback callback);
void InvokeParameterCallback(int32_t parameterIndex, void* owner);
