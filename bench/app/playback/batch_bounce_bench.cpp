// The batch runner bouncing a long document to a file, as multiples of real
// time: 24 regions of 30 seconds (12 minutes, gaps and crossfades between
// them) through the engine glue and the playlist builder into a 16-bit AIFF
// with dither, the way saving a package with its bounced audio does it;
// once with an empty mix chain and once with the system's MDA Overdrive
// (LV2) in it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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
#include "app/shell/prefs/prefs_sv2.h"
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

fs::path Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "senvola-batch-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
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
  const fs::path tone = Folder() / "tone.wav";
  if (!fs::exists(tone) &&
      std::system(("sox -n -r 44100 -b 16 -c 2 '" + tone.string() + "' synth " + std::to_string(kRegionSeconds) +
                   " sine 440 sine 660 gain -8 2>/dev/null")
                      .c_str()) != 0)
    std::abort();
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

void BounceLongDocument(benchmark::State& state, bool withPlugIn) {
  Setup& setup = TheSetup();
  auto doc = LongDocument();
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
  for (auto _ : state) {
    if (!SvBatch_BounceMixToPath(doc.get(), out, nullptr)) {
      state.SkipWithError("the bounce failed");
      break;
    }
  }
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) / 44100.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_BatchBounceOf12MinuteDocument(benchmark::State& state) { BounceLongDocument(state, false); }
void BM_BatchBounceOf12MinuteDocumentThroughLv2MixChain(benchmark::State& state) { BounceLongDocument(state, true); }

BENCHMARK(BM_BatchBounceOf12MinuteDocument)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BatchBounceOf12MinuteDocumentThroughLv2MixChain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
