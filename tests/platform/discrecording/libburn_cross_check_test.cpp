// The disc image's cue sheet and CD-Text file as libburn reads them back,
// and the recorder list on a machine that may have no drive at all.

#include <libburn/libburn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/discrecording/cd_text_packs.h"
#include "platform/discrecording/image_recorder.h"

using namespace burn;

namespace {

namespace fs = std::filesystem;
using namespace platform::discrecording;

class SilenceProducer : public AudioProducer {
public:
    int64_t producePreGap(int, uint8_t* buffer, int64_t length, int64_t) override {
        std::fill(buffer, buffer + length, uint8_t{0});
        return length;
    }
    int64_t produceData(int, uint8_t* buffer, int64_t length, int64_t) override {
        std::fill(buffer, buffer + length, uint8_t{0});
        return length;
    }
};

TEST(LibburnCrossCheck, CueSheetAndCdTextOfTheImageReadBack) {
    const fs::path dir = fs::path(testing::TempDir()) / "libburn-cue";
    fs::remove_all(dir);
    fs::create_directories(dir);
    ImageRecorder recorder(dir, "disc");
    TrackLayout first;
    first.preGapBlocks = 150;
    first.lengthBlocks = 400;
    first.isrc = "ABCDE1234567";
    first.indexPoints = std::vector<uint32_t>{100};
    TrackLayout second;
    second.preGapBlocks = 75;
    second.lengthBlocks = 301;
    BurnSettings settings;
    settings.mediaCatalogNumber = "1234567890123";
    settings.cdText = SvCdTextBlock();
    settings.cdText->setValue(0, SvCdTextKey::title, std::string("Disc Title"));
    settings.cdText->setValue(1, SvCdTextKey::title, std::string("One"));
    settings.cdText->setValue(2, SvCdTextKey::performer, std::string("Two"));
    SilenceProducer producer;
    auto job = recorder.startBurn({first, second}, settings, producer);
    ASSERT_TRUE(job);
    while (job->isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    job->wait();
    ASSERT_TRUE(fs::exists(recorder.cuePath()));

    ASSERT_TRUE(burn_initialize());
    char never[] = "NEVER", sorry[] = "SORRY", prefix[] = "libburn: ";
    burn_msgs_set_severities(never, sorry, prefix);
    burn_session* session = burn_session_create();
    unsigned char* packs = nullptr;
    int numPacks = 0;
    char cue[4096];
    std::snprintf(cue, sizeof cue, "%s", recorder.cuePath().c_str());
    // The sheet names its files relative to its own folder, as cue sheets do;
    // libburn looks for them from the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const int read = burn_session_by_cue_file(session, cue, 0, nullptr, &packs, &numPacks, 0);
    fs::current_path(before);
    ASSERT_GT(read, 0);
    int tracks = 0;
    burn_track** list = burn_session_get_tracks(session, &tracks);
    ASSERT_EQ(tracks, 2);
    // Every block of the image belongs to one of the two tracks.
    EXPECT_EQ(burn_track_get_sectors(list[0]) + burn_track_get_sectors(list[1]), 400 + 75 + 301);

    const auto ours = MakeCdTextPacks(*settings.cdText, 2);
    ASSERT_TRUE(ours);
    ASSERT_EQ(numPacks, static_cast<int>(ours->size()));
    for (int i = 0; i < numPacks; ++i)
        EXPECT_TRUE(std::equal((*ours)[static_cast<size_t>(i)].begin(), (*ours)[static_cast<size_t>(i)].end(),
                               packs + 18 * i))
            << "pack " << i;
    std::free(packs);
    burn_session_free(session);
}

TEST(LibburnRecorders, ListingAnswersOnAMachineWithoutADrive) {
    // Whatever is attached, the list comes back and names each recorder.
    for (const auto& recorder : ListAttachedRecorders()) EXPECT_FALSE(recorder->displayName().empty());
}

}  // namespace
