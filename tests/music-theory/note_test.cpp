#include <gtest/gtest.h>

#include "music-theory/note.h"

TEST(Note, ConstructionClampsAndNormalises)
{
    EXPECT_EQ(CNote(200, 2).GetPitch(), 127);
    EXPECT_EQ(CNote(-5, 2).GetPitch(), 0);
    EXPECT_EQ(CNote(255, 2).GetPitch(), 255);
    EXPECT_EQ(CNote(61, 2).GetSpelling(), 3); // C#
    EXPECT_EQ(CNote(63, 2).GetSpelling(), 1); // Eb
    EXPECT_EQ(CNote(68, 2).GetSpelling(), 1); // Ab
    EXPECT_EQ(CNote(60, 4).GetSpelling(), 3); // C## does not exist: toggled to B#
    EXPECT_EQ(CNote(61, 0).GetSpelling(), 1); // no double flat on C#: toggled to Db
    CNote defaults;
    EXPECT_EQ(defaults.GetPitch(), 0);
    EXPECT_EQ(defaults.GetSpelling(), 2);
}

TEST(Note, ValidSpellingsTable)
{
    // Each row: pitch class, its valid spellings as a bit mask (bit s = spelling s).
    const int masks[12] = {0b01101, 0b11010, 0b10101, 0b01011, 0b10110, 0b01101,
                           0b11010, 0b10101, 0b01010, 0b10101, 0b01011, 0b10110};
    for (int pc = 0; pc < 12; ++pc) {
        for (int s = -1; s <= 5; ++s) {
            const bool expected = s >= 0 && s <= 4 && ((masks[pc] >> s) & 1);
            EXPECT_EQ(IsValidSpelling(pc, s), expected) << pc << " " << s;
        }
    }
}

TEST(Note, RespellingAlwaysStaysValidAndKeepsThePitchClass)
{
    // From every valid spelling one step flatter or sharper is again valid
    // for the same pitch class, or the spelling stays at the end of its range.
    for (int pc = 0; pc < 12; ++pc) {
        for (int s = 0; s <= 4; ++s) {
            if (!IsValidSpelling(pc, s))
                continue;
            EXPECT_TRUE(IsValidSpelling(pc, RespellFlatter(pc, s))) << pc << " " << s;
            EXPECT_TRUE(IsValidSpelling(pc, RespellSharper(pc, s))) << pc << " " << s;
            EXPECT_LE(RespellFlatter(pc, s), s);
            EXPECT_GE(RespellSharper(pc, s), s);
            EXPECT_NE(ToggleEnharmonic(pc, s), s) << pc << " " << s;
        }
    }
    EXPECT_EQ(RespellFlatter(3, 5), 0);
    EXPECT_EQ(RespellSharper(1, -3), 4);
}

TEST(Note, OctavesDistancesAndKeys)
{
    CNote n(61, 3);
    n.SetOctave(4);
    EXPECT_EQ(n.GetPitch(), 61);
    n.SetOctave(12);
    EXPECT_EQ(n.GetPitch(), 109);
    n.SetOctave(-3);
    EXPECT_EQ(n.GetPitch(), 1);

    const CNote c(60, 2), b(71, 2), fs(66, 3);
    EXPECT_EQ(PitchClassDistance(c, b), 11);
    EXPECT_EQ(PitchClassDistance(b, c), -11);
    EXPECT_EQ(FoldedDistance(c, b), 1);
    EXPECT_EQ(FoldedDistance(c, fs), 6);
    EXPECT_EQ(SignedDistance(c, fs), -6);
    EXPECT_EQ(SignedDistance(c, b), -1);
    EXPECT_EQ(SignedDistance(b, c), 1);
    EXPECT_EQ(PitchDistance(c, b), 11);
    EXPECT_TRUE(fs.IsBlackKey());
    EXPECT_FALSE(b.IsBlackKey());
}

TEST(Note, NamesInTheThreeSystems)
{
    struct Row {
        int pc, spelling;
        const char *english, *german, *solfege;
    };
    const Row rows[] = {
        {0, 2, "C", "C", "Do"},       {0, 0, "Dbb", "Deses", "Rebb"}, {0, 3, "B#", "Bis", "Ti#"},
        {1, 4, "Bx", "Bisis", "Tix"}, {1, 1, "Db", "Des", "Reb"},     {3, 0, "Fbb", "Feses", "Fabb"},
        {3, 2, "Eb", "Es", "Mib"},    {6, 4, "Ex", "Eisis", "Mix"},   {7, 3, "Fx", "Fisis", "Fax"},
        {8, 1, "Ab", "As", "Lab"},    {8, 2, "G#", "Gis", "So#"},     {9, 1, "Bbb", "Heses", "Tibb"},
        {10, 0, "Cbb", "Ceses", "Dobb"}, {10, 1, "Bb", "B", "Tib"},   {10, 3, "A#", "Ais", "La#"},
        {11, 2, "B", "H", "Ti"},      {11, 1, "Cb", "Ces", "Dob"},    {11, 4, "Ax", "Aisis", "Lax"},
        {2, 1, "Ebb", "Eeses", "Mibb"}, {4, 4, "Dx", "Disis", "Rex"},
    };
    CChordnamePref german;
    german.germanNames = true;
    CChordnamePref solfege;
    solfege.solfegeNames = true;
    solfege.germanNames = true; // solfège is checked first
    for (const Row& r : rows) {
        EXPECT_EQ(GetNoteName(r.pc, r.spelling), r.english) << r.pc << " " << r.spelling;
        EXPECT_EQ(GetNoteName(r.pc, r.spelling, german), r.german) << r.pc << " " << r.spelling;
        EXPECT_EQ(GetNoteName(r.pc, r.spelling, solfege), r.solfege) << r.pc << " " << r.spelling;
    }
}

TEST(Note, EnglishOptionsAndLetters)
{
    CChordnamePref h;
    h.bAsH = true;
    EXPECT_EQ(GetNoteName(0, 3, h), "H#");
    EXPECT_EQ(GetNoteName(9, 0, h), "Hbb");
    EXPECT_EQ(GetNoteName(10, 1, h), "Bb");
    CChordnamePref bflat;
    bflat.bFlatAsB = true;
    EXPECT_EQ(GetNoteName(10, 1, bflat), "B");
    EXPECT_EQ(GetLetterName(10, 0), "C");
    EXPECT_EQ(GetLetterName(1, 4), "B");
    EXPECT_EQ(GetLetterName(1, 4, h), "H");
    EXPECT_EQ(GetLetterName(10, 1, bflat), "B");
    EXPECT_EQ(GetLetterName(6, 1), "G");
}

TEST(Note, UndefinedNoteAndOctaveText)
{
    EXPECT_EQ(CNote(60, 2).GetOctaveText(), "3");
    CChordnamePref numbering;
    numbering.octaveNumbering = 2;
    EXPECT_EQ(CNote(60, 2).GetOctaveText(numbering), "5");
    numbering.octaveNumbering = 1;
    EXPECT_EQ(CNote(60, 2).GetOctaveText(numbering), "4");
    EXPECT_EQ(UndefinedNote().GetOctaveText(), "");
    EXPECT_EQ(UndefinedNote().GetName(kNamingSettings), "Undefined");
    EXPECT_EQ(UndefinedNote().GetSpelling(), 2);
}

TEST(Note, ParsesNames)
{
    CNote n;
    ASSERT_TRUE(n.ParseName("  F#3"));
    EXPECT_EQ(n.GetPitch(), 66);
    EXPECT_EQ(n.GetSpelling(), 3);
    EXPECT_EQ(n.GetOctaveText(), "3");
    ASSERT_TRUE(n.ParseName("Ebb"));
    EXPECT_EQ(n.GetPitch(), 2);
    EXPECT_EQ(n.GetSpelling(), 0);
    ASSERT_TRUE(n.ParseName("bb2"));
    EXPECT_EQ(n.GetPitch(), 58);
    EXPECT_EQ(n.GetSpelling(), 1);
    CNote h(61, 3);
    ASSERT_TRUE(h.ParseName("H"));
    EXPECT_EQ(h.GetPitch(), 11);
    EXPECT_EQ(h.GetSpelling(), 3);
    EXPECT_FALSE(n.ParseName("X4"));
    EXPECT_FALSE(n.ParseName(""));
    EXPECT_FALSE(n.ParseName("   "));
    ASSERT_TRUE(n.ParseName("C99999999999999999999"));
    EXPECT_EQ(n.GetPitch(), 108); // huge octave numbers end in the top octave
}
