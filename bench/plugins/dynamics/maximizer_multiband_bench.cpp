// Kendrova and Brenzara in a playlist's mix chain, rendered offline, beside
// the LV2 peers the engine hosts the same way (LSP Limiter Stereo, Calf
// Multiband Compressor) on the same material. The figure to compare is the
// CPU time per stereo second of audio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/temp_folder.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/builtin_table.h"
#include "engine/plugins/unit_loader.h"
#include "engine/plugins/unit_processor.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"
#include "plugins/dynamics/dynamics_family.h"

namespace {

namespace au = platform::audiounit;

constexpr int32_t kRate = 44100;
constexpr int64_t kFrames = 60LL * kRate;

const std::filesystem::path& Folder() {
  static const bench_support::TempFolder folder("senvola-bench");
  return folder.Path();
}

int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A loud stereo mix stand-in: pink noise with a tone, peaking over full
// scale once raised, so that every plug-in has work to do.
std::filesystem::path Material() {
  const std::filesystem::path file = Folder() / "material.wav";
  if (!std::filesystem::exists(file) &&
      Run("sox -n -r 44100 -b 16 -c 2 '" + file.string() + "' synth 61 pinknoise synth 61 sine mix 220 gain -3") != 0)
    std::abort();
  return file;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Renders the material through a mix chain holding `plugIn`; reports the
// CPU seconds per stereo second of audio.
void BounceThrough(benchmark::State& state, SKestinEngine* engine, SKestinPlugin* plugIn) {
  SDiskFile* file = KestinNewDiskFile(Material());
  KestinOpenDiskFile(file, true);
  SKestinPlaylist* playlist = KestinNewPlaylist();
  SKestinPluginChain* mix = KestinNewPluginChain();
  KestinPluginChainAppend(mix, plugIn);
  SRegion* region = KestinNewRegion();
  KestinRegionSetPosition(region, 0, 1000, static_cast<int32_t>(kFrames), 1.0f);
  KestinRegionSetFile(region, file);
  KestinPlaylistAppend(playlist, region);
  KestinSetPlaylist(engine, playlist, mix, 0.0f, false, 1);
  double cpu = 0.0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    KestinOpenBounce(engine, 4, 1, 2, nullptr, 0);
    for (int64_t at = 0; at < kFrames; at += 16384)
      KestinBounceBlock(engine, at, std::min<int64_t>(16384, kFrames - at));
    benchmark::DoNotOptimize(KestinGetBouncePeak(engine));
    KestinFinishBounce(engine);
    cpu += CpuSeconds() - start;
  }
  const double audioSeconds = static_cast<double>(kFrames) / kRate * static_cast<double>(state.iterations());
  state.counters["cpu_ms_per_stereo_second"] = 1000.0 * cpu / audioSeconds;
  KestinDeleteEngine(engine);
  KestinDeletePlaylist(playlist);
  KestinDeleteRegion(region);
  KestinCloseDiskFile(file);
  KestinDeleteDiskFile(file);
  // The chain is deleted last: it no longer plays.
  KestinDeletePluginChain(mix);
}

SKestinEngine* NewEngine() {
  platform::coreaudio::setSystemDevicesHidden(true);
  UsePlaybackNetsAndDevices();
  SKestinEngine* engine = KestinNewEngine();
  for (int32_t i = 0; i < KestinGetDriverCount(engine); ++i)
    if (KestinGetDriverName(engine, i) == "null") KestinSelectDriver(engine, i);
  return engine;
}

SKestinDescriptor* BuiltIn(SKestinEngine* engine, const std::string& name) {
  for (int32_t i = 0; i < KestinGetCatalogueCount(engine); ++i) {
    SKestinDescriptor* d = KestinGetCatalogueEntry(engine, i);
    if (KestinGetDescriptorName(d).find(name) != std::string::npos) return d;
  }
  return nullptr;
}

// Our plug-in `name` with parameter `index` at `step` (none when index is 0).
void BM_BuiltIn(benchmark::State& state, const char* name, int32_t index, int32_t step) {
  SetCatalogueSources(kBuiltInPlugIns);
  RegisterDynamicsPlugIns(&CPlugTab::RegisterFactory);
  StartCatalogue();
  SKestinEngine* engine = NewEngine();
  SKestinDescriptor* entry = BuiltIn(engine, name);
  if (!entry) {
    state.SkipWithError("the plug-in is not in the catalogue");
    KestinDeleteEngine(engine);
    return;
  }
  SKestinPlugin* plugIn = KestinCreatePlugin(entry);
  KestinPreparePlugin(plugIn, 0);
  if (index > 0) KestinSetParameterValue(KestinGetPluginParameter(plugIn, index), step);
  BounceThrough(state, engine, plugIn);
  KestinReleasePlugin(plugIn);
  EndCatalogue();
}

au::Component FindUnit(const std::string& name) {
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string found;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &found) == au::kNoError && found.size() >= name.size() &&
        found.compare(found.size() - name.size(), std::string::npos, name) == 0)
      return c;
  }
  return nullptr;
}

void BM_Peer(benchmark::State& state, const char* name) {
  SetCatalogueSources(kBuiltInPlugIns);
  au::Component component = FindUnit(name);
  if (!component) {
    state.SkipWithError((std::string(name) + " is not installed").c_str());
    return;
  }
  au::ComponentDescription description;
  au::getComponentInfo(component, &description, nullptr);
  CAudioUnitsDescriptor descriptor(name, "", 2, 2, description, component, false);
  CZEPTPlugInProcessor* unit = descriptor.CreateInstance(0);
  if (unit->Prepare() != 1) {
    state.SkipWithError("the peer could not be prepared");
    return;
  }
  BounceThrough(state, NewEngine(), reinterpret_cast<SKestinPlugin*>(unit));
  unit->Release();
}

// Mode is controller 4: OptFit (0) fits per excursion, NoOver (1) divides
// per sample.
BENCHMARK_CAPTURE(BM_BuiltIn, KendrovaOptFit, "Kendrova", 4, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BuiltIn, KendrovaNoOver, "Kendrova", 4, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer, LspLimiterStereo, "LSP Limiter Stereo")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BuiltIn, Brenzara, "Brenzara", 0, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer, CalfMultibandCompressor, "Calf Multiband Compressor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
