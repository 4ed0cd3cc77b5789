// A mix chain of eight third-party LV2 plug-ins (MDA Overdrive, drive at
// half) on a 74-minute playlist, rendered offline, beside lv2apply running
// the same eight plug-ins one after the other on the same material.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/temp_folder.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"

namespace {

namespace au = platform::audiounit;

constexpr int32_t kRate = 44100;
constexpr int32_t kRegions = 20;
constexpr int64_t kPlaylistFrames = 74LL * 60 * kRate;
constexpr int32_t kRegionFrames = static_cast<int32_t>(kPlaylistFrames / kRegions);
constexpr int kChainLength = 8;
constexpr const char* kPlugInUri = "http://drobilla.net/plugins/mda/Overdrive";
constexpr const char* kPlugInName = "MDA Overdrive";

// The engines of this program list only built-in plug-ins: the unit cache
// would scan and validate the machine's plug-ins first.
const bool kBuiltInOnly = [] {
  SetCatalogueSources(kBuiltInPlugIns);
  return true;
}();

const std::filesystem::path& Folder() {
  static const bench_support::TempFolder folder("senvola-bench");
  return folder.Path();
}

int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A stereo 16-bit tone, `seconds` long, written once per name.
std::filesystem::path Tone(const std::string& name, double seconds) {
  const std::filesystem::path file = Folder() / name;
  if (!std::filesystem::exists(file) &&
      Run("sox -n -r 44100 -b 16 -c 2 '" + file.string() + "' synth " + std::to_string(seconds) +
          " sine 440 sine 660 gain -8") != 0)
    std::abort();
  return file;
}

au::Component FindPlugIn() {
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &name) == au::kNoError && name.size() >= std::string(kPlugInName).size() &&
        name.compare(name.size() - std::string(kPlugInName).size(), std::string::npos, kPlugInName) == 0)
      return c;
  }
  return nullptr;
}

void BM_ChainOf8LV2PlugInsOnA74MinutePlaylist(benchmark::State& state) {
  au::Component component = FindPlugIn();
  if (!component) {
    state.SkipWithError("mda-lv2 is not installed");
    return;
  }
  au::ComponentDescription description;
  au::getComponentInfo(component, &description, nullptr);
  CAudioUnitsDescriptor descriptor(kPlugInName, "MDA", 2, 2, description, component, false);

  platform::coreaudio::setSystemDevicesHidden(true);
  UsePlaybackNetsAndDevices();
  SKestinEngine* engine = KestinNewEngine();
  for (int32_t i = 0; i < KestinGetDriverCount(engine); ++i)
    if (KestinGetDriverName(engine, i) == "null") KestinSelectDriver(engine, i);
  SDiskFile* file = KestinNewDiskFile(Tone("tone.wav", static_cast<double>(kRegionFrames) / kRate + 1.0));
  KestinOpenDiskFile(file, true);
  SKestinPlaylist* playlist = KestinNewPlaylist();
  SKestinPluginChain* mix = KestinNewPluginChain();
  std::vector<CZEPTPlugInProcessor*> plugIns;
  for (int k = 0; k < kChainLength; ++k) {
    CZEPTPlugInProcessor* p = descriptor.CreateInstance(0);
    if (p->Prepare() != 1) {
      state.SkipWithError("the plug-in could not be prepared");
      return;
    }
    // Notified, as a host sets it: a silent step reaches the controller but
    // never the DSP, which would run at its defaults.
    p->Parameter(1)->SetValue(500, true);  // drive 0.5
    KestinPluginChainAppend(mix, reinterpret_cast<SKestinPlugin*>(p));
    plugIns.push_back(p);
  }
  std::vector<SRegion*> regions;
  for (int32_t i = 0; i < kRegions; ++i) {
    SRegion* r = KestinNewRegion();
    KestinRegionSetPosition(r, static_cast<int64_t>(i) * kRegionFrames, 1000, kRegionFrames, 1.0f);
    KestinRegionSetFile(r, file);
    KestinPlaylistAppend(playlist, r);
    regions.push_back(r);
  }
  KestinSetPlaylist(engine, playlist, mix, 0.0f, false, 1);
  for (auto _ : state) {
    KestinOpenBounce(engine, 4, 1, 2, nullptr, 0);
    for (int64_t at = 0; at < kPlaylistFrames; at += 16384)
      KestinBounceBlock(engine, at, std::min<int64_t>(16384, kPlaylistFrames - at));
    benchmark::DoNotOptimize(KestinGetBouncePeak(engine));
    KestinFinishBounce(engine);
  }
  const double audioSeconds = static_cast<double>(kPlaylistFrames) / kRate * static_cast<double>(state.iterations());
  state.counters["x_real_time"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
  KestinDeleteEngine(engine);
  for (CZEPTPlugInProcessor* p : plugIns) p->Release();
  KestinDeletePlaylist(playlist);
  KestinDeletePluginChain(mix);
  for (SRegion* r : regions) KestinDeleteRegion(r);
  KestinCloseDiskFile(file);
  KestinDeleteDiskFile(file);
}
BENCHMARK(BM_ChainOf8LV2PlugInsOnA74MinutePlaylist)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// lv2apply, one run per plug-in, each reading the previous run's output.
// Eight intermediate 74-minute files would take gigabytes, so it works on a
// shorter stretch of the same tone; the figure is a rate, as above.
void BM_Lv2applySameChain(benchmark::State& state) {
  const double seconds = static_cast<double>(state.range(0));
  const std::filesystem::path input = Tone("stretch.wav", seconds);
  if (Run("command -v lv2apply") != 0 || !FindPlugIn()) {
    state.SkipWithError("lv2apply or mda-lv2 is not installed");
    return;
  }
  for (auto _ : state) {
    std::filesystem::path from = input;
    for (int k = 0; k < kChainLength; ++k) {
      const std::filesystem::path to = Folder() / ("stage" + std::to_string(k) + ".wav");
      if (Run("lv2apply -c drive 0.5 -i '" + from.string() + "' -o '" + to.string() + "' " + kPlugInUri) != 0) {
        state.SkipWithError("lv2apply failed");
        return;
      }
      from = to;
    }
  }
  state.counters["x_real_time"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Lv2applySameChain)->Arg(60)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
