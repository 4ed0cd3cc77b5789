#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/document_services.h"
#include "app/document/region.h"
#include "app/document/sd2_import.h"
#include "platform/carbon/resource_fork.h"
#include "tests/app/document/scripted_sd2_dialog.h"
#include "tests/app/document/sd2_fork_fixture.h"
#include "tests/app/document/test_support.h"

namespace {

using sd2_fixture::sessionFork;

SvSd2ResReader sessionReader(bool withRegions, bool withMarkers) {
    const auto fork = sessionFork(withRegions, withMarkers);
    return SvSd2ResReader::fromFork(&fork, "Session.sd2", 4000);
}


class Sd2ImportTest : public ::testing::Test {
protected:
    void SetUp() override { SvSetAlerts(&dialog); }
    void TearDown() override { SvSetAlerts(nullptr); }
    DialogAlerts dialog;
};

std::vector<std::string> names(const std::vector<SvSd2Region>& regions) {
    std::vector<std::string> out;
    for (const auto& region : regions) out.push_back(region.m_sd2RegionName);
    return out;
}

TEST_F(Sd2ImportTest, WithoutRegionOrMarkerPreferencesTheWholeFileComesInWithItsMarkers) {
    const auto regions = SvImportSd2Regions(sessionReader(true, true), SvSd2ImportPreferences{});
    ASSERT_TRUE(regions);
    ASSERT_EQ(regions->size(), 1u);
    const SvSd2Region& whole = regions->front();
    EXPECT_EQ(whole.m_sd2RegionName, "Session");
    EXPECT_EQ(whole.m_startTime, 0);
    EXPECT_EQ(whole.m_stopTime, 4000);
    EXPECT_EQ(whole.m_outlineIndex, 0);
    EXPECT_EQ(whole.m_sd2RgnMarkers.size(), 2u);
    EXPECT_FALSE(whole.m_importMarkersAsTracks);
    EXPECT_FALSE(dialog.opened);
}

TEST_F(Sd2ImportTest, WithoutTheDialogThePreferencesDecide) {
    const struct {
        const char* what;
        bool withRegions, withMarkers;
        SvSd2ImportPreferences prefs;
        std::vector<std::string> names;
        size_t markersOfFirst;
        bool asTracks;
    } cases[] = {
        {"regions without markers", true, true, {true, false, false, false}, {"One", "Two"}, 0, false},
        {"regions with markers as tracks", true, true, {true, true, true, false}, {"One", "Two"}, 1, true},
        {"regions with markers as index points", true, true, {true, true, false, false}, {"One", "Two"}, 1, false},
        {"markers but no regions", false, true, {false, true, false, false}, {}, 0, false},
    };
    for (const auto& c : cases) {
        const auto regions = SvImportSd2Regions(sessionReader(c.withRegions, c.withMarkers), c.prefs);
        ASSERT_TRUE(regions) << c.what;
        EXPECT_EQ(names(*regions), c.names) << c.what;
        if (!regions->empty()) {
            EXPECT_EQ(regions->front().m_sd2RgnMarkers.size(), c.markersOfFirst) << c.what;
            EXPECT_EQ(regions->front().m_importMarkersAsTracks, c.asTracks) << c.what;
        }
    }
    EXPECT_FALSE(dialog.opened);
}

TEST_F(Sd2ImportTest, TheDialogOpensFromThePreferencesAndItsAnswerDecides) {
    SvSd2ImportPreferences prefs{true, true, true, true};
    SvSd2DialogAnswer answer;
    answer.importMarkers = true;
    answer.markersAsTracks = false;
    answer.selectedRows = {1};
    dialog.answer = answer;
    const auto regions = SvImportSd2Regions(sessionReader(true, true), prefs);
    ASSERT_TRUE(dialog.opened);
    EXPECT_FALSE(dialog.opened->importAsFile);
    EXPECT_TRUE(dialog.opened->importMarkers);
    EXPECT_TRUE(dialog.opened->markersAsTracks);
    EXPECT_EQ(dialog.opened->messageText, "Please select the SDII Regions from the list below.");
    ASSERT_TRUE(regions);
    ASSERT_EQ(names(*regions), (std::vector<std::string>{"Two"}));
    EXPECT_EQ(regions->front().prevLength(), 500);
    ASSERT_EQ(regions->front().m_sd2RgnMarkers.size(), 1u);
    EXPECT_EQ(regions->front().m_sd2RgnMarkers[0].m_text, "Late");
    EXPECT_FALSE(regions->front().m_importMarkersAsTracks);

    // Whole-file mode with the markers unticked.
    answer.importAsFile = true;
    answer.importMarkers = false;
    answer.selectedRows = {0};
    dialog.answer = answer;
    const auto whole = SvImportSd2Regions(sessionReader(true, true), prefs);
    ASSERT_TRUE(whole);
    ASSERT_EQ(names(*whole), (std::vector<std::string>{"Session"}));
    EXPECT_TRUE(whole->front().m_sd2RgnMarkers.empty());

    dialog.answer.reset();
    EXPECT_FALSE(SvImportSd2Regions(sessionReader(true, true), prefs)) << "cancel";
}

TEST_F(Sd2ImportTest, AFileWithoutRegionsOpensTheDialogInWholeFileMode) {
    const auto reader = sessionReader(false, true);
    const auto state = SvSd2DialogInitialState(reader, {true, true, false, true});
    EXPECT_TRUE(state.importAsFile);
    EXPECT_EQ(state.messageText,
              "The SDII file does not contain any SDII Regions. You can import the entire file as one region.");
    const auto answer = SvSd2DialogDefaultAnswer(reader, state);
    EXPECT_EQ(answer.selectedRows, (std::vector<size_t>{0}));
}

TEST_F(Sd2ImportTest, AMissingOrDamagedForkLeavesBothListsEmpty) {
    const auto none = SvSd2ResReader::fromFork(nullptr, "A.sd2", 10);
    EXPECT_TRUE(none.sd2RegionArray().empty());
    EXPECT_TRUE(none.sd2MarkerArray().empty());
    const auto fromDisk = SvSd2ResReader::fromFile("/nonexistent/B.sd2", "B.sd2", 10);
    EXPECT_TRUE(fromDisk.sd2RegionArray().empty());
}

class Sd2RunnerTest : public doctest::DocumentTest {};

TEST_F(Sd2RunnerTest, TheRunnerReadsTheFilesForkAndTheRegionCodeMakesItsRegions) {
    auto format = doctest::cdFormat(4000);
    format.fileType = 2;
    const std::string path = makeAudioFile("Session.sd2", format);
    ASSERT_TRUE(platform::carbon::succeeded(sessionFork(true, true).save(path)));

    SvSd2ResourceImportRunner runner({true, true, true, false, true});
    SvSetSd2ImportRunner(&runner);
    SvDocData doc{22050};
    auto regions = SvRegion::rgnArrayWithPathArray({path}, &doc);
    SvSetSd2ImportRunner(nullptr);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0]->name(), "One");
    EXPECT_EQ(regions[1]->name(), "Two");
    EXPECT_EQ(regions[1]->trimAtBegin(), 1500);
    EXPECT_EQ(regions[1]->storedOffsetToPrevRgn(), 500);  // the gap, since pauses are imported
    ASSERT_EQ(regions[1]->audioMarkers().size(), 1u);
    EXPECT_TRUE(regions[1]->audioMarkers()[0]->isTrackStart());
    EXPECT_EQ(regions[1]->audioMarkers()[0]->name(), "Late");
}

}  // namespace
