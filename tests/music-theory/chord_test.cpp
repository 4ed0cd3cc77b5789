#include <gtest/gtest.h>

#include "music-theory/chord.h"
#include "tests/music-theory/chord_of.h"

namespace {

std::vector<int> PitchesOf(const CChord& chord)
{
    std::vector<int> pitches;
    for (const CNote& n : chord.GetNotes())
        pitches.push_back(n.GetPitch());
    return pitches;
}

} // namespace

TEST(Chord, QualityAndShape)
{
    struct Case {
        std::initializer_list<int> pitches;
        int quality, shape;
    };
    const Case cases[] = {
        {{60, 64, 67}, 1, 0},         {{60, 63, 66, 70}, 2, 11},     {{60, 63, 66}, 4, 17},
        {{60, 64, 68}, 3, 7},         {{60, 64, 67, 68}, 1, 0}, {{60, 67}, 7, 31},
        {{60}, 0, 30},                {{60, 62, 67}, 6, 33},         {{60, 65, 67}, 5, 32},
        {{60, 64, 67, 71, 74}, 1, 5}, {{60, 63, 67, 70, 74}, 2, 13}, {{60, 64, 68, 70}, 3, 29},
        {{60, 63, 66, 69}, 4, 18},    {{60, 64, 66, 70}, 1, 21},     {{60, 64, 67, 70, 73}, 1, 25},
    };
    for (const Case& c : cases) {
        const CChord chord = ChordOf(c.pitches);
        EXPECT_EQ(chord.GetQuality(), c.quality) << ::testing::PrintToString(PitchesOf(chord));
        EXPECT_EQ(chord.GetChordType(), c.shape) << ::testing::PrintToString(PitchesOf(chord));
    }

    const CChord empty;
    EXPECT_EQ(empty.GetLowestNote(), UndefinedNote());
    EXPECT_EQ(empty.GetHighestNote(), UndefinedNote());
    EXPECT_EQ(empty.GetQuality(), 0);
    EXPECT_EQ(empty.GetChordType(), 34);
    EXPECT_EQ(ChordOf({60, 64, 67}).GetIntervals(), (CIntvlSet{0, 4, 7}));
    EXPECT_EQ(ChordOf({60, 63, 67}).GetMode(), 2);
    EXPECT_TRUE(ChordOf({60, 65, 67}).IsSus());
    EXPECT_EQ(ChordOf({60, 63, 66}).GetQualityTriad(), (CIntvlSet{0, 3, 6}));
}

TEST(Chord, ForceQualityAndAddInterval)
{
    CChord major = ChordOf({60, 64, 67});
    major.ForceQuality(2);
    EXPECT_EQ(PitchesOf(major), (std::vector<int>{60, 63, 67}));
    EXPECT_EQ(major.GetQuality(), 2);

    CChord rootOnly(CNote(60, 2), 2);
    EXPECT_EQ(PitchesOf(rootOnly), (std::vector<int>{55, 60, 63}));
    EXPECT_EQ(rootOnly.GetQuality(), 2);

    CChord power = ChordOf({60, 64, 67, 71});
    power.ForceQuality(7);
    EXPECT_EQ(power.GetQuality(), 7);

    CChord f;
    f.SetRootPitchClass(5);
    f.AddInterval(0);
    EXPECT_EQ(PitchesOf(f), std::vector<int>{53});
    CChord e;
    e.SetRootPitchClass(4);
    e.AddInterval(0);
    EXPECT_EQ(PitchesOf(e), std::vector<int>{64});
}

TEST(Chord, SetNotesKeepsAFixedRootOnlyWhenItSounds)
{
    CChord chord;
    chord.SetRootFixed(CNote(64, 2));
    chord.SetNotes(CMySet<CNote>{CNote(60, 2), CNote(64, 2), CNote(67, 2)});
    EXPECT_EQ(chord.GetRoot().GetPitch(), 64);
    chord.SetNotes(CMySet<CNote>{CNote(60, 2), CNote(67, 2)});
    EXPECT_EQ(chord.GetRoot().GetPitch(), 60);
    EXPECT_TRUE(chord.IsRootFixed());

    CChord fromPitches;
    fromPitches.SetNotes(CMySet<int>{67, 64, 60});
    EXPECT_EQ(fromPitches.GetRoot().GetPitch(), 60);
    EXPECT_EQ(fromPitches.GetQuality(), 1);
}

TEST(Chord, EditingNotes)
{
    CChord chord = ChordOf({60, 64, 67});
    chord.RemoveNoteAt(3); // index equal to the size: nothing happens
    EXPECT_EQ(chord.GetNotes().size(), 3u);
    chord.InvertUp();
    EXPECT_EQ(PitchesOf(chord), (std::vector<int>{64, 67, 72}));
    chord.Transpose(2);
    EXPECT_EQ(PitchesOf(chord), (std::vector<int>{66, 69, 74}));
    EXPECT_EQ(chord.CountInOctave(4), 2);
    chord.RemoveOctave(4);
    EXPECT_EQ(PitchesOf(chord), std::vector<int>{74});
    chord.AddNoteAt(7, 3, 2);
    EXPECT_TRUE(chord.HasPitch(55));
    EXPECT_FALSE(ChordOf({60, 76}).IsWithinOctave());
    EXPECT_EQ(ChordOf({64, 72}).GetPitchClasses(), (CMySet<int>{0, 4}));

    CChord fixed = ChordOf({64, 67, 72});
    fixed.SetRootToInterval(2); // intervals {0, 3, 8} from E: the 8 is C
    EXPECT_EQ(fixed.GetRoot().GetPitch(), 72);
    EXPECT_EQ(fixed.GetBassInterval(), 4);
    EXPECT_TRUE(fixed.HasPitchClasses({0, 4, 7, -1}));
    EXPECT_FALSE(fixed.HasPitchClasses({0, 3, -1}));
    EXPECT_TRUE(fixed.MatchesPitchClasses({0, 4, 7, 11, -1}));

    CChord slash = ChordOf({60, 64, 67});
    slash.SetBass(CNote(62, 2)); // replaces C by a D below E
    EXPECT_EQ(PitchesOf(slash), (std::vector<int>{62, 64, 67}));
}
