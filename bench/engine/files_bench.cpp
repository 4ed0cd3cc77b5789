// Throughput of the engine's file reading: the sector cache over a long
// 16-bit stereo file, and the conversion of 16- and 24-bit samples to floats.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/files/audio_file.h"
#include "engine/files/sample_convert.h"
#include "engine/files/sector_cache.h"

namespace {

namespace fs = std::filesystem;

// One minute of 16-bit stereo noise, made once per run.
const fs::path& LongFile() {
  static const fs::path path = [] {
    const fs::path dir = fs::temp_directory_path() / ("senvola-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "long.wav";
    const std::string command =
        "sox -n -r 44100 -b 16 -c 2 -t wavpcm " + file.string() + " synth 60 whitenoise 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    return file;
  }();
  return path;
}

// Plays the file through the cache as the renderer does: hint a window
// ahead, take one render block after another from loaded blocks, let go.
void BM_SectorCachePlaysLongStereoFile(benchmark::State& state) {
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(LongFile());
  if (!file->Open(true)) {
    state.SkipWithError("cannot open the file");
    file->Release();
    return;
  }
  const int32_t frames = file->FramesAsStored();
  const int32_t slice = BlockSize(nullptr);
  const int32_t window = 65536;  // frames hinted ahead
  int64_t played = 0;
  for (auto _ : state) {
    for (int32_t start = 0; start + window <= frames; start += window) {
      file->Hint(start, window);
      CZEPTAsyncIO::WaitForEmptyQueue();
      for (int32_t at = start; at < start + window;) {
        SFileRead read;
        if (!file->Read(at, true, &read, nullptr)) break;
        benchmark::DoNotOptimize(static_cast<float*>(read.left.data)[0]);
        at += read.frames;
        played += read.frames;
        file->ReleaseRead(&read, nullptr);
      }
      file->Unhint(start, window);
    }
  }
  (void)slice;
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  state.counters["stereo_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(played) / 44100.0, benchmark::Counter::kIsRate);
  file->Close();
  file->Release();
}
BENCHMARK(BM_SectorCachePlaysLongStereoFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertToFloat(benchmark::State& state) {
  const int32_t bytes = static_cast<int32_t>(state.range(0));
  const bool bigEndian = state.range(1) != 0;
  const int32_t frames = 1 << 16;
  std::vector<uint8_t> source(static_cast<size_t>(frames * 2 * bytes));
  std::mt19937 random(7);
  for (uint8_t& b : source) b = static_cast<uint8_t>(random());
  std::vector<float> left(frames), right(frames);
  for (auto _ : state) {
    ConvertToFloat(source.data(), bytes, bigEndian, true, 2, frames, left.data(), right.data());
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
  }
  state.counters["samples_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * frames * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertToFloat)
    ->ArgNames({"bytes", "big_endian"})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({3, 0})
    ->Args({3, 1});

}  // namespace
