#include "app/document/overview/audio_display.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/carbon/resource_fork.h"
#include "tests/app/document/overview/overview_fixture.h"

namespace {

using overviewtest::expectedValues;
using overviewtest::OverviewTest;
using overviewtest::patternSamples;

TEST_F(OverviewTest, ShortestAudioWithAnOverviewIs294Frames) {
    struct Case {
        size_t frames;
        int64_t bufferLength;  // 0: no overview
    };
    for (const Case& c : {Case{293, 0}, Case{294, 4}, Case{440, 4}, Case{441, 5}}) {
        SCOPED_TRACE(c.frames);
        SvAudioFile* file = open(makeAudio("len" + std::to_string(c.frames) + ".wav", 44100, 1, 16,
                                           std::vector<int32_t>(c.frames, 100)));
        ASSERT_NE(file, nullptr);  // the file opens with or without an overview
        if (c.bufferLength == 0) {
            EXPECT_EQ(file->audioDisplay(), nullptr);
        } else {
            ASSERT_NE(file->audioDisplay(), nullptr);
            EXPECT_EQ(file->audioDisplay()->bufferLength(), c.bufferLength);
        }
    }
}

// Every sample format the engine reads, made by sox: each overview value is
// the negated largest magnitude of its 147 frames, judged on 16 bits.
TEST_F(OverviewTest, ReadsEverySampleFormatIntoBlockValues) {
    struct Case {
        const char* name;
        int channels;
        int bits;
    };
    const Case cases[] = {
        {"le16.wav", 2, 16}, {"be16.aif", 2, 16}, {"mono16.wav", 1, 16}, {"le24.wav", 2, 24},
        {"be24.aif", 1, 24}, {"u8.wav", 2, 8},    {"s8.aif", 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t frames = 147 * 20 + 50;  // a partial last block
        std::vector<int32_t> samples = patternSamples(frames * static_cast<size_t>(c.channels), c.bits);
        // Full scale of the depth in the middle of block 3.
        samples[(147 * 3 + 7) * static_cast<size_t>(c.channels)] = -(1 << (c.bits - 1));
        SvAudioFile* file = open(makeAudio(c.name, 44100, c.channels, c.bits, samples));
        ASSERT_NE(file, nullptr);
        SvAudioDisplay& display = *file->audioDisplay();
        EXPECT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(&display), kSvReadDone);
        // 21 blocks of audio in a buffer of 22: the last value stands for
        // silence past the end, and the whole overview is valid.
        EXPECT_EQ(display.bufferLength(), 22);
        EXPECT_EQ(display.validBlocks(), 22);
        EXPECT_TRUE(display.audioDisplayIsValid());
        for (int channel = 0; channel < c.channels; ++channel) {
            std::vector<int16_t> expected = expectedValues(samples, c.channels, channel, c.bits);
            expected.push_back(0);
            EXPECT_EQ(values(display, channel), expected);
        }
        EXPECT_EQ(display.audioDisplayBuffer(0)[3], -32768);
        EXPECT_EQ(display.rangePeak().peakValue(), -32768);
        EXPECT_EQ(display.rangePeak().peakOffset(), 147 * 3 + 7);
        EXPECT_EQ(display.rangePeak().rangeStop(), static_cast<int64_t>(frames));
    }
}

TEST_F(OverviewTest, EightBitMidpointAndSilenceAreZero) {
    // 8-bit WAV samples are unsigned: sox writes the signed 0 as 128.
    std::vector<int32_t> samples(147 * 4, 0);
    samples[147 * 2 + 5] = -90;
    SvAudioFile* file = open(makeAudio("quiet.wav", 44100, 1, 8, samples));
    ASSERT_NE(file, nullptr);
    SvAudioDisplay& display = *file->audioDisplay();
    ASSERT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(&display), kSvReadDone);
    EXPECT_EQ(values(display, 0), (std::vector<int16_t>{0, 0, -90 * 256, 0, 0, 0}));
    // Silent blocks after the loud one leave the peak where it was.
    EXPECT_EQ(display.rangePeak().peakValue(), -90 * 256);
    EXPECT_EQ(display.rangePeak().peakOffset(), 147 * 2 + 5);
}

TEST_F(OverviewTest, PeakSearchAndRangePeak) {
    std::vector<int32_t> samples(147 * 10 * 2, 0);
    samples[(147 * 2 + 3) * 2] = -1000;      // left, block 2
    samples[(147 * 5 + 1) * 2 + 1] = 20000;  // right, block 5
    samples[(147 * 7) * 2] = 20000;          // left, block 7: as loud, later
    SvAudioFile* file = open(makeAudio("peaks.wav", 44100, 2, 16, samples));
    SvAudioDisplay& display = *file->audioDisplay();
    ASSERT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(&display), kSvReadDone);
    struct Case {
        int64_t start, stop;
        bool found;
        int32_t value;
        int64_t offset;
    };
    const Case cases[] = {
        {0, 147 * 10, true, -20000, 147 * 7},  // channel 1 must be strictly louder to win
        {0, 147 * 4, true, -1000, 147 * 2},
        {147 * 5, 147 * 6, true, -20000, 147 * 5},
        {147 * 3, 147 * 4, true, 0, 0},        // silence: value 0 at offset 0
        {100, 100, false, 0, 0},               // empty range
        {0, 147 * 12 + 1, false, 0, 0},        // beyond the computed part (12 values)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        int32_t value = 99;
        int64_t offset = 99;
        ASSERT_EQ(display.searchForPeakValue(&value, &offset, c.start, c.stop), c.found);
        if (c.found) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(offset, c.offset);
        }
    }
    // The range peak answers within its range, from the peak itself when it
    // lies in the request; outside its range nothing is searched.
    int32_t value = 0;
    int64_t offset = 0;
    ASSERT_TRUE(display.getRangePeakValue(&value, &offset, 0, 147 * 10));
    EXPECT_EQ(value, -20000);
    EXPECT_EQ(offset, 147 * 5 + 1);  // the exact frame, not the block start
    ASSERT_TRUE(display.getRangePeakValue(&value, &offset, 0, 147 * 4));
    EXPECT_EQ(offset, 147 * 2);
    EXPECT_FALSE(display.getRangePeakValue(&value, &offset, 0, 147 * 10 + 1));
}

TEST_F(OverviewTest, BufferAccessMapsMonoToEveryChannel) {
    SvAudioFile* file = open(makeAudio("m.wav", 44100, 1, 16, std::vector<int32_t>(1000, 1)));
    const SvAudioDisplay& display = *file->audioDisplay();
    EXPECT_EQ(display.audioDisplayBuffer(1), display.audioDisplayBuffer(0));
    EXPECT_EQ(display.audioDisplayBuffer(5), display.audioDisplayBuffer(0));
    EXPECT_EQ(display.audioDisplayBuffer(6), nullptr);
    EXPECT_EQ(display.audioDisplayBuffer(-1), nullptr);
    EXPECT_EQ(display.audioDisplay(1), nullptr);  // the raw slots are not mapped
    EXPECT_NE(display.audioDisplay(0), nullptr);
}

TEST_F(OverviewTest, CoarserZoomsShowMagnitudes) {
    std::vector<int32_t> samples(147 * 8, 0);
    samples[147 * 1] = -32768;
    samples[147 * 2] = 100;
    samples[147 * 5] = -7;
    SvAudioFile* file = open(makeAudio("zoom.wav", 44100, 1, 16, samples));
    SvAudioDisplay& display = *file->audioDisplay();
    ASSERT_EQ(SvAudioDisplayReader::readAudioDisplayDataSynchronously(&display), kSvReadDone);
    // Two values per pixel: the largest of -v - 1, at least 0.
    std::vector<int16_t> out(4, -1);
    display.fillAudioDisplayBuffer(out.data(), 4, 0, 0, 294.0);
    EXPECT_EQ(out, (std::vector<int16_t>{32767, 99, 6, 0}));
    // From a later start frame, one value per pixel.
    display.fillAudioDisplayBuffer(out.data(), 4, 0, 147 * 2, 147.0);
    EXPECT_EQ(out, (std::vector<int16_t>{99, 0, 0, 6}));
    // Finer than the overview, nothing; past the end, nothing.
    display.fillAudioDisplayBuffer(out.data(), 4, 0, 0, 146.9);
    EXPECT_EQ(out, std::vector<int16_t>(4, 0));
    display.fillAudioDisplayBuffer(out.data(), 4, 0, 147 * 1000, 147.0);
    EXPECT_EQ(out, std::vector<int16_t>(4, 0));
}

TEST_F(OverviewTest, TestPatternRampsAcrossTheBuffer) {
    SvAudioFile* file = open(makeAudio("t.wav", 44100, 2, 16, std::vector<int32_t>(147 * 8 * 2, 0)));
    SvAudioDisplay& display = *file->audioDisplay();
    display.makeTestWaveform(false);
    const int64_t length = display.bufferLength();
    EXPECT_TRUE(display.audioDisplayIsValid());
    for (int64_t i = 0; i < length; ++i) {
        EXPECT_EQ(display.audioDisplayBuffer(0)[i], -std::lround(static_cast<double>(i) / length * 32768.0));
        EXPECT_EQ(display.audioDisplayBuffer(1)[i], -std::lround((1.0 - static_cast<double>(i) / length) * 32768.0));
    }
    display.makeTestWaveform(true);
    for (int64_t i = 0; i < length; ++i) {
        EXPECT_LE(display.audioDisplayBuffer(0)[i], 0);
        EXPECT_EQ(display.audioDisplayBuffer(0)[i], display.audioDisplayBuffer(1)[i]);
    }
}

}  // namespace

namespace overviewtest {

// Without an overview of its own a file shows the sequencer's overview left
// in its resource fork, until the background read has built its own.
TEST_F(OverviewTest, ASequencerOverviewStandsInUntilTheReadIsDone) {
    const std::string path = makeAudio("sequenced.wav", 44100, 1, 16, std::vector<int32_t>(1000, 100));
    std::vector<uint8_t> overview = {0, 0, 0x03, 0xE8, 0, 0, 0, 0};  // 1000 frames, big-endian
    for (int8_t upper : {64, 32, 16, 8}) overview.insert(overview.end(), {0, static_cast<uint8_t>(upper)});
    platform::carbon::ResourceFork fork;
    ASSERT_TRUE(platform::carbon::succeeded(
        fork.add({platform::carbon::fourCharCode("CXWV"), 128, "", 0, overview})));
    ASSERT_TRUE(platform::carbon::succeeded(fork.save(path)));

    SvAudioFile* file = open(path);
    ASSERT_NE(file, nullptr);
    SvAudioDisplay* display = file->audioDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->validBlocks(), 0);
    const int16_t* values = display->audioDisplayBuffer(0);
    // Six values of 147 frames fit in 1000 frames: entries 0, 0, 1, 1, 2, 2.
    const std::vector<int16_t> expected = {-16384, -16384, -8192, -8192, -4096, -4096, 0, 0};
    EXPECT_EQ(std::vector<int16_t>(values, values + display->bufferLength()), expected);
}

}  // namespace overviewtest
