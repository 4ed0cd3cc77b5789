// Import of a 10-minute 16-bit stereo 44100 Hz FLAC file as the user's
// import does it (decoded and written as AIFF beside the destination, then
// renamed), beside the `ffmpeg` command converting the same file to the same
// format. The two run in turn, A B A B ..., so that a drift of the machine's
// speed touches both; the ratio is taken pair by pair and its median
// reported (above 1: the import is faster). Each import's samples are checked
// against the source's, which the FLAC holds losslessly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/files/import_conversion.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kFrames = int64_t{600} * 44100;
constexpr int64_t kWaveHeaderBytes = 44;
constexpr int64_t kAiffHeaderBytes = 54;

std::vector<char> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Made once by sox (noise, so that the FLAC is of a usual size), removed at
// exit.
struct TenMinutes {
    fs::path folder;
    fs::path flac;
    std::vector<char> bigEndianSamples;  // what the AIFF's sound must hold
    TenMinutes() {
        std::string pattern = (fs::temp_directory_path() / "svimport-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        const fs::path wave = folder / "source.wav";
        flac = folder / "source.flac";
        const std::string make = "sox -n -r 44100 -c 2 -b 16 -t wavpcm '" + wave.string() +
                                 "' synth 600 pinknoise gain -6 >/dev/null 2>&1 && sox '" + wave.string() + "' '" +
                                 flac.string() + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) std::abort();
        const std::vector<char> bytes = fileBytes(wave);
        if (static_cast<int64_t>(bytes.size()) != kWaveHeaderBytes + kFrames * 4) std::abort();
        bigEndianSamples.assign(bytes.begin() + kWaveHeaderBytes, bytes.end());
        for (size_t i = 0; i + 1 < bigEndianSamples.size(); i += 2)
            std::swap(bigEndianSamples[i], bigEndianSamples[i + 1]);
    }
    ~TenMinutes() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

TenMinutes& tenMinutes() {
    static TenMinutes file;
    return file;
}

double importOnce(const TenMinutes& file, const fs::path& destination) {
    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    const std::string made = SvFile_ConvertToAudioFile(file.flac.string(), destination.string(), nullptr, &result);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (made.empty() || result != kSvConvStatus_Done) std::abort();
    return seconds;
}

double ffmpegOnce(const TenMinutes& file, const fs::path& destination) {
    const std::string command =
        "ffmpeg -nostdin -v error -y -i '" + file.flac.string() + "' -f aiff '" + destination.string() + "'";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void checkSamples(const TenMinutes& file, const fs::path& aiff) {
    const std::vector<char> bytes = fileBytes(aiff);
    if (static_cast<int64_t>(bytes.size()) != kAiffHeaderBytes + kFrames * 4 ||
        !std::equal(file.bigEndianSamples.begin(), file.bigEndianSamples.end(), bytes.begin() + kAiffHeaderBytes))
        std::abort();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_FlacImportBesideFfmpeg(benchmark::State& state) {
    TenMinutes& file = tenMinutes();
    const fs::path ours = file.folder / "imported.aiff";
    const fs::path theirs = file.folder / "ffmpeg.aiff";
    importOnce(file, ours);  // warm-up of each
    ffmpegOnce(file, theirs);
    std::vector<double> importSeconds, ffmpegSeconds, ratios;
    for (auto _ : state) {
        importSeconds.push_back(importOnce(file, ours));
        state.PauseTiming();
        checkSamples(file, ours);
        ffmpegSeconds.push_back(ffmpegOnce(file, theirs));
        ratios.push_back(ffmpegSeconds.back() / importSeconds.back());
        state.ResumeTiming();
    }
    state.counters["import_s"] = median(importSeconds);
    state.counters["ffmpeg_s"] = median(ffmpegSeconds);
    state.counters["import_speed_of_ffmpeg"] = median(ratios);
}
BENCHMARK(BM_FlacImportBesideFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace
