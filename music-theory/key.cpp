#include "music-theory/key.h"

#include <cstdlib>

namespace {

struct ScaleTable {
    int count;
    int degrees[12];
};

const ScaleTable& ScaleOf(int type)
{
    static const ScaleTable kMajor = {7, {0, 2, 4, 5, 7, 9, 11}};
    static const ScaleTable kTables[8] = {
        kMajor,
        kMajor,
        {7, {0, 2, 3, 5, 7, 8, 10}},
        {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {9, {0, 2, 3, 4, 5, 7, 9, 10, 11}},
        {8, {0, 2, 4, 5, 7, 9, 10, 11}},
        {7, {0, 2, 3, 5, 7, 8, 11}},
        {7, {0, 2, 3, 5, 7, 9, 11}},
    };
    return (type >= 2 && type <= 7) ? kTables[type] : kMajor;
}

} // namespace

CKey::CKey() : root_(0, kNatural), type_(kNamingSettings.defaultKeyMode)
{
    SetRoot(0, kNatural);
}

CKey::CKey(int pitch, int spelling, int type) : root_(0, kNatural), type_(type) { SetRoot(pitch, spelling); }

CKey::CKey(const CNote& root, int mode) : CKey() { SetMode(root.GetPitch(), root.GetSpelling(), mode); }

void CKey::SetRoot(int pitch, int spelling)
{
    int pc = pitch % 12;
    if (pc < 0)
        pc = 0;
    root_ = CNote(pc, spelling);
    RecomputeSpelling();
}

void CKey::SetType(int type)
{
    if (type == type_)
        return;
    type_ = type;
    RecomputeSpelling();
}

void CKey::Set(int pitch, int spelling, int type)
{
    type_ = type;
    SetRoot(pitch, spelling);
}

int CKey::GetDegreeCount() const
{
    switch (type_) {
    case 3: return 12;
    case 4: return 9;
    case 5: return 8;
    default: return 7;
    }
}

int CKey::DegreePitchClass(int degree) const
{
    if (degree < 0)
        return root_.GetPitchClass();
    const ScaleTable& scale = ScaleOf(type_);
    return (root_.GetPitchClass() + scale.degrees[degree % scale.count]) % 12;
}

int CKey::DegreeOf(int pc) const
{
    for (int d = 0; d < GetDegreeCount(); ++d) {
        if (DegreePitchClass(d) == pc)
            return d;
    }
    return -1;
}

int CKey::NearestDegree(int a, bool preferLower) const
{
    int lowIndex = -1, highIndex = -1, lowPc = -1, highPc = -1;
    for (int d = 0; d < GetDegreeCount(); ++d) {
        const int f = DegreePitchClass(d);
        if (f == a)
            return d;
        if (lowPc == -1 || (lowPc < f && (a >= f || (f == 11 && a == 0)))) {
            lowIndex = d;
            lowPc = f;
        }
        if (highPc == -1 || (highPc > f && (a <= f || (f == 0 && a == 11)))) {
            highIndex = d;
            highPc = f;
        }
    }
    const int dHigh = std::abs(highPc - a);
    const int dLow = std::abs(lowPc - a);
    if (dHigh == dLow)
        return preferLower ? lowIndex : highIndex;
    return dLow < dHigh ? lowIndex : highIndex;
}

CMySet<int> CKey::GetScalePitchClasses() const
{
    CMySet<int> pcs;
    for (int d = 0; d < GetDegreeCount(); ++d)
        pcs.insert(DegreePitchClass(d));
    return pcs;
}

CNote CKey::GetDegreeNote(int degree) const
{
    const int pc = DegreePitchClass(degree);
    return CNote(pc, GetSpelling(pc));
}

int CKey::IntervalFromRoot(const CNote& note) const
{
    return NormalisedPitchClass(note.GetPitch() % 12 - root_.GetPitchClass());
}

std::string CKey::GetName(const CChordnamePref& prefs) const
{
    return root_.GetName(prefs) + (type_ != 1 ? "m" : "");
}

int CKey::GetSignature() const
{
    CChord chord(kChordWrap);
    chord.SetRootFixed(root_);
    chord.ForceQuality(type_ == 2 ? kQualityMinor : kQualityMajor);
    return chord.GetSignature();
}

void CKey::RecomputeSpelling()
{
    for (int& s : spelling_)
        s = kNatural;
    int letters[7] = {2, 2, 2, 2, 2, 2, 2}; // C D E F G A B
    const int n = GetSignature();
    if (n > 0) {
        for (int i = 0, letter = 3; i < n; ++i, letter = (letter + 4) % 7)
            ++letters[letter];
    } else {
        for (int i = 0, letter = 6; i < -n; ++i, letter = (letter + 3) % 7)
            --letters[letter];
    }
    static const int kNaturalPc[7] = {0, 2, 4, 5, 7, 9, 11};
    for (int l = 0; l < 7; ++l)
        spelling_[NormalisedPitchClass(letters[l] + kNaturalPc[l] + 10)] = letters[l];

    // Chromatic notes borrow the letter of a neighbouring scale note.
    static const int kMinorBorrow[12] = {0, 1, 0, 0, -1, 0, -1, 0, 0, -1, 0, -1};
    static const int kOtherBorrow[12] = {0, -1, 0, 1, 0, 0, -1, 0, 1, 0, 1, 0};
    const int* borrow = type_ == 2 ? kMinorBorrow : kOtherBorrow;
    for (int i = 0; i < 12; ++i) {
        const int idx = (root_.GetPitchClass() + i) % 12;
        const int b = borrow[i];
        spelling_[idx] = spelling_[NormalisedPitchClass(idx + b)] - b;
    }
}

CNote CKey::DegreeNote(CNote note, int steps) const
{
    const int count = GetDegreeCount();
    note.SetOctave((note.GetPitch() & 0xFF) / 12 - 1 + steps / count);
    while (!IsInScale(note.GetPitch() % 12) && note.GetPitch() < 127)
        note.SetPitch(note.GetPitch() + 1);
    if (steps <= 0)
        return note;
    // Whole octaves were taken above; the remaining steps walk up the scale.
    for (int i = 0; i < steps % count && note.GetPitch() < 127; ++i) {
        do {
            note.SetPitch(note.GetPitch() + 1);
        } while (!IsInScale(note.GetPitch() % 12) && note.GetPitch() < 127);
    }
    return note;
}

int CNote::ApplyKeySpelling(const CKey& key)
{
    spelling_ = key.GetSpelling(GetPitch() % 12);
    return spelling_;
}

CKey KeyOfChord(const CChord& chord)
{
    const CNote& root = chord.GetRoot();
    CKey key(root.GetPitch(), root.GetSpelling(), chord.GetMode() == 2 ? 2 : 1);
    if (chord.HasInterval(1))
        key.SetSpellingAtInterval(1, key.GetSpellingAtInterval(2) - 1);
    return key;
}

int GetHarmonicCode(const CChord& chord, const CKey& key)
{
    const int degree = key.DegreeOf(chord.GetRoot());
    const int q = chord.GetQuality();
    switch (degree) {
    case 0: return q == 1 ? 1 : q == 2 ? 2 : 0;
    case 1: return q == 1 ? 3 : q == 2 ? 4 : q == 4 ? 5 : 0;
    case 2: return q == 1 ? 6 : q == 2 ? 7 : 0;
    case 3: return q == 1 ? 8 : q == 2 ? 9 : 0;
    case 4: return (q == 1 || q == 5 || q == 6) ? 10 : q == 2 ? 11 : 0;
    case 5: return q == 1 ? 12 : q == 2 ? 13 : 0;
    case 6: return q == 4 ? 15 : 0;
    default: return 0;
    }
}

std::string GetHarmonicLabel(const CChord& chord, const CKey& key, const CChordnamePref& prefs)
{
    struct Label {
        const char* roman;
        const char* functionMajor;
        const char* functionOther;
    };
    static const Label kLabels[16] = {
        {"undef", "undef", "undef"},
        {"I", "T", "T"},
        {"Im", "t", "t"},
        {"II", "DD / SP", "DD / SP"},
        {"IIm", "Sp", "Sp"},
        {"IIdim", "IIdim##", "IIdim##"},
        {"III", "TG", "P"},
        {"IIIm", "Sp", "IIIm##in ks_min"},
        {"IV", "S", "S"},
        {"IVm", "s", "s"},
        {"V", "D", "D"},
        {"Vm", "d", "d"},
        {"VI", "TP", "sP = G"},
        {"VIm", "Tp", "sp"},
        {"bVII", "SS", "sp"},
        {"VIIdim", "VIIdim##in ks_min", "VIIdim##in ks_min"},
    };
    const Label& label = kLabels[GetHarmonicCode(chord, key)];
    if (prefs.harmonicLabelStyle != 1)
        return label.roman;
    return key.GetType() == 1 ? label.functionMajor : label.functionOther;
}

int CChord::GetSignature()
{
    const int q = GetQuality();
    int start = q == kQualityMinor ? 9 : q == kQualityDiminished ? 4 : 0;
    const int rootPc = NormalisedPitchClass(root_.GetPitch() % 12);
    int n = 0;
    while (start != rootPc) {
        start = (start + 7) % 12;
        ++n;
    }
    if (n >= 6)
        n -= 12;
    const bool black = rootPc == 1 || rootPc == 3 || rootPc == 6 || rootPc == 8 || rootPc == 10;
    CNote reference(rootPc, black ? (n < 0 ? kFlat : kSharp) : kNatural);
    if (!root_.IsValidSpelling()) {
        root_.SetSpelling(reference.GetSpelling());
        return n;
    }
    // Each respelling step moves the key twelve fifths; valid spellings are
    // at most two steps apart.
    for (int guard = 0; guard < 4 && reference.GetSpelling() != root_.GetSpelling(); ++guard) {
        if (reference.GetSpelling() < root_.GetSpelling()) {
            reference.RespellSharper();
            n += 12;
        } else {
            reference.RespellFlatter();
            n -= 12;
        }
    }
    return n;
}

int CChord::CountTonesInKey(const CKey& key) const
{
    int count = 0;
    const int size = static_cast<int>(GetIntervals().size());
    for (int i = 0; i < size; ++i) {
        if (key.IsInScale(PitchClassOfInterval(i)))
            ++count;
    }
    return count;
}

int CChord::CountTonesOutOfKey(const CKey& key) const
{
    return static_cast<int>(GetIntervals().size()) - CountTonesInKey(key);
}

bool CChord::FitsKey(const CKey& key) const { return CountTonesOutOfKey(key) == 0; }

int CChord::CountNotesOutOfKey(const CKey& key) const
{
    int count = 0;
    for (const CNote& note : notes_) {
        if (!key.IsInScale(note.GetPitch() % 12))
            ++count;
    }
    return count;
}

int CChord::GetKeyFit(const CKey& key) const
{
    static const int kMajorKey[8][12] = {
        {},
        {2, 0, 0, 0, 2, 2, 0, 2, 0, 0, 0, 0},
        {0, 0, 2, 0, 2, 0, 0, 0, 0, 2, 0, 0},
        {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
        {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
        {2, 0, 2, 0, 2, 0, 0, 2, 0, 2, 0, 0},
        {2, 0, 2, 0, 0, 2, 0, 2, 0, 2, 0, 0},
        {2, 0, 2, 0, 2, 2, 0, 2, 0, 2, 0, 0},
    };
    static const int kOtherKey[8][12] = {
        {},
        {0, 0, 0, 2, 0, 1, 0, 2, 2, 0, 2, 0},
        {2, 0, 0, 0, 0, 2, 0, 2, 0, 2, 0, 0},
        {1, 1, 1, 1, 1, 1, 0, 2, 0, 0, 0, 0},
        {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2},
        {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 0},
        {1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0},
        {1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0},
    };
    const int q = GetQuality();
    const int out = CountTonesOutOfKey(key);
    if (q == kQualityNone)
        return CountTonesInKey(key) - out;
    const int d = key.IntervalFromRoot(root_);
    return (key.GetType() == 1 ? kMajorKey : kOtherKey)[q][d] - out;
}
