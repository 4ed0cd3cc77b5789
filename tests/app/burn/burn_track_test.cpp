#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/burn/burn_producer.h"
#include "app/burn/burn_track.h"

namespace {

using platform::discrecording::CopyState;

TEST(BurnTrack, BlocksOfPauseStartAndStopTruncateToWholeSectors) {
    struct Case {
        int64_t absTime, pause, length;
    };
    const Case cases[] = {
        {88200, 88200, 44100 * 4},           // the first track: 2-second pause from the disc's start
        {88200 + 176400, 0, 176400 + 587},   // one frame short of another block
        {1000000, 44100, 300 * 588 + 1},     // starts inside a block
        {88200, 88200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absTime);
        auto track = SvBurnTrack::create(nullptr, 1, c.absTime, c.pause, c.length);
        ASSERT_TRUE(track);
        const int64_t pauseStart = (c.absTime - c.pause) / 588;
        const int64_t start = c.absTime / 588;
        const int64_t stop = (c.absTime + c.length) / 588;
        EXPECT_EQ(track->pauseStartBlocks(), pauseStart);
        EXPECT_EQ(track->trackStartBlocks(), start);
        EXPECT_EQ(track->trackStopBlocks(), stop);
        EXPECT_EQ(track->trackBlocks(), stop - pauseStart);
        EXPECT_EQ(track->layout().preGapBlocks, start - pauseStart);
        EXPECT_EQ(track->layout().lengthBlocks, stop - start);
    }
    auto first = SvBurnTrack::create(nullptr, 1, 88200, 88200, 176400);
    EXPECT_EQ(first->pauseStartBlocks(), 0);
    EXPECT_EQ(first->trackStartBlocks(), 150);
    EXPECT_EQ(first->layout().preGapBlocks, 150);  // 2 seconds at 75 blocks a second
}

TEST(BurnTrack, ImpossibleLayoutsMakeNoTrack) {
    EXPECT_FALSE(SvBurnTrack::create(nullptr, 1, 1000, 2000, 44100));   // pause before the disc
    EXPECT_FALSE(SvBurnTrack::create(nullptr, 1, -1, 0, 44100));
    EXPECT_FALSE(SvBurnTrack::create(nullptr, 1, 88200, 0, int64_t{588} * 0x80000000LL));  // beyond 32-bit blocks
}

TEST(BurnTrack, OptionsAddOnlyWhatTheTrackHas) {
    auto track = SvBurnTrack::create(nullptr, 1, 88200, 88200, 176400);
    track->addPreEmphasis();
    track->addSCMS();
    track->addISRC();
    track->addIndexPoints();
    EXPECT_FALSE(track->layout().preEmphasis);
    EXPECT_EQ(track->layout().copyState, CopyState::free);  // SCMS value 0
    EXPECT_FALSE(track->layout().isrc);
    EXPECT_FALSE(track->layout().indexPoints);

    struct IsrcCase {
        std::string text;
        bool written;
    };
    for (const IsrcCase& c : {IsrcCase{"ABCDE123456", false}, IsrcCase{"ABCDE1234567", true},
                              IsrcCase{"ABCDE12345678", false}, IsrcCase{"ABCDE12345\xC3\xA9", false},
                              IsrcCase{"ABCDE12\n4567", false}, IsrcCase{"abcde1234567", false}}) {
        track->clearOptions();
        track->setIsrcString(c.text);
        track->addISRC();
        EXPECT_EQ(track->layout().isrc.has_value(), c.written) << c.text;
    }

    const std::pair<int, std::optional<CopyState>> scms[] = {{0, CopyState::free},
                                                             {1, CopyState::protectedOriginal},
                                                             {2, CopyState::protectedCopy},
                                                             {3, std::nullopt}};
    for (const auto& [value, state] : scms) {
        track->clearOptions();
        track->setScmsType(value);
        track->addSCMS();
        EXPECT_EQ(track->layout().copyState, state) << value;
    }

    track->setPreEmphasis(true);
    track->setIndexPoints(std::vector<uint32_t>{75, 150});
    track->addPreEmphasis();
    track->addIndexPoints();
    EXPECT_EQ(track->layout().preEmphasis, true);
    EXPECT_EQ(track->layout().indexPoints, (std::vector<uint32_t>{75, 150}));
}

// Records where the producer fetched.
class RecordingProducer : public SvBurnProducer {
public:
    using SvBurnProducer::SvBurnProducer;
    void getCddaData(int64_t offset, int64_t frames, uint8_t* buffer) override {
        fetches.push_back({offset, frames});
        std::memset(buffer, 0, static_cast<size_t>(frames * 4));
    }
    std::vector<std::pair<int64_t, int64_t>> fetches;
};

TEST(BurnProducer, ByteAddressesBecomeDiscFramesAndProgressFollows) {
    const int64_t discFrames = 88200 + 88200 + 44100 * 10;
    RecordingProducer producer(discFrames);
    auto second = SvBurnTrack::create(&producer, 2, 88200 + 88200, 44100, 44100 * 10);
    std::vector<uint8_t> buffer(2352 * 10);

    EXPECT_EQ(producer.producePreGapForTrack(*second, buffer.data(), 2352 * 10, 2352 * 5), 2352 * 10);
    EXPECT_EQ(producer.produceDataForTrack(*second, buffer.data(), 2352 * 10, 2352 * 20), 2352 * 10);
    ASSERT_EQ(producer.fetches.size(), 2u);
    EXPECT_EQ(producer.fetches[0].first, second->pauseStartBlocks() * 588 + 5 * 588);
    EXPECT_EQ(producer.fetches[0].second, 5880);
    EXPECT_EQ(producer.fetches[1].first, second->trackStartBlocks() * 588 + 20 * 588);
    EXPECT_EQ(producer.currTrackNumber(), 2);
    // The track fraction restarts with the data: 20 blocks into the data of
    // a track of trackBlocks blocks.
    EXPECT_DOUBLE_EQ(producer.currTrackPercent(), (20.0 * 588) / (second->trackBlocks() * 588.0));
    EXPECT_DOUBLE_EQ(producer.currDiscPercent(), (2.0 * 5880) / discFrames);

    producer.initNextBurnOfSeries();
    EXPECT_EQ(producer.currDiscPercent(), 0.0);
    EXPECT_EQ(RecordingProducer(0).currDiscPercent(), 0.0);
}

}  // namespace
