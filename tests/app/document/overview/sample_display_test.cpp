#include "app/document/overview/sample_display.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/document/overview/overview_fixture.h"

namespace {

using overviewtest::OverviewTest;
using overviewtest::patternSamples;

// The display value of pixels by definition: of the frames from
// round(i × f) to round((i + 1) × f), the sample of largest magnitude, the
// negative one on a tie.
std::vector<int16_t> expectedPixels(const std::vector<int32_t>& samples, int channels, int channel, int64_t start,
                                    double f, int64_t count, int bits = 16) {
    std::vector<int16_t> out;
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    for (int64_t i = 0; i < count; ++i) {
        int32_t largest = 0, smallest = 0;
        for (int64_t k = start + std::llround(i * f); k < start + std::llround((i + 1) * f) && k < frames; ++k) {
            int32_t v = samples[static_cast<size_t>(k * channels + channel)];
            v = bits == 24 ? (v >> 8) : bits == 8 ? v * 256 : v;
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
        out.push_back(static_cast<int16_t>(-smallest < largest ? largest : smallest));
    }
    return out;
}

std::vector<int16_t> run(SvAudio1Display& display, int64_t count, int channel, int64_t start, double f) {
    const int16_t* values = display.fillAudio1Display(count, channel, start, f);
    if (values == nullptr) return {};
    return std::vector<int16_t>(values, values + count);
}

TEST_F(OverviewTest, SampleDisplayReadsRunsOfFourOrMorePixelsOnce) {
    const auto samples = patternSamples(5000, 16);
    SvAudioFile* file = open(makeAudio("s.wav", 44100, 1, 16, samples));
    SvAudio1Display& display = *file->audio1Display();
    EXPECT_EQ(display.fillAudio1Display(3, 0, 0, 1.0), nullptr);
    EXPECT_EQ(display.runsRead(), 0);
    EXPECT_EQ(run(display, 4, 0, 100, 1.0), expectedPixels(samples, 1, 0, 100, 1.0, 4));
    EXPECT_EQ(run(display, 4, 0, 100, 1.0), expectedPixels(samples, 1, 0, 100, 1.0, 4));
    EXPECT_EQ(display.runsRead(), 1);
    // 0.5 frames per pixel is 1.0: each pixel is its sample.
    EXPECT_EQ(run(display, 4, 0, 100, 0.5), expectedPixels(samples, 1, 0, 100, 1.0, 4));
    EXPECT_EQ(display.runsRead(), 1);
    EXPECT_EQ(display.startBlock(), 100);
    EXPECT_EQ(display.stopBlock(), 104);
    EXPECT_TRUE(display.audioDisplayIsValid());
    // A new zoom is a new run.
    EXPECT_EQ(run(display, 8, 0, 100, 3.0), expectedPixels(samples, 1, 0, 100, 3.0, 8));
    EXPECT_EQ(display.runsRead(), 2);
    EXPECT_EQ(display.startBlock(), 33);
}

TEST_F(OverviewTest, SampleDisplayShowsTheLoudestSampleNegativeOnATie) {
    const std::vector<int32_t> samples = {1000, -1000, 1001, -1000, 0, 0, -5, 3, -32768, 32767};
    SvAudioFile* file = open(makeAudio("tie.wav", 44100, 1, 16, samples));
    EXPECT_EQ(run(*file->audio1Display(), 5, 0, 0, 2.0), (std::vector<int16_t>{-1000, 1001, 0, -5, -32768}));
}

TEST_F(OverviewTest, SampleDisplayPixelsFollowTheirFramesAcrossReads) {
    struct Case {
        const char* name;
        int channels;
        int bits;
        double framesPerPixel;
    };
    // 7000 pixels at 2.5 frames span more than one read of 30720 bytes.
    const Case cases[] = {
        {"a.wav", 1, 16, 2.5}, {"b.aif", 2, 16, 2.5}, {"c.wav", 2, 24, 3.7}, {"d.aif", 1, 24, 1.0},
        {"e.wav", 1, 8, 2.5},  {"f.aif", 2, 8, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = patternSamples(30000 * static_cast<size_t>(c.channels), c.bits);
        SvAudioFile* file = open(makeAudio(c.name, 44100, c.channels, c.bits, samples));
        SvAudio1Display& display = *file->audio1Display();
        const int64_t start = 301;
        for (int channel = 0; channel < c.channels; ++channel)
            EXPECT_EQ(run(display, 7000, channel, start, c.framesPerPixel),
                      expectedPixels(samples, c.channels, channel, start, c.framesPerPixel, 7000, c.bits));
    }
}

TEST_F(OverviewTest, SampleDisplayOfASplitPairReadsEachSide) {
    const auto left = patternSamples(3000, 16, 3);
    const auto right = patternSamples(3000, 16, 4);
    makeAudio("Pair.L.wav", 44100, 1, 16, left);
    SvAudioFile* file = open(makeAudio("Pair.R.wav", 44100, 1, 16, right));
    ASSERT_EQ(file->audioFileMode(), 3);
    SvAudio1Display& display = *file->audio1Display();
    EXPECT_EQ(run(display, 100, 0, 10, 4.0), expectedPixels(left, 1, 0, 10, 4.0, 100));
    EXPECT_EQ(run(display, 100, 1, 10, 4.0), expectedPixels(right, 1, 0, 10, 4.0, 100));
}

TEST_F(OverviewTest, SampleDisplayRefusesPixelsWiderThanOneRead) {
    // 30720 bytes of 16-bit stereo are 7680 frames.
    SvAudioFile* file = open(makeAudio("wide.wav", 44100, 2, 16, patternSamples(20000 * 2, 16)));
    SvAudio1Display& display = *file->audio1Display();
    EXPECT_EQ(display.fillAudio1Display(4, 0, 0, 8000.0), nullptr);
    EXPECT_NE(display.fillAudio1Display(4, 0, 0, 7680.0), nullptr);
}

TEST_F(OverviewTest, SampleDisplayConvertsOtherRates) {
    struct Case {
        const char* name;
        int channels;
        int bits;
    };
    // Every depth and byte order the converter takes, made by sox.
    const Case cases[] = {{"hi16.wav", 1, 16}, {"hi16.aif", 2, 16}, {"hi24.wav", 2, 24},
                          {"hi24.aif", 1, 24}, {"hi8.wav", 1, 8},   {"hi8.aif", 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / "audio" / c.name).string();
        const std::string command = "sox -D -n -r 96000 -c " + std::to_string(c.channels) + " -b " +
                                    std::to_string(c.bits) + wavType(c.name) + " '" + path +
                                    "' synth 0.5 sine 1000 vol 0.5 >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        SvAudioFile* file = open(path);
        ASSERT_NE(file, nullptr);
        for (int channel = 0; channel < c.channels; ++channel) {
            // 441 pixels of one converted frame: ten periods of the tone at 44.1 kHz.
            const auto values = run(*file->audio1Display(), 441, channel, 4410, 1.0);
            ASSERT_EQ(values.size(), 441u);
            int signChanges = 0;
            for (size_t i = 1; i < values.size(); ++i) signChanges += (values[i - 1] < 0) != (values[i] < 0);
            EXPECT_NEAR(signChanges, 20, 1);
            const int tolerance = c.bits == 8 ? 400 : 200;
            EXPECT_NEAR(*std::max_element(values.begin(), values.end()), 16384, tolerance);
            EXPECT_NEAR(*std::min_element(values.begin(), values.end()), -16384, tolerance);
        }
    }
}

}  // namespace
