#include <gtest/gtest.h>

#include "music-theory/chord.h"
#include "tests/music-theory/chord_of.h"

TEST(RootDetection, ScoresFollowTheWeights)
{
    const CChord c = ChordOf({60, 64, 67});
    EXPECT_EQ(c.GetRootScore(CNote(0, 2)), 18 + 12 + 14);
    EXPECT_EQ(c.GetRootScore(CNote(4, 2)), 1 + 18 + 12);
    EXPECT_EQ(c.GetRootScore(CNote(9, 2)), 12 + 14 + 5);
    EXPECT_EQ(c.GetRootScore(CNote(7, 2)), 2 + 2 + 18);

    const CChord inverted = ChordOf({64, 67, 72});
    EXPECT_EQ(inverted.GetIntervals(), (CIntvlSet{0, 3, 8}));
    EXPECT_EQ(inverted.GetRootScore(CNote(0, 2)), 44);
    EXPECT_EQ(ChordOf({60, 63, 66, 70}).GetRootScore(CNote(0, 2)), 48);
    EXPECT_EQ(ChordOf({55, 62, 67}).GetRootScore(CNote(7, 2)), 5); // open fifth with doubled root
    EXPECT_EQ(ChordOf({60, 66, 71}).GetRootScore(CNote(2, 2)), 33); // {0, 6, 11}: the root is a tone above
}

TEST(RootDetection, FindsRootsByScore)
{
    struct Case {
        std::initializer_list<int> pitches;
        const char* name;
    };
    const Case cases[] = {
        {{60, 64, 67}, "C  "},         {{64, 67, 72}, "C  "},      {{67, 72, 76}, "C  "},
        {{57, 60, 64}, "A m "},        {{60, 63, 66, 70}, "C m 7/b5"}, {{62, 65, 69, 72}, "D m 7"},
        {{61, 65, 68}, "Db  "},        {{66, 70, 73}, "F#  "},     {{55, 59, 62, 65}, "G  7"},
    };
    for (const Case& c : cases) {
        CChord chord = ChordOf(c.pitches);
        chord.FindRoot(0);
        EXPECT_TRUE(chord.IsRootFixed());
        EXPECT_EQ(chord.GetName(kNamingSettings), c.name);
    }
}

TEST(RootDetection, EmptyChordHasNoRoot)
{
    CChord empty;
    empty.FindRoot(0);
    EXPECT_TRUE(empty.IsUndefined());
    EXPECT_EQ(empty.GetName(kNamingSettings), "No Chord");
    empty.FindRoot(1);
    EXPECT_EQ(empty.GetName(kNamingSettings), "No Chord");
}

TEST(RootDetection, RootSpellingWithFewestAccidentals)
{
    CChord cSharp(CNote(61, 3), 1);
    cSharp.ChooseRootSpelling();
    EXPECT_EQ(cSharp.GetRoot().GetSpelling(), 1); // Db: 5 flats beat 7 sharps
    CChord fSharp(CNote(66, 3), 1);
    fSharp.ChooseRootSpelling();
    EXPECT_EQ(fSharp.GetRoot().GetSpelling(), 3); // F# (6) against Gb (6): the current spelling stays
    CChord aSharpMinor(CNote(70, 3), 2);
    aSharpMinor.ChooseRootSpelling();
    EXPECT_EQ(aSharpMinor.GetName(kNamingSettings), "Bb m ");
}

TEST(RootDetection, FindsRootsWithTheNetwork)
{
    struct Case {
        std::initializer_list<int> pitches;
        int rootPc;
    };
    const Case cases[] = {
        {{60, 64, 67}, 0}, {{64, 67, 72}, 0}, {{67, 72, 76}, 0}, {{57, 60, 64}, 9},
        {{62, 65, 69, 72}, 2}, {{55, 59, 62, 65}, 7}, {{65, 69, 72, 76}, 5},
    };
    for (const Case& c : cases) {
        CChord chord = ChordOf(c.pitches);
        chord.FindRoot(1);
        EXPECT_EQ(chord.GetRoot().GetPitchClass(), c.rootPc) << chord.GetName(kNamingSettings);
    }
}
