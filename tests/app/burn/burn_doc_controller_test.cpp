#include <libburn/libburn.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include "app/burn/burn_doc_controller.h"
#include "app/burn/burn_glue.h"
#include "app/document/list_rows.h"
#include "app/document/region_marker.h"
#include "app/document/time_format.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/playlist.h"
#include "tests/app/burn/burn_fixture.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace burn_test {
namespace {

std::vector<int16_t> readSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

// An audio file as raw 16-bit little-endian samples, read by sox.
std::vector<int16_t> soxSamples(const fs::path& file, const fs::path& raw) {
    const std::string command = "sox '" + file.string() + "' -t raw -e signed -b 16 -L '" + raw.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return readSamples(raw);
}

class BurnDocTest : public batch_test::BatchDocTest {
protected:
    void SetUp() override {
        BatchDocTest::SetUp();
        burnDir = freshDir(std::string("doc-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        burnHost = std::make_unique<FakeBurnHost>(burnDir);
        fs::create_directories(burnDir / "cache");
        recorder = std::make_shared<FakeRecorder>("Drive", burnDir);
        burnHost->recorders = {recorder};
        SvBurn_SetHost(burnHost.get());
    }
    void TearDown() override {
        SvBurn_SetHost(nullptr);
        BatchDocTest::TearDown();
    }

    // Regions over half-scale sines, so that no render clips.
    void fillHalfScale(const std::vector<std::pair<int64_t, int64_t>>& framesAndOffsets) {
        std::vector<std::unique_ptr<SvRegion>> regions;
        for (auto [frames, offset] : framesAndOffsets) {
            const std::string path = (burnDir / ("half" + std::to_string(++files_) + ".wav")).string();
            const std::string command = "sox -r 44100 -n -r 44100 -b 16 -c 2 '" + path + "' synth " + std::to_string(frames) +
                                        "s sine 440 vol 0.5 2>/dev/null";
            EXPECT_EQ(std::system(command.c_str()), 0);
            regions.push_back(SvRegion::fileRegionWithPathArray({path}, &doc, offset));
            ASSERT_NE(regions.back(), nullptr);
        }
        doc.setRgnArray(std::move(regions));
        doc.updateMakingCddaCompliantNO();
    }

    // Burns one copy; answers the progress result.
    int burnOneCopy(SvBurnDocController& controller) {
        controller.doStartBurnSeries();
        if (!controller.currentSetup()) return -3;
        controller.currentSetup()->setupPanel().ok();
        controller.burnSetup_end(1);
        return runProgress(controller);
    }

    // The document's disc from the first track's index 1 to the end of the
    // last region, as the regions' files hold it at their places.
    std::vector<int16_t> expectedFromSources(int64_t endFrame) {
        std::vector<int16_t> disc(static_cast<size_t>((endFrame - 88200) * 2), 0);
        int n = 0;
        for (const auto& region : doc.rgnArray()) {
            const auto samples = soxSamples(region->audioFilePath(), burnDir / ("src" + std::to_string(++n) + ".raw"));
            const int64_t at = (region->startAbsTime() - 88200) * 2;
            for (size_t i = 0; i < samples.size() && at + static_cast<int64_t>(i) < static_cast<int64_t>(disc.size()); ++i)
                disc[static_cast<size_t>(at) + i] = samples[i];
        }
        return disc;
    }

    int64_t lastTrackStopFrame() {
        const auto& track = doc.tracksArray().back();
        return (track->absTime() + track->trackLength()) / 588 * 588;
    }

    fs::path burnDir;
    std::unique_ptr<FakeBurnHost> burnHost;
    std::shared_ptr<FakeRecorder> recorder;
    SvDocData doc;
    int windowToken = 0;  // the document window the sheets would attach to
};

TEST_F(BurnDocTest, TwoUntouchedRegionsAreRenderedWhileWritingSampleForSample) {
    fillHalfScale({{44100 * 5, 88200}, {44100 * 6 + 100, 44100}});
    ASSERT_EQ(doc.tracksArray().size(), 2u);
    int ended = 0;
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc, [&] { ++ended; });
    ASSERT_EQ(burnOneCopy(controller), 1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(fs::is_empty(burnDir / "cache"));  // nothing had to be rendered first
    EXPECT_FALSE(SvEngine_IsBusy());                // the engine was given back

    const auto image = readSamples(recorder->image.imagePath());
    const int64_t stop = lastTrackStopFrame();
    ASSERT_EQ(static_cast<int64_t>(image.size()), (stop - 88200) * 2);
    const auto expected = expectedFromSources(stop);
    EXPECT_TRUE(image == expected);

}

TEST_F(BurnDocTest, OneDiscImageRegionIsReadStraightFromItsFile) {
    fill(doc, {{44100 * 5, 88200}});
    ASSERT_TRUE(SvBurnGlue_DiscImageFileRef(&doc));
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    ASSERT_EQ(burnOneCopy(controller), 1);
    EXPECT_TRUE(fs::is_empty(burnDir / "cache"));
    const auto image = readSamples(recorder->image.imagePath());
    EXPECT_TRUE(image == expectedFromSources(lastTrackStopFrame()));
}

TEST_F(BurnDocTest, ChangedRegionsAreRenderedToACacheThatIsGoneAfterTheSeries) {
    fillHalfScale({{44100 * 5, 88200}});
    doc.rgnArray()[0]->setGain(0.5, 0);
    doc.rgnArray()[0]->setGain(0.5, 1);
    ASSERT_TRUE(doc.hasToBeCachedBeforeBurning());
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    controller.doStartBurnSeries();
    SvBurnSetupPanel& panel = controller.currentSetup()->setupPanel();
    panel.setCopiesText("2");
    panel.ok();
    controller.burnSetup_end(1);
    auto* producer = static_cast<SvBurnDocProducer*>(controller.burnProducer());
    ASSERT_NE(producer, nullptr);
    ASSERT_TRUE(producer->cachePath());
    EXPECT_TRUE(fs::exists(*producer->cachePath()));
    ASSERT_EQ(runProgress(controller), 1);
    // The image is the rendered bounce, sample for sample, and that is
    // half the source within the dither's few steps.
    ASSERT_TRUE(fs::exists(*producer->cachePath()));  // kept for the next copy
    const auto image = readSamples(recorder->image.imagePath());
    const auto bounce = soxSamples(*producer->cachePath(), burnDir / "cache.raw");
    ASSERT_GE(bounce.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), bounce.begin()));
    const auto source = expectedFromSources(lastTrackStopFrame());
    ASSERT_EQ(image.size(), source.size());
    int64_t off = 0;
    for (size_t i = 0; i < image.size(); ++i)
        if (std::abs(image[i] - source[i] / 2.0) > 8.0) ++off;
    EXPECT_EQ(off, 0);
    // The second copy is cancelled at its setup sheet: the cache goes too.
    controller.currentSetup()->setupPanel().cancel();
    controller.burnSetup_end(0);
    EXPECT_TRUE(fs::is_empty(burnDir / "cache"));
    EXPECT_FALSE(SvEngine_IsBusy());
}

TEST_F(BurnDocTest, TracksBreakingTheRedBookRulesAlertAndKeepTheMarkers) {
    // The second track starts 2 seconds after the first.
    fill(doc, {{88200, 88200}, {44100 * 6, 0}});
    const size_t tracksBefore = doc.tracksArray().size();
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    controller.doStartBurnSeries();
    EXPECT_EQ(controller.currentSetup(), nullptr);
    ASSERT_EQ(burnHost->alerts.size(), 1u);
    EXPECT_EQ(burnHost->alerts[0],
              "The current state of the project does not comply with the CDDA format. | Please check the following "
              "and try again.\rEach track must be at least 4 seconds long.\rA CD track can consist of up to 98 index "
              "points.\rThe time between two index points must be at least 1 second long.");
    EXPECT_EQ(doc.tracksArray().size(), tracksBefore);
}

TEST_F(BurnDocTest, TrackDataReachesTheLayoutAndTheCdTextBlock) {
    fill(doc, {{44100 * 5, 88200}, {44100 * 5, 0}});
    doc.setUpcEanCode(std::string("1234567890123"));
    SvRegionMarker* first = doc.tracksArray()[0]->trackStart();
    first->setIsrcCode("ABCDE1234567");
    first->trackData()->cdTextInfo().title = "Opening";
    EXPECT_FALSE(doc.tracksArray()[1]->trackStart()->setIsrcCode("SHORT"));  // the track refuses it
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    ASSERT_EQ(burnOneCopy(controller), 1);
    ASSERT_EQ(recorder->burns.size(), 1u);
    const auto& burn = recorder->burns[0];
    ASSERT_EQ(burn.tracks.size(), 2u);
    EXPECT_EQ(burn.tracks[0].preGapBlocks, 150);
    EXPECT_EQ(burn.tracks[0].isrc, std::optional<std::string>("ABCDE1234567"));
    EXPECT_FALSE(burn.tracks[1].isrc);
    EXPECT_EQ(burn.settings.mediaCatalogNumber, std::optional<std::string>("1234567890123"));
    ASSERT_TRUE(burn.settings.cdText);
    EXPECT_EQ(*burn.settings.cdText->text(1, SvCdTextKey::title), "Opening");
    EXPECT_EQ(*burn.settings.cdText->text(1, SvCdTextKey::mcnIsrc), "ABCDE1234567");
    EXPECT_EQ(burn.settings.cdText->text(2, SvCdTextKey::mcnIsrc), nullptr);
    EXPECT_EQ(*burn.settings.cdText->text(0, SvCdTextKey::mcnIsrc), "1234567890123");
    // The cue sheet beside the image tells the same layout.
    std::ifstream cue(recorder->image.cuePath());
    const std::string sheet((std::istreambuf_iterator<char>(cue)), std::istreambuf_iterator<char>());
    EXPECT_NE(sheet.find("CATALOG 1234567890123\n"), std::string::npos);
    EXPECT_NE(sheet.find("ISRC ABCDE1234567\n"), std::string::npos);
    const int64_t secondStart = doc.tracksArray()[1]->absTime() / 588 - 150;
    EXPECT_NE(sheet.find("INDEX 01 " + platform::discrecording::FormatMsf(secondStart)), std::string::npos);
}


// Disc addresses as outside tools print them: sectors of 588 frames, 75 a
// second, the first track's index 1 at sector 150 (LSN 0).
std::string msfOfSector(int64_t sector) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(sector / 4500),
                  static_cast<int>(sector / 75 % 60), static_cast<int>(sector % 75));
    return text;
}

// A track start, its pause and an index point that lie inside CD blocks (a
// region trimmed by dragging puts them there) are shown by the track list
// where the burn puts them: in the block they lie in, even where the rest
// of the block is more than half of it.
TEST_F(BurnDocTest, TheTrackListShowsEachPositionWhereTheDiscHasIt) {
    fill(doc, {{44100 * 5, 88200}, {44100 * 5, 441}});
    SvRegionMarker* start = doc.tracksArray()[1]->trackStart();
    constexpr int64_t kPause = 44100 + 100;
    start->setPauseLength(kPause);
    SvRegionMarker* index = doc.rgnArray()[1]->addNewMarkerAtAbsPos(start->absTime() + 44100 + 450, false);
    ASSERT_NE(index, nullptr);
    doc.dataChange_structure();
    SvTrackMarker& row = *doc.tracksArray()[1];  // the rows are made anew
    ASSERT_EQ(row.trackStart(), start);
    const int64_t at = start->absTime();
    ASSERT_GE(at % 588, 294) << "a start that rounding would move to the next block";
    ASSERT_GE((at - kPause) % 588, 294);

    // Blocks as the disc counts them: every position truncated to its block,
    // an index point in whole blocks behind its track's start block.
    const int64_t trackBlock = at / 588;
    const int64_t pauseBlock = (at - kPause) / 588;
    const int64_t indexBlock = trackBlock + (44100 + 450) / 588;
    SvFormatter msf;
    ASSERT_TRUE(msf.setTimeFormat(5) || msf.timeFormat() == 5);
    auto shown = [&](SvOutlineRow listRow) {
        return msf.stringForAudioFrames(std::get<int64_t>(listRow.rowObjectForKey("ls_TrackStart", false))).value_or("");
    };
    EXPECT_EQ(shown(SvOutlineRow(&row)), " " + msfOfSector(trackBlock));
    EXPECT_EQ(shown(SvOutlineRow(row.dummyChildRow(0))), " " + msfOfSector(pauseBlock));
    EXPECT_EQ(shown(SvOutlineRow(index)), " " + msfOfSector(indexBlock));
    EXPECT_EQ(std::get<int64_t>(SvOutlineRow(&row).rowObjectForKey("ls_PauseLength", false)),
              (trackBlock - pauseBlock) * 588);

    // The cue sheet counts from the first track's index 1, 150 blocks in.
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    ASSERT_EQ(burnOneCopy(controller), 1);
    std::ifstream cue(recorder->image.cuePath());
    const std::string sheet((std::istreambuf_iterator<char>(cue)), std::istreambuf_iterator<char>());
    const std::string track2 = sheet.substr(sheet.find("TRACK 02"));
    EXPECT_NE(track2.find("INDEX 00 " + msfOfSector(pauseBlock - 150) + "\n"), std::string::npos) << sheet;
    EXPECT_NE(track2.find("INDEX 01 " + msfOfSector(trackBlock - 150) + "\n"), std::string::npos) << sheet;
    EXPECT_NE(track2.find("INDEX 02 " + msfOfSector(indexBlock - 150) + "\n"), std::string::npos) << sheet;
}

bool toolIsInstalled(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The texts of one CD-Text pack type (0x80 titles, 0x81 performers) from the
// packs libburn reads through the cue sheet's CDTEXTFILE: disc first, then
// each track, as the packs' NUL-ended strings run on.
std::vector<std::string> cdTextOfType(const fs::path& cueSheet, uint8_t type) {
    using namespace ::burn;
    EXPECT_TRUE(burn_initialize());
    char never[] = "NEVER", sorry[] = "SORRY", prefix[] = "libburn: ";
    burn_msgs_set_severities(never, sorry, prefix);
    burn_session* session = burn_session_create();
    unsigned char* packs = nullptr;
    int numPacks = 0;
    std::string path = cueSheet.filename().string();
    // libburn looks for the sheet's files from the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(cueSheet.parent_path());
    const int read = burn_session_by_cue_file(session, path.data(), 0, nullptr, &packs, &numPacks, 0);
    fs::current_path(before);
    EXPECT_GT(read, 0);
    std::string run;
    for (int i = 0; i < numPacks; ++i) {
        const unsigned char* pack = packs + 18 * i;
        if (pack[0] == type && (pack[3] & 0x70) == 0) run.append(reinterpret_cast<const char*>(pack + 4), 12);
    }
    std::free(packs);
    burn_session_free(session);
    std::vector<std::string> texts;
    for (size_t at = 0; at < run.size();) {
        const size_t end = run.find('\0', at);
        if (end == std::string::npos) break;
        texts.push_back(run.substr(at, end - at));
        at = end + 1;
    }
    while (!texts.empty() && texts.back().empty()) texts.pop_back();  // padding of the last pack
    return texts;
}

// Three tracks, the last after a 3-second pause, with an index point,
// ISRCs, a catalogue number, pre-emphasis and CD-Text, burned to the image
// recorder and read back by cd-info and cdrdao.
TEST_F(BurnDocTest, DiscImageOfAFullDocumentReadsBackInOutsideTools) {
    if (!toolIsInstalled("cd-info")) GTEST_SKIP() << "cd-info (libcdio-utils) is not installed";
    constexpr int64_t second = 44100, trackFrames = 5 * second, pauseBeforeThird = 3 * second;
    fillHalfScale({{trackFrames, 2 * second}, {trackFrames, 0}, {trackFrames, pauseBeforeThird}});
    ASSERT_EQ(doc.tracksArray().size(), 3u);
    ASSERT_TRUE(doc.rgnArray()[0]->addNewMarkerAtAbsPos(2 * second + 2 * second, false));
    doc.updateMakingCddaCompliantNO();
    doc.setUpcEanCode(std::string("4006381333931"));
    doc.cdTextInfo().title = "Album Title";
    doc.cdTextInfo().performer = "Album Performer";
    const std::vector<std::string> isrcs = {"DEA123400001", "", "DEA123400003"};
    for (size_t i = 0; i < 3; ++i) {
        SvRegionMarker* start = doc.tracksArray()[i]->trackStart();
        if (!isrcs[i].empty()) start->setIsrcCode(isrcs[i]);
        start->trackData()->cdTextInfo().title = "Song " + std::to_string(i + 1);
        start->trackData()->cdTextInfo().performer = "Singer " + std::to_string(i + 1);
    }
    doc.tracksArray()[1]->trackStart()->setPreEmphasis(true);
    burnHost->defaults.setBool("sv_WritePreEmphasis", true);

    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    ASSERT_EQ(burnOneCopy(controller), 1);

    // Where each track's index 1 lies, in sectors from the disc start.
    const std::vector<int64_t> starts = {2 * second / 588, (2 * second + trackFrames) / 588,
                                         (2 * second + 2 * trackFrames + pauseBeforeThird) / 588};
    const int64_t leadOut = (2 * second + 3 * trackFrames + pauseBeforeThird) / 588;
    const std::vector<bool> preEmphasis = {false, true, false};

    const std::string cue = recorder->image.cuePath().string();
    const std::string info =
        batch_test::runAndRead("cd-info --no-header --no-device-info -A --cue-file '" + cue + "' 2>&1");
    SCOPED_TRACE(info);
    std::vector<std::tuple<int, std::string, int64_t, std::string>> found;
    std::istringstream infoLines(info);
    for (std::string line; std::getline(infoLines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"(^\s*(\d+): (\d\d:\d\d:\d\d)\s+(\d+) audio\s.*\s(yes|no)\s*$)")))
            found.emplace_back(std::stoi(m[1]), m[2], std::stoll(m[3]), m[4]);
        else if (std::regex_match(line, m, std::regex(R"(^\s*170: (\d\d:\d\d:\d\d)\s+(\d+) leadout.*$)")))
            found.emplace_back(170, m[1], std::stoll(m[2]), "");
    }
    ASSERT_EQ(found.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::get<0>(found[i]), static_cast<int>(i + 1));
        EXPECT_EQ(std::get<1>(found[i]), msfOfSector(starts[i]));
        EXPECT_EQ(std::get<2>(found[i]), starts[i] - 150);
        EXPECT_EQ(std::get<3>(found[i]), preEmphasis[i] ? "yes" : "no");
    }
    EXPECT_EQ(std::get<1>(found[3]), msfOfSector(leadOut));
    EXPECT_EQ(std::get<2>(found[3]), leadOut - 150);
    EXPECT_NE(info.find("Media Catalog Number (MCN): 4006381333931"), std::string::npos);

    // cd-info leaves the ISRCs and index points out, and neither tool reads
    // a CD-Text file beside a cue sheet: cdrdao shows the rest of the sheet,
    // libburn the CD-Text below.
    if (toolIsInstalled("cdrdao")) {
        // cdrdao looks for the sheet's image file in its working folder.
        const fs::path& sheet = recorder->image.cuePath();
        const std::string inFolder = "cd '" + sheet.parent_path().string() + "' && cdrdao ";
        const std::string sheetName = "'" + sheet.filename().string() + "'";
        const std::string toc = batch_test::runAndRead(inFolder + "show-toc " + sheetName + " 2>&1");
        SCOPED_TRACE(toc);
        EXPECT_NE(toc.find("CATALOG NUMBER: 4006381333931"), std::string::npos);
        auto blocks = [](int64_t sectors) {
            char text[32];
            std::snprintf(text, sizeof text, "(%6lld)", static_cast<long long>(sectors));
            return msfOfSector(sectors) + text;
        };
        for (size_t i = 0; i < 3; ++i) {
            const size_t from = toc.find("TRACK  " + std::to_string(i + 1) + "  Mode AUDIO:");
            ASSERT_NE(from, std::string::npos);
            const std::string track = toc.substr(from, toc.find("TRACK  ", from + 1) - from);
            const std::string& isrc = isrcs[i];
            if (!isrc.empty())
                EXPECT_NE(track.find("ISRC " + isrc.substr(0, 2) + " " + isrc.substr(2, 3) + " " + isrc.substr(5, 2) +
                                     " " + isrc.substr(7)),
                          std::string::npos);
            else
                EXPECT_EQ(track.find("ISRC"), std::string::npos);
            EXPECT_NE(track.find(preEmphasis[i] ? "\n          PRE-EMPHASIS" : "NO PRE-EMPHASIS"), std::string::npos);
            EXPECT_NE(track.find("START  " + blocks(starts[i] - 150)), std::string::npos);
            const int64_t end = i + 1 < 3 ? starts[i + 1] - (i + 1 == 2 ? pauseBeforeThird / 588 : 0) : leadOut;
            EXPECT_NE(track.find("END    " + blocks(end - 150)), std::string::npos);
        }
        const size_t third = toc.find("TRACK  3");
        EXPECT_NE(toc.find("INDEX  2 " + blocks(2 * second / 588)), std::string::npos);  // 2 s into track 1
        EXPECT_NE(toc.find("PREGAP " + blocks(pauseBeforeThird / 588), third), std::string::npos);
        EXPECT_EQ(std::system((inFolder + "toc-info " + sheetName + " >/dev/null 2>&1").c_str()), 0);  // no warnings
    }

    // The CD-Text file beside the sheet, as libburn reads it.
    EXPECT_EQ(cdTextOfType(recorder->image.cuePath(), 0x80),
              (std::vector<std::string>{"Album Title", "Song 1", "Song 2", "Song 3"}));
    EXPECT_EQ(cdTextOfType(recorder->image.cuePath(), 0x81),
              (std::vector<std::string>{"Album Performer", "Singer 1", "Singer 2", "Singer 3"}));

    // The image holds the disc from the first index 1 on, as the regions' files hold it.
    const auto image = readSamples(recorder->image.imagePath());
    ASSERT_EQ(static_cast<int64_t>(image.size()), (leadOut - 150) * 588 * 2);
    EXPECT_TRUE(image == expectedFromSources(leadOut * 588));
}

TEST_F(BurnDocTest, ARegionFileCutShortAfterOpeningFailsTheBurnNamingTheFile) {
    fillHalfScale({{44100 * 5, 88200}, {44100 * 6, 44100}});
    const fs::path source = doc.rgnArray()[1]->audioFilePath();
    fs::resize_file(source, fs::file_size(source) / 3);
    SvBurnDocController controller(reinterpret_cast<SvDocWindow*>(&windowToken), &doc);
    controller.doStartBurnSeries();
    ASSERT_TRUE(controller.currentSetup());
    controller.currentSetup()->setupPanel().ok();
    controller.burnSetup_end(1);
    SvBurnProgress* progress = controller.currentProgress();
    ASSERT_TRUE(progress);
    EXPECT_EQ(recorder->burns.at(0).settings.discName, doc.docName()) << "the image is named after the document";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!progress->isShowingError() && !progress->endCode() && std::chrono::steady_clock::now() < deadline) {
        progress->pollStatus();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(progress->isShowingError()) << "a disc of silence is no burn";
    EXPECT_NE(progress->statusState.find(source.string()), std::string::npos) << progress->statusState;
    progress->buttonEnabled = true;
    progress->closeButtonAction();
    ASSERT_TRUE(progress->endCode());
    controller.burnProgress_end(*progress->endCode());
    for (const auto& entry : fs::directory_iterator(burnDir)) {
        const std::string extension = entry.path().extension().string();
        EXPECT_TRUE(extension != ".bin" && extension != ".cue" && extension != ".part") << entry.path();
    }
}

}  // namespace
}  // namespace burn_test
