#pragma once
// A sound file's samples as a test reads them back, through libsndfile (an
// implementation independent of the program's own readers).

#include <sndfile.h>

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace sound_file {

// Interleaved float samples; `info` gets the file's format. Empty, with a
// test failure, when the file cannot be read.
inline std::vector<float> ReadInterleaved(const std::filesystem::path& path, SF_INFO& info) {
  info = SF_INFO{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(file, nullptr) << path;
  std::vector<float> samples;
  if (!file) return samples;
  samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

inline std::vector<float> ReadInterleaved(const std::filesystem::path& path) {
  SF_INFO info{};
  return ReadInterleaved(path, info);
}

}  // namespace sound_file
