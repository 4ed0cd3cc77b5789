// The demo: builds a document from generated audio, saves it as a document
// package, opens the package again, plays it for a while through the null
// audio device, bounces its mix to a WAVE file, checks the disc for
// clipping and prints what it did.
//
//   senvola-demo-render [output.wav]
//
// Three tones written with the engine's own file writer become three
// regions (trims, fades, gains, a gap, a crossfade and index points, one
// track start each). The mix chain holds the system's MDA Overdrive (LV2)
// when it is installed and nothing otherwise. No sound card and no display
// are needed: the system's devices are hidden and the player runs on the
// null device. Its work folder (tones, package, settings) is removed when
// it ends.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/document.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/document/time_format.h"
#include "app/playback/batch/batch_elem.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_results.h"
#include "app/playback/batch/nav_audio_descr.h"
#include "app/playback/engine_glue.h"
#include "app/playback/player.h"
#include "app/playback/playlist.h"
#include "app/playback/plugin_chain_owner.h"
#include "app/playback/plugin_chains.h"
#include "app/playback/plugin_instance.h"
#include "app/prefs/prefs_sv2.h"
#include "au-cache/listing_store.h"
#include "engine/bounce/engine_output.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/files/audio_file.h"
#include "engine/playlist/playlist_net.h"
#include "engine/plugins/unit_loader.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/component_listing.h"
#include "platform/carbon/folders.h"
#include "platform/carbon/data_fork.h"
#include "platform/coreaudio/device_list.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"

namespace {

namespace fs = std::filesystem;
namespace au = platform::audiounit;
using platform::foundation::PropertyList;

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kRate = 44100;
constexpr const char* kPlugInName = "MDA Overdrive";

struct Tone {
  const char* name;
  double seconds;
  double frequencyHz;
  double amplitude;
};

// Writes a stereo sine tone (the right channel a fifth above) as a 16-bit
// WAVE file through the engine's file writer.
bool WriteTone(const fs::path& path, const Tone& tone) {
  const int32_t frames = static_cast<int32_t>(tone.seconds * kRate);
  CZEPTAudioFile* file = CZEPTAudioFile::ForNewFile(path);
  const bool created = file && file->CreateFile(2, frames, CZEPTAudioFile::kCreateWave, 2, kRate);
  const int64_t dataOffset = created ? file->Format().dataOffset : 0;
  if (file) file->Release();
  if (!created) return false;
  std::vector<float> samples(static_cast<size_t>(frames) * 2);
  for (int32_t f = 0; f < frames; ++f)
    for (int32_t c = 0; c < 2; ++c)
      samples[static_cast<size_t>(f) * 2 + c] =
          static_cast<float>(tone.amplitude * std::sin(2 * kPi * tone.frequencyHz * (1 + 0.5 * c) * f / kRate));
  std::vector<uint8_t> bytes(samples.size() * 2);
  const size_t count =
      ConvertForFile(samples.data(), 1, static_cast<int32_t>(samples.size()), 2, false, false, bytes.data());
  platform::carbon::DataFork fork;
  size_t written = 0;
  return fork.open(path, platform::carbon::ForkAccess::readWrite) == platform::carbon::Status::ok &&
         fork.writeAt(dataOffset, bytes.data(), count, written) == platform::carbon::Status::ok && written == count;
}

// How each tone is placed on the disc.
struct Placement {
  int64_t offsetToPrev;  // gap (positive) or crossfade (negative) to the region before
  int64_t trimAtBegin;
  int64_t trimAtEnd;
  int64_t fadeIn;
  int64_t fadeOut;
  double leftGain;
  double rightGain;
  std::vector<int64_t> indexPoints;  // seconds into the region, as frames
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

// Batch preferences kept in the demo's folder; the results table of a
// batch is printed instead of shown.
class DemoBatchHost : public SvBatchHost {
 public:
  explicit DemoBatchHost(const fs::path& prefs) : defaults_(prefs) {}
  platform::foundation::UserDefaults* userDefaults() override { return &defaults_; }
  void showAlert(const std::string& message) override { std::fprintf(stderr, "batch alert: %s\n", message.c_str()); }
  void runResultsWindow(SvDlogBatchResults& results) override {
    for (int row = 0; row < results.numberOfRows(); ++row) {
      lastResult = results.objectValue("result", row);
      lastClipping = results.objectValue("clipping_offset", row);
      lastPeak = results.objectValue("max_value", row);
      lastPeakAt = results.objectValue("max_value_offset", row);
    }
  }
  std::string lastResult, lastClipping, lastPeak, lastPeakAt;

 private:
  platform::foundation::UserDefaults defaults_;
};

// The player's window side: a cursor and the track number display.
struct Controller : SvPlayerController {
  int64_t cursor = 0;
  int32_t track = 0;
  int32_t index = 0;
  int64_t playCursorPosition() const override { return cursor; }
  void setPlayCursorPosition(int64_t p) override { cursor = p; }
  int64_t playRangeStart() const override { return 1; }  // no play range
  int64_t playRangeStop() const override { return 0; }
  void setPlayRangeStart(int64_t) override {}
  void setPlayRangeStop(int64_t) override {}
  void doErasePlayRange() override {}
  void setTrackNumber(int32_t n) override { track = n; }
  void setIndexNumber(int32_t n) override { index = n; }
  int32_t trackNumber() const override { return track; }
  int32_t indexNumber() const override { return index; }
  void setTrackStartTime(int64_t) override {}
  void setTrackStopTime(int64_t) override {}
  void setDiscStopTime(int64_t) override {}
  int64_t playCursorPosition_withCounterMode2() const override { return cursor; }
  void playbackWillStart() override {}
  void playbackWillStop() override {}
};

std::string Time(int64_t frames) { return SvStringFromAudioFrames(frames); }

int Fail(const std::string& what) {
  std::fprintf(stderr, "senvola-demo-render: %s\n", what.c_str());
  return 1;
}

// Lets the player run for `duration` in real time, turning the main run
// loop (where its cursor timer lives) along with the clock.
void PlayFor(platform::foundation::ManualRunLoop& loop, std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + duration;
  auto last = Clock::now();
  while (Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto now = Clock::now();
    loop.advance(std::chrono::duration_cast<std::chrono::milliseconds>(now - last));
    last = now;
  }
}

std::vector<Tone> Tones() {
  return {
      {"a.wav", 6.0, 440.0, 0.5},
      {"b.wav", 5.0, 523.25, 0.6},
      {"c.wav", 5.0, 329.63, 0.5},
  };
}

// Region 1 after the 2-second lead-in, trimmed by half a second at both
// ends; region 2 after a 1-second gap; region 3 crossfades half a second
// into region 2. Index points 2 s into regions 1 and 3.
std::vector<Placement> Placements() {
  return {
      {88200, 22050, 22050, 11025, 22050, 1.0, 0.8, {88200}},
      {44100, 0, 0, 22050, 22050, 0.7, 0.7, {}},
      {-22050, 0, 0, 22050, 44100, 1.2, 1.2, {88200}},
  };
}

// Builds the document: regions over the tones, gains, fades, index points
// and (when there is one) the plug-in in the mix chain.
bool BuildDocument(SvDocData& doc, const fs::path& work, const std::vector<Tone>& tones,
                   const std::vector<Placement>& placements, bool withPlugIn, std::string& chainText) {
  std::vector<std::unique_ptr<SvRegion>> regions;
  for (size_t i = 0; i < tones.size(); ++i) {
    auto region = SvRegion::fileRegionWithPathArray({(work / tones[i].name).string()}, &doc, placements[i].offsetToPrev);
    if (!region) return false;
    regions.push_back(std::move(region));
  }
  doc.setRgnArray(std::move(regions));
  for (size_t i = 0; i < placements.size(); ++i) {
    SvRegion& region = *doc.rgnArray()[i];
    const Placement& p = placements[i];
    region.setTrimLength(p.trimAtBegin, true);
    region.setTrimLength(p.trimAtEnd, false);
    region.setFadeLength(p.fadeIn, true);
    region.setFadeLength(p.fadeOut, false);
    region.setGain(p.leftGain, 0);
    region.setGain(p.rightGain, 1);
  }
  doc.updateMakingCddaCompliantNO();
  for (size_t i = 0; i < placements.size(); ++i) {
    SvRegion& region = *doc.rgnArray()[i];
    for (int64_t at : placements[i].indexPoints)
      if (!region.addNewMarkerAtAbsPos(region.startAbsTime() + at, false)) return false;
  }
  doc.updateMakingCddaCompliantYES();

  chainText = "empty (" + std::string(kPlugInName) + " is not installed)";
  if (!withPlugIn) return true;
  SKestinDescriptor* entry = SvEngine_GetCatalogueEntry(0);
  if (!entry) return false;
  const SvPiID id{static_cast<uint32_t>(KestinGetDescriptorUniqueID(entry)), KestinGetDescriptorSubID(entry), 2, 2};
  SvPluginChainOwner& chain = SvPluginChainRegistry::shared().mixChain(doc);
  auto overdrive = SvPluginInstance::piWithID(&id, &chain);
  if (!overdrive) return false;
  KestinSetParameterValue(KestinGetPluginParameter(overdrive->kestinPlugin(), 1), 200);  // drive 0.2 of 0..1
  if (!chain.addPluginAtEnd(std::move(overdrive))) return false;
  chainText = std::string(kPlugInName) + " (LV2, drive 0.2)";
  return true;
}

void PrintDocument(const char* heading, SvDocData& doc) {
  std::printf("%s: %zu regions, %zu tracks, disc length %s (%lld frames)\n", heading, doc.rgnArray().size(),
              doc.numTracks(), Time(doc.audioLength()).c_str(), static_cast<long long>(doc.audioLength()));
  for (size_t i = 0; i < doc.numTracks(); ++i) {
    SvRegionMarker* start = doc.tracksArray()[i]->trackStart();
    std::printf("  track %zu starts at %s (frame %lld), pause %lld frames\n", i + 1, Time(start->absTime()).c_str(),
                static_cast<long long>(start->absTime()), static_cast<long long>(start->pauseLength()));
  }
  for (SvRegionMarker* marker : doc.sortedMarkers())
    if (marker->isIndexPoint())
      std::printf("  index point at %s (frame %lld)\n", Time(marker->absTime()).c_str(),
                  static_cast<long long>(marker->absTime()));
}

// Builds, saves, reopens, plays, bounces and checks the demo document.
int RunDemo(const fs::path& work, const fs::path& output, bool withPlugIn, platform::foundation::ManualRunLoop& loop,
            DemoBatchHost& batchHost) {
  int status = 0;
  std::printf("work folder: %s\n", work.c_str());
  const fs::path package = work / "Demo.sv3";
  {
    std::string chainText;
    SvDocument original;
    if (!BuildDocument(original.docData(), work, Tones(), Placements(),
                       withPlugIn, chainText))
      return Fail("cannot build the document");
    PrintDocument("built document", original.docData());
    std::printf("mix chain: %s\n", chainText.c_str());
    platform::documents::DocumentError error;
    if (!original.saveToFile(package.string(), SvDocument::kDocumentType, platform::documents::SaveOperation::SaveAs,
                             &error))
      return Fail("cannot save the document package " + package.string());
    std::printf("saved package: %s\n", package.c_str());
  }

  SvDocument reopened;
  platform::documents::DocumentError error;
  if (!reopened.readFromFile(package.string(), SvDocument::kDocumentType, &error))
    return Fail("cannot open the document package again");
  SvDocData& doc = reopened.docData();
  PrintDocument("reopened package", doc);
  const size_t chainLength = SvPluginChainRegistry::shared().mixChain(doc).instances().size();
  std::printf("reopened mix chain: %zu plug-in(s)\n", chainLength);

  // Plays a second from the cursor at track 1, then jumps to the next track.
  {
    Controller controller;
    auto player = SvPlayer::create(&doc, &controller);
    if (!player) return Fail("no player for the document");
    controller.cursor = doc.tracksArray()[0]->trackStart()->absTime();
    const int64_t from = controller.cursor;
    player->doPlayStart();
    if (!player->isPlaying()) return Fail("the player did not start on the null device");
    std::printf("playing on the null device from %s (frame %lld)\n", Time(from).c_str(),
                static_cast<long long>(from));
    PlayFor(loop, std::chrono::milliseconds(1000));
    std::printf("  after 1.0 s: cursor %s (frame %lld), track %d\n", Time(controller.cursor).c_str(),
                static_cast<long long>(controller.cursor), controller.track);
    player->doNextTrack();
    PlayFor(loop, std::chrono::milliseconds(100));
    std::printf("  next track, 0.1 s later: cursor %s (frame %lld), track %d\n", Time(controller.cursor).c_str(),
                static_cast<long long>(controller.cursor), controller.track);
    PlayFor(loop, std::chrono::milliseconds(900));
    std::printf("  1.0 s after the jump: cursor %s (frame %lld), track %d, playing %s\n", Time(controller.cursor).c_str(),
                static_cast<long long>(controller.cursor), controller.track, player->isPlaying() ? "yes" : "no");
    player->doPlayStop();
    SvPlayer::stopPlaying();
  }

  // The mix bounced by the batch runner into a 16-bit WAVE file with dither.
  {
    SvBatchList list(nullptr);
    auto destination =
        SvNavAudioDescr::withFormat(SvNavAudioDescr::kFileModeInterleaved, SvNavAudioDescr::kFileTypeWave, 2, true);
    destination->setFilePath_forDiscImage(output.string());
    list.addElement(SvBatchElem::fromMix(&doc, kSvBatchBounceMix, std::move(destination)));
    list.runAllCalculations();
    const SvBatchElem& element = *list.batchElems()[0];
    if (element.result() != kSvBatchOk) {
      status = Fail("the bounce failed: " + SvDlogBatchResults::resultString(element.result()));
    } else {
      std::printf("bounced mix: %s (%lld frames, 16-bit WAVE, dithered)\n", output.c_str(),
                  static_cast<long long>(doc.audioLength() - SvDocData::kFirstTrackStart));
      std::printf("  bounce peak: %s\n", SvBatch_PeakText(element.clipRecord().maxValue).c_str());
    }
  }
  if (status == 0) {
    SvBatch_CheckDiscClipping(&doc, nullptr);
    if (batchHost.lastResult.empty()) {
      status = Fail("the clipping check did not run");
    } else {
      std::printf("clipping check: %s, clipping: %s, peak %s at %s\n", batchHost.lastResult.c_str(),
                  batchHost.lastClipping.c_str(), batchHost.lastPeak.c_str(), batchHost.lastPeakAt.c_str());
    }
  }

  return status;
}

// A fresh folder under the system's temporary folder, removed with all it
// holds when the demo ends, however it ends.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "senvola-demo-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  ~WorkFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  const fs::path output = fs::absolute(argc > 1 ? argv[1] : "senvola-demo.wav");
  const WorkFolder folder;
  if (folder.Path().empty()) return Fail("cannot make a temporary folder");
  const fs::path& work = folder.Path();

  const std::vector<Tone> tones = Tones();
  for (const Tone& tone : tones)
    if (!WriteTone(work / tone.name, tone)) return Fail("cannot write the demo tones");

  // The engine behind the glue on the null device; its one catalogue entry
  // is the system plug-in when there is one.
  platform::coreaudio::setSystemDevicesHidden(true);
  UsePlaybackNetsAndDevices();
  SvInstallEngineDiskFiles();
  // The plug-in cache's folder listing, shared with the program: finding the
  // one plug-in the demo uses reads no other plug-in's description.
  std::unique_ptr<PLVListingStore> listing;
  if (const auto cacheFolder = platform::carbon::userCacheFolder()) listing = PLVListingStore::open(*cacheFolder);
  if (listing) au::setComponentListingStore(listing.get());
  std::unique_ptr<CAudioUnitsDescriptor> descriptor;
  if (au::Component component = FindPlugIn()) {
    au::ComponentDescription description;
    au::getComponentInfo(component, &description, nullptr);
    descriptor = std::make_unique<CAudioUnitsDescriptor>(kPlugInName, "MDA", 2, 2, description, component, false);
    CKestinDescriptor* listed = descriptor.get();
    SetCatalogueBuilder([listed] { return std::vector<CKestinDescriptor*>{listed}; });
  } else {
    SetCatalogueBuilder([] { return std::vector<CKestinDescriptor*>{}; });
  }
  platform::foundation::UserDefaults engineDefaults(work / "engine.plist");
  SvPrefsSv2 prefs(&engineDefaults);
  SvEngineHost engineHost;
  engineHost.prefs = &prefs;
  SvEngine_SetHost(engineHost);
  if (!SvEngine_Init()) return Fail("the engine did not start");
  DemoBatchHost batchHost(work / "batch.plist");
  SvBatch_SetHost(&batchHost);
  platform::foundation::ManualRunLoop loop;
  platform::foundation::setMainRunLoop(&loop);

  const int status = RunDemo(work, output, descriptor != nullptr && SvEngine_GetCatalogueCount() > 0, loop, batchHost);

  SvBatch_SetHost(nullptr);
  platform::foundation::setMainRunLoop(nullptr);
  SvEngine_Release();
  if (descriptor) SetCatalogueBuilder([] { return std::vector<CKestinDescriptor*>{}; });
  if (listing) au::setComponentListingStore(nullptr);
  return status;
}
