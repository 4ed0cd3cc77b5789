#pragma once
// A stereo 16-bit sine tone written as a WAVE file, for the engine's
// benchmarks to play and bounce; a file that cannot be made ends the
// program.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/files/audio_file.h"
#include "engine/files/sample_convert.h"
#include "platform/carbon/data_fork.h"

namespace bench_support {

inline void WriteToneFile(const std::filesystem::path& path, int32_t frames, int32_t rate) {
  CZEPTAudioFile* audio = CZEPTAudioFile::ForNewFile(path);
  if (!audio->CreateFile(2, frames, CZEPTAudioFile::kCreateWave, 2, rate)) std::abort();
  const int64_t offset = audio->Format().dataOffset;
  audio->Release();
  std::vector<float> samples(static_cast<size_t>(frames) * 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(0.4 * std::sin(0.0627 * static_cast<double>(i / 2)));
  std::vector<uint8_t> bytes(samples.size() * 2);
  const size_t count =
      ConvertForFile(samples.data(), 1, static_cast<int32_t>(samples.size()), 2, false, false, bytes.data());
  platform::carbon::DataFork fork;
  size_t written = 0;
  fork.open(path, platform::carbon::ForkAccess::readWrite);
  fork.writeAt(offset, bytes.data(), count, written);
}

}  // namespace bench_support
