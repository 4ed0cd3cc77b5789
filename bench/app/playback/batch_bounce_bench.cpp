// The batch runner bouncing a long document to a file, as multiples of real
// time: 24 regions of 30 seconds (12 minutes, gaps and crossfades between
// them) through the engine glue and the playlist builder into a 16-bit AIFF
// with dither, the way saving a package with its bounced audio does it;
// once with an empty mix chain and once with the system's MDA Overdrive
// (LV2) in it.
//
// The same for a full 74-minute disc of 20 regions with fades and gains,
// beside sox doing the same gain, fades and dither on the same material:
// one sox command per region ("gain -3 fade t 1 0 2 dither", linear fades,
// triangular dither to a 16-bit WAVE), then one more that concatenates the
// 20 files into a 16-bit AIFF. Both are reported as multiples of real time
// (wall clock), and the sox benchmark reports how many times faster than
// sox the bounces that ran before it in the same process were.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/region.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/engine_glue.h"
#include "app/playback/playlist.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "app/prefs/prefs_sv2.h"
#include "engine/catalogue.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"
#include "platform/coreaudio/device_list.h"
#include "platform/foundation/user_defaults.h"

namespace {

namespace fs = std::filesystem;
namespace au = platform::audiounit;

constexpr int kRegions = 24;
constexpr int kRegionSeconds = 30;
constexpr const char* kPlugInName = "MDA Overdrive";

// The run's folder of generated audio and bounces, removed at exit.
fs::path Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "senvola-batch-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  // Registered after the path is made, so that it runs before the path goes.
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return folder;
}

// A stereo 16-bit tone of `seconds`, made once per run.
fs::path Tone(int seconds) {
  const fs::path tone = Folder() / ("tone-" + std::to_string(seconds) + ".wav");
  if (!fs::exists(tone) &&
      std::system(("sox -n -r 44100 -b 16 -c 2 '" + tone.string() + "' synth " + std::to_string(seconds) +
                   " sine 440 sine 660 gain -8 2>/dev/null")
                      .c_str()) != 0)
    std::abort();
  return tone;
}

// Preferences kept away from the user's own.
class BenchHost : public SvBatchHost {
 public:
  BenchHost() : defaults_(Folder() / "prefs.plist") {}
  platform::foundation::UserDefaults* userDefaults() override { return &defaults_; }
  platform::foundation::UserDefaults defaults_;
};

au::Component FindPlugIn() {
  const std::string wanted = kPlugInName;
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string name;
    au::ComponentDescription d;
    if (au::getComponentInfo(c, &d, &name) == au::kNoError && name.size() >= wanted.size() &&
        name.compare(name.size() - wanted.size(), std::string::npos, wanted) == 0)
      return c;
  }
  return nullptr;
}

// The engine behind the glue, on the null device, with the plug-in (when
// the system has it) as the one catalogue entry.
struct Setup {
  std::unique_ptr<platform::foundation::UserDefaults> defaults;
  std::unique_ptr<SvPrefsSv2> prefs;
  std::unique_ptr<CAudioUnitsDescriptor> descriptor;
  BenchHost host;

  Setup() {
    platform::coreaudio::setSystemDevicesHidden(true);
    UsePlaybackNetsAndDevices();
    SvInstallEngineDiskFiles();
    if (au::Component component = FindPlugIn()) {
      au::ComponentDescription description;
      au::getComponentInfo(component, &description, nullptr);
      descriptor = std::make_unique<CAudioUnitsDescriptor>(kPlugInName, "MDA", 2, 2, description, component, false);
      CKestinDescriptor* listed = descriptor.get();
      SetCatalogueBuilder([listed] { return std::vector<CKestinDescriptor*>{listed}; });
    } else {
      SetCatalogueBuilder([] { return std::vector<CKestinDescriptor*>{}; });
    }
    defaults = std::make_unique<platform::foundation::UserDefaults>(Folder() / "engine.plist");
    prefs = std::make_unique<SvPrefsSv2>(defaults.get());
    SvEngineHost engineHost;
    engineHost.prefs = prefs.get();
    SvEngine_SetHost(engineHost);
    if (!SvEngine_Init()) std::abort();
    SvBatch_SetHost(&host);
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// 24 regions over one 30-second tone: a second of gap before every odd
// region, a second of crossfade before every even one.
std::unique_ptr<SvDocData> LongDocument() {
  TheSetup();  // the engine's disk files open the regions' audio
  const fs::path tone = Tone(kRegionSeconds);
  auto doc = std::make_unique<SvDocData>();
  std::vector<std::unique_ptr<SvRegion>> regions;
  for (int i = 0; i < kRegions; ++i) {
    const int64_t offset = i == 0 ? 88200 : (i % 2 ? 44100 : -44100);
    regions.push_back(SvRegion::fileRegionWithPathArray({tone.string()}, doc.get(), offset));
    if (!regions.back()) std::abort();
  }
  doc->setRgnArray(std::move(regions));
  doc->updateMakingCddaCompliantNO();
  return doc;
}

// The disc of 74 minutes: 20 regions of 222 seconds back to back after the
// lead-in, each with a 1-second fade-in, a 2-second fade-out and -3 dB of
// gain on both channels.
constexpr int kDiscRegions = 20;
constexpr int kDiscRegionSeconds = 222;
constexpr double kDiscGainDb = -3.0;
constexpr int64_t kDiscFadeIn = 44100;
constexpr int64_t kDiscFadeOut = 88200;

std::unique_ptr<SvDocData> DiscOf74Minutes() {
  TheSetup();  // the engine's disk files open the regions' audio
  const fs::path tone = Tone(kDiscRegionSeconds);
  auto doc = std::make_unique<SvDocData>();
  std::vector<std::unique_ptr<SvRegion>> regions;
  for (int i = 0; i < kDiscRegions; ++i) {
    regions.push_back(SvRegion::fileRegionWithPathArray({tone.string()}, doc.get(), i == 0 ? 88200 : 0));
    if (!regions.back()) std::abort();
  }
  doc->setRgnArray(std::move(regions));
  const double gain = std::pow(10.0, kDiscGainDb / 20.0);
  for (const auto& region : doc->rgnArray()) {
    region->setFadeLength(kDiscFadeIn, true);
    region->setFadeLength(kDiscFadeOut, false);
    region->setGain(gain, 0);
    region->setGain(gain, 1);
  }
  doc->updateMakingCddaCompliantNO();
  return doc;
}

// Wall-clock multiples of real time of the benchmarks that ran so far.
double& RealTimeFactor(const std::string& name) {
  static std::map<std::string, double> factors;
  return factors[name];
}

// Bounces the document's mix (16-bit AIFF, dithered) and reports multiples
// of real time.
void BounceDocument(benchmark::State& state, std::unique_ptr<SvDocData> doc, bool withPlugIn,
                    const char* factorName = nullptr) {
  Setup& setup = TheSetup();
  if (withPlugIn) {
    if (!setup.descriptor || SvEngine_GetCatalogueCount() == 0) {
      state.SkipWithError("mda-lv2 is not installed");
      return;
    }
    SKestinDescriptor* entry = SvEngine_GetCatalogueEntry(0);
    const SvPiID id{static_cast<uint32_t>(KestinGetDescriptorUniqueID(entry)), KestinGetDescriptorSubID(entry), 2, 2};
    SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(*doc);
    auto overdrive = SvPluginInstance::piWithID(&id, &chain);
    if (!overdrive) {
      state.SkipWithError("the plug-in could not be made");
      return;
    }
    KestinSetParameterValue(KestinGetPluginParameter(overdrive->kestinPlugin(), 1), 500);
    chain.addPluginAtEnd(std::move(overdrive));
  }
  const int64_t frames = doc->audioLength() - 88200;
  const std::string out = (Folder() / "bounce.aiff").string();
  double wallSeconds = 0.0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    if (!SvBatch_BounceMixToPath(doc.get(), out, nullptr)) {
      state.SkipWithError("the bounce failed");
      break;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  fs::remove(out);
  const double audioSeconds = static_cast<double>(frames) / 44100.0 * static_cast<double>(state.iterations());
  state.counters["x_real_time"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
  if (wallSeconds > 0) {
    state.counters["x_real_time_wall"] = audioSeconds / wallSeconds;
    if (factorName) RealTimeFactor(factorName) = audioSeconds / wallSeconds;
  }
}

void BounceLongDocument(benchmark::State& state, bool withPlugIn) { BounceDocument(state, LongDocument(), withPlugIn); }

// sox on the 74-minute disc's material: per region gain, fades and dither
// to 16 bits, then the concatenation of the 20 regions into one AIFF.
void BM_SoxGainFadeDitherOf74MinuteMaterial(benchmark::State& state) {
  const fs::path tone = Tone(kDiscRegionSeconds);
  const fs::path parts = Folder() / "sox-parts";
  fs::create_directories(parts);
  const std::string effects = " gain " + std::to_string(kDiscGainDb) + " fade t " +
                              std::to_string(kDiscFadeIn / 44100.0) + " 0 " + std::to_string(kDiscFadeOut / 44100.0) +
                              " dither";
  std::string concatenation = "sox";
  for (int i = 0; i < kDiscRegions; ++i) concatenation += " '" + (parts / (std::to_string(i) + ".wav")).string() + "'";
  concatenation += " '" + (Folder() / "sox.aiff").string() + "'";
  double wallSeconds = 0.0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kDiscRegions; ++i) {
      const std::string command = "sox '" + tone.string() + "' -b 16 '" +
                                  (parts / (std::to_string(i) + ".wav")).string() + "'" + effects;
      if (std::system(command.c_str()) != 0) {
        state.SkipWithError("sox failed on a region");
        return;
      }
    }
    if (std::system(concatenation.c_str()) != 0) {
      state.SkipWithError("sox failed to concatenate");
      return;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  fs::remove_all(parts);
  fs::remove(Folder() / "sox.aiff");
  const double audioSeconds = static_cast<double>(kDiscRegions) * kDiscRegionSeconds * state.iterations();
  const double sox = audioSeconds / wallSeconds;
  state.counters["x_real_time_wall"] = sox;
  for (const char* name : {"senvola_empty_chain", "senvola_lv2_chain"})
    if (RealTimeFactor(name) > 0) state.counters[std::string(name) + "_to_sox"] = RealTimeFactor(name) / sox;
}

void BM_BatchBounceOf12MinuteDocument(benchmark::State& state) { BounceLongDocument(state, false); }
void BM_BatchBounceOf12MinuteDocumentThroughLv2MixChain(benchmark::State& state) { BounceLongDocument(state, true); }

BENCHMARK(BM_BatchBounceOf12MinuteDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BatchBounceOf12MinuteDocumentThroughLv2MixChain)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchBounceOf74MinuteDisc(benchmark::State& state) {
  BounceDocument(state, DiscOf74Minutes(), false, "senvola_empty_chain");
}
void BM_BatchBounceOf74MinuteDiscThroughLv2MixChain(benchmark::State& state) {
  BounceDocument(state, DiscOf74Minutes(), true, "senvola_lv2_chain");
}

// The two bounces first, so that sox can report the ratios.
BENCHMARK(BM_BatchBounceOf74MinuteDisc)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchBounceOf74MinuteDiscThroughLv2MixChain)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SoxGainFadeDitherOf74MinuteMaterial)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
