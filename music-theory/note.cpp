#include "music-theory/note.h"

#include <cstdlib>

const CChordnamePref kNamingSettings{};

namespace {

int ClampPitch(int pitch)
{
    if (pitch == kUndefinedPitch)
        return pitch;
    if (pitch < 0)
        return 0;
    return pitch > 127 ? 127 : pitch;
}

// Spelling of each pitch class in C major: C C# D Eb E F F# G Ab A Bb B.
constexpr int kCMajorSpelling[12] = {2, 3, 2, 1, 2, 2, 3, 2, 1, 2, 1, 2};
// The same in C minor (C Db D Eb E F Gb G Ab A Bb B), from the key spelling rules.
constexpr int kCMinorSpelling[12] = {2, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1, 2};

} // namespace

int NormalisedPitchClass(int value)
{
    int pc = value % 12;
    while (pc < 0)
        pc += 12;
    return pc;
}

bool IsValidSpelling(int pc, int spelling)
{
    if (spelling < 0 || spelling > 4)
        return false;
    switch (pc) {
    case 0: case 5: return spelling == 0 || spelling == 2 || spelling == 3;
    case 1: case 6: return spelling == 1 || spelling == 3 || spelling == 4;
    case 2: case 7: case 9: return spelling == 0 || spelling == 2 || spelling == 4;
    case 3: case 10: return spelling == 0 || spelling == 1 || spelling == 3;
    case 4: case 11: return spelling == 1 || spelling == 2 || spelling == 4;
    case 8: return spelling == 1 || spelling == 3;
    default: return false;
    }
}

int RespellFlatter(int pc, int s)
{
    switch (pc) {
    case 0: case 5: return s == 3 ? 2 : s == 4 ? 3 : 0;
    case 1: case 6: case 8: return s == 4 ? 3 : 1;
    case 3: case 10:
        if (s < 2 || s > 4)
            return 0;
        return s == 4 ? 3 : 1;
    case 4: case 11: return (s == 3 || s == 4) ? 2 : 1;
    default: return (s == 3 || s == 4) ? 2 : 0;
    }
}

int RespellSharper(int pc, int s)
{
    switch (pc) {
    case 0: case 5: return (s == 0 || s == 1) ? 2 : 3;
    case 1: case 6: return s == 0 ? 1 : (s == 1 || s == 2) ? 3 : 4;
    case 3: case 8: case 10: return s == 0 ? 1 : 3;
    case 4: case 11: return s == 0 ? 1 : s == 1 ? 2 : 4;
    default: return (s == 0 || s == 1) ? 2 : 4;
    }
}

int ToggleEnharmonic(int pc, int s)
{
    const bool flatter = (pc == 4 || pc == 11) ? (s >= 2 && s <= 4) : (s == 3 || s == 4);
    return flatter ? RespellFlatter(pc, s) : RespellSharper(pc, s);
}

int DefaultKeySpelling(int pc)
{
    const int index = NormalisedPitchClass(pc);
    return kNamingSettings.defaultKeyMode == 2 ? kCMinorSpelling[index] : kCMajorSpelling[index];
}

const CNote& UndefinedNote()
{
    static const CNote undefined(kUndefinedPitch, kNatural);
    return undefined;
}

CNote::CNote(int pitch, int spelling) : pitch_(ClampPitch(pitch)), spelling_(spelling)
{
    NormaliseSpelling();
}

void CNote::SetPitch(int pitch)
{
    pitch_ = ClampPitch(pitch);
    NormaliseSpelling();
}

void CNote::SetSpelling(int spelling)
{
    spelling_ = spelling;
    NormaliseSpelling();
}

void CNote::SetPitchClass(int pc)
{
    pitch_ = 12 * ((pitch_ & 0xFF) / 12) + NormalisedPitchClass(pc);
}

void CNote::SetPitchClassAndRespell(int pc)
{
    SetPitchClass(pc);
    NormaliseSpelling();
}

void CNote::SetOctave(int octave)
{
    const int pc = pitch_ % 12;
    if (octave >= -1 && octave <= 9)
        pitch_ = pc + 12 * (octave + 1);
    else if (octave > 9)
        pitch_ = pc + 108;
    else
        pitch_ = pc;
}

bool CNote::IsBlackKey() const
{
    const int pc = GetPitchClass();
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

bool CNote::IsValidSpelling() const { return ::IsValidSpelling(GetPitchClass(), spelling_); }

void CNote::RespellFlatter() { spelling_ = ::RespellFlatter(pitch_ < 0 ? -1 : GetPitchClass(), spelling_); }

void CNote::RespellSharper() { spelling_ = ::RespellSharper(pitch_ < 0 ? -1 : GetPitchClass(), spelling_); }

void CNote::ToggleEnharmonic() { spelling_ = ::ToggleEnharmonic(pitch_ < 0 ? -1 : GetPitchClass(), spelling_); }

void CNote::NormaliseSpelling()
{
    // "No note" has no pitch class to spell.
    if (pitch_ == kUndefinedPitch || IsValidSpelling())
        return;
    if (spelling_ == kNatural)
        spelling_ = DefaultKeySpelling(GetPitchClass());
    else
        ToggleEnharmonic();
}

int PitchClassDistance(const CNote& a, const CNote& b) { return b.GetPitch() % 12 - a.GetPitch() % 12; }

int FoldedDistance(const CNote& a, const CNote& b)
{
    int d = std::abs(PitchClassDistance(a, b));
    return d >= 7 ? 12 - d : d;
}

int SignedDistance(const CNote& a, const CNote& b)
{
    int d = PitchClassDistance(a, b);
    if (d >= 6)
        d -= 12;
    else if (d < -6)
        d += 12;
    return d;
}

int PitchDistance(const CNote& a, const CNote& b) { return std::abs(a.GetPitch() - b.GetPitch()); }
