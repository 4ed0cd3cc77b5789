#include <gtest/gtest.h>

#include <optional>

#include "app/document/doc_data.h"
#include "app/document/sd2_import_choice.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::cdFormat;
using doctest::DocumentTest;

class ScriptedRunner : public SvSd2ImportRunner {
public:
    std::optional<SvSd2ImportChoice> answer;
    int asked = 0;
    std::optional<SvSd2ImportChoice> chooseRegions(const SvAudioFile&) override {
        ++asked;
        return answer;
    }
};

class Sd2RegionTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SvSetSd2ImportRunner(&runner);
        auto format = cdFormat(1000000);
        format.fileType = 2;
        sd2Path = makeAudioFile("Session.sd2", format);
        wavPath = makeAudioFile("Mix.wav", cdFormat(1000000));
    }
    void TearDown() override {
        SvSetSd2ImportRunner(nullptr);
        DocumentTest::TearDown();
    }
    ScriptedRunner runner;
    SvDocData doc{22050};
    std::string sd2Path, wavPath;
};

TEST_F(Sd2RegionTest, ChosenRegionsBecomeRegionsWithTheirMarkers) {
    SvSd2ImportChoice choice;
    choice.importPauses = true;
    choice.regions.push_back({"Verse", 100000, 400000, 44100, true, {{150000, "Line one"}, {200000, "Line two"}}});
    choice.regions.push_back({"Chorus", 500000, 2000000, 0, false, {{600000, "Hook"}}});
    runner.answer = choice;
    auto regions = SvRegion::rgnArrayWithPathArray({sd2Path}, &doc);
    ASSERT_EQ(regions.size(), 2u);
    const SvRegion& verse = *regions[0];
    EXPECT_EQ(verse.name(), "Verse");
    EXPECT_EQ(verse.trimAtBegin(), 100000);
    EXPECT_EQ(verse.trimAtEnd(), 600000);
    EXPECT_EQ(verse.storedOffsetToPrevRgn(), 44100);  // the gap in the file
    ASSERT_EQ(verse.audioMarkers().size(), 2u);
    EXPECT_TRUE(verse.audioMarkers()[0]->isTrackStart());
    EXPECT_FALSE(verse.audioMarkers()[0]->relativeToRgnStart());
    EXPECT_EQ(verse.audioMarkers()[0]->indexPosition(), 150000);
    EXPECT_EQ(verse.audioMarkers()[0]->name(), "Line one");
    EXPECT_EQ(verse.audioMarkers()[0]->trackData()->cdTextInfo().title, "Line one");
    EXPECT_EQ(verse.regionMarkers().front()->name(), "Verse");

    // A stop beyond the file leaves no trim at the end; index points.
    const SvRegion& chorus = *regions[1];
    EXPECT_EQ(chorus.trimAtBegin(), 500000);
    EXPECT_EQ(chorus.trimAtEnd(), 0);
    EXPECT_TRUE(chorus.audioMarkers()[0]->isIndexPoint());
    EXPECT_EQ(chorus.storedOffsetToPrevRgn(), 0);

    choice.importPauses = false;
    choice.regions = {{"Odd", 700000, 200000, 5, false, {}}};  // trims overlapping: the whole file
    runner.answer = choice;
    regions = SvRegion::rgnArrayWithPathArray({sd2Path}, &doc);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]->trimAtBegin(), 0);
    EXPECT_EQ(regions[0]->trimAtEnd(), 0);
    EXPECT_EQ(regions[0]->storedOffsetToPrevRgn(), 22050);  // the document's default pause
}

TEST_F(Sd2RegionTest, NoChoiceTakesTheWholeFileAndCancelTakesNothing) {
    runner.answer = SvSd2ImportChoice{};
    auto regions = SvRegion::rgnArrayWithPathArray({sd2Path}, &doc);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0]->audioLength(), 1000000);
    regions.clear();

    runner.answer = std::nullopt;
    EXPECT_TRUE(SvRegion::rgnArrayWithPathArray({sd2Path}, &doc).empty());
    EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 0u);  // the cancelled file was closed again

    // Other files never ask.
    runner.asked = 0;
    EXPECT_EQ(SvRegion::rgnArrayWithPathArray({wavPath}, &doc).size(), 1u);
    EXPECT_EQ(runner.asked, 0);
}

}  // namespace
