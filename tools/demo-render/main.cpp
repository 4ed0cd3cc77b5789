// Renders a generated demo playlist through the engine to a WAVE file and
// prints the file's path.
//
//   senvola-demo-render [output.wav]
//
// The tool writes three tones with the engine's own file writer (one of them
// at 48000 Hz, so that the engine resamples it), lays them out as regions
// with trims, fades, gains and a gap, and bounces the playlist offline.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bounce/engine_output.h"
#include "engine/catalogue.h"
#include "engine/engine_interface.h"
#include "engine/files/audio_file.h"
#include "engine/region_entry.h"
#include "platform/carbon/data_fork.h"
#include "platform/coreaudio/device_list.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Tone {
  const char* name;
  int32_t rate;
  int32_t channels;
  double seconds;
  double frequencyHz;
  double amplitude;
};

// Writes a sine tone as a 16-bit WAVE file through the engine's file writer.
bool WriteTone(const std::filesystem::path& path, const Tone& tone) {
  const int32_t frames = static_cast<int32_t>(tone.seconds * tone.rate);
  CZEPTAudioFile* file = CZEPTAudioFile::ForNewFile(path);
  const bool created = file && file->CreateFile(tone.channels, frames, CZEPTAudioFile::kCreateWave, 2, tone.rate);
  const int64_t dataOffset = created ? file->Format().dataOffset : 0;
  if (file) file->Release();
  if (!created) return false;
  std::vector<float> samples(static_cast<size_t>(frames) * tone.channels);
  for (int32_t f = 0; f < frames; ++f)
    for (int32_t c = 0; c < tone.channels; ++c)
      samples[static_cast<size_t>(f) * tone.channels + c] = static_cast<float>(
          tone.amplitude * std::sin(2 * kPi * tone.frequencyHz * (1 + 0.5 * c) * f / tone.rate));
  std::vector<uint8_t> bytes(samples.size() * 2);
  const size_t count = ConvertForFile(samples.data(), 1, static_cast<int32_t>(samples.size()), 2, false, false,
                                      bytes.data());
  platform::carbon::DataFork fork;
  size_t written = 0;
  return fork.open(path, platform::carbon::ForkAccess::readWrite) == platform::carbon::Status::ok &&
         fork.writeAt(dataOffset, bytes.data(), count, written) == platform::carbon::Status::ok && written == count;
}

struct Placement {
  int tone;
  int64_t start;
  int32_t trim;
  int32_t length;
  int32_t fadeIn;
  int32_t fadeOut;
  float leftGain;
  float rightGain;
};

int Fail(const char* what) {
  std::fprintf(stderr, "senvola-demo-render: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path output = std::filesystem::absolute(argc > 1 ? argv[1] : "senvola-demo.wav");
  std::string pattern = (std::filesystem::temp_directory_path() / "senvola-demo-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return Fail("cannot make a temporary folder");
  const std::filesystem::path work = pattern;

  const Tone tones[] = {
      {"a.wav", 44100, 2, 3.0, 440.0, 0.5},
      {"b.wav", 44100, 1, 2.0, 523.25, 0.6},
      {"c.wav", 48000, 2, 2.5, 329.63, 0.5},
  };
  for (const Tone& tone : tones)
    if (!WriteTone(work / tone.name, tone)) return Fail("cannot write the demo tones");

  // Three regions: a trimmed tone, a half-second gap, a faded mono tone with
  // its own gains, and a tone the engine resamples from 48000 Hz.
  const Placement placements[] = {
      {0, 0, 22050, 88200, 4410, 4410, 1.0f, 1.0f},
      {1, 88200 + 22050, 0, 66150, 22050, 22050, 0.9f, 0.5f},
      {2, 88200 + 22050 + 66150, 0, 88200, 0, 44100, 0.8f, 0.8f},
  };
  const int64_t totalFrames = 88200 + 22050 + 66150 + 88200;

  platform::coreaudio::setSystemDevicesHidden(true);  // renders offline: no sound card needed
  // The demo uses no plug-ins: the engine need not scan and validate the
  // machine's third-party plug-ins first.
  SetCatalogueSources(kBuiltInPlugIns);
  SKestinEngine* engine = KestinNewEngine();
  int32_t driver = -1;
  for (int32_t i = 0; i < KestinGetDriverCount(engine); ++i)
    if (KestinGetDriverName(engine, i) == "null") driver = i;
  std::vector<SDiskFile*> files;
  for (const Tone& tone : tones) {
    files.push_back(KestinNewDiskFile(work / tone.name));
    KestinOpenDiskFile(files.back(), true);
  }
  SKestinPlaylist* playlist = KestinNewPlaylist();
  SKestinPluginChain* mix = KestinNewPluginChain();
  std::vector<SRegion*> regions;
  for (const Placement& p : placements) {
    SRegion* r = KestinNewRegion();
    KestinRegionSetPosition(r, p.start, p.trim, p.length, 1.0f);
    KestinRegionSetFile(r, files[static_cast<size_t>(p.tone)]);
    KestinRegionSetGains(r, p.leftGain, p.rightGain);
    KestinRegionSetFadeIn(r, p.fadeIn, 0.5f, 0.5f, 0.5f, 0.5f);
    KestinRegionSetFadeOut(r, p.fadeOut, 0.2f, 0.8f, 0.5f, 1.0f);
    KestinPlaylistAppend(playlist, r);
    regions.push_back(r);
  }

  int status = 0;
  const std::string out = output.string();
  const char* specs[2] = {out.c_str(), nullptr};
  if (driver < 0 || !KestinSelectDriver(engine, driver)) {
    status = Fail("no audio driver to render with");
  } else if (!KestinSetPlaylist(engine, playlist, mix, 0.0f, false, 1)) {
    status = Fail("the engine refused the playlist");
  } else if (!KestinOpenBounce(engine, 2, 1, 2, specs, 0)) {
    status = Fail("cannot create the output file");
  } else {
    KestinSetDitherMode(engine, 2);
    for (int64_t at = 0; at < totalFrames && status == 0; at += 16384)
      if (!KestinBounceBlock(engine, at, std::min<int64_t>(16384, totalFrames - at))) status = Fail("rendering failed");
    KestinFinishBounce(engine);
  }

  KestinDeleteEngine(engine);
  KestinDeletePlaylist(playlist);
  KestinDeletePluginChain(mix);
  for (SRegion* r : regions) KestinDeleteRegion(r);
  for (SDiskFile* f : files) {
    KestinCloseDiskFile(f);
    KestinDeleteDiskFile(f);
  }
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  if (status == 0) std::printf("%s\n", out.c_str());
  return status;
}
