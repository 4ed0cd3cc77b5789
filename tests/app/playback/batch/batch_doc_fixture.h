#pragma once
// Documents for batch runs: the stand-in engine and sox-made regions of
// doc_fixture.h, with the scripted batch host installed, and the outside
// tools that check what a bounce wrote.

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/playlist/playlist_net.h"
#include "platform/coreaudio/device_list.h"
#include "tests/app/playback/batch/batch_host_fixture.h"
#include "tests/app/playback/doc_fixture.h"

namespace batch_test {

// What sox tells of an audio file.
struct SoxFacts {
  int64_t frames = -1;
  double maxAmplitude = -1.0;
  int channels = -1;
};

inline std::string runAndRead(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    pclose(pipe);
  }
  return output;
}

inline SoxFacts soxFacts(const std::filesystem::path& path) {
  SoxFacts facts;
  const std::string quoted = "'" + path.string() + "'";
  const std::string frames = runAndRead("sox --i -s " + quoted + " 2>/dev/null");
  if (!frames.empty()) facts.frames = std::stoll(frames);
  const std::string channels = runAndRead("sox --i -c " + quoted + " 2>/dev/null");
  if (!channels.empty()) facts.channels = std::stoi(channels);
  const std::string stat = runAndRead("sox " + quoted + " -n stat 2>&1");
  const auto at = stat.find("Maximum amplitude:");
  if (at != std::string::npos) facts.maxAmplitude = std::stod(stat.substr(at + 18));
  return facts;
}

// A 16-bit stereo WAVE file of silence with `count` sample pairs of the
// value from `frame` on.
inline void writePulseWave(const std::filesystem::path& path, int64_t frames, int64_t frame, int16_t value,
                           int64_t count = 1) {
  std::vector<int16_t> samples(static_cast<size_t>(frames * 2), 0);
  for (int64_t at = frame; at < frame + count; ++at) {
    samples[static_cast<size_t>(at * 2)] = value;
    samples[static_cast<size_t>(at * 2 + 1)] = value;
  }
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(44100);
  u32(44100 * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class BatchDocTest : public playback_test::DocTest {
 protected:
  // The null audio device behind the real playback nets: bounces render
  // offline through the engine's own device node.
  void SetUp() override {
    setUpOnTheNullDevice();
    outDir = makeTempDir("bounce");
    host = std::make_unique<FakeBatchHost>(outDir / "prefs.plist");
    host->folder = outDir;
    SvBatch_SetHost(host.get());
  }
  void TearDown() override {
    SvBatch_SetHost(nullptr);
    DocTest::TearDown();
  }

  std::unique_ptr<SvRegion> makePulseRegion(SvDocData& doc, int64_t frames, int64_t frame, int16_t value,
                                            int64_t offsetToPrev, int64_t count = 1) {
    const std::filesystem::path path = dir_ / ("pulse" + std::to_string(++files_) + ".wav");
    writePulseWave(path, frames, frame, value, count);
    return SvRegion::fileRegionWithPathArray({path.string()}, &doc, offsetToPrev);
  }

  std::filesystem::path outDir;
  std::unique_ptr<FakeBatchHost> host;
};

}  // namespace batch_test
