#include <gtest/gtest.h>

#include "music-theory/chord.h"
#include "tests/music-theory/chord_of.h"

TEST(ChordNames, NamesOfCommonChords)
{
    struct Case {
        std::initializer_list<int> pitches;
        const char* name;
    };
    const Case cases[] = {
        {{60}, "C"},
        {{60, 64, 67}, "C  "},
        {{60, 63, 67, 70}, "C m 7"},
        {{60, 64, 67, 70, 74}, "C  7/9"},
        {{60, 65, 67, 70}, "C 7 sus 4"},
        {{60, 62, 67}, "C  sus 2"},
        {{60, 64, 67, 71}, "C  ma7"},
        {{60, 64, 67, 69}, "C  6"},
        {{60, 63, 66, 69}, "C dim 7"},
        {{60, 64, 67, 70, 69}, "C  7/13"},
        {{60, 64, 68}, "C aug "},
        {{60, 64, 67, 68}, "C  b13"},
        {{60, 67}, "C 5 "},
        {{60, 64, 67, 70, 73}, "C  7/b9"},
        {{60, 64, 66, 67}, "C  #11"},
        {{60, 62, 64, 67}, "C  add 9"},
        {{60, 63, 67, 71}, "C m ma7"},
        {{61, 65, 68}, "C#  "},
        {{63, 66, 70}, "Eb m "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChordOf(c.pitches).GetName(kNamingSettings), c.name);
}

TEST(ChordNames, UndefinedRootAndStyles)
{
    CChord none;
    none.SetUndefinedRoot();
    EXPECT_EQ(none.GetName(kNamingSettings), "No Chord");
    EXPECT_EQ(none.GetExtensionText(kNamingSettings), "");

    CChordnamePref style;
    style.extensionStyle = 1;
    style.compactChordNames = true;
    style.majorSeventhText = 2;
    style.lowerCaseMinorRoot = true;
    EXPECT_EQ(ChordOf({60, 64, 67, 70, 74}).GetName(style), "C,,7(9)");
    EXPECT_EQ(ChordOf({60, 64, 67, 71}).GetName(style), "C,,maj7");
    EXPECT_EQ(ChordOf({64, 67, 71}).GetName(style), "e,m,");
    EXPECT_EQ(GetExtensionName(18), "j7");
    EXPECT_EQ(GetExtensionName(20), "");
    // The flat fifth without a fifth is listed last.
    EXPECT_EQ(ChordOf({60, 64, 66, 70}).GetExtensionNames(), (std::vector<std::string>{"7", "b5"}));
}

TEST(ChordNames, BassOnlyBeyondAnOctave)
{
    CChord wide;
    wide.SetRootFixed(CNote(60, 2));
    wide.SetNotes(CMySet<CNote>{CNote(40, 2), CNote(60, 2), CNote(64, 2), CNote(67, 2)});
    EXPECT_EQ(wide.GetDisplayName(), "C   / E");

    CChord close;
    close.SetRootFixed(CNote(60, 2));
    close.SetNotes(CMySet<CNote>{CNote(52, 2), CNote(55, 2), CNote(60, 2)});
    EXPECT_EQ(close.GetDisplayName(), "C  ");

    // The bass is spelled in the chord's key: the third of Ab major is C.
    CChord slash;
    slash.SetRootFixed(CNote(56, 1));
    slash.SetNotes(CMySet<CNote>{CNote(36, 2), CNote(56, 1), CNote(63, 1)});
    EXPECT_EQ(slash.GetDisplayName(), "Ab   / C");
}

TEST(ChordNames, NamesForOtherRoots)
{
    const CChord triad = ChordOf({61, 65, 68});
    CNote root(61, 3);
    EXPECT_EQ(triad.GetNameForRoot(root, kNamingSettings), "Db  ");
    EXPECT_EQ(root.GetSpelling(), 1);
    EXPECT_EQ(triad.GetNameWithRoot(CNote(61, 3), kNamingSettings), "C#  ");
    EXPECT_EQ(ChordOf({64, 68, 71}).GetToneName(1), "G#");
    EXPECT_EQ(ChordOf({65, 69, 72, 75}).GetToneName(3), "Eb");
}
