// Chord names: root, basic quality, extensions in a fixed order, bass.

#include <cctype>

#include "music-theory/chord.h"
#include "music-theory/key.h"

std::string GetExtensionName(int code)
{
    static const char* const kNames[20] = {"b9", "add b9", "9", "add 9", "#9", "b3", "3", "11", "add 11", "#11",
                                           "b5", "5", "b13", "#5", "13", "7", "6", "ma7", "j7", "maj7"};
    return code >= 0 && code < 20 ? kNames[code] : "";
}

std::string CChord::BasicChordName(const CChordnamePref&) const
{
    switch (GetQuality()) {
    case 1: return "";
    case 2: return "m";
    case 3: return "aug";
    case 4: return "dim";
    case 5: return "sus 4";
    case 6: return "sus 2";
    case 7: return "5";
    default: return "no 3";
    }
}

std::map<int, CChord::TChordOption> CChord::GetExtensionMap(const CChordnamePref& prefs) const
{
    RecomputeIntervals();
    std::map<int, TChordOption> map;
    const int q = GetQuality();
    auto has = [this](int x) { return HasInterval(x); };
    auto other = [this](int x) { return HasExtensionOtherThan(x); };
    const int bass = GetBassInterval();
    const bool withinOctave = IsWithinOctave();
    const CIntvlSet intervals = GetIntervals();
    for (int v : intervals) {
        if (prefs.hideLoneBassInterval && bassSingle_ && v == bass && !withinOctave)
            continue;
        switch (NormalisedPitchClass(v)) {
        case 1:
            map.emplace(13, other(1) ? 0 : 1);
            break;
        case 2:
            if (q != kQualitySus2)
                map.emplace(14, other(2) ? 2 : 3);
            break;
        case 3:
            if (has(4))
                map.emplace(15, 4);
            else if (q != kQualityMinor && q != kQualityDiminished)
                map.emplace(3, 5);
            break;
        case 4:
            if (q != kQualityMajor && q != kQualityAugmented)
                map.emplace(4, 6);
            break;
        case 5:
            if (q != kQualitySus4)
                map.emplace(17, other(5) ? 7 : 8);
            break;
        case 6:
            if (q != kQualityDiminished)
                map.emplace((has(7) || has(8)) ? 18 : 99, (has(7) || has(8)) ? 9 : 10);
            break;
        case 7:
            if (q == kQualityDiminished || q == kQualityAugmented || q == kQualityNone)
                map.emplace(7, 11);
            break;
        case 8:
            if (q != kQualityAugmented)
                map.emplace(has(7) ? 20 : 99, has(7) ? 12 : 13);
            break;
        case 9:
            if (!has(8) && (has(10) || has(11)))
                map.emplace(21, 14);
            else
                map.emplace(9, q == kQualityDiminished ? 15 : 16);
            break;
        case 10:
            if (q == kQualityDiminished)
                map.emplace(99, 10);
            map.emplace(10, 15);
            break;
        case 11:
            map.emplace(11, prefs.majorSeventhText == 2 ? 19 : prefs.majorSeventhText == 1 ? 18 : 17);
            break;
        default:
            break;
        }
    }
    return map;
}

std::vector<std::string> CChord::GetExtensionNames(const CChordnamePref& prefs) const
{
    std::vector<std::string> names;
    for (const auto& [key, code] : GetExtensionMap(prefs))
        names.push_back(GetExtensionName(code));
    return names;
}

std::string CChord::GetExtensionText(const CChordnamePref& prefs) const
{
    if (IsUndefined())
        return "";
    std::string text;
    bool first = true;
    for (const std::string& name : GetExtensionNames(prefs)) {
        if (prefs.extensionStyle == 1)
            text += first ? name : "(" + name + ")";
        else
            text += (first ? "" : "/") + name;
        first = false;
    }
    return text;
}

std::string CChord::GetSuffix(const CChordnamePref& prefs) const
{
    const std::string separator = prefs.compactChordNames ? "," : " ";
    const std::string basic = BasicChordName(prefs);
    const std::string extensions = GetExtensionText(prefs);
    if (IsSus())
        return separator + extensions + separator + basic;
    return separator + basic + separator + extensions;
}

std::string CChord::GetName(const CChordnamePref& prefs) const
{
    if (IsUndefined())
        return "No Chord";
    std::string name = root_.GetName(prefs);
    if (prefs.lowerCaseMinorRoot && GetQuality() == kQualityMinor && !name.empty())
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (notes_.size() > 1)
        name += GetSuffix(prefs);
    return name;
}

std::string CChord::GetNameWithBass(const CChordnamePref& prefs)
{
    std::string name = GetName(prefs);
    if (notes_.empty() || GetLowestNote().GetPitch() % 12 == root_.GetPitch() % 12)
        return name;
    CNote bass = GetLowestNote();
    notes_.erase(notes_.begin());
    bass.ApplyKeySpelling(KeyOfChord(*this));
    notes_.insert(bass);
    intervalsDirty_ = true;
    return name + (prefs.compactChordNames ? ",/ " : " / ") + bass.GetName(prefs);
}

std::string CChord::GetDisplayName(const CChordnamePref& prefs)
{
    if (prefs.omitBassWithinOctave && GetHighestNote().GetPitch() - GetLowestNote().GetPitch() < 13)
        return GetName(prefs);
    return GetNameWithBass(prefs);
}

namespace {
int SignatureSizeWithRoot(CChord chord, const CNote& root)
{
    chord.SetRootFixed(root);
    const int n = chord.GetSignature();
    return n < 0 ? -n : n;
}
} // namespace

std::string CChord::GetNameForRoot(CNote& note, const CChordnamePref& prefs) const
{
    note.NormaliseSpelling();
    CNote flatter = note;
    flatter.RespellFlatter();
    CNote sharper = note;
    sharper.RespellSharper();
    const int a = SignatureSizeWithRoot(*this, note);
    const int b = SignatureSizeWithRoot(*this, flatter);
    const int c = SignatureSizeWithRoot(*this, sharper);
    if (b < a && c >= b)
        note.RespellFlatter();
    else if ((b < a && c < b) || (b >= a && c < a))
        note.RespellSharper();
    CChord copy = *this;
    copy.SetRootFixed(note);
    return copy.GetDisplayName(prefs);
}

std::string CChord::GetNameWithRoot(CNote note, const CChordnamePref& prefs) const
{
    if (!note.IsValidSpelling() && !note.IsUndefined())
        note.SetSpelling(DefaultKeySpelling(note.GetPitchClass()));
    CChord copy = *this;
    copy.SetRootFixed(note);
    return copy.GetDisplayName(prefs);
}

std::string CChord::GetToneName(int index, const CChordnamePref& prefs) const
{
    CNote note = NoteOfInterval(index);
    note.ApplyKeySpelling(KeyOfChord(*this));
    return note.GetName(prefs);
}
