// A whole-process bounce for timing against other tools: one audio file
// becomes the one region of a document, with a gain and linear fades at
// both ends, and the document's mix is bounced by the batch runner to a
// 16-bit WAVE file, dithered or not, the way the program does it. The
// process starts the engine on the null device with no plug-ins, so its
// time and memory are those of a bounce and its fixed cost.
//
//   senvola-bounce-bench IN OUT GAIN_DB FADE_IN_SECONDS FADE_OUT_SECONDS DITHER
//
// DITHER is 0 (none) or 1 to 3 (the POW-r types). OUT is replaced.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/region.h"
#include "app/playback/batch/batch_elem.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_results.h"
#include "app/playback/batch/nav_audio_descr.h"
#include "app/playback/engine_glue.h"
#include "app/playback/playlist.h"
#include "app/prefs/prefs_sv2.h"
#include "engine/catalogue.h"
#include "engine/playlist/playlist_net.h"
#include "platform/coreaudio/device_list.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRate = 44100.0;

struct Arguments {
  fs::path input;
  fs::path output;
  double gainDb = 0.0;
  double fadeInSeconds = 0.0;
  double fadeOutSeconds = 0.0;
  int dither = 0;
};

int Fail(const std::string& what) {
  std::fprintf(stderr, "senvola-bounce-bench: %s\n", what.c_str());
  return 1;
}

bool ParseNumber(const char* text, double* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtod(text, &end);
  return errno == 0 && end != text && *end == '\0' && std::isfinite(*value);
}

bool ParseArguments(int argc, char** argv, Arguments* arguments) {
  if (argc != 7) return false;
  arguments->input = fs::absolute(argv[1]);
  arguments->output = fs::absolute(argv[2]);
  double dither = 0.0;
  return ParseNumber(argv[3], &arguments->gainDb) && ParseNumber(argv[4], &arguments->fadeInSeconds) &&
         ParseNumber(argv[5], &arguments->fadeOutSeconds) && ParseNumber(argv[6], &dither) &&
         arguments->fadeInSeconds >= 0 && arguments->fadeOutSeconds >= 0 && dither >= 0 && dither <= 3 &&
         (arguments->dither = static_cast<int>(dither)) == dither;
}

// Preferences of the run's own, away from the user's.
class BenchBatchHost : public SvBatchHost {
 public:
  explicit BenchBatchHost(const fs::path& prefs) : defaults_(prefs) {}
  platform::foundation::UserDefaults* userDefaults() override { return &defaults_; }
  void showAlert(const std::string& message) override { std::fprintf(stderr, "batch alert: %s\n", message.c_str()); }

 private:
  platform::foundation::UserDefaults defaults_;
};

// The folder of the run's preferences and overview cache, removed at the end.
struct WorkFolder {
  fs::path path;
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "senvola-bounce-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
};

int Bounce(const Arguments& arguments) {
  SvDocData doc;
  std::vector<std::unique_ptr<SvRegion>> regions;
  regions.push_back(SvRegion::fileRegionWithPathArray({arguments.input.string()}, &doc, SvDocData::kFirstTrackStart));
  if (!regions.back()) return Fail("cannot open " + arguments.input.string());
  doc.setRgnArray(std::move(regions));
  SvRegion& region = *doc.rgnArray()[0];
  const double gain = std::pow(10.0, arguments.gainDb / 20.0);
  region.setFadeLength(std::llround(arguments.fadeInSeconds * kRate), true);
  region.setFadeLength(std::llround(arguments.fadeOutSeconds * kRate), false);
  region.setGain(gain, 0);
  region.setGain(gain, 1);
  doc.updateMakingCddaCompliantNO();

  SvBatchList list(nullptr);
  auto destination = SvNavAudioDescr::withFormat(SvNavAudioDescr::kFileModeInterleaved,
                                                 SvNavAudioDescr::kFileTypeWave, 2, arguments.dither != 0);
  // Replaces the file there, as the program's batches do.
  destination->setFilePath_forDiscImage(arguments.output.string());
  list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
  list.runAllCalculations();
  const SvBatchElem& element = *list.batchElems()[0];
  if (element.result() != kSvBatchOk && element.result() != kSvBatchClipping)
    return Fail("the bounce failed: " + SvDlogBatchResults::resultString(element.result()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, &arguments))
    return Fail("usage: senvola-bounce-bench IN OUT GAIN_DB FADE_IN_SECONDS FADE_OUT_SECONDS DITHER(0-3)");
  WorkFolder work;
  if (work.path.empty()) return Fail("cannot make a temporary folder");
  // Overviews of the input go to the run's folder, not the user's cache.
  ::setenv("XDG_CACHE_HOME", (work.path / "cache").c_str(), 1);

  platform::coreaudio::setSystemDevicesHidden(true);
  UsePlaybackNetsAndDevices();
  SvInstallEngineDiskFiles();
  SetCatalogueBuilder([] { return std::vector<CKestinDescriptor*>{}; });
  platform::foundation::UserDefaults engineDefaults(work.path / "engine.plist");
  SvPrefsSv2 prefs(&engineDefaults);
  // The POW-r type goes into the preferences' memory copy, which the bounce
  // reads: nothing is written, as a bounce in the program writes nothing.
  prefs.setLong(arguments.dither, "sv_DitheringMode");
  SvEngineHost engineHost;
  engineHost.prefs = &prefs;
  SvEngine_SetHost(engineHost);
  if (!SvEngine_Init()) return Fail("the engine did not start");
  BenchBatchHost batchHost(work.path / "batch.plist");
  SvBatch_SetHost(&batchHost);
  platform::foundation::ManualRunLoop loop;
  platform::foundation::setMainRunLoop(&loop);

  const int status = Bounce(arguments);

  SvBatch_SetHost(nullptr);
  platform::foundation::setMainRunLoop(nullptr);
  SvEngine_Release();
  return status;
}
