// Throughput of the engine's file reading: the sector cache over ten minutes
// of 16-bit stereo beside `cat` of the same file to /dev/null (both from the
// page cache after the first run; the first pass's floats checked against the
// file's samples), and the conversion of 16- and 24-bit
// samples to floats.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/temp_folder.h"
#include "engine/engine_globals.h"
#include "engine/files/audio_file.h"
#include "engine/files/sample_convert.h"
#include "engine/files/sector_cache.h"

namespace {

namespace fs = std::filesystem;

// Ten minutes of 16-bit stereo noise, made once per run.
const fs::path& LongFile() {
  static const fs::path path = [] {
    static const bench_support::TempFolder dir("senvola-bench");
    const fs::path file = dir.Path() / "long.wav";
    const std::string command =
        "sox -n -r 44100 -b 16 -c 2 -t wavpcm " + file.string() + " synth 600 whitenoise 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    return file;
  }();
  return path;
}

// `cat` of the file to /dev/null, timed whole.
double CatSeconds() {
  const std::string command = "cat '" + LongFile().string() + "' >/dev/null";
  const auto began = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// The file's samples as a plain read of its bytes gives them (sox writes a
// 44-byte header).
const std::vector<int16_t>& LongFileSamples() {
  static const std::vector<int16_t> samples = [] {
    std::ifstream in(LongFile(), std::ios::binary);
    in.seekg(44);
    std::vector<int16_t> values(static_cast<size_t>(fs::file_size(LongFile()) - 44) / 2);
    in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * 2));
    if (!in) std::abort();
    return values;
  }();
  return samples;
}

// A read's floats against the file's samples scaled by 2^-15.
void CheckRead(const SFileRead& read, int32_t at) {
  const std::vector<int16_t>& samples = LongFileSamples();
  for (int32_t f = 0; f < read.frames; ++f) {
    const size_t frame = static_cast<size_t>(at + f);
    const float left = static_cast<const float*>(read.left.data)[f * read.left.stride];
    const float right = static_cast<const float*>(read.right.data)[f * read.right.stride];
    if (left != samples[2 * frame] / 32768.0f || right != samples[2 * frame + 1] / 32768.0f) std::abort();
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Plays the file through the cache as the renderer does: hint a window
// ahead, take one render block after another from loaded blocks, let go.
// Each pass is followed by a cat of the file, A B A B ..., so that a drift
// of the machine's speed touches both; the median of the pairs' ratios is
// the read path's speed as a share of cat's.
void BM_SectorCachePlaysLongStereoFile(benchmark::State& state) {
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(LongFile());
  if (!file->Open(true)) {
    state.SkipWithError("cannot open the file");
    file->Release();
    return;
  }
  const int32_t frames = file->FramesAsStored();
  const int32_t window = 65536;  // frames hinted ahead
  int64_t played = 0;
  std::vector<double> speedsOfCat;
  auto playOnce = [&](bool check) {
    for (int32_t start = 0; start + window <= frames; start += window) {
      file->Hint(start, window);
      CZEPTAsyncIO::WaitForEmptyQueue();
      for (int32_t at = start; at < start + window;) {
        SFileRead read;
        if (!file->Read(at, true, &read, nullptr)) break;
        benchmark::DoNotOptimize(static_cast<float*>(read.left.data)[0]);
        if (check) CheckRead(read, at);
        at += read.frames;
        played += read.frames;
        file->ReleaseRead(&read, nullptr);
      }
      file->Unhint(start, window);
    }
  };
  playOnce(true);  // untimed, and also the warm-up
  played = 0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    playOnce(false);
    const double playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.PauseTiming();
    speedsOfCat.push_back(CatSeconds() / playSeconds);
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
  state.counters["stereo_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(played) / 44100.0, benchmark::Counter::kIsRate);
  state.counters["read_path_speed_of_cat"] = Median(speedsOfCat);
  file->Close();
  file->Release();
}
BENCHMARK(BM_SectorCachePlaysLongStereoFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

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
