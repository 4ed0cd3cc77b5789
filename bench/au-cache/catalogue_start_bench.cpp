// Making an engine over the plug-ins installed on this machine (mda-lv2,
// x42-plugins and lsp-plugins-lv2 on the project's machines): with the
// plug-in cache warm, with the cache's folder listing gone (every folder's
// descriptions read again, as every start did before the listing was kept).
// The first engine validates every plug-in once, outside the timing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/temp_folder.h"
#include "au-cache/listing_store.h"
#include "engine/catalogue.h"
#include "engine/kestin_engine.h"
#include "engine/engine_interface.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component_listing.h"

namespace {

namespace fs = std::filesystem;

const fs::path& StoreFolder() {
  static const bench_support::TempFolder folder("senvola-catalogue-bench");
  return folder.Path();
}

// No sound card: only the catalogue and the engine's own parts are made.
void PrepareOnce() {
  static const bool prepared = [] {
    if (!getenv("LV2_PATH")) setenv("LV2_PATH", "/usr/lib/lv2", 1);
    CKestinEngine::SetDefaultFactories(nullptr, nullptr);
    PLVCacheOptions options;
    options.storeFolder = StoreFolder();
    options.processorCount = 4;  // the machine is shared
    SetUnitCacheOptions(options);
    SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
    SKestinEngine* engine = KestinNewEngine();
    KestinLoadThirdPartyPlugins();  // validates and lists every plug-in once
    KestinDeleteEngine(engine);
    return true;
  }();
  (void)prepared;
}

void MakeAndDeleteEngine(benchmark::State& state) {
  SKestinEngine* engine = KestinNewEngine();
  KestinLoadThirdPartyPlugins();  // as the program does before its first window
  state.counters["entries"] = KestinGetCatalogueCount(engine);
  state.counters["foldersRead"] = static_cast<double>(platform::audiounit::bundlesReadSinceReload().size());
  KestinDeleteEngine(engine);
}

void BM_EngineCreationWithWarmCache(benchmark::State& state) {
  PrepareOnce();
  SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
  for (auto _ : state) MakeAndDeleteEngine(state);
}
BENCHMARK(BM_EngineCreationWithWarmCache)->Unit(benchmark::kMillisecond);

void BM_EngineCreationReadingEveryFolder(benchmark::State& state) {
  PrepareOnce();
  SetCatalogueSources(kBuiltInPlugIns | kThirdPartyUnits);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(StoreFolder() / PLVListingStore::kFileName);
    state.ResumeTiming();
    MakeAndDeleteEngine(state);
  }
}
BENCHMARK(BM_EngineCreationReadingEveryFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
