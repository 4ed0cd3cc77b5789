#pragma once
// A chord: concrete notes with a root, the intervals of the notes from the
// root, and what follows from them (quality, shape, names, key relations,
// root detection).

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "music-theory/interval_set.h"
#include "music-theory/note.h"

class CKey;

// Quality codes.
enum : int32_t {
    kQualityNone = 0, kQualityMajor = 1, kQualityMinor = 2, kQualityAugmented = 3,
    kQualityDiminished = 4, kQualitySus4 = 5, kQualitySus2 = 6, kQualityPower = 7
};

// Wrap interval of chord intervals: the chord recogniser's input count.
constexpr int kChordWrap = 24;

class CChord {
public:
    using TChordOption = int32_t;

    explicit CChord(int wrap = kChordWrap);
    CChord(const CNote& root, int quality, int wrap = kChordWrap);
    CChord(const CNote& root, const CMySet<CNote>& notes, int wrap = kChordWrap);

    void Clear();
    void ResetFlags();
    const CNote& GetRoot() const { return root_; }
    void SetRoot(const CNote& note);
    void SetRootFixed(const CNote& note);
    void SetUndefinedRoot();
    void SetRootPitchClass(int pc);
    void SetRootPitchClassFromNote(const CNote& note);
    void SetRootPitchClassAndQuality(int pc, int quality);
    void SetRootToInterval(int index);
    bool IsRootFixed() const { return rootFixed_; }
    bool IsUndefined() const { return root_.IsUndefined(); }
    bool operator==(const CChord& other) const;
    bool operator!=(const CChord& other) const { return !(*this == other); }

    // Notes.
    const CMySet<CNote>& GetNotes() const { return notes_; }
    void AddNote(const CNote& note);
    void AddNoteAt(int pc, int octave, int spelling);
    void ReplaceOctave(int pc, int octave, int spelling);
    void RemoveNote(const CNote& note);
    void RemoveNoteAt(int index);
    void RemoveOctave(int octave);
    int CountInOctave(int octave) const;
    const CNote& NoteAt(int index) const;
    bool HasPitch(int pitch) const;
    const CNote& GetLowestNote() const;
    const CNote& GetHighestNote() const;
    bool IsWithinOctave() const;
    int GetBassInterval() const;
    void SetNotes(const CMySet<CNote>& notes);
    void SetNotes(const CMySet<int>& pitches);
    void SetBass(const CNote& bass);
    void InvertUp();
    void Transpose(int semitones);
    CMySet<int> GetPitchClasses() const;

    // Intervals and shape.
    void RecomputeIntervals() const;
    const CIntvlSet& GetIntervals() const;
    int IntervalAt(int index) const;
    bool HasInterval(int interval) const;
    bool HasIntervalAnyOctave(int interval) const;
    bool HasExtensionOtherThan(int interval) const;
    bool HasPitchClass(int pc) const;
    bool HasPitchClasses(std::initializer_list<int> pcs) const;
    bool MatchesPitchClasses(std::initializer_list<int> pcs) const;
    CNote NoteOfInterval(int index) const;
    int PitchClassOfInterval(int index) const;
    int GetQuality() const;
    int GetMode() const;
    bool IsSus() const;
    CIntvlSet GetQualityTriad() const;
    int GetChordType() const;
    void AddInterval(int interval);
    void ForceQuality(int quality);
    void WrapToNetworkInputs();

    // Keys.
    int GetSignature();
    int CountTonesInKey(const CKey& key) const;
    int CountTonesOutOfKey(const CKey& key) const;
    bool FitsKey(const CKey& key) const;
    int CountNotesOutOfKey(const CKey& key) const;
    int GetKeyFit(const CKey& key) const;

    // Names.
    std::string BasicChordName(const CChordnamePref& prefs) const;
    std::map<int, TChordOption> GetExtensionMap(const CChordnamePref& prefs = kNamingSettings) const;
    std::vector<std::string> GetExtensionNames(const CChordnamePref& prefs = kNamingSettings) const;
    std::string GetExtensionText(const CChordnamePref& prefs) const;
    std::string GetSuffix(const CChordnamePref& prefs) const;
    std::string GetName(const CChordnamePref& prefs) const;
    std::string GetNameWithBass(const CChordnamePref& prefs);
    std::string GetDisplayName(const CChordnamePref& prefs = kNamingSettings);
    std::string GetNameForRoot(CNote& note, const CChordnamePref& prefs) const;
    std::string GetNameWithRoot(CNote note, const CChordnamePref& prefs) const;
    std::string GetToneName(int index, const CChordnamePref& prefs = kNamingSettings) const;

    // Root detection.
    int GetRootScore(const CNote& candidate) const;
    void FindRoot(int method);
    void ChooseRootSpelling();
    void RespellNotesToKey(bool* changed = nullptr);

private:
    int NormalisedIntervalOf(const CNote& note) const;
    void Move(int lo, int hi, int target);
    void Ensure(int interval);

    CNote root_;
    CMySet<CNote> notes_;
    mutable CIntvlSet intervals_;
    bool rootFixed_ = false;
    mutable bool intervalsDirty_ = false;
    mutable bool bassSingle_ = false;
};

// The name of an extension code ("" for unknown codes).
std::string GetExtensionName(int code);
