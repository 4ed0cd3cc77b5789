#pragma once
// A playlist of three regions from files that sox writes: a 16-bit stereo
// WAVE file played untouched, a mono AIFF file with fades, gains and a gap
// before it, and a stereo file at 48000 Hz that the engine resamples.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_interface.h"
#include "engine/kestin_engine.h"
#include "engine/playlist/playlist_net.h"
#include "engine/region_entry.h"
#include "platform/coreaudio/device_list.h"
#include "tests/engine/test_support.h"
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace playback_test {

using engine_test::MakeTempDir;

// Runs a shell command (sox); answers its exit status.
inline int Run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct RegionPlan {
  const char* file;
  int64_t start;
  int32_t trim;
  int32_t length;
  SFadeCurve fadeIn;
  SFadeCurve fadeOut;
  float leftGain;
  float rightGain;
};

// The files' sample values follow from these sox commands alone.
inline const std::vector<std::pair<const char*, const char*>>& SourceFiles() {
  static const std::vector<std::pair<const char*, const char*>> files = {
      {"plain.wav", "-r 44100 -b 16 -c 2 plain.wav synth 2.2 sine 440 sine 660 gain -4"},
      {"faded.aiff", "-r 44100 -b 16 -c 1 faded.aiff synth 1.5 sine 1000 gain -2"},
      {"fast.wav", "-r 48000 -b 16 -c 2 fast.wav synth 1.5 sine 300 sine 500 gain -6"},
  };
  return files;
}

inline const std::vector<RegionPlan>& Plan() {
  static const std::vector<RegionPlan> plan = {
      {"plain.wav", 0, 4410, 44100, {}, {}, 1.0f, 1.0f},
      // Half a second of silence before it.
      {"faded.aiff", 44100 + 22050, 1000, 44100, {4410, 0.1f, 0.6f, 0.4f, 0.95f}, {8820, 0.5f, 0.5f, 0.5f, 0.5f},
       0.5f, 0.8f},
      // Its trim of 2205 frames is exactly 2400 frames of the 48000 Hz file.
      {"fast.wav", 44100 + 22050 + 44100, 2205, 44100, {}, {}, 0.7f, 0.7f},
  };
  return plan;
}

constexpr int64_t kPlaylistFrames = 44100 + 22050 + 44100 + 44100;

inline bool MakeSourceFiles(const std::filesystem::path& dir) {
  for (const auto& [name, command] : SourceFiles()) {
    if (Run("cd '" + dir.string() + "' && sox -n " + command) != 0) return false;
  }
  return true;
}

// The engine with one driver selected: by default the null device, which
// every machine has.
struct EngineWithPlaylist {
  SKestinEngine* engine = nullptr;
  SKestinPlaylist* playlist = nullptr;
  SKestinPluginChain* mixChain = nullptr;
  std::vector<SRegion*> regions;
  std::vector<SDiskFile*> files;
  std::string deviceName = "null";
  size_t only = 0;  // when set, only the first regions of the plan

  // Without defaults the caller has registered the engine's factories.
  bool Build(const std::filesystem::path& dir, int32_t mode, bool useDefaults = true) {
    platform::coreaudio::setSystemDevicesHidden(true);
    if (useDefaults) UsePlaybackNetsAndDevices();
    engine = KestinNewEngine();
    int32_t driver = -1;
    for (int32_t i = 0; i < KestinGetDriverCount(engine); ++i)
      if (KestinGetDriverName(engine, i) == deviceName) driver = i;
    if (driver < 0 || !KestinSelectDriver(engine, driver)) return false;
    playlist = KestinNewPlaylist();
    mixChain = KestinNewPluginChain();
    for (size_t i = 0; i < Plan().size() && (only == 0 || i < only); ++i) {
      const RegionPlan& p = Plan()[i];
      SDiskFile* file = KestinNewDiskFile(dir / p.file);
      if (!KestinDiskFileIsValid(file) || !KestinOpenDiskFile(file, true)) return false;
      files.push_back(file);
      SRegion* region = KestinNewRegion();
      KestinRegionSetPosition(region, p.start, p.trim, p.length, 1.0f);
      KestinRegionSetFile(region, file);
      KestinRegionSetGains(region, p.leftGain, p.rightGain);
      KestinRegionSetFadeIn(region, p.fadeIn.length, p.fadeIn.x1, p.fadeIn.y1, p.fadeIn.x2, p.fadeIn.y2);
      KestinRegionSetFadeOut(region, p.fadeOut.length, p.fadeOut.x1, p.fadeOut.y1, p.fadeOut.x2, p.fadeOut.y2);
      KestinPlaylistAppend(playlist, region);
      regions.push_back(region);
    }
    return KestinSetPlaylist(engine, playlist, mixChain, 0.0f, false, mode);
  }

  ~EngineWithPlaylist() {
    if (engine) KestinDeleteEngine(engine);
    if (playlist) KestinDeletePlaylist(playlist);
    if (mixChain) KestinDeletePluginChain(mixChain);
    for (SRegion* r : regions) KestinDeleteRegion(r);
    for (SDiskFile* f : files) {
      KestinCloseDiskFile(f);
      KestinDeleteDiskFile(f);
    }
    platform::coreaudio::setSystemDevicesHidden(false);
    CKestinEngine::SetDefaultFactories(nullptr, nullptr);
  }
};

}  // namespace playback_test
