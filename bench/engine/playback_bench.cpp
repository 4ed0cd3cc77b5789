// Offline rendering of a CD-length playlist, and the POW-r dither kernel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/tone_file.h"
#include "bench/temp_folder.h"
#include "engine/bounce/engine_output.h"
#include "engine/engine_interface.h"
#include "engine/files/audio_file.h"
#include "engine/output/powr_dither.h"
#include "engine/playlist/playlist_net.h"
#include "engine/region_entry.h"
#include "platform/coreaudio/device_list.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kRegions = 20;
constexpr int64_t kPlaylistFrames = 74LL * 60 * kRate;
constexpr int32_t kRegionFrames = static_cast<int32_t>(kPlaylistFrames / kRegions);

// One stereo 16-bit tone long enough for every region, written once.
std::filesystem::path SourceFile() {
  static const std::filesystem::path path = [] {
    static const bench_support::TempFolder folder("senvola-bench");
    const std::filesystem::path file = folder.Path() / "tone.wav";
    bench_support::WriteToneFile(file, kRegionFrames + kRate, kRate);
    return file;
  }();
  return path;
}

// 74 minutes in 20 regions with fades and gains, rendered as a test bounce
// (render and measure, no file) with 16-bit POW-r type 3 dither.
void BM_OfflineRenderOfA74MinutePlaylist(benchmark::State& state) {
  platform::coreaudio::setSystemDevicesHidden(true);
  UsePlaybackNetsAndDevices();
  SKestinEngine* engine = KestinNewEngine();
  for (int32_t i = 0; i < KestinGetDriverCount(engine); ++i)
    if (KestinGetDriverName(engine, i) == "null") KestinSelectDriver(engine, i);
  SDiskFile* file = KestinNewDiskFile(SourceFile());
  KestinOpenDiskFile(file, true);
  SKestinPlaylist* playlist = KestinNewPlaylist();
  SKestinPluginChain* mix = KestinNewPluginChain();
  std::vector<SRegion*> regions;
  for (int32_t i = 0; i < kRegions; ++i) {
    SRegion* r = KestinNewRegion();
    KestinRegionSetPosition(r, static_cast<int64_t>(i) * kRegionFrames, 1000, kRegionFrames, 1.0f);
    KestinRegionSetFile(r, file);
    KestinRegionSetGains(r, 0.9f, 0.8f);
    KestinRegionSetFadeIn(r, 2 * kRate, 0.2f, 0.6f, 0.5f, 0.9f);
    KestinRegionSetFadeOut(r, 3 * kRate, 0.5f, 0.5f, 0.5f, 0.5f);
    KestinPlaylistAppend(playlist, r);
    regions.push_back(r);
  }
  KestinSetPlaylist(engine, playlist, mix, 0.0f, false, 1);
  KestinSetDitherMode(engine, 3);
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
  KestinDeletePlaylist(playlist);
  KestinDeletePluginChain(mix);
  for (SRegion* r : regions) KestinDeleteRegion(r);
  KestinCloseDiskFile(file);
  KestinDeleteDiskFile(file);
}
BENCHMARK(BM_OfflineRenderOfA74MinutePlaylist)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The dither kernel alone, in samples per second.
void BM_POWrDitherKernel(benchmark::State& state) {
  CPOWrDither dither(0);
  dither.Configure(16, static_cast<int32_t>(state.range(0)), kRate);
  std::vector<int32_t> samples(4096);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int32_t>(0.5 * 2147483647.0 * std::sin(0.01 * static_cast<double>(i)));
  std::vector<int32_t> out(samples.size());
  for (auto _ : state) {
    dither.Process(samples.data(), out.data(), static_cast<int32_t>(samples.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
}
BENCHMARK(BM_POWrDitherKernel)->Arg(1)->Arg(2)->Arg(3);

}  // namespace

namespace {

// Both channels of a stereo output dithered together, in samples per second.
void BM_POWrDitherPair(benchmark::State& state) {
  CPOWrDither left(0), right(1);
  left.Configure(16, static_cast<int32_t>(state.range(0)), kRate);
  right.Configure(16, static_cast<int32_t>(state.range(0)), kRate);
  std::vector<int32_t> source(4096);
  for (size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<int32_t>(0.5 * 2147483647.0 * std::sin(0.01 * static_cast<double>(i)));
  std::vector<int32_t> a(source.size()), b(source.size());
  for (auto _ : state) {
    a = source;
    b = source;
    CPOWrDither::ProcessPair(left, a.data(), right, b.data(), static_cast<int32_t>(a.size()));
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(2 * source.size()));
}
BENCHMARK(BM_POWrDitherPair)->Arg(2)->Arg(3);

}  // namespace
