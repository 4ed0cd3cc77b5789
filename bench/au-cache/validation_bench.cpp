// First and second start of a host over the plug-ins installed on this
// machine (mda-lv2, x42-plugins and lsp-plugins-lv2 on the project's
// machines): how long validating all of them takes, and how many a second
// start with nothing changed validates again. Prints plug-ins per second
// and whole seconds, as a user waiting behind the progress panel sees them.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "au-cache/cache.h"

namespace {

struct Start {
  double seconds = 0;
  std::size_t units = 0, pendingBefore = 0, validated = 0, failed = 0;
};

Start startHost(const PLVCacheOptions& options) {
  const auto began = std::chrono::steady_clock::now();
  PLVCache* cache = PLVCache::newSharedAUCache("org.senvola.bench", "Senvola", true, nullptr, 0, nullptr, options);
  Start start;
  if (!cache) return start;
  start.units = cache->audioUnits().size();
  for (PLVPlugInInfo* unit : cache->audioUnits())
    if (unit->auvalStatus() == kPLVNotYetValidated) ++start.pendingBefore;
  cache->performPendingValidationAndPropertyUpdatesForAudioUnits(cache->audioUnits(), nullptr);
  for (PLVPlugInInfo* unit : cache->audioUnits()) {
    if (unit->auvalStatus() == kPLVValidated) ++start.validated;
    if (unit->auvalStatus() < 0) {
      ++start.failed;
      std::printf("not validated (status %d): %s\n", unit->auvalStatus(), unit->name().c_str());
    }
  }
  cache->save();
  PLVCache::releaseSharedAUCache();
  start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return start;
}

}  // namespace

int main() {
  if (!getenv("LV2_PATH")) setenv("LV2_PATH", "/usr/lib/lv2", 1);
  std::string folder = (std::filesystem::temp_directory_path() / "senvola-validation-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  PLVValidator::setToolPath(VALIDATOR);
  PLVCacheOptions options;
  options.storeFolder = folder;
  const Start first = startHost(options);
  const Start second = startHost(options);
  std::filesystem::remove_all(folder);
  std::printf("first start:  %zu units, %zu pending, %zu validated, %zu failed, %.1f s (%.2f units/s)\n", first.units,
              first.pendingBefore, first.validated, first.failed, first.seconds,
              first.seconds > 0 ? first.units / first.seconds : 0.0);
  std::printf("second start: %zu units, %zu pending, %.1f s\n", second.units, second.pendingBefore, second.seconds);
  return 0;
}
