// Note names in English letters, German names and fixed-do syllables, octave
// numbers and the parser for names such as F#3.

#include "music-theory/note.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

enum class Path { Default, Flat, Sharp };

// Spellings 0 and 4 have two special pitch classes each and otherwise fall
// through to the flat and sharp paths.
Path PathOf(int spelling)
{
    if (spelling == 0 || spelling == 1)
        return Path::Flat;
    if (spelling == 3 || spelling == 4)
        return Path::Sharp;
    return Path::Default;
}

// Which special case applies: 0 on pitch class 10 or 3, 4 on 6 or 1.
int SpecialIndex(int pc, int spelling)
{
    if (spelling == 0 && pc == 10) return 0;
    if (spelling == 0 && pc == 3) return 1;
    if (spelling == 4 && pc == 6) return 2;
    if (spelling == 4 && pc == 1) return 3;
    return -1;
}

constexpr const char* kDefaultAccidental = " # b  # # b ";
constexpr const char* kSecondFlat = "b b  b b b  ";
constexpr const char* kSharpAccidental = "##x#x##x#x#x";

const char* const kSyllablesDefault[12] = {"Do", "Do", "Re", "Mi", "Mi", "Fa", "Fa", "So", "So", "La", "Ti", "Ti"};
const char* const kSyllablesFlat[12] = {"Re", "Re", "Mi", "Mi", "Fa", "So", "So", "La", "La", "Ti", "Ti", "Do"};
const char* const kSyllablesSharp[12] = {"Ti", "Do", "Do", "Re", "Re", "Mi", "Fa", "Fa", "So", "So", "La", "La"};

std::string LetterOnPath(int pc, Path path)
{
    switch (path) {
    case Path::Flat: return std::string(1, "DDEEFGGAABBC"[pc]);
    case Path::Sharp: return std::string(1, "BCCDDEFFGGAA"[pc]);
    default: return std::string(1, "CCDEEFFGGABB"[pc]);
    }
}

std::string SyllableOnPath(int pc, Path path)
{
    switch (path) {
    case Path::Flat: return kSyllablesFlat[pc];
    case Path::Sharp: return kSyllablesSharp[pc];
    default: return kSyllablesDefault[pc];
    }
}

// English letters and solfège share the accidental characters.
std::string AccidentalOnPath(int pc, Path path)
{
    switch (path) {
    case Path::Flat: return kSecondFlat[pc] == 'b' ? "bb" : "b";
    case Path::Sharp: return std::string(1, kSharpAccidental[pc]);
    default: return kDefaultAccidental[pc] == ' ' ? "" : std::string(1, kDefaultAccidental[pc]);
    }
}

std::string EnglishName(int pc, int spelling, const CChordnamePref& prefs)
{
    static const char* const kSpecial[4] = {"Cbb", "Fbb", "Ex", "Bx"};
    const int special = SpecialIndex(pc, spelling);
    const Path path = PathOf(spelling);
    std::string name = special >= 0 ? kSpecial[special] : LetterOnPath(pc, path) + AccidentalOnPath(pc, path);
    if (prefs.bAsH && name[0] == 'B' && name != "Bb")
        name[0] = 'H';
    if (prefs.bFlatAsB && name == "Bb")
        name = "B";
    return name;
}

std::string SolfegeName(int pc, int spelling)
{
    static const char* const kSpecial[4] = {"Dobb", "Fabb", "Mix", "Tix"};
    const int special = SpecialIndex(pc, spelling);
    const Path path = PathOf(spelling);
    return special >= 0 ? kSpecial[special] : SyllableOnPath(pc, path) + AccidentalOnPath(pc, path);
}

std::string GermanName(int pc, int spelling)
{
    static const char* const kSpecial[4] = {"Ceses", "Feses", "Eisis", "Bisis"};
    static const char* const kDefaultSuffix[12] = {"", "is", "", "es", "", "", "is", "", "is", "", "es", ""};
    const int special = SpecialIndex(pc, spelling);
    std::string name;
    if (special >= 0) {
        name = kSpecial[special];
    } else {
        switch (PathOf(spelling)) {
        case Path::Flat:
            name = std::string(1, "DDEEFGGAAHHC"[pc]) + "es" + (kSecondFlat[pc] == 'b' ? "es" : "");
            break;
        case Path::Sharp: {
            const bool whiteKeyBelow = pc == 2 || pc == 4 || pc == 7 || pc == 9 || pc == 11;
            name = std::string(1, "BCCDDEFFGGAA"[pc]) + (whiteKeyBelow ? "isis" : "is");
            break;
        }
        default:
            name = std::string(1, "CCDEEFFGGAHH"[pc]) + kDefaultSuffix[pc];
        }
    }
    if (name == "Hes")
        return "B";
    if (name == "Aes")
        return "As";
    if (name == "Ees")
        return "Es";
    return name;
}

} // namespace

std::string GetNoteName(int pitchClass, int spelling, const CChordnamePref& prefs)
{
    const int pc = NormalisedPitchClass(pitchClass);
    if (prefs.solfegeNames)
        return SolfegeName(pc, spelling);
    if (prefs.germanNames)
        return GermanName(pc, spelling);
    return EnglishName(pc, spelling, prefs);
}

std::string GetLetterName(int pitchClass, int spelling, const CChordnamePref& prefs)
{
    const int pc = NormalisedPitchClass(pitchClass);
    const int special = SpecialIndex(pc, spelling);
    const Path path = PathOf(spelling);
    if (prefs.solfegeNames) {
        static const char* const kSpecial[4] = {"Do", "Fa", "Mi", "Ti"};
        return special >= 0 ? kSpecial[special] : SyllableOnPath(pc, path);
    }
    if (prefs.germanNames)
        return GermanName(pc, spelling);
    static const char* const kSpecial[4] = {"C", "F", "E", "B"};
    std::string letter = special >= 0 ? kSpecial[special] : LetterOnPath(pc, path);
    if (prefs.bAsH && letter[0] == 'B' && pc != 10)
        letter[0] = 'H';
    if (prefs.bFlatAsB && pc == 10)
        letter = "B";
    return letter;
}

std::string CNote::GetName(const CChordnamePref& prefs) const
{
    return IsUndefined() ? "Undefined" : GetNoteName(GetPitch() % 12, spelling_, prefs);
}

std::string CNote::GetLetterName(const CChordnamePref& prefs) const
{
    return IsUndefined() ? "Undefined" : ::GetLetterName(GetPitch() % 12, spelling_, prefs);
}

std::string CNote::GetOctaveText(const CChordnamePref& prefs) const
{
    if (IsUndefined())
        return "";
    int octave = pitch_ / 12 - 1;
    if (prefs.octaveNumbering == 0)
        octave = pitch_ / 12 - 2;
    else if (prefs.octaveNumbering == 2)
        octave = pitch_ / 12;
    return std::to_string(octave);
}

bool CNote::ParseName(const std::string& text, const CChordnamePref& prefs)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    if (pos >= text.size())
        return false;
    int pc = 0;
    switch (std::toupper(static_cast<unsigned char>(text[pos]))) {
    case 'A': pc = 9; break;
    case 'B': pc = prefs.bFlatAsB ? 10 : 11; break;
    case 'C': pc = 0; break;
    case 'D': pc = 2; break;
    case 'E': pc = 4; break;
    case 'F': pc = 5; break;
    case 'G': pc = 7; break;
    case 'H': pc = 11; break;
    default: return false;
    }
    ++pos;
    pitch_ = pc; // the spelling is settled by the accidental below
    if (pos < text.size()) {
        const char accidental = text[pos];
        if (accidental == 'b') {
            ++pos;
            if (pos < text.size() && text[pos] == 'b') {
                ++pos;
                *this = CNote(NormalisedPitchClass(pc - 2), kDoubleFlat);
            } else {
                *this = CNote(NormalisedPitchClass(pc - 1), kFlat);
            }
        } else if (accidental == 'x') {
            ++pos;
            *this = CNote(pc + 2, kDoubleSharp);
        } else if (accidental == '#') {
            ++pos;
            *this = CNote(pc + 1, kSharp);
        }
    }
    if (pos < text.size()) {
        // atoi semantics, but bounded: out-of-range numbers saturate.
        errno = 0;
        long value = std::strtol(text.c_str() + pos, nullptr, 10);
        if (value > INT_MAX / 2)
            value = INT_MAX / 2;
        if (value < INT_MIN / 2)
            value = INT_MIN / 2;
        const int k = static_cast<int>(value);
        if (prefs.octaveNumbering == 0)
            SetOctave(k + 1);
        else if (prefs.octaveNumbering == 2)
            SetOctave(k - 1);
        else
            SetOctave(k);
    }
    return true;
}
