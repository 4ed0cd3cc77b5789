// The read path the overview takes through a file, without the overview:
// an hour of 16-bit stereo at 44100 Hz read from the start in pieces of
// several sizes and handed to a sink that only looks at each piece, beside
// `cat` of the same file to /dev/null. Both read from the page cache after
// the first run, so the figures compare the copying and the system calls,
// not the disk.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/document/overview/sample_reading.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kFrames = int64_t{3600} * 44100;
constexpr int64_t kWaveHeaderBytes = 44;

// Made once by sox, removed at exit.
struct HourFile {
    fs::path folder;
    std::string path;
    HourFile() {
        std::string pattern = (fs::temp_directory_path() / "svreadpath-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        path = (folder / "hour.wav").string();
        const std::string command = "sox -n -r 44100 -c 2 -b 16 -t wavpcm '" + path + "' synth 3600 sine 440 vol 0.5 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) std::abort();
        if (static_cast<int64_t>(fs::file_size(path)) != kWaveHeaderBytes + kFrames * 4) std::abort();
    }
    ~HourFile() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

HourFile& hourFile() {
    static HourFile file;
    return file;
}

// Looks at one sample of each piece, so that nothing is optimised away.
class TouchingSink final : public SvFrameSink {
public:
    int stopCode() override { return 0; }
    void feed(int16_t* frames, int64_t frameCount, int64_t) override {
        framesSeen += frameCount;
        benchmark::DoNotOptimize(frames[frameCount - 1]);
    }
    int64_t framesSeen = 0;
};

double lastReadSeconds = 0.0;

void BM_ReadPathOfAnHourOfStereo(benchmark::State& state) {
    HourFile& file = hourFile();
    SvDiskFileRead read;
    read.path = file.path;
    read.kind = SvReadKindFor(2, false, 2);
    read.readAreaBytes = state.range(0);
    read.sourceEnd = kFrames;
    read.dataOffset = kWaveHeaderBytes;
    read.sampleSize = 2;
    read.channels = 2;
    read.granularity = 147;
    for (auto _ : state) {
        TouchingSink sink;
        const auto start = std::chrono::steady_clock::now();
        if (SvReadDiskFile(read, sink) != kSvReadDone || sink.framesSeen != kFrames) std::abort();
        lastReadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(kFrames * 4 * state.iterations());
}
BENCHMARK(BM_ReadPathOfAnHourOfStereo)
    ->Arg(kSvReadAreaBytes)
    ->Arg(64 * 1024)
    ->Arg(kSvWholeFileReadAreaBytes)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// `cat` of the same file; reports how fast the read path's last run (the
// largest pieces) was beside it.
void BM_CatOfTheSameHour(benchmark::State& state) {
    HourFile& file = hourFile();
    const std::string command = "cat '" + file.path + "' >/dev/null";
    double catSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) std::abort();
        catSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(kFrames * 4 * state.iterations());
    if (lastReadSeconds > 0.0) state.counters["read_path_speed_of_cat"] = catSeconds / lastReadSeconds;
}
BENCHMARK(BM_CatOfTheSameHour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
