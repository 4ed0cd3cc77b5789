#include "music-theory/chord.h"

#include <algorithm>
#include <iterator>

#include "music-theory/chord_network.h"

CChord::CChord(int wrap) : intervals_(wrap) {}

CChord::CChord(const CNote& root, int quality, int wrap) : intervals_(wrap)
{
    SetRootFixed(root);
    ForceQuality(quality);
}

CChord::CChord(const CNote& root, const CMySet<CNote>& notes, int wrap) : intervals_(wrap)
{
    SetRootFixed(root);
    SetNotes(notes);
}

void CChord::Clear()
{
    ResetFlags();
    root_ = CNote();
    notes_.clear();
    intervals_.clear();
}

void CChord::ResetFlags()
{
    rootFixed_ = false;
    intervalsDirty_ = false;
    bassSingle_ = false;
}

void CChord::SetRoot(const CNote& note)
{
    root_ = note;
    intervalsDirty_ = !notes_.empty();
}

void CChord::SetRootFixed(const CNote& note)
{
    SetRoot(note);
    rootFixed_ = true;
}

void CChord::SetUndefinedRoot()
{
    Clear();
    root_ = UndefinedNote();
    rootFixed_ = true;
}

namespace {
// The root's register: C to E around middle C, F to B below it.
int RootPitch(int pc) { return pc < 5 ? pc + 60 : pc + 48; }
} // namespace

void CChord::SetRootPitchClass(int pc)
{
    pc = NormalisedPitchClass(pc);
    SetRootFixed(CNote(RootPitch(pc), kNatural));
}

void CChord::SetRootPitchClassFromNote(const CNote& note)
{
    SetRootFixed(CNote(RootPitch(NormalisedPitchClass(note.GetPitch())), note.GetSpelling()));
}

void CChord::SetRootPitchClassAndQuality(int pc, int quality)
{
    SetRootPitchClass(pc);
    ForceQuality(quality);
}

void CChord::SetRootToInterval(int index)
{
    if (index < 0 || index >= static_cast<int>(GetIntervals().size()))
        return;
    const int interval = IntervalAt(index);
    for (const CNote& note : notes_) {
        if (NormalisedIntervalOf(note) == interval) {
            SetRootFixed(note);
            return;
        }
    }
}

bool CChord::operator==(const CChord& other) const { return notes_ == other.notes_ && root_ == other.root_; }

int CChord::NormalisedIntervalOf(const CNote& note) const
{
    return NormalisedPitchClass(note.GetPitch() % 12 - root_.GetPitch() % 12);
}

void CChord::AddNote(const CNote& note)
{
    notes_.insert(note);
    if (!rootFixed_)
        SetRoot(GetLowestNote());
    intervals_.insert(note.GetPitch() - root_.GetPitch());
}

void CChord::AddNoteAt(int pc, int octave, int spelling)
{
    CNote note(0, kNatural);
    note.SetOctave(octave);
    note.SetPitchClass(pc);
    note.SetPitch(note.GetPitch());
    if (spelling != kNatural)
        note.SetSpelling(spelling);
    note.NormaliseSpelling();
    AddNote(note);
}

void CChord::ReplaceOctave(int pc, int octave, int spelling)
{
    RemoveOctave(octave);
    AddNoteAt(pc, octave, spelling);
}

void CChord::RemoveNote(const CNote& note)
{
    notes_.erase(note);
    intervalsDirty_ = true;
}

void CChord::RemoveNoteAt(int index)
{
    if (index < 0 || index > static_cast<int>(notes_.size()) - 1)
        return;
    notes_.erase(std::next(notes_.begin(), index));
    intervalsDirty_ = true;
}

void CChord::RemoveOctave(int octave)
{
    for (auto it = notes_.begin(); it != notes_.end();) {
        if ((it->GetPitch() & 0xFF) / 12 == octave + 1) {
            it = notes_.erase(it);
            intervalsDirty_ = true;
        } else {
            ++it;
        }
    }
}

int CChord::CountInOctave(int octave) const
{
    return static_cast<int>(std::count_if(notes_.begin(), notes_.end(), [octave](const CNote& n) {
        return (n.GetPitch() & 0xFF) / 12 == octave + 1;
    }));
}

const CNote& CChord::NoteAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(notes_.size()))
        return UndefinedNote();
    return *std::next(notes_.begin(), index);
}

bool CChord::HasPitch(int pitch) const
{
    return std::any_of(notes_.begin(), notes_.end(), [pitch](const CNote& n) { return n.GetPitch() == pitch; });
}

const CNote& CChord::GetLowestNote() const { return notes_.empty() ? UndefinedNote() : *notes_.begin(); }

const CNote& CChord::GetHighestNote() const { return notes_.empty() ? UndefinedNote() : *notes_.rbegin(); }

bool CChord::IsWithinOctave() const { return GetHighestNote().GetPitch() - GetLowestNote().GetPitch() < 13; }

int CChord::GetBassInterval() const { return NormalisedIntervalOf(GetLowestNote()); }

void CChord::SetNotes(const CMySet<CNote>& notes)
{
    const CNote root = root_;
    const bool fixed = rootFixed_;
    Clear();
    if (fixed) {
        root_ = root;
        rootFixed_ = true;
    }
    notes_.insert(notes.begin(), notes.end());
    intervalsDirty_ = true;
    const bool rootSounds = std::any_of(notes_.begin(), notes_.end(), [this](const CNote& n) {
        return n.GetPitch() % 12 == root_.GetPitch() % 12;
    });
    if (!rootFixed_ || !rootSounds)
        SetRoot(GetLowestNote());
}

void CChord::SetNotes(const CMySet<int>& pitches)
{
    const CNote root = root_;
    const bool fixed = rootFixed_;
    Clear();
    if (fixed) {
        root_ = root;
        rootFixed_ = true;
    }
    for (int pitch : pitches)
        AddNote(CNote(pitch, kNatural));
    const bool rootSounds = std::any_of(notes_.begin(), notes_.end(), [this](const CNote& n) {
        return n.GetPitch() % 12 == root_.GetPitch() % 12;
    });
    if (!rootFixed_ || !rootSounds)
        SetRoot(GetLowestNote());
}

void CChord::SetBass(const CNote& bass)
{
    RemoveNote(GetLowestNote());
    bassSingle_ = HasInterval(NormalisedPitchClass(bass.GetPitch() % 12 - root_.GetPitch() % 12));
    if (notes_.empty()) {
        AddNote(bass);
        return;
    }
    const CNote lowest = GetLowestNote();
    const int above = NormalisedPitchClass(lowest.GetPitch() % 12 - bass.GetPitch() % 12);
    AddNote(CNote(lowest.GetPitch() - above, bass.GetSpelling()));
}

void CChord::InvertUp()
{
    if (notes_.size() < 2)
        return; // a single note has nothing to move above
    CNote note = *notes_.begin();
    notes_.erase(notes_.begin());
    const CNote& highest = GetHighestNote();
    const int octave = (highest.GetPitchClass() < note.GetPitchClass() || highest.GetPitch() > 115)
        ? highest.GetPitch() / 12 - 1
        : highest.GetPitch() / 12;
    note.SetOctave(octave);
    notes_.insert(note);
}

void CChord::Transpose(int semitones)
{
    CMySet<CNote> moved;
    for (CNote note : notes_) {
        int pitch = (note.GetPitch() + semitones) % 128;
        while (pitch < 0)
            pitch += 12;
        note.SetPitch(pitch);
        moved.insert(note);
    }
    notes_ = moved;
    if (!root_.IsUndefined())
        root_.SetPitch(root_.GetPitch() + semitones);
}

CMySet<int> CChord::GetPitchClasses() const
{
    CMySet<int> pcs;
    for (int interval : GetIntervals())
        pcs.insert(NormalisedPitchClass(root_.GetPitch() % 12 + interval));
    return pcs;
}

void CChord::RecomputeIntervals() const
{
    intervals_.clear();
    bassSingle_ = true;
    const int bass = GetBassInterval();
    bool first = true;
    for (const CNote& note : notes_) {
        const int d = note.GetPitch() % 12 - root_.GetPitch() % 12;
        intervals_.insert(d);
        if (!first && d == bass)
            bassSingle_ = false;
        first = false;
    }
    intervalsDirty_ = false;
}

const CIntvlSet& CChord::GetIntervals() const
{
    if (intervalsDirty_)
        RecomputeIntervals();
    return intervals_;
}

int CChord::IntervalAt(int index) const { return GetIntervals().At(index); }

bool CChord::HasInterval(int interval) const { return GetIntervals().Contains(interval); }

bool CChord::HasIntervalAnyOctave(int interval) const { return GetIntervals().ContainsAnyOctave(interval); }

bool CChord::HasExtensionOtherThan(int interval) const { return GetIntervals().HasExtensionOtherThan(interval); }

bool CChord::HasPitchClass(int pc) const { return HasInterval(NormalisedPitchClass(pc - root_.GetPitch() % 12)); }

bool CChord::HasPitchClasses(std::initializer_list<int> pcs) const
{
    for (int pc : pcs) {
        if (pc == -1)
            break;
        if (!HasPitchClass(NormalisedPitchClass(pc)))
            return false;
    }
    return true;
}

bool CChord::MatchesPitchClasses(std::initializer_list<int> pcs) const
{
    CIntvlSet wanted(127);
    for (int pc : pcs) {
        if (pc == -1)
            break;
        wanted.insert(NormalisedPitchClass(pc - root_.GetPitch() % 12));
    }
    return GetIntervals().StartsWith(wanted);
}

CNote CChord::NoteOfInterval(int index) const
{
    const int interval = IntervalAt(index);
    for (const CNote& note : notes_) {
        if (NormalisedIntervalOf(note) == interval)
            return note;
    }
    return GetLowestNote();
}

int CChord::PitchClassOfInterval(int index) const { return NoteOfInterval(index).GetPitch() % 12; }

int CChord::GetQuality() const
{
    auto has = [this](int k) { return HasIntervalAnyOctave(k); };
    if (has(4))
        return (!has(8) || has(7)) ? kQualityMajor : kQualityAugmented;
    if (has(3)) {
        if (has(6))
            return (has(7) || has(10)) ? kQualityMinor : kQualityDiminished;
        if (has(7) || !has(8))
            return kQualityMinor;
    }
    if (!has(7))
        return kQualityNone;
    if (has(5))
        return kQualitySus4;
    if (has(2))
        return kQualitySus2;
    const CIntvlSet& s = GetIntervals();
    if (s.IsExactly({0, 7}) || s.IsExactly({0, 7, 12}))
        return kQualityPower;
    return kQualityNone;
}

int CChord::GetMode() const
{
    const int q = GetQuality();
    return (q == kQualityMinor || q == kQualityDiminished) ? 2 : 1;
}

bool CChord::IsSus() const
{
    const int q = GetQuality();
    return q == kQualitySus4 || q == kQualitySus2;
}

CIntvlSet CChord::GetQualityTriad() const
{
    switch (GetQuality()) {
    case 1: return {0, 4, 7};
    case 2: return {0, 3, 7};
    case 3: return {0, 4, 8};
    case 4: return {0, 3, 6};
    case 5: return {0, 5, 7};
    case 6: return {0, 2, 7};
    case 7: return {0, 7};
    default: return CIntvlSet(127);
    }
}

int CChord::GetChordType() const
{
    struct Shape {
        int code;
        std::vector<int> intervals;
    };
    // Tested in this order; the first exact match wins.
    static const Shape kShapes[] = {
        {0, {0, 4, 7}}, {1, {0, 4, 7, 9}}, {2, {0, 4, 7, 11}}, {3, {0, 4, 7, 11, 6}}, {4, {0, 4, 7, 2}},
        {5, {0, 4, 7, 11, 2}}, {6, {0, 4, 7, 9, 2}}, {19, {0, 4, 7, 10}}, {21, {0, 4, 6, 10}},
        {22, {0, 4, 7, 10, 2}}, {23, {0, 4, 7, 10, 6}}, {24, {0, 4, 7, 10, 9}}, {25, {0, 4, 7, 10, 1}},
        {26, {0, 4, 7, 10, 8}}, {27, {0, 4, 7, 10, 3}}, {8, {0, 3, 7}}, {9, {0, 3, 7, 9}}, {10, {0, 3, 7, 10}},
        {11, {0, 3, 6, 10}}, {12, {0, 3, 7, 2}}, {13, {0, 3, 7, 10, 2}}, {14, {0, 3, 7, 10, 5}},
        {15, {0, 3, 7, 11}}, {16, {0, 3, 7, 11, 2}}, {7, {0, 4, 8}}, {28, {0, 4, 8, 11}}, {29, {0, 4, 8, 10}},
        {17, {0, 3, 6}}, {18, {0, 3, 6, 9}}, {32, {0, 5, 7}}, {20, {0, 5, 7, 10}}, {33, {0, 2, 7}},
        {31, {0, 7}}, {30, {0}},
    };
    const CIntvlSet& s = GetIntervals();
    for (const Shape& shape : kShapes) {
        if (s.IsExactly(shape.intervals))
            return shape.code;
    }
    static const int kByQuality[8] = {34, 0, 8, 7, 17, 32, 33, 31};
    return kByQuality[GetQuality()];
}

void CChord::AddInterval(int interval)
{
    const int pc = NormalisedPitchClass(root_.GetPitch() % 12 + interval);
    CNote note(pc + 48, kNatural);
    if (note.GetPitch() <= 52)
        note.SetPitch(note.GetPitch() + 12);
    notes_.insert(note);
    intervals_.insert(interval);
}

void CChord::Move(int lo, int hi, int target)
{
    CMySet<CNote> result;
    bool moved = false;
    for (const CNote& note : notes_) {
        const int b = NormalisedIntervalOf(note);
        if (b >= lo && b <= hi) {
            result.insert(CNote(note.GetPitch() + target - b, kNatural));
            moved = true;
        } else {
            result.insert(note);
        }
    }
    if (!moved)
        return;
    notes_ = result;
    for (int i = lo; i <= hi; ++i)
        intervals_.erase(i);
    intervals_.insert(target);
}

void CChord::Ensure(int interval)
{
    if (!HasInterval(interval))
        AddInterval(interval);
}

void CChord::ForceQuality(int quality)
{
    struct Step {
        int lo, hi, target;
    };
    struct Recipe {
        Step moves[3];
        int moveCount;
        int ensure[3];
        int ensureCount;
    };
    static const Recipe kRecipes[8] = {
        {{}, 0, {}, 0},
        {{{3, 3, 4}, {6, 8, 7}}, 2, {0, 4, 7}, 3},
        {{{4, 4, 3}, {6, 8, 7}}, 2, {0, 3, 7}, 3},
        {{{3, 3, 4}, {6, 7, 8}}, 2, {0, 4, 8}, 3},
        {{{4, 4, 3}, {7, 8, 6}}, 2, {0, 3, 6}, 3},
        {{{3, 4, 5}, {6, 8, 7}}, 2, {0, 5, 7}, 3},
        {{{3, 4, 2}, {6, 8, 7}}, 2, {0, 2, 7}, 3},
        {{{4, 9, 7}, {1, 3, 0}, {10, 11, 12}}, 3, {0, 7}, 2},
    };
    if (quality < 1 || quality > 7)
        return;
    const Recipe& recipe = kRecipes[quality];
    for (int i = 0; i < recipe.moveCount; ++i)
        Move(recipe.moves[i].lo, recipe.moves[i].hi, recipe.moves[i].target);
    for (int i = 0; i < recipe.ensureCount; ++i)
        Ensure(recipe.ensure[i]);
}

void CChord::WrapToNetworkInputs()
{
    intervals_.SetWrapIntvl(ChordNetwork().GetInputCount());
    intervalsDirty_ = true;
}
