#include <gtest/gtest.h>

#include "platform/discrecording/cd_text_block.h"
#include "app/document/doc_data.h"
#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;

class CdTextBlockFillTest : public DocumentTest {};

TEST(CdTextInfoToBlock, DiscOnlyFieldsGoToIndexZeroAndEmptyTextsAreSkipped) {
    SvCdTextInfo info(true);
    info.title = "Album";
    info.composer = "";  // empty: left out
    info.discIdent = "ID-1";
    info.genre = "Jazz";
    info.closedText = "closed";
    info.genreCode = 5;

    SvCdTextBlock disc;
    info.addToCDTextBlock(disc, 0);
    EXPECT_EQ(*disc.text(0, SvCdTextKey::title), "Album");
    EXPECT_EQ(disc.text(0, SvCdTextKey::composer), nullptr);
    EXPECT_EQ(*disc.text(0, SvCdTextKey::discIdent), "ID-1");
    EXPECT_EQ(*disc.text(0, SvCdTextKey::genre), "Jazz");
    EXPECT_EQ(*disc.text(0, SvCdTextKey::closed), "closed");
    EXPECT_EQ(std::get<int32_t>(*disc.value(0, SvCdTextKey::genreCode)), 5);

    SvCdTextBlock track;
    info.addToCDTextBlock(track, 3);
    EXPECT_EQ(*track.text(3, SvCdTextKey::title), "Album");
    for (const SvCdTextKey key :
         {SvCdTextKey::discIdent, SvCdTextKey::genre, SvCdTextKey::genreCode, SvCdTextKey::closed})
        EXPECT_FALSE(track.value(3, key).has_value()) << SvCdTextKeyName(key);

    SvCdTextInfo noGenre(true);
    SvCdTextBlock none;
    noGenre.addToCDTextBlock(none, 0);
    EXPECT_TRUE(none.empty());  // genre code -1 and empty texts set nothing
}

TEST_F(CdTextBlockFillTest, BlockHoldsTheDiscAndEachTrackInTrackOrder) {
    SvDocData doc;
    fillDocument(doc, {{40000000, 88200}});
    SvRegion& region = *doc.rgnArray()[0];
    SvRegionMarker* second = region.addNewMarkerAtAbsPos(88200 + 44100 * 60, true);
    second->setPauseLength(0);
    doc.updateMakingCddaCompliantYES();
    ASSERT_EQ(doc.numTracks(), 2u);

    doc.cdTextInfo().title = "Disc title";
    doc.cdTextInfo().genreCode = 2;
    doc.tracksArray()[0]->trackStart()->trackData()->cdTextInfo().title = "One";
    doc.tracksArray()[1]->trackStart()->trackData()->cdTextInfo().title = "Two";
    doc.tracksArray()[1]->trackStart()->trackData()->cdTextInfo().performer = "Band";

    const auto block = doc.createCdTextBlock(0);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(*block->text(0, SvCdTextKey::title), "Disc title");
    EXPECT_EQ(std::get<int32_t>(*block->value(0, SvCdTextKey::genreCode)), 2);
    EXPECT_EQ(*block->text(1, SvCdTextKey::title), "One");
    EXPECT_EQ(*block->text(2, SvCdTextKey::title), "Two");
    EXPECT_EQ(*block->text(2, SvCdTextKey::performer), "Band");
    EXPECT_EQ(block->lastTrackIndex(), 2);

    EXPECT_FALSE(doc.createCdTextBlock(doc.numLanguages()).has_value());
    EXPECT_FALSE(doc.createCdTextBlock(-1).has_value());

    SvCdTextBlock forBurn;
    doc.addToCDTextBlock3(forBurn);
    EXPECT_EQ(*forBurn.text(0, SvCdTextKey::title), "Disc title");
    EXPECT_EQ(forBurn.lastTrackIndex(), 0);
}

}  // namespace
