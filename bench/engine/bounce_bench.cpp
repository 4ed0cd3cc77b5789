// The bounce to a 16-bit stereo WAVE file measured against sox doing the same
// job on the same material in the same run: ten minutes of 16-bit stereo
// noise with a gain and five-second fades, once without dither (sox -D) and
// once with POW-r type 3 (sox with its noise-shaped dither, dither -s).
//
// Each iteration runs sox and then the engine; the counter x_sox is sox's
// time divided by the engine's, so above 1 the engine is the faster.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/temp_folder.h"
#include "engine/engine_interface.h"
#include "engine/playlist/playlist_net.h"
#include "engine/region_entry.h"
#include "platform/coreaudio/device_list.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRate = 44100;
constexpr int32_t kSeconds = 600;
constexpr int32_t kFrames = kSeconds * kRate;
constexpr int32_t kFadeFrames = 5 * kRate;
constexpr float kGain = 0.8f;
// What the application's batch runner hands the engine per call.
constexpr int64_t kCallFrames = 65536;

const fs::path& WorkDir() {
  static const bench_support::TempFolder dir("senvola-bounce-bench");
  return dir.Path();
}

// Ten minutes of noise at -6 dBFS, written by sox once per run.
const fs::path& NoiseFile() {
  static const fs::path file = [] {
    const fs::path path = WorkDir() / "noise.wav";
    const std::string command = "sox -D -n -r 44100 -b 16 -c 2 -t wavpcm '" + path.string() + "' synth " +
                                std::to_string(kSeconds) + " whitenoise gain -6 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    return path;
  }();
  return file;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// sox's side: the same gain, linear fades of the same length, 16-bit output.
double RunSox(bool dithered, const fs::path& out) {
  const std::string command = std::string("sox ") + (dithered ? "" : "-D ") + "'" + NoiseFile().string() +
                              "' -b 16 -t wavpcm '" + out.string() + "' vol " + std::to_string(kGain) +
                              " fade t 5 " + std::to_string(kSeconds) + " 5" + (dithered ? " dither -s" : "") +
                              " 2>/dev/null";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1.0;
  return SecondsSince(start);
}

struct Engine {
  SKestinEngine* engine = nullptr;
  SDiskFile* file = nullptr;
  SKestinPlaylist* playlist = nullptr;
  SKestinPluginChain* mix = nullptr;
  SRegion* region = nullptr;

  explicit Engine(int32_t ditherMode) {
    platform::coreaudio::setSystemDevicesHidden(true);
    UsePlaybackNetsAndDevices();
    engine = KestinNewEngine();
    for (int32_t i = 0; i < KestinGetDriverCount(engine); ++i)
      if (KestinGetDriverName(engine, i) == "null") KestinSelectDriver(engine, i);
    file = KestinNewDiskFile(NoiseFile());
    KestinOpenDiskFile(file, true);
    playlist = KestinNewPlaylist();
    mix = KestinNewPluginChain();
    region = KestinNewRegion();
    KestinRegionSetPosition(region, 0, 0, kFrames, 1.0f);
    KestinRegionSetFile(region, file);
    KestinRegionSetGains(region, kGain, kGain);
    KestinRegionSetFadeIn(region, kFadeFrames, 0.5f, 0.5f, 0.5f, 0.5f);
    KestinRegionSetFadeOut(region, kFadeFrames, 0.5f, 0.5f, 0.5f, 0.5f);
    KestinPlaylistAppend(playlist, region);
    KestinSetPlaylist(engine, playlist, mix, 0.0f, false, 1);
    KestinSetDitherMode(engine, ditherMode);
  }
  ~Engine() {
    KestinDeleteEngine(engine);
    KestinDeletePlaylist(playlist);
    KestinDeletePluginChain(mix);
    KestinDeleteRegion(region);
    KestinCloseDiskFile(file);
    KestinDeleteDiskFile(file);
  }

  // Stereo, WAVE, 16 bits.
  double Bounce(const fs::path& out) {
    const std::string spec = out.string();
    const char* specs[2] = {spec.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    if (!KestinOpenBounce(engine, 2, 1, 2, specs, 0)) return -1.0;
    bool ok = true;
    for (int64_t at = 0; at < kFrames; at += kCallFrames)
      ok = KestinBounceBlock(engine, at, std::min<int64_t>(kCallFrames, kFrames - at)) && ok;
    KestinFinishBounce(engine);
    return ok ? SecondsSince(start) : -1.0;
  }
};

void BM_BounceAgainstSox(benchmark::State& state) {
  const int32_t ditherMode = static_cast<int32_t>(state.range(0));
  Engine engine(ditherMode);
  const fs::path soxOut = WorkDir() / "sox.wav";
  const fs::path ourOut = WorkDir() / "engine.wav";
  double soxTotal = 0.0, engineTotal = 0.0;
  for (auto _ : state) {
    const double sox = RunSox(ditherMode != 0, soxOut);
    const double ours = engine.Bounce(ourOut);
    if (sox < 0.0 || ours < 0.0) {
      state.SkipWithError(sox < 0.0 ? "sox failed" : "the bounce failed");
      break;
    }
    state.SetIterationTime(ours);
    soxTotal += sox;
    engineTotal += ours;
    fs::remove(soxOut);
    fs::remove(ourOut);
  }
  if (engineTotal > 0.0) {
    state.counters["sox_s"] = soxTotal / static_cast<double>(state.iterations());
    state.counters["engine_s"] = engineTotal / static_cast<double>(state.iterations());
    state.counters["x_sox"] = soxTotal / engineTotal;
    state.counters["x_real_time"] = static_cast<double>(kSeconds) * static_cast<double>(state.iterations()) / engineTotal;
  }
}
BENCHMARK(BM_BounceAgainstSox)
    ->ArgName("powr")
    ->Arg(0)
    ->Arg(3)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
