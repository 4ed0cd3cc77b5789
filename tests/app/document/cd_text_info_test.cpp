#include <gtest/gtest.h>

#include "app/document/cd_text_info.h"
#include "app/document/plist_forms.h"

namespace {

using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

TEST(CdTextInfo, DictionaryHoldsTheLanguageAndOnlyTheTextsThatAreSet) {
    SvCdTextInfo empty(true);
    const PlistDictionary bare = empty.cdTextDict(0);
    EXPECT_EQ(bare.size(), 1u);  // only the language code
    EXPECT_EQ(sv::getLongLong(PropertyList(bare), "language"), 0);

    SvCdTextInfo track(false);
    track.title = "Song";
    const PropertyList trackDict(track.cdTextDict(0));
    EXPECT_EQ(*sv::getString(trackDict, "title"), "Song");
    EXPECT_EQ(sv::getString(trackDict, "performer"), nullptr);  // empty: left out
    bool found = true;
    SvCdTextInfo disc(true);
    disc.genreCode = 0;
    sv::getLongLong(PropertyList(disc.cdTextDict(0)), "genreCode", &found);
    EXPECT_TRUE(found);  // 0 is a genre; only -1 is none
    disc.genreCode = -1;
    sv::getLongLong(PropertyList(disc.cdTextDict(0)), "genreCode", &found);
    EXPECT_FALSE(found);
}

TEST(CdTextInfo, ReadingBackTakesTheFirstDictionaryAndKeepsAMissingGenreCode) {
    SvCdTextInfo source(true);
    source.title = "First";
    source.closedText = "Closed";
    SvCdTextInfo other(true);
    other.title = "Second";
    PlistArray array = source.drDictionaryArray();
    const PlistArray second = other.drDictionaryArray();
    array.push_back(second[0]);

    SvCdTextInfo target(true);
    target.performer = "Old";
    target.genreCode = 9;
    target.setCdtInfoArray(&array);
    EXPECT_EQ(target.title, "First");
    EXPECT_EQ(target.closedText, "Closed");
    EXPECT_EQ(target.performer, "");  // a missing key empties the text
    EXPECT_EQ(target.genreCode, 9);

    const PlistArray none;
    target.setCdtInfoArray(&none);
    EXPECT_EQ(target.title, "First");
}

}  // namespace
