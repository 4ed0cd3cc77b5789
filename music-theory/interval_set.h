#pragma once
// A set of intervals in semitones that wraps at a chosen interval: chords keep
// their intervals from the root in one, chord shapes and training patterns too.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "music-theory/note.h"

class CIntvlSet : public CMySet<int> {
public:
    explicit CIntvlSet(int wrap = 127) : wrap_(wrap) {}
    CIntvlSet(const int* values, int count);
    CIntvlSet(std::initializer_list<int> values);

    int32_t GetWrapIntvl() const { return wrap_; }
    std::pair<iterator, bool> insert(int interval);
    iterator insert(const_iterator hint, int interval);
    void SetWrapIntvl(int wrap);

    // The lists end at the first value that is negative or 128 or more.
    int InsertList(std::initializer_list<int> values);
    bool ContainsAll(std::initializer_list<int> values) const;
    // The list ends at the first negative value.
    bool IsExactly(std::initializer_list<int> values) const;
    bool IsExactly(const std::vector<int>& values) const;
    bool ContainsAnyOctave(int interval) const;
    int At(int index) const; // -1 outside the set
    CIntvlSet GetInversion(int k) const;
    void Invert();
    bool HasExtensionOtherThan(int interval) const;
    bool StartsWith(const CIntvlSet& other) const;

private:
    int32_t wrap_;
};
