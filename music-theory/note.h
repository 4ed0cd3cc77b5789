#pragma once
// A note with its enharmonic spelling, the ordered set the music-theory types
// are built on, and the naming settings that steer every text they produce.

#include <cstdint>
#include <set>
#include <string>

class CKey;

// How the naming functions write notes and chords. The program uses one fixed
// record (kNamingSettings); the functions take it as an argument so that the
// other naming systems can be exercised.
struct CChordnamePref {
    int32_t defaultKeyMode = 1;       // 1 major, 2 minor: spells naturals on black keys
    int32_t octaveNumbering = 0;      // 0: 60 is octave 3; 2: 60 is octave 5; other: 60 is octave 4
    int32_t harmonicLabelStyle = 0;   // 1: function symbols; other: roman numerals
    int32_t extensionStyle = 0;       // 1: first extension plain, others in parentheses; other: joined by "/"
    bool compactChordNames = false;   // "," instead of blanks, ",/" before the bass
    bool omitBassWithinOctave = true; // chords spanning less than 13 semitones are named without bass
    bool hideLoneBassInterval = true;
    int32_t majorSeventhText = 0;     // 1 "j7", 2 "maj7", other "ma7"
    bool lowerCaseMinorRoot = false;
    bool solfegeNames = false;
    bool germanNames = false;
    bool bFlatAsB = false;
    bool bAsH = false;
};

// The naming settings of the running program; never changed.
extern const CChordnamePref kNamingSettings;

// Spellings: how a pitch class is written.
enum : int32_t { kDoubleFlat = 0, kFlat = 1, kNatural = 2, kSharp = 3, kDoubleSharp = 4 };

// Pitch 255 marks "no note".
constexpr int32_t kUndefinedPitch = 255;

class CNote {
public:
    CNote() = default;
    CNote(int pitch, int spelling);

    int32_t GetPitch() const { return pitch_; }
    int32_t GetPitchClass() const { return pitch_ % 12; }
    bool IsUndefined() const { return pitch_ == kUndefinedPitch; }
    void SetPitch(int pitch);
    void SetSpelling(int spelling);
    void SetPitchClass(int pc);
    void SetPitchClassAndRespell(int pc);
    void SetOctave(int octave);
    // Raw store of a pitch without clamping or respelling (for octave moves).
    void SetPitchRaw(int pitch) { pitch_ = pitch; }
    int32_t GetSpelling() const { return spelling_; }
    bool IsBlackKey() const;
    bool IsValidSpelling() const;
    void RespellFlatter();
    void RespellSharper();
    void ToggleEnharmonic();
    void NormaliseSpelling();
    // Takes the key's spelling of this pitch class; returns it.
    int ApplyKeySpelling(const CKey& key);

    std::string GetName(const CChordnamePref& prefs) const;
    std::string GetLetterName(const CChordnamePref& prefs) const;
    std::string GetOctaveText(const CChordnamePref& prefs = kNamingSettings) const;
    bool ParseName(const std::string& text, const CChordnamePref& prefs = kNamingSettings);

    bool operator==(const CNote& other) const { return pitch_ == other.pitch_ && spelling_ == other.spelling_; }
    bool operator!=(const CNote& other) const { return !(*this == other); }
    bool operator<(const CNote& other) const {
        return pitch_ != other.pitch_ ? pitch_ < other.pitch_ : spelling_ < other.spelling_;
    }

private:
    int32_t pitch_ = 0;
    int32_t spelling_ = kNatural;
};

// The note that stands for "no note" (pitch 255, natural).
const CNote& UndefinedNote();

// Pitch class helpers.
int NormalisedPitchClass(int value); // truncating remainder, then +12 while negative
bool IsValidSpelling(int pitchClass, int spelling);
int RespellFlatter(int pitchClass, int spelling);
int RespellSharper(int pitchClass, int spelling);
int ToggleEnharmonic(int pitchClass, int spelling);
// Spelling of a pitch class in the key of C in the default key mode.
int DefaultKeySpelling(int pitchClass);

int PitchClassDistance(const CNote& a, const CNote& b);
int FoldedDistance(const CNote& a, const CNote& b);
int SignedDistance(const CNote& a, const CNote& b);
int PitchDistance(const CNote& a, const CNote& b);

// The name of a pitch class in a spelling, and its letter (or syllable) alone.
std::string GetNoteName(int pitchClass, int spelling, const CChordnamePref& prefs = kNamingSettings);
std::string GetLetterName(int pitchClass, int spelling, const CChordnamePref& prefs = kNamingSettings);

// An ordered set of unique elements with a membership test.
template <typename T>
class CMySet : public std::set<T> {
public:
    using std::set<T>::set;
    bool Contains(const T& value) const { return !this->empty() && this->find(value) != this->end(); }
};
