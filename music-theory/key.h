#pragma once
// A key: tonic and scale type, the spelling of every pitch class in it, and
// how chords relate to it (signatures, harmonic functions, fit).

#include <cstdint>
#include <string>

#include "music-theory/chord.h"
#include "music-theory/note.h"

// Scale types; any value outside 2..7 is major.
enum : int32_t {
    kScaleMajor = 1, kScaleNaturalMinor = 2, kScaleChromatic = 3, kScaleNineTone = 4,
    kScaleMajorMinorSeventh = 5, kScaleHarmonicMinor = 6, kScaleMelodicMinor = 7
};

class CKey {
public:
    CKey();
    CKey(int pitch, int spelling, int type);
    CKey(const CNote& root, int mode);

    void SetRoot(int pitch, int spelling);
    void SetRoot(const CNote& note) { SetRoot(note.GetPitch(), note.GetSpelling()); }
    void SetType(int type);
    void SetTypeFromMode(int mode) { SetType(mode == 1 ? 1 : 2); }
    void Set(int pitch, int spelling, int type);
    void SetMode(int pitch, int spelling, int mode) { Set(pitch, spelling, mode == 1 ? 1 : 2); }
    void SetTypeRaw(int type) { type_ = type; }

    const CNote& GetRoot() const { return root_; }
    int GetType() const { return type_; }
    int GetMode() const { return type_ == 1 ? 1 : 2; }
    int GetDegreeCount() const;
    int DegreePitchClass(int degree) const;
    int DegreeOf(int pc) const;
    int DegreeOf(const CNote& note) const { return DegreeOf(note.GetPitch() % 12); }
    bool IsInScale(int pc) const { return DegreeOf(pc) >= 0; }
    bool IsInScale(const CNote& note) const { return DegreeOf(note) >= 0; }
    int NearestDegree(int pc, bool preferLower) const;
    int NearestDegree(const CNote& note, bool preferLower) const { return NearestDegree(note.GetPitch() % 12, preferLower); }
    CMySet<int> GetScalePitchClasses() const;
    CNote GetDegreeNote(int degree) const;
    int GetSpelling(int pc) const { return spelling_[NormalisedPitchClass(pc)]; }
    int GetSpelling(const CNote& note) const { return GetSpelling(note.GetPitch() % 12); }
    void SetSpelling(int pc, int spelling) { spelling_[NormalisedPitchClass(pc)] = spelling; }
    int GetSpellingAtInterval(int interval) const { return GetSpelling(root_.GetPitchClass() + interval); }
    void SetSpellingAtInterval(int interval, int spelling) { SetSpelling(root_.GetPitchClass() + interval, spelling); }
    int IntervalFromRoot(const CNote& note) const;
    std::string GetName(const CChordnamePref& prefs = kNamingSettings) const;
    int GetSignature() const;
    CNote DegreeNote(CNote note, int steps) const;

private:
    void RecomputeSpelling();

    CNote root_;
    int32_t type_ = 1;
    int32_t spelling_[12] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
};

// The key whose tonic is the chord's root, in the chord's mode.
CKey KeyOfChord(const CChord& chord);
int GetHarmonicCode(const CChord& chord, const CKey& key);
std::string GetHarmonicLabel(const CChord& chord, const CKey& key, const CChordnamePref& prefs = kNamingSettings);
