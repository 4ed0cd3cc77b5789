#include <gtest/gtest.h>

#include "music-theory/key.h"

namespace {
CChord Triad(int rootPitch, int spelling, int quality)
{
    return CChord(CNote(rootPitch, spelling), quality);
}
} // namespace

TEST(Key, ScaleDegrees)
{
    const CKey c(0, 2, 1);
    EXPECT_EQ(c.GetScalePitchClasses(), (CMySet<int>{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ(c.DegreeOf(1), -1);
    EXPECT_EQ(c.DegreePitchClass(9), 4);
    EXPECT_EQ(c.DegreePitchClass(-1), 0);
    EXPECT_EQ(c.NearestDegree(6, true), 3);
    EXPECT_EQ(c.NearestDegree(6, false), 3);
    EXPECT_EQ(c.NearestDegree(1, true), 0);
    EXPECT_EQ(c.NearestDegree(1, false), 0);

    const CKey a(9, 2, 2);
    EXPECT_EQ(a.DegreePitchClass(2), 0);
    EXPECT_EQ(a.GetName(), "Am");
    EXPECT_EQ(a.GetMode(), 2);
    EXPECT_EQ(CKey(0, 2, 4).GetDegreeCount(), 9);
    EXPECT_EQ(CKey(0, 2, 5).GetScalePitchClasses(), (CMySet<int>{0, 2, 4, 5, 7, 9, 10, 11}));
    EXPECT_EQ(CKey(0, 2, 6).GetScalePitchClasses(), (CMySet<int>{0, 2, 3, 5, 7, 8, 11}));
    EXPECT_EQ(CKey(0, 2, 99).GetDegreeCount(), 7);
}

TEST(Key, Signatures)
{
    struct Case {
        int pitch, spelling, type, signature;
    };
    const Case cases[] = {
        {0, 2, 1, 0},  {7, 2, 1, 1},  {5, 2, 1, -1}, {4, 2, 2, 1},  {2, 2, 2, -1}, {0, 2, 2, -3},
        {1, 3, 1, 7},  {1, 1, 1, -5}, {6, 1, 1, -6}, {6, 3, 1, 6},  {3, 1, 1, -3}, {11, 2, 1, 5},
        {9, 2, 2, 0},  {8, 3, 2, 5},  {10, 1, 2, -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKey(c.pitch, c.spelling, c.type).GetSignature(), c.signature) << c.pitch << " " << c.type;
    // The same through chords: B## major is C# major respelled a step sharper.
    EXPECT_EQ(Triad(61, 4, 1).GetSignature(), 19);
}

TEST(Key, SpellingTables)
{
    // C major spells black keys C# Eb F# Ab Bb, and this is the table natural
    // spellings on black keys fall back to.
    const CKey c(0, 2, 1);
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_EQ(c.GetSpelling(pc), DefaultKeySpelling(pc)) << pc;
    const int cMajor[12] = {2, 3, 2, 1, 2, 2, 3, 2, 1, 2, 1, 2};
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_EQ(c.GetSpelling(pc), cMajor[pc]) << pc;

    const CKey a(9, 2, 2);
    EXPECT_EQ(a.GetSpelling(8), 3);  // G#
    EXPECT_EQ(a.GetSpelling(10), 1); // Bb
    EXPECT_EQ(a.GetSpelling(1), 3);  // C#

    const CKey eFlat(3, 1, 1); // Bb Eb Ab
    EXPECT_EQ(eFlat.GetSpelling(10), 1);
    EXPECT_EQ(eFlat.GetSpelling(8), 1);
    EXPECT_EQ(eFlat.GetSpelling(3), 1);
    const CKey fSharp(6, 3, 1); // E# in F# major
    EXPECT_EQ(fSharp.GetSpelling(5), 3);
    EXPECT_EQ(fSharp.GetDegreeNote(6).GetName(kNamingSettings), "E#");
}

TEST(Key, HarmonicLabelsAndFit)
{
    const CKey c(0, 2, 1);
    EXPECT_EQ(GetHarmonicCode(Triad(62, 2, 1), c), 3);
    EXPECT_EQ(GetHarmonicLabel(Triad(62, 2, 1), c), "II");
    EXPECT_EQ(GetHarmonicLabel(Triad(55, 2, 1), c), "V");
    EXPECT_EQ(GetHarmonicCode(Triad(59, 2, 4), c), 15);
    EXPECT_EQ(GetHarmonicLabel(Triad(59, 2, 4), c), "VIIdim");
    EXPECT_EQ(GetHarmonicLabel(Triad(61, 3, 1), c), "undef");
    CChordnamePref functions;
    functions.harmonicLabelStyle = 1;
    EXPECT_EQ(GetHarmonicLabel(Triad(60, 2, 1), c, functions), "T");
    EXPECT_EQ(GetHarmonicLabel(Triad(57, 2, 2), c, functions), "Tp");
    EXPECT_EQ(GetHarmonicLabel(Triad(56, 1, 1), CKey(0, 2, 2), functions), "sP = G");

    const CChord eMajor = Triad(64, 2, 1);
    EXPECT_EQ(eMajor.CountTonesOutOfKey(c), 1);
    EXPECT_EQ(eMajor.GetKeyFit(c), 1);
    EXPECT_FALSE(eMajor.FitsKey(c));
    EXPECT_TRUE(Triad(65, 2, 1).FitsKey(c));
    EXPECT_EQ(eMajor.CountNotesOutOfKey(c), 1);
}

TEST(Key, DegreeNotes)
{
    const CKey c(0, 2, 1);
    EXPECT_EQ(c.DegreeNote(CNote(61, 3), 0).GetPitch(), 62); // C# moves up to D
    EXPECT_EQ(c.DegreeNote(CNote(60, 2), 2).GetPitch(), 64); // two scale steps above C
    EXPECT_EQ(c.DegreeNote(CNote(60, 2), 7).GetPitch(), 72); // one octave
}
