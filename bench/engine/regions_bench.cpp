// A timeline of 100 regions beside one region of the same total length:
// ten minutes of the same tone, with the same gains and fades, rendered as
// a test bounce (render and measure, no file). Regions that do not play
// should cost nothing, so the counter ratio_to_one_region (the 100 regions'
// CPU time over the one region's, median of the turns) should stay near 1.
// The two renders are made by turns, so that both see the same phases of
// a machine whose speed drifts. Before timing, both are checked to sound
// (a peak above silence).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/tone_file.h"
#include "bench/temp_folder.h"
#include "engine/bounce/engine_output.h"
#include "engine/engine_globals.h"
#include "engine/engine_interface.h"
#include "engine/files/audio_file.h"
#include "engine/playlist/playlist_net.h"
#include "engine/region_entry.h"
#include "platform/coreaudio/device_list.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRate = 44100;
constexpr int64_t kTotalFrames = 600LL * kRate;

const fs::path& Folder() {
  static const bench_support::TempFolder folder("senvola-regions-bench");
  return folder.Path();
}

// Ten minutes and a second of a stereo 16-bit tone, written once.
const fs::path& ToneFile() {
  static const fs::path file = [] {
    const fs::path path = Folder() / "tone.wav";
    bench_support::WriteToneFile(path, static_cast<int32_t>(kTotalFrames + kRate), kRate);
    return path;
  }();
  return file;
}

// An engine holding `count` back-to-back regions that fill ten minutes.
class Timeline {
 public:
  explicit Timeline(int32_t count) {
    platform::coreaudio::setSystemDevicesHidden(true);
    UsePlaybackNetsAndDevices();
    engine_ = KestinNewEngine();
    for (int32_t i = 0; i < KestinGetDriverCount(engine_); ++i)
      if (KestinGetDriverName(engine_, i) == "null") KestinSelectDriver(engine_, i);
    file_ = KestinNewDiskFile(ToneFile());
    KestinOpenDiskFile(file_, true);
    playlist_ = KestinNewPlaylist();
    mix_ = KestinNewPluginChain();
    const int32_t length = static_cast<int32_t>(kTotalFrames / count);
    for (int32_t i = 0; i < count; ++i) {
      SRegion* r = KestinNewRegion();
      KestinRegionSetPosition(r, static_cast<int64_t>(i) * length, static_cast<int32_t>(i) * length, length, 1.0f);
      KestinRegionSetFile(r, file_);
      KestinRegionSetGains(r, 0.9f, 0.8f);
      KestinPlaylistAppend(playlist_, r);
      regions_.push_back(r);
    }
    KestinSetPlaylist(engine_, playlist_, mix_, 0.0f, false, 1);
    KestinSetDitherMode(engine_, 0);
  }
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;
  ~Timeline() {
    KestinDeleteEngine(engine_);
    KestinDeletePlaylist(playlist_);
    KestinDeletePluginChain(mix_);
    for (SRegion* r : regions_) KestinDeleteRegion(r);
    KestinCloseDiskFile(file_);
    KestinDeleteDiskFile(file_);
  }

  // One render of the ten minutes; its CPU seconds.
  double Render() {
    const std::clock_t start = std::clock();
    KestinOpenBounce(engine_, 4, 1, 2, nullptr, 0);
    for (int64_t at = 0; at < kTotalFrames; at += 16384)
      KestinBounceBlock(engine_, at, std::min<int64_t>(16384, kTotalFrames - at));
    benchmark::DoNotOptimize(KestinGetBouncePeak(engine_));
    KestinFinishBounce(engine_);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
  float Peak() const { return KestinGetBouncePeak(engine_); }

 private:
  SKestinEngine* engine_ = nullptr;
  SDiskFile* file_ = nullptr;
  SKestinPlaylist* playlist_ = nullptr;
  SKestinPluginChain* mix_ = nullptr;
  std::vector<SRegion*> regions_;
};

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

void BM_HundredRegionsBesideOneOfTheSameLength(benchmark::State& state) {
  Timeline many(100), one(1);
  EngineGlobals().gatedProcessLists.store(false);
  many.Render();
  const float plainPeak = many.Peak();
  EngineGlobals().gatedProcessLists.store(true);
  many.Render();
  one.Render();
  if (!(many.Peak() > 0.1f) || !(one.Peak() > 0.1f)) return state.SkipWithError("a render is silent");
  if (many.Peak() != plainPeak) return state.SkipWithError("the render differs from the plain path's");
  std::vector<double> manySeconds, oneSeconds, ratios;
  for (auto _ : state) {
    const bool manyFirst = manySeconds.size() % 2 == 0;
    const double a = manyFirst ? many.Render() : 0.0;
    const double b = one.Render();
    const double m = manyFirst ? a : many.Render();
    manySeconds.push_back(m);
    oneSeconds.push_back(b);
    ratios.push_back(b > 0.0 ? m / b : 1.0);
  }
  state.counters["hundred_regions_s"] = Median(manySeconds);
  state.counters["one_region_s"] = Median(oneSeconds);
  state.counters["ratio_to_one_region"] = Median(ratios);
}
BENCHMARK(BM_HundredRegionsBesideOneOfTheSameLength)->Iterations(7)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
