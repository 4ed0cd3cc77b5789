#pragma once
// Test inputs made by other programs (sox, ffmpeg, lame) in a fresh folder,
// and sound files read back with libsndfile.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mediatest {

inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Runs a shell command quietly; a failure fails the test.
inline bool Run(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  EXPECT_EQ(status, 0) << command;
  return status == 0;
}

// A fresh folder, removed with everything in it afterwards.
class MediaFolder {
 public:
  MediaFolder() {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "media-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~MediaFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  MediaFolder(const MediaFolder&) = delete;
  MediaFolder& operator=(const MediaFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A sound file as libsndfile reads it: interleaved samples scaled to +-1.
struct Sound {
  int format = 0;
  int channels = 0;
  int rateHz = 0;
  std::int64_t frames = 0;
  std::vector<float> samples;

  float at(std::int64_t frame, int channel) const {
    return samples[static_cast<size_t>(frame * channels + channel)];
  }
};

inline bool ReadSound(const std::filesystem::path& path, Sound& sound) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return false;
  sound.format = info.format;
  sound.channels = info.channels;
  sound.rateHz = info.samplerate;
  sound.frames = info.frames;
  sound.samples.assign(static_cast<size_t>(info.frames * info.channels), 0.0f);
  const sf_count_t read = sf_readf_float(file, sound.samples.data(), info.frames);
  sf_close(file);
  return read == info.frames;
}

}  // namespace mediatest
