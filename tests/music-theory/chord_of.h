#pragma once
// A chord of the given MIDI pitches, each spelled the plain way, as the
// tests build them.

#include <initializer_list>

#include "music-theory/chord.h"

inline CChord ChordOf(std::initializer_list<int> pitches)
{
    CChord chord;
    CMySet<CNote> notes;
    for (int p : pitches)
        notes.insert(CNote(p, 2));
    chord.SetNotes(notes);
    return chord;
}
