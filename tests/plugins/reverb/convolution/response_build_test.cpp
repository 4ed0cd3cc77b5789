#include "plugins/reverb/convolution/response_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<float> Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    return x;
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

// A 32-bit float WAVE file of the given channels, with an optional extra
// chunk after the audio.
void WriteWave(const fs::path& path, const std::vector<std::vector<float>>& channels, long rate,
               const std::string& chunkId = "", const std::string& chunkBody = "") {
    const uint16_t count = uint16_t(channels.size());
    const uint32_t frames = uint32_t(channels[0].size());
    std::string fmt;
    Put16(fmt, 3);
    Put16(fmt, count);
    Put32(fmt, uint32_t(rate));
    Put32(fmt, uint32_t(rate) * 4 * count);
    Put16(fmt, uint16_t(4 * count));
    Put16(fmt, 32);
    std::string data;
    for (uint32_t n = 0; n < frames; ++n)
        for (const auto& c : channels) {
            uint32_t word;
            std::memcpy(&word, &c[n], 4);
            Put32(data, word);
        }
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, uint32_t(fmt.size()));
    body += fmt;
    body += "data";
    Put32(body, uint32_t(data.size()));
    body += data;
    if (!chunkId.empty()) {
        body += chunkId;
        Put32(body, uint32_t(chunkBody.size()));
        body += chunkBody;
        if (chunkBody.size() % 2) body.push_back('\0');
    }
    std::string file = "RIFF";
    Put32(file, uint32_t(body.size()));
    file += body;
    std::ofstream(path, std::ios::binary) << file;
}

class ResponseBuild : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("senvola-response-build-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A request with the DSP's initial builder values: the whole file, a
    // flat volume envelope, no filter.
    static CConvolutionReverbDSP::SBuildRequest Request(long inputs, long outputs, SOutputLayout layout) {
        CConvolutionReverbDSP dsp(64, 44100.0f, inputs, outputs, nullptr, layout);
        CConvolutionReverbDSP::SBuildRequest request;
        for (long i = 0; i < CConvolutionReverbDSP::kParameterCount; ++i) request.values[i] = dsp.Parameter(i);
        request.values[61] = 100.0f;  // the whole file after the start
        request.buildRate = 44100.0f;
        request.inputs = inputs;
        request.outputs = outputs;
        request.layout = layout;
        request.source = 0;
        return request;
    }

    fs::path dir_;
};

const SOutputLayout kStereo{{0, 1}, {30.0f, -30.0f}};

TEST_F(ResponseBuild, StereoFileFeedsEachSideFromItsChannel) {
    const std::vector<std::vector<float>> file = {Noise(1000, 1), Noise(1000, 2)};
    WriteWave(dir_ / "room.wav", file, 44100);
    auto request = Request(2, 2, kStereo);
    request.file = (dir_ / "room.wav").string();
    SBuiltResponse built;
    ASSERT_TRUE(BuildSampledResponse(request, built));
    EXPECT_EQ(built.mode, ePM_Direct);
    EXPECT_EQ(built.fileChannels, 2);
    ASSERT_EQ(built.records.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(built.records[k].row, k);
        EXPECT_EQ(built.records[k].output, k);
        ASSERT_EQ(built.records[k].length, 1000);
        for (int n = 0; n < 1000; n += 97) EXPECT_NEAR(built.records[k].samples[n], file[k][n], 1e-6) << k << " " << n;
    }
}

// Start position -50 selects the second half; reversed, the first half
// (played backwards).
TEST_F(ResponseBuild, StartPositionAndReverseSelectTheRightHalf) {
    std::vector<float> ramp(1000);
    for (int n = 0; n < 1000; ++n) ramp[n] = float(n) / 1000.0f;
    WriteWave(dir_ / "ramp.wav", {ramp}, 44100);
    auto request = Request(1, 2, kStereo);
    request.file = (dir_ / "ramp.wav").string();
    request.values[3] = -50.0f;
    SBuiltResponse forward;
    ASSERT_TRUE(BuildSampledResponse(request, forward));
    ASSERT_EQ(forward.records.size(), 2u);
    EXPECT_EQ(forward.records[0].length, 500);
    EXPECT_NEAR(forward.records[0].samples[0], 0.5f, 1e-6);
    EXPECT_EQ(forward.records[1].row, 0);

    request.values[58] = 1.0f;
    SBuiltResponse reversed;
    ASSERT_TRUE(BuildSampledResponse(request, reversed));
    ASSERT_EQ(reversed.records[0].length, 500);
    EXPECT_NEAR(reversed.records[0].samples.back(), 0.0f, 1e-6);
    EXPECT_NEAR(reversed.records[0].samples.front(), 0.499f, 1e-6);
}

TEST_F(ResponseBuild, FileAtAnotherRateIsConvertedToTheBuildRate) {
    WriteWave(dir_ / "slow.wav", {Noise(2205, 3)}, 22050);
    auto request = Request(1, 1, {{7}, {0.0f}});
    request.file = (dir_ / "slow.wav").string();
    SBuiltResponse built;
    ASSERT_TRUE(BuildSampledResponse(request, built));
    EXPECT_EQ(built.records[0].length, 4410);
    EXPECT_NEAR(built.fileSeconds, 0.1f, 1e-6);
}

std::string Plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}
std::string Entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}
std::string BFormatPlist(const std::string& source) {
    std::string entries;
    const char* sinks[4] = {"B-format W", "B-format X", "B-format Y", "B-format Z"};
    for (int d = 1; d <= 4; ++d) entries += Entry("Source" + std::to_string(d), source) + Entry("Sink" + std::to_string(d), sinks[d - 1]);
    for (const char* key : {"BfRotate", "BfTilt", "BfFrontExt", "BfRearExt", "BfCenterTrim", "BfFrontLeftTrim",
                            "BfRearLeftTrim", "BfRearTrim", "BfRearRightTrim", "BfFrontRightTrim"})
        entries += std::string("<key>") + key + "</key><real>0</real>";
    entries += "<key>BfPattern</key><real>0.5</real><key>BfZoom</key><real>0.5</real>";
    return Plist(entries);
}

// A soundfield recording from one source decoded for a stereo pair at +-30
// degrees: left = 0.375 (W + X cos 30 + Y sin 30), right with Y negated.
TEST_F(ResponseBuild, OmniBFormatFileIsDecodedToTheStereoPair) {
    const std::vector<std::vector<float>> wxyz = {Noise(800, 4), Noise(800, 5), Noise(800, 6), Noise(800, 7)};
    WriteWave(dir_ / "hall.wav", wxyz, 44100, "CVIR", BFormatPlist("O"));
    auto request = Request(1, 2, kStereo);
    request.file = (dir_ / "hall.wav").string();
    SBuiltResponse built;
    ASSERT_TRUE(BuildSampledResponse(request, built));
    EXPECT_EQ(built.modeText, "Omni B-format");
    EXPECT_EQ(built.mode, ePM_Direct);
    ASSERT_EQ(built.records.size(), 2u);
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    for (int n = 0; n < 800; n += 53) {
        const double left = 0.375 * (wxyz[0][n] + c * wxyz[1][n] + s * wxyz[2][n]);
        const double right = 0.375 * (wxyz[0][n] + c * wxyz[1][n] - s * wxyz[2][n]);
        EXPECT_NEAR(built.records[0].samples[n], left, 1e-5) << n;
        EXPECT_NEAR(built.records[1].samples[n], right, 1e-5) << n;
    }

    // A mono plug-in hears the centre's decode: 0.28125 (W + X).
    auto mono = Request(1, 1, {{0}, {0.0f}});
    mono.file = request.file;
    SBuiltResponse centre;
    ASSERT_TRUE(BuildSampledResponse(mono, centre));
    ASSERT_EQ(centre.records.size(), 1u);
    EXPECT_EQ(centre.mode, ePM_Direct);
    for (int n = 0; n < 800; n += 53)
        EXPECT_NEAR(centre.records[0].samples[n], 0.28125 * (wxyz[0][n] + wxyz[1][n]), 1e-5) << n;
}

TEST_F(ResponseBuild, DecodeGainsGiveTheLfeNothingAndTheCentreItsWeight) {
    const SOutputLayout surround{{0, 1, 7, 8, 4, 5}, {30, -30, 0, 0, 110, -110}};
    std::array<float, 12> values{};
    values[2] = 0.5f;
    values[5] = 0.5f;
    const auto gains = BFormatDecodeGains(surround, values);
    EXPECT_NEAR(gains[0][0], 0.375f, 1e-6);
    EXPECT_NEAR(gains[0][2], 0.28125f, 1e-6);  // centre: both weights again times 0.75
    EXPECT_NEAR(gains[0][4], 0.375f, 1e-6);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(gains[c][3], 0.0f);
}

TEST_F(ResponseBuild, BadFilesAndUnroutableResponsesFail) {
    std::ofstream(dir_ / "junk.wav", std::ios::binary) << "RIFF\x10\x00\x00\x00WAVEjunk";
    WriteWave(dir_ / "centre.wav", {Noise(64, 8), Noise(64, 9), Noise(64, 10), Noise(64, 11)}, 44100, "CVIR",
              BFormatPlist("C"));  // a centre source, but a stereo plug-in has no centre
    WriteWave(dir_ / "broken.wav", {Noise(64, 8), Noise(64, 9), Noise(64, 10)}, 44100, "CVIR", "<plist><dict>");
    for (const char* name : {"missing.wav", "junk.wav", "centre.wav", "broken.wav"}) {
        auto request = Request(1, 2, kStereo);
        request.file = (dir_ / name).string();
        SBuiltResponse built;
        std::string error;
        EXPECT_FALSE(BuildSampledResponse(request, built, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(built.records.empty()) << name;
    }
}

// A setting may name a file that was never checked: the build refuses an
// unplayable header before reading a sample and says why; the longest
// response the length and pre-delay controls address is built whole.
TEST_F(ResponseBuild, UnplayableHeadersFailBeforeTheSamplesAreRead) {
    struct Case { const char* name; long rate; size_t frames; const char* reason; } cases[] = {
        {"twenty.wav", 20, 2000, "20 Hz"},
        {"fast.wav", 400000, 2000, "400000 Hz"},
        {"long.wav", 8000, 8000 * 101, "101.0 s"},
    };
    for (const Case& c : cases) {
        WriteWave(dir_ / c.name, {std::vector<float>(c.frames, 0.0f)}, c.rate);
        auto request = Request(1, 1, {{7}, {0.0f}});
        request.file = (dir_ / c.name).string();
        SBuiltResponse built;
        std::string error;
        EXPECT_FALSE(BuildSampledResponse(request, built, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(built.records.empty()) << c.name;
    }
    WriteWave(dir_ / "longest.wav", {std::vector<float>(8000 * 100, 0.0f)}, 8000);
    auto request = Request(1, 1, {{7}, {0.0f}});
    request.file = (dir_ / "longest.wav").string();
    request.buildRate = 8000.0f;
    SBuiltResponse built;
    ASSERT_TRUE(BuildSampledResponse(request, built));
    EXPECT_EQ(built.records[0].length, 8000 * 100);
}

TEST_F(ResponseBuild, SynthesizedResponseDependsOnlyOnItsValuesAndSeed) {
    auto request = Request(2, 2, kStereo);
    request.source = 1;
    request.values[61] = 0.5f;  // seconds
    request.variation = 7;
    SBuiltResponse a, b, c;
    ASSERT_TRUE(BuildConvolutionResponse(request, a));
    ASSERT_TRUE(BuildConvolutionResponse(request, b));
    request.variation = 8;
    ASSERT_TRUE(BuildConvolutionResponse(request, c));
    ASSERT_EQ(a.records.size(), b.records.size());
    for (size_t k = 0; k < a.records.size(); ++k) EXPECT_EQ(a.records[k].samples, b.records[k].samples);
    EXPECT_NE(a.records[0].samples, c.records[0].samples);
    EXPECT_NEAR(a.records[0].length, 0.5 * 44100, 2);
}

}  // namespace
