// The overview of a 74-minute 16-bit stereo file (the longest CD), read from
// the start, beside sox's "stat" and beside `cat` to /dev/null over the same
// file: frames per second of each, how many times faster the overview read
// is than sox, and what share of cat's speed it reaches (the aim is at
// least half). For that share each overview is followed by a cat of the
// file, A B A B ..., so that a drift of the machine's speed touches both,
// and the median of the pairs' ratios is reported.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/document/files/audio_file.h"
#include "app/document/files/disk_file_engine.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/overview/audio_display.h"
#include "app/document/overview/display_reader.h"
#include "app/document/overview/sample_reading.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kFrames = int64_t{74} * 60 * 44100;

// Made once by sox, removed at exit.
struct LongFile {
    fs::path folder;
    std::string path;
    LongFile() {
        std::string pattern = (fs::temp_directory_path() / "svoverview-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        path = (folder / "cd.wav").string();
        const std::string command = "sox -n -r 44100 -c 2 -b 16 '" + path + "' synth " + std::to_string(kFrames) +
                                    "s sine 440 vol 0.5 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) std::abort();
        // Overviews go to a cache folder of the benchmark's own.
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    }
    ~LongFile() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

LongFile& longFile() {
    static LongFile file;
    return file;
}

double overviewSeconds = 0.0;

double catSecondsOf(const std::string& path) {
    const std::string command = "cat '" + path + "' >/dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The overview's values against a plain scan of the file's samples: each
// block's value is its loudest sample's magnitude, negated.
void checkAgainstPlainScan(const SvAudioDisplay& display, const SvSampleSource& source) {
    const int64_t block = display.baseMagnification();
    const int channels = source.channels;
    std::ifstream in(source.path0, std::ios::binary);
    in.seekg(source.dataOffset);
    std::vector<int16_t> frames(static_cast<size_t>(block * channels));
    for (int64_t index = 0; index * block < source.framesReal; ++index) {
        const int64_t n = std::min(block, source.framesReal - index * block);
        in.read(reinterpret_cast<char*>(frames.data()), static_cast<std::streamsize>(n * channels * 2));
        if (!in) std::abort();
        for (int c = 0; c < channels; ++c) {
            int32_t smallest = 0;
            for (int64_t f = 0; f < n; ++f) {
                const int32_t v = frames[static_cast<size_t>(f * channels + c)];
                smallest = std::min(smallest, v < 0 ? v : -v);
            }
            if (display.audioDisplayBuffer(c)[index] != std::max(smallest, -32768)) std::abort();
        }
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_OverviewOf74MinuteStereoFile(benchmark::State& state) {
    LongFile& file = longFile();
    SvInstallEngineDiskFiles();
    std::vector<double> speedsOfCat;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(file.folder / "cache", ec);  // no stored overview
        SvAudioFile* audio = SvAudioFile::audioFileFromSinglePath(file.path);
        if (audio == nullptr || audio->audioDisplay() == nullptr) std::abort();
        audio->numUserRgnsIncr(nullptr);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const int code = SvAudioDisplayReader::readAudioDisplayDataSynchronously(audio->audioDisplay());
        overviewSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != kSvReadDone || !audio->audioDisplay()->audioDisplayIsValid()) std::abort();
        state.PauseTiming();
        if (speedsOfCat.empty()) checkAgainstPlainScan(*audio->audioDisplay(), SvSampleSource::of(*audio));
        audio->numUserRgnsDecr(nullptr);  // closes it and stores the overview
        speedsOfCat.push_back(catSecondsOf(file.path) / overviewSeconds);
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["speed_of_cat_paired"] = median(speedsOfCat);
    SvAudioDisplayReaderScheduler::shutdown();
}
BENCHMARK(BM_OverviewOf74MinuteStereoFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_SoxStatOfTheSameFile(benchmark::State& state) {
    LongFile& file = longFile();
    const std::string command = "sox '" + file.path + "' -n stat >/dev/null 2>&1";
    double soxSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) std::abort();
        soxSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    // How many times faster the overview read was than sox on its last run.
    if (overviewSeconds > 0.0) state.counters["overview_speedup"] = soxSeconds / overviewSeconds;
}
BENCHMARK(BM_SoxStatOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CatOfTheSameFile(benchmark::State& state) {
    LongFile& file = longFile();
    const std::string command = "cat '" + file.path + "' >/dev/null";
    double catSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) std::abort();
        catSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(kFrames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    // The overview's speed as a share of cat's, both on their last run.
    if (overviewSeconds > 0.0) state.counters["overview_speed_of_cat"] = catSeconds / overviewSeconds;
}
BENCHMARK(BM_CatOfTheSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
