// The block feed of the overview against a plain per-sample reference
// written from what an overview value holds: for every 147 frames of each
// channel the smallest negated magnitude (-|v|, -32768 for full scale, 0
// for silence); the range peak moves to the first sample of a strictly
// louder block value, scanning blocks in order and channels in order
// within a block, and its range ends at the end of the last block fed.
// The feed must produce the same bytes and the same peak for any signal
// and any way the frames are cut into feeds.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/document/overview/audio_display.h"
#include "app/document/overview/block_magnitude.h"
#include "tests/app/document/overview/overview_fixture.h"

namespace {

using overviewtest::OverviewTest;

constexpr int64_t kBlock = 147;

// What an overview holds after a series of feeds, computed sample by sample.
struct ReferenceOverview {
    ReferenceOverview(int channels, int64_t bufferLength)
        : values(static_cast<size_t>(channels), std::vector<int16_t>(static_cast<size_t>(bufferLength), 0)) {}

    void noteBlockValue(int32_t smallest, int64_t at, int64_t blockStop) {
        rangeStart = 0;
        rangeStop = blockStop;
        if (smallest < peakValue) {
            peakValue = smallest;
            peakOffset = at;
        }
    }

    // One channel's block: its smallest negated magnitude and the frame of
    // the first sample that has it (0 when the block is silent).
    static std::pair<int32_t, int64_t> blockValue(const int16_t* frames, int64_t count, int channels, int channel,
                                                  int64_t firstFrame) {
        int32_t smallest = 0;
        int64_t at = 0;
        for (int64_t j = 0; j < count; ++j) {
            const int32_t v = frames[j * channels + channel];
            const int32_t negated = v < 0 ? v : -v;
            if (negated < smallest) {
                smallest = negated;
                at = firstFrame + j;
            }
        }
        return {smallest, at};
    }

    void feedInterleaved(const int16_t* frames, int64_t frameCount, int64_t startFrame) {
        if (startFrame % kBlock != 0) return;
        const int channels = static_cast<int>(values.size());
        const int64_t length = static_cast<int64_t>(values[0].size());
        for (int64_t offset = 0; offset < frameCount; offset += kBlock) {
            const int64_t n = std::min(kBlock, frameCount - offset);
            for (int c = 0; c < channels; ++c) {
                const auto [smallest, at] = blockValue(frames + offset * channels, n, channels, c, startFrame + offset);
                noteBlockValue(smallest, at, startFrame + offset + n);
                if (valid < length) values[static_cast<size_t>(c)][static_cast<size_t>(valid)] = static_cast<int16_t>(smallest);
            }
            if (valid < length) ++valid;
        }
    }

    void feedChannel(const int16_t* frames, int64_t frameCount, int64_t startFrame, int channel) {
        if (startFrame % kBlock != 0) return;
        const int64_t length = static_cast<int64_t>(values[0].size());
        int64_t index = startFrame / kBlock;
        for (int64_t offset = 0; offset < frameCount; offset += kBlock) {
            const int64_t n = std::min(kBlock, frameCount - offset);
            const auto [smallest, at] = blockValue(frames + offset, n, 1, 0, startFrame + offset);
            noteBlockValue(smallest, at, startFrame + offset + n);
            if (index < length) {
                values[static_cast<size_t>(channel)][static_cast<size_t>(index++)] = static_cast<int16_t>(smallest);
                valid = std::max(valid, index);
            }
        }
    }

    std::vector<std::vector<int16_t>> values;
    int64_t valid = 0;
    int32_t peakValue = 0;
    int64_t peakOffset = 0;
    int64_t rangeStart = 0;
    int64_t rangeStop = 0;
};

enum class Signal { random, silence, fullScale, positiveFullScale, peaksAtBlockEdges, quietWithEqualPeaks };

std::vector<int16_t> makeSignal(Signal signal, int64_t frames, int channels) {
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels), 0);
    std::mt19937 random(20261214u);
    std::uniform_int_distribution<int> any(-32768, 32767);
    std::uniform_int_distribution<int> quiet(-300, 300);
    for (size_t i = 0; i < samples.size(); ++i) {
        switch (signal) {
            case Signal::random: samples[i] = static_cast<int16_t>(any(random)); break;
            case Signal::silence: break;
            case Signal::fullScale: samples[i] = static_cast<int16_t>(i % 3 == 0 ? -32768 : 32767); break;
            case Signal::positiveFullScale: samples[i] = 32767; break;
            case Signal::peaksAtBlockEdges:
            case Signal::quietWithEqualPeaks: samples[i] = static_cast<int16_t>(quiet(random)); break;
        }
    }
    if (signal == Signal::peaksAtBlockEdges) {
        // Each louder than the last, on the first and last frames of blocks
        // and on the frames a vector step of 16 frames leaves over.
        int level = 1000;
        for (int64_t frame : {int64_t{0}, kBlock - 1, kBlock, 2 * kBlock + 143, 3 * kBlock + 144, 5 * kBlock - 1,
                              frames - 1}) {
            if (frame >= frames) continue;
            const int channel = static_cast<int>(frame % channels);
            samples[static_cast<size_t>(frame * channels + channel)] = static_cast<int16_t>(level % 2 ? level : -level);
            level += 3000;
        }
    }
    if (signal == Signal::quietWithEqualPeaks) {
        // The same magnitude, positive and negative, in later channels and
        // blocks and twice in one block: the first one stays the peak.
        const int last = channels - 1;
        for (int64_t frame : {2 * kBlock + 20, 2 * kBlock + 30, 4 * kBlock + 1})
            if (frame < frames) samples[static_cast<size_t>(frame * channels + last)] = -12345;
        if (3 * kBlock < frames) samples[static_cast<size_t>(3 * kBlock * channels)] = 12345;
    }
    return samples;
}

const char* signalName(Signal signal) {
    switch (signal) {
        case Signal::random: return "random";
        case Signal::silence: return "silence";
        case Signal::fullScale: return "full scale";
        case Signal::positiveFullScale: return "positive full scale";
        case Signal::peaksAtBlockEdges: return "peaks at block edges";
        case Signal::quietWithEqualPeaks: return "equal peaks";
    }
    return "";
}

class OverviewFeedTest : public OverviewTest {
protected:
    // A new overview of a file of `frames` frames of silence, opened and not
    // yet read: nothing left from another case can hide a difference.
    SvAudioDisplay& emptyOverview(int channels, int64_t frames) {
        const std::string name = "feed" + std::to_string(++m_files) + ".wav";
        SvAudioFile* file = open(makeAudio(name, 44100, channels, 16,
                                           std::vector<int32_t>(static_cast<size_t>(frames * channels), 0)));
        EXPECT_NE(file, nullptr);
        EXPECT_NE(file->audioDisplay(), nullptr);
        EXPECT_EQ(file->audioDisplay()->validBlocks(), 0);
        return *file->audioDisplay();
    }

    static void expectSame(const SvAudioDisplay& display, const ReferenceOverview& reference) {
        const size_t bytes = static_cast<size_t>(display.bufferLength()) * sizeof(int16_t);
        for (size_t c = 0; c < reference.values.size(); ++c) {
            SCOPED_TRACE("channel " + std::to_string(c));
            ASSERT_EQ(reference.values[c].size() * sizeof(int16_t), bytes);
            EXPECT_EQ(std::memcmp(display.audioDisplay(static_cast<int>(c)), reference.values[c].data(), bytes), 0);
            EXPECT_EQ(std::vector<int16_t>(display.audioDisplay(static_cast<int>(c)),
                                           display.audioDisplay(static_cast<int>(c)) + display.bufferLength()),
                      reference.values[c]);
        }
        EXPECT_EQ(display.validBlocks(), reference.valid);
        EXPECT_EQ(display.rangePeak().peakValue(), reference.peakValue);
        EXPECT_EQ(display.rangePeak().rangeStart(), reference.rangeStart);
        EXPECT_EQ(display.rangePeak().rangeStop(), reference.rangeStop);
        SvRangePeak expected;
        expected.setPeak(reference.peakValue, reference.peakOffset, reference.rangeStart, reference.rangeStop);
        EXPECT_EQ(display.rangePeak().peakOffset(), expected.peakOffset());
    }

private:
    int m_files = 0;
};

const Signal kSignals[] = {Signal::random,           Signal::silence,           Signal::fullScale,
                           Signal::positiveFullScale, Signal::peaksAtBlockEdges, Signal::quietWithEqualPeaks};

// How the frames are cut into feeds: whole blocks as the reader cuts them
// (the last one shorter), single blocks, everything at once, and a feed that
// ends inside a block, after which the next feed starts off the block grid
// and is refused.
const std::vector<int64_t> kReaderFeeds = {7644};
const std::vector<int64_t> kOtherFeeds[] = {
    {kBlock},
    {1 << 30},
    {kBlock * 3, kBlock * 2 + 5, kBlock * 4},
};

struct FeedCase {
    int channels;
    int64_t frames;
    Signal signal;
    std::vector<int64_t> feeds;
};

// Every signal at odd lengths (a last block of 1 frame, of 146 frames, and
// one that fills the buffer's spare values) fed as the reader feeds; the
// other cuts on the signals where a position can go wrong.
std::vector<FeedCase> feedCases() {
    std::vector<FeedCase> cases;
    for (int channels : {1, 2}) {
        for (int64_t frames : {kBlock * 40 + 1, kBlock * 57 + 146, int64_t{3000}})
            for (Signal signal : kSignals) cases.push_back({channels, frames, signal, kReaderFeeds});
        for (const auto& feeds : kOtherFeeds)
            for (Signal signal : {Signal::random, Signal::peaksAtBlockEdges})
                cases.push_back({channels, kBlock * 57 + 146, signal, feeds});
    }
    return cases;
}

// The engine opens files of one and two channels; more channels are
// covered by the block scan's own test below.
TEST_F(OverviewFeedTest, InterleavedFeedMatchesThePerSampleReference) {
    for (const FeedCase& c : feedCases()) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.frames) + " frames, " +
                     signalName(c.signal) + ", feeds of " + std::to_string(c.feeds[0]));
        SvAudioDisplay& display = emptyOverview(c.channels, c.frames);
        ASSERT_EQ(display.numOfChannels(), c.channels);
        const std::vector<int16_t> samples = makeSignal(c.signal, c.frames, c.channels);
        ReferenceOverview reference(c.channels, display.bufferLength());
        int64_t start = 0;
        for (size_t k = 0; start < c.frames; ++k) {
            const int64_t n = std::min(c.feeds[std::min(k, c.feeds.size() - 1)], c.frames - start);
            std::vector<int16_t> copy(samples.begin() + start * c.channels,
                                      samples.begin() + (start + n) * c.channels);
            display.feedInterleaved(copy.data(), n, start);
            reference.feedInterleaved(samples.data() + start * c.channels, n, start);
            start += n;
        }
        expectSame(display, reference);
    }
}

// Mono files and each side of a split pair are fed one channel at a time.
TEST_F(OverviewFeedTest, ChannelFeedMatchesThePerSampleReference) {
    const int64_t frames = kBlock * 33 + 17;
    for (Signal signal : kSignals) {
        SCOPED_TRACE(signalName(signal));
        SvAudioDisplay& display = emptyOverview(2, frames);
        ReferenceOverview reference(2, display.bufferLength());
        for (int channel = 0; channel < 2; ++channel) {
            std::vector<int16_t> samples = makeSignal(signal, frames, 1);
            if (channel == 1) std::reverse(samples.begin(), samples.end());
            for (int64_t start = 0; start < frames; start += kBlock * 10) {
                const int64_t n = std::min(kBlock * 10, frames - start);
                display.feedChannel(samples.data() + start, n, start, channel, true);
                reference.feedChannel(samples.data() + start, n, start, channel);
            }
        }
        expectSame(display, reference);
    }
}

// The block scan on its own: every channel count and every length of a
// block up to two vector steps past a whole block, with the loudest sample
// put on each frame in turn.
TEST(BlockMagnitude, SmallestMagnitudeAndItsFrameForEveryLengthAndChannelCount) {
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> quiet(-2000, 2000);
    for (int channels = 1; channels <= 6; ++channels) {
        for (int64_t frames = 1; frames <= kBlock + 32; ++frames) {
            std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
            for (auto& s : samples) s = static_cast<int16_t>(quiet(random));
            for (int64_t loud = 0; loud < frames; loud += std::max<int64_t>(1, frames / 7)) {
                const int channel = static_cast<int>(loud % channels);
                std::vector<int16_t> block = samples;
                block[static_cast<size_t>(loud * channels + channel)] = loud % 2 ? -32768 : 32767;
                int16_t smallest[6] = {1, 1, 1, 1, 1, 1};
                SvBlockSmallestMagnitudes(block.data(), frames, channels, smallest);
                for (int c = 0; c < channels; ++c) {
                    const auto [expected, at] = ReferenceOverview::blockValue(block.data(), frames, channels, c, 0);
                    ASSERT_EQ(smallest[c], expected) << channels << " channels, " << frames << " frames, channel " << c;
                    if (expected < 0) {
                        ASSERT_EQ(SvFirstFrameWithMagnitude(block.data(), frames, channels, c, smallest[c]), at);
                    }
                }
                EXPECT_EQ(smallest[channel], loud % 2 ? -32768 : -32767);
            }
        }
    }
}

}  // namespace
