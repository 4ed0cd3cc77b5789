// The noise-response generator run as a user runs it; the files read back
// with libsndfile and the reverb's own chunk reader.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/quarrix/au_file_io.h"
#include "plugins/reverb/convolution/response_description.h"

namespace {

namespace fs = std::filesystem;

int RunTool(const std::string& arguments) { return std::system((std::string(SENVOLA_IR_NOISE_RESPONSE) + " " + arguments).c_str()); }

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("ir_noise_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
};

double EnergyDb(const std::vector<float>& x, int channels, int channel, long from, long to) {
    double e = 0;
    for (long n = from; n < to; ++n) e += double(x[n * channels + channel]) * x[n * channels + channel];
    return 10 * std::log10(e / double(to - from));
}

TEST(IrNoiseResponse, WritesEachLayoutDecayingByItsRt60) {
    Scratch scratch;
    struct Case { const char* layout; int channels; const char* modeText; } cases[] = {
        {"mono", 1, nullptr}, {"stereo", 2, nullptr}, {"bformat", 4, "Omni B-format"}, {"5.1", 6, "Discrete Omni"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string path = (scratch.dir / (std::string(c.layout) + ".wav")).string();
        ASSERT_EQ(RunTool(std::string(c.layout) + " 1.0 48000 1.5 11 '" + path + "'"), 0);
        SF_INFO info{};
        SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.samplerate, 48000);
        EXPECT_EQ(info.frames, 72000);
        std::vector<float> x(size_t(info.frames) * info.channels);
        sf_readf_float(f, x.data(), info.frames);
        sf_close(f);
        for (int ch = 0; ch < c.channels; ++ch) {
            EXPECT_EQ(x[ch], 0.5f);
            // 60 dB per second: 30 dB between windows half a second apart.
            const double early = EnergyDb(x, c.channels, ch, 2400, 7200);
            const double late = EnergyDb(x, c.channels, ch, 2400 + 24000, 7200 + 24000);
            EXPECT_NEAR(early - late, 30.0, 1.5) << ch;
        }
        platform::quarrix::CAuFileIO file;
        ASSERT_EQ(file.Open(path), 0);
        platform::quarrix::CChunkData chunk;
        EXPECT_EQ(file.FindChunk(0x43564952, chunk), c.modeText != nullptr);
        if (c.modeText) {
            std::string warnings;
            const auto d = ParseResponseDescription(std::string_view(chunk.data.get(), chunk.size), c.channels,
                                                    {0, 1, 7, 8, 4, 5}, &warnings);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->modeText, c.modeText);
            EXPECT_EQ(warnings, "");
        }
    }
}

TEST(IrNoiseResponse, SameArgumentsSameFileAndBadArgumentsNoFile) {
    Scratch scratch;
    const std::string a = (scratch.dir / "a.wav").string(), b = (scratch.dir / "b.wav").string();
    ASSERT_EQ(RunTool("stereo 0.5 44100 0.2 3 '" + a + "'"), 0);
    ASSERT_EQ(RunTool("stereo 0.5 44100 0.2 3 '" + b + "'"), 0);
    EXPECT_EQ(fs::file_size(a), fs::file_size(b));
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(fa), {}, std::istreambuf_iterator<char>(fb)));
    const std::string bad = (scratch.dir / "bad.wav").string();
    for (const char* arguments : {"quad 1 48000 1 0", "mono -1 48000 1 0", "mono 1 48000 1000 0", "mono 1 x 1 0"})
        EXPECT_NE(RunTool(std::string(arguments) + " '" + bad + "' 2>/dev/null"), 0) << arguments;
    EXPECT_FALSE(fs::exists(bad));
}

}  // namespace
