#include "app/playback/plugin_recheck.h"

#include <chrono>
#include <future>
#include <vector>

#include "app/playback/engine_glue.h"
#include "app/playback/playlist.h"
#include "platform/audiounit/component_listing.h"
#include "platform/foundation/run_loop.h"

namespace au = platform::audiounit;

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

struct RecheckState {
  std::future<std::vector<au::BundleListing>> reading;
  platform::foundation::TimerId poll = platform::foundation::kNoTimer;
};

RecheckState& state() {
  static RecheckState recheck;
  return recheck;
}

void stopPolling() {
  RecheckState& s = state();
  if (s.poll != platform::foundation::kNoTimer) platform::foundation::mainRunLoop().cancelTimer(s.poll);
  s.poll = platform::foundation::kNoTimer;
}

// On the main thread, once the folders are read and the engine is free: the
// catalogue is made again from the cache, now with them.
void takeInWhenReady() {
  RecheckState& s = state();
  if (!s.reading.valid()) return stopPolling();
  if (s.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  if (SvEngine_IsBusy()) return;
  stopPolling();
  const std::vector<au::BundleListing> listings = s.reading.get();
  au::keepReadFolders(listings);
  if (!SvEngine_Exists()) return;
  SvEngine_RescanPlugins();
  if (const auto& update = SvEngine_Host().updateAddPluginMenus) update();
}

}  // namespace

void SvPluginRecheck_DeferAtStart() { au::deferChangedFolders(true); }

void SvPluginRecheck_Start() {
  au::deferChangedFolders(false);
  std::vector<au::InstalledBundle> pending = au::changedFoldersPending();
  RecheckState& s = state();
  if (pending.empty() || s.reading.valid()) return;
  s.reading = std::async(std::launch::async, [pending = std::move(pending)] { return au::readFolders(pending); });
  s.poll = platform::foundation::mainRunLoop().scheduleRepeating(kPollInterval, takeInWhenReady);
}

void SvPluginRecheck_Finish() {
  stopPolling();
  RecheckState& s = state();
  if (s.reading.valid()) s.reading.wait();
  s.reading = {};
}
