#pragma once
// Shared fixture of the overview tests: audio files made by sox from samples
// the test chooses, opened through the engine, with the cache folder and the
// main run loop of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/document/files/audio_file.h"
#include "app/document/files/disk_file_engine.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/overview/audio_display.h"
#include "app/document/overview/display_reader.h"
#include "engine/engine_globals.h"
#include "platform/foundation/run_loop.h"
#include "tests/app/document/test_support.h"

namespace overviewtest {

namespace fs = std::filesystem;

// The overview value of one sample of the given depth: the sample brought to
// 16 bits (8-bit times 256, 24-bit its two high bytes), as a negative magnitude.
inline int16_t magnitude16(int32_t sample, int bits) {
    int32_t v = bits == 8 ? sample * 256 : bits == 24 ? (sample >> 8) : sample;
    return static_cast<int16_t>(v < 0 ? v : -v);
}

// The overview values of one channel of interleaved samples.
inline std::vector<int16_t> expectedValues(const std::vector<int32_t>& samples, int channels, int channel, int bits) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    std::vector<int16_t> values;
    for (size_t start = 0; start < frames; start += 147) {
        int16_t smallest = 0;
        for (size_t f = start; f < std::min(frames, start + 147); ++f)
            smallest = std::min(
                smallest, magnitude16(samples[f * static_cast<size_t>(channels) + static_cast<size_t>(channel)], bits));
        values.push_back(smallest);
    }
    return values;
}

// A deterministic pattern of samples of the depth, loud and quiet stretches.
inline std::vector<int32_t> patternSamples(size_t count, int bits, uint32_t seed = 12345) {
    const int32_t top = (1 << (bits - 1)) - 1;
    std::vector<int32_t> samples(count);
    uint32_t state = seed;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const int32_t range = (i / 500) % 3 == 0 ? top : top / 16;
        samples[i] = static_cast<int32_t>(state % static_cast<uint32_t>(2 * range + 1)) - range;
    }
    return samples;
}

class OverviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svoverview-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directories(folder / "audio");
        fs::create_directories(folder / "cache");
        if (const char* old = std::getenv("XDG_CACHE_HOME")) savedCacheHome = old;
        ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        SvAudioDisplayReaderScheduler::shutdown();
        platform::foundation::setMainRunLoop(&loop);
        // The engine counts files at other rates in frames of its device's rate.
        savedEngineRate = EngineGlobals().engineSampleRate.exchange(44100);
        SvInstallEngineDiskFiles();
        SvSetAlerts(&alerts);
    }
    void TearDown() override {
        for (SvAudioFile* file : openedFiles) file->numUserRgnsDecr(nullptr);
        openedFiles.clear();
        EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 0u);
        SvAudioDisplayReaderScheduler::shutdown();
        platform::foundation::setMainRunLoop(nullptr);
        SvSetDiskFileEngine(nullptr);
        SvSetAlerts(nullptr);
        EngineGlobals().engineSampleRate.store(savedEngineRate);
        if (savedCacheHome)
            ::setenv("XDG_CACHE_HOME", savedCacheHome->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Has sox make an audio file (type from the name's extension) from
    // interleaved samples of the depth.
    std::string makeAudio(const std::string& name, int rate, int channels, int bits,
                          const std::vector<int32_t>& samples) {
        const fs::path raw = folder / (name + ".raw");
        {
            std::ofstream out(raw, std::ios::binary);
            for (int32_t s : samples) {
                for (int shift = bits - 8; shift >= 0; shift -= 8) out.put(static_cast<char>((s >> shift) & 0xff));
            }
        }
        const std::string path = (folder / "audio" / name).string();
        const std::string command = "sox -t raw -r " + std::to_string(rate) + " -e signed -b " +
                                    std::to_string(bits) + " -c " + std::to_string(channels) + " -B '" +
                                    raw.string() + "' -b " + std::to_string(bits) + wavType(name) + " '" + path +
                                    "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        fs::remove(raw);
        return path;
    }
    // Plain PCM headers for WAVE files, whatever the depth.
    static std::string wavType(const std::string& name) {
        return name.size() > 4 && name.substr(name.size() - 4) == ".wav" ? " -t wavpcm" : "";
    }
    // A sox-made file of a tone.
    std::string makeTone(const std::string& name, int rate, int channels, double seconds, double volume = 0.5) {
        const std::string path = (folder / "audio" / name).string();
        const std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                                    " -b 16 '" + path + "' synth " + std::to_string(seconds) + " sine 1000 vol " +
                                    std::to_string(volume) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    // Opens the file (or pair) and keeps it open until the test ends.
    SvAudioFile* open(const std::string& path) {
        SvAudioFile* file = SvAudioFile::audioFileFromSinglePath(path);
        if (file != nullptr) {
            file->numUserRgnsIncr(nullptr);
            openedFiles.push_back(file);
        }
        return file;
    }
    void close(SvAudioFile* file) {
        openedFiles.erase(std::find(openedFiles.begin(), openedFiles.end(), file));
        file->numUserRgnsDecr(nullptr);
    }

    // Ticks of the scheduler's timer until the current read has ended.
    void runReadsToTheEnd() {
        for (int i = 0; i < 2000; ++i) {
            loop.advance(SvAudioDisplayReaderScheduler::kTimerInterval);
            auto& scheduler = SvAudioDisplayReaderScheduler::scheduler();
            if (scheduler.currentReader() == nullptr && scheduler.queuedReaders() == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the reads did not end";
    }

    std::vector<int16_t> values(const SvAudioDisplay& display, int channel) const {
        const int16_t* buffer = display.audioDisplayBuffer(channel);
        return std::vector<int16_t>(buffer, buffer + display.validBlocks());
    }

    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> files;
        const fs::path overviews = folder / "cache" / "senvola" / "overviews";
        if (fs::exists(overviews))
            for (const auto& entry : fs::directory_iterator(overviews)) files.push_back(entry.path());
        return files;
    }

    fs::path folder;
    std::optional<std::string> savedCacheHome;
    int32_t savedEngineRate = 0;
    platform::foundation::ManualRunLoop loop;
    doctest::RecordingAlerts alerts;
    std::vector<SvAudioFile*> openedFiles;
};

}  // namespace overviewtest
