#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/discrecording/image_recorder.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::discrecording;

// Every frame carries its disc position: left = position & 0x7FFF,
// right = its negation. The producer is told where each track lies.
class PositionProducer : public AudioProducer {
public:
    explicit PositionProducer(std::vector<TrackLayout> tracks) {
        int64_t block = 0;
        for (const TrackLayout& track : tracks) {
            starts.push_back(block);
            block += track.preGapBlocks + track.lengthBlocks;
        }
        preGaps = tracks;
    }
    int64_t producePreGap(int track, uint8_t* buffer, int64_t length, int64_t address) override {
        fill(starts[static_cast<size_t>(track)] * 588 + address / 4, buffer, length);
        return length;
    }
    int64_t produceData(int track, uint8_t* buffer, int64_t length, int64_t address) override {
        const size_t i = static_cast<size_t>(track);
        fill((starts[i] + preGaps[i].preGapBlocks) * 588 + address / 4, buffer, length);
        if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return length;
    }
    static int16_t left(int64_t frame) { return static_cast<int16_t>(frame & 0x7FFF); }
    static void fill(int64_t frame, uint8_t* buffer, int64_t length) {
        for (int64_t i = 0; i < length / 4; ++i) {
            const int16_t l = left(frame + i), r = static_cast<int16_t>(-l);
            std::memcpy(buffer + 4 * i, &l, 2);
            std::memcpy(buffer + 4 * i + 2, &r, 2);
        }
    }
    std::vector<int64_t> starts;
    std::vector<TrackLayout> preGaps;
    std::atomic<bool> slow{false};
};

std::vector<BurnStatus> runToEnd(BurnJob& job) {
    std::vector<BurnStatus> all;
    while (job.isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    job.wait();
    auto rest = job.takeStatus();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

fs::path freshDir(const char* tag) {
    fs::path dir = fs::path(testing::TempDir()) / tag;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<TrackLayout> twoTracks() {
    TrackLayout first;
    first.preGapBlocks = 150;
    first.lengthBlocks = 400;
    first.copyState = CopyState::free;
    first.isrc = "ABCDE1234567";
    first.indexPoints = std::vector<uint32_t>{100, 250};
    TrackLayout second;
    second.preGapBlocks = 75;
    second.lengthBlocks = 301;
    second.preEmphasis = true;
    second.copyState = CopyState::protectedOriginal;
    return {first, second};
}

TEST(ImageRecorder, WritesTheAudioAfterTheFirstPreGapAndACueSheetOfTheLayout) {
    const fs::path dir = freshDir("image-ok");
    ImageRecorder recorder(dir, "disc");
    const auto tracks = twoTracks();
    PositionProducer producer(tracks);
    BurnSettings settings;
    settings.mediaCatalogNumber = "123456789012";
    settings.cdText = SvCdTextBlock();
    settings.cdText->setValue(0, SvCdTextKey::title, std::string("Disc"));
    auto job = recorder.startBurn(tracks, settings, producer);
    ASSERT_TRUE(job);
    const auto statuses = runToEnd(*job);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front().state, BurnState::preparing);
    EXPECT_EQ(statuses.back().state, BurnState::done);
    EXPECT_EQ(statuses.back().writtenFile, recorder.imagePath().string());

    // The image holds disc frames from 150 blocks on, through the end of track 2.
    std::ifstream in(recorder.imagePath(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int64_t firstFrame = 150 * 588;
    const int64_t frames = (400 + 75 + 301) * 588;
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), frames * 4);
    int64_t wrong = 0;
    for (int64_t i = 0; i < frames; ++i) {
        int16_t l, r;
        std::memcpy(&l, bytes.data() + 4 * i, 2);
        std::memcpy(&r, bytes.data() + 4 * i + 2, 2);
        const int16_t expected = PositionProducer::left(firstFrame + i);
        if (l != expected || r != static_cast<int16_t>(-expected)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);

    // Track 2's pause starts 400 blocks into the image, its index 1 75 later.
    const std::string expectedCue =
        "CATALOG 0123456789012\n"
        "CDTEXTFILE \"disc.cdt\"\n"
        "FILE \"disc.bin\" BINARY\n"
        "  TRACK 01 AUDIO\n"
        "    FLAGS DCP\n"
        "    ISRC ABCDE1234567\n"
        "    INDEX 01 00:00:00\n"
        "    INDEX 02 00:01:25\n"
        "    INDEX 03 00:03:25\n"
        "  TRACK 02 AUDIO\n"
        "    FLAGS PRE\n"
        "    INDEX 00 00:05:25\n"
        "    INDEX 01 00:06:25\n";
    std::ifstream cue(recorder.cuePath());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(cue)), std::istreambuf_iterator<char>()), expectedCue);
    EXPECT_EQ(fs::file_size(recorder.cdTextPath()) % 18, 0u);
    EXPECT_GT(fs::file_size(recorder.cdTextPath()), 0u);
}

TEST(ImageRecorder, TooSmallMediumOrCancelledBurnLeavesNoFiles) {
    const auto tracks = twoTracks();
    {
        const fs::path dir = freshDir("image-small");
        // 150 + 400 + 75 + 301 blocks are needed; one fewer is offered.
        ImageRecorder recorder(dir, "disc", 150 + 400 + 75 + 301 - 1);
        PositionProducer producer(tracks);
        auto job = recorder.startBurn(tracks, BurnSettings(), producer);
        ASSERT_TRUE(job);
        const auto statuses = runToEnd(*job);
        EXPECT_EQ(statuses.back().state, BurnState::failed);
        EXPECT_TRUE(fs::is_empty(dir));
    }
    {
        const fs::path dir = freshDir("image-cancel");
        ImageRecorder recorder(dir, "disc");
        PositionProducer producer(tracks);
        producer.slow = true;
        auto job = recorder.startBurn(tracks, BurnSettings(), producer);
        ASSERT_TRUE(job);
        // Wait until the image is being written, then cancel.
        bool writing = false;
        std::vector<BurnStatus> seen;
        while (!writing && job->isRunning()) {
            for (const auto& status : job->takeStatus()) writing = writing || status.state == BurnState::trackWrite;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(writing);
        job->abort();
        const auto statuses = runToEnd(*job);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back().state, BurnState::failed);
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

TEST(ImageRecorder, MsfOfBlocks) {
    EXPECT_EQ(FormatMsf(0), "00:00:00");
    EXPECT_EQ(FormatMsf(74), "00:00:74");
    EXPECT_EQ(FormatMsf(75 * 61 + 3), "01:01:03");
    EXPECT_EQ(FormatMsf(-1), "");
}

}  // namespace
