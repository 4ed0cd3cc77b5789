#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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
        "CDTEXTFILE \"" + recorder.cdTextPath().filename().string() + "\"\n"
        "FILE \"" + recorder.imagePath().filename().string() + "\" BINARY\n"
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

// A code that is no valid ISRC or catalogue number fails the burn before
// any file is written: a line feed in it must never become a line of the
// cue sheet.
TEST(ImageRecorder, ABadCodeFailsTheBurnAndWritesNoCueSheet) {
    const struct {
        const char* name;
        std::optional<std::string> isrc, mcn;
    } cases[] = {
        {"isrc-line-feed", "ABCDE12\nFILE", std::nullopt},
        {"isrc-11", "ABCDE123456", std::nullopt},
        {"isrc-13", "ABCDE12345678", std::nullopt},
        {"isrc-lower", "abcde1234567", std::nullopt},
        {"mcn-line-feed", std::nullopt, "01234567890\n"},
        {"mcn-letter", std::nullopt, "01234567890A"},
        {"mcn-14", std::nullopt, "01234567890123"},
    };
    for (const auto& c : cases) {
        const fs::path dir = freshDir(c.name);
        ImageRecorder recorder(dir, "disc");
        auto tracks = twoTracks();
        tracks[1].isrc = c.isrc;
        BurnSettings settings;
        settings.mediaCatalogNumber = c.mcn;
        PositionProducer producer(tracks);
        auto job = recorder.startBurn(tracks, settings, producer);
        ASSERT_TRUE(job) << c.name;
        const auto statuses = runToEnd(*job);
        ASSERT_FALSE(statuses.empty()) << c.name;
        EXPECT_EQ(statuses.back().state, BurnState::failed) << c.name;
        EXPECT_FALSE(statuses.back().errorString.empty()) << c.name;
        EXPECT_TRUE(fs::is_empty(dir)) << c.name;
    }
}

// The sheet itself never carries a bad code or a name that ends its line.
TEST(ImageRecorder, CueSheetLeavesOutWhatWouldAddLines) {
    auto tracks = twoTracks();
    tracks[0].isrc = "ABCDE12\nFILE";
    BurnSettings settings;
    settings.mediaCatalogNumber = "0123456789\n12";
    const std::string cue = ImageRecorder::CueSheet(tracks, settings, "di\"sc\r\nTRACK.bin", "x\n.cdt");
    EXPECT_EQ(cue.find("ISRC"), std::string::npos);
    EXPECT_EQ(cue.find("CATALOG"), std::string::npos);
    EXPECT_NE(cue.find("FILE \"discTRACK.bin\" BINARY\n"), std::string::npos) << cue;
    EXPECT_NE(cue.find("CDTEXTFILE \"x.cdt\"\n"), std::string::npos) << cue;
    // Every line is one the writer meant: the two file lines, track 1's
    // TRACK, FLAGS and three INDEX lines, track 2's TRACK, FLAGS and two.
    std::istringstream lines(cue);
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const bool known = line.starts_with("FILE \"") || line.starts_with("CDTEXTFILE \"") ||
                           line.starts_with("  TRACK ") || line.starts_with("    FLAGS ") ||
                           line.starts_with("    INDEX ");
        EXPECT_TRUE(known) << line;
    }
    EXPECT_EQ(count, 2u + 5u + 4u);
}

// A disc image whose name the cue sheet cannot quote is not burnt under a
// name the sheet would get wrong.
TEST(ImageRecorder, ABaseNameThatWouldAddLinesToTheCueSheetLosesItsQuotesAndLineBreaks) {
    const fs::path dir = freshDir("image-name");
    ImageRecorder recorder(dir, "disc\"\nTRACK 09 AUDIO");
    const auto tracks = twoTracks();
    PositionProducer producer(tracks);
    auto job = recorder.startBurn(tracks, BurnSettings(), producer);
    ASSERT_TRUE(job);
    ASSERT_EQ(runToEnd(*job).back().state, BurnState::done);
    std::ifstream cue(recorder.cuePath());
    const std::string sheet((std::istreambuf_iterator<char>(cue)), std::istreambuf_iterator<char>());
    EXPECT_NE(sheet.find("FILE \"disc'TRACK 09 AUDIO "), std::string::npos) << sheet;
    size_t trackLines = 0;
    for (size_t at = sheet.find("\n  TRACK "); at != std::string::npos; at = sheet.find("\n  TRACK ", at + 1)) ++trackLines;
    EXPECT_EQ(trackLines, tracks.size()) << sheet;
}

std::string textOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ImageRecorder, EveryBurnKeepsItsOwnImageAndCueSheetNamedAfterTheDisc) {
    const fs::path dir = freshDir("image-twice");
    ImageRecorder recorder(dir, "disc");
    const auto tracks = twoTracks();
    PositionProducer producer(tracks);
    BurnSettings settings;
    settings.discName = "../Live/Set";  // the user's text, never a path
    std::vector<fs::path> images, sheets;
    for (int burn = 0; burn < 2; ++burn) {
        auto job = recorder.startBurn(tracks, settings, producer);
        ASSERT_TRUE(job);
        ASSERT_EQ(runToEnd(*job).back().state, BurnState::done);
        images.push_back(recorder.imagePath());
        sheets.push_back(recorder.cuePath());
    }
    EXPECT_NE(images[0], images[1]);
    for (int burn = 0; burn < 2; ++burn) {
        for (const fs::path& file : {images[burn], sheets[burn]}) {
            EXPECT_EQ(file.parent_path(), dir);
            EXPECT_EQ(file.filename().string().rfind("Live-Set ", 0), 0u) << file;
        }
        EXPECT_EQ(fs::file_size(images[burn]), (400u + 75 + 301) * 2352);
        EXPECT_NE(textOf(sheets[burn]).find("FILE \"" + images[burn].filename().string() + "\" BINARY"),
                  std::string::npos)
            << "each sheet names its own image";
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4u) << "two images and two sheets, nothing else";
}

TEST(ImageRecorder, ADiscNameWithQuotesAndLineBreaksStillBurnsUnderANameTheCueSheetCanQuote) {
    const fs::path dir = freshDir("image-quoted");
    ImageRecorder recorder(dir, "disc");
    const auto tracks = twoTracks();
    PositionProducer producer(tracks);
    BurnSettings settings;
    settings.discName = "Say \"Hi\"\nAgain";
    auto job = recorder.startBurn(tracks, settings, producer);
    ASSERT_TRUE(job);
    ASSERT_EQ(runToEnd(*job).back().state, BurnState::done);
    EXPECT_EQ(recorder.imagePath().filename().string().rfind("Say 'Hi'Again ", 0), 0u) << recorder.imagePath();
    EXPECT_NE(textOf(recorder.cuePath()).find("FILE \"" + recorder.imagePath().filename().string() + "\" BINARY\n"),
              std::string::npos);
}

// Answers nothing for the data of the second track, as a producer does
// whose source file could not be read.
class FailingProducer : public PositionProducer {
public:
    using PositionProducer::PositionProducer;
    int64_t produceData(int track, uint8_t* buffer, int64_t length, int64_t address) override {
        if (track == 1) return 0;
        return PositionProducer::produceData(track, buffer, length, address);
    }
    std::string failureReason() const override { return "source.wav could not be read"; }
};

TEST(ImageRecorder, AudioThatCannotBeProducedFailsTheBurnWithTheReasonAndLeavesNoFiles) {
    const fs::path dir = freshDir("image-unproduced");
    ImageRecorder recorder(dir, "disc");
    const auto tracks = twoTracks();
    FailingProducer producer(tracks);
    auto job = recorder.startBurn(tracks, BurnSettings(), producer);
    ASSERT_TRUE(job);
    const auto statuses = runToEnd(*job);
    ASSERT_EQ(statuses.back().state, BurnState::failed);
    EXPECT_EQ(statuses.back().additionalSenseString, "source.wav could not be read");
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(ImageRecorder, MsfOfBlocks) {
    EXPECT_EQ(FormatMsf(0), "00:00:00");
    EXPECT_EQ(FormatMsf(74), "00:00:74");
    EXPECT_EQ(FormatMsf(75 * 61 + 3), "01:01:03");
    EXPECT_EQ(FormatMsf(-1), "");
}

}  // namespace
