#include "music-theory/interval_set.h"

#include <algorithm>
#include <iterator>

CIntvlSet::CIntvlSet(const int* values, int count) : wrap_(127)
{
    for (int i = 0; i < count; ++i)
        insert(values[i]);
}

CIntvlSet::CIntvlSet(std::initializer_list<int> values) : wrap_(127)
{
    for (int v : values)
        insert(v);
}

std::pair<CIntvlSet::iterator, bool> CIntvlSet::insert(int interval)
{
    // Negative intervals are raised by octaves, whatever the wrap interval.
    while (interval < 0)
        interval += 12;
    return CMySet<int>::insert(interval % wrap_);
}

CIntvlSet::iterator CIntvlSet::insert(const_iterator hint, int interval)
{
    while (interval < 0)
        interval += wrap_;
    return CMySet<int>::insert(hint, (interval % wrap_) % wrap_);
}

void CIntvlSet::SetWrapIntvl(int wrap)
{
    if (wrap < 1)
        return; // a wrap interval below 1 leaves no room for any element
    wrap_ = wrap;
    // Reduced copies join the set; the originals stay.
    for (auto it = begin(); it != end(); ++it)
        CMySet<int>::insert(it, *it % wrap);
}

int CIntvlSet::InsertList(std::initializer_list<int> values)
{
    for (int v : values) {
        if (v < 0 || v >= 128)
            return v;
        insert(v);
    }
    return -1;
}

bool CIntvlSet::ContainsAll(std::initializer_list<int> values) const
{
    for (int v : values) {
        if (v < 0 || v >= 128)
            break;
        if (!Contains(v))
            return false;
    }
    return true;
}

bool CIntvlSet::IsExactly(std::initializer_list<int> values) const
{
    return IsExactly(std::vector<int>(values));
}

bool CIntvlSet::IsExactly(const std::vector<int>& values) const
{
    size_t listed = 0;
    for (int v : values) {
        if (v < 0)
            break;
        if (!Contains(v))
            return false;
        ++listed;
    }
    return listed == size();
}

bool CIntvlSet::ContainsAnyOctave(int interval) const
{
    for (int v = NormalisedPitchClass(interval); v < wrap_; v += 12) {
        if (Contains(v))
            return true;
    }
    return false;
}

int CIntvlSet::At(int index) const
{
    // Positions outside the set have no element; -1 is no interval.
    if (index < 0 || index >= static_cast<int>(size()))
        return -1;
    return *std::next(begin(), index);
}

CIntvlSet CIntvlSet::GetInversion(int k) const
{
    if (size() < 2)
        return *this;
    const int n = static_cast<int>(size());
    const int pivot = At(((k % n) + n) % n);
    const int largest = *rbegin();
    const int span = std::max(12, (largest + 11) / 12 * 12);
    CIntvlSet result(127);
    for (int e : *this)
        result.insert((span + e - pivot) % span);
    return result;
}

void CIntvlSet::Invert() { *this = GetInversion(1); }

bool CIntvlSet::HasExtensionOtherThan(int interval) const
{
    return std::any_of(begin(), end(), [interval](int e) {
        return e != 0 && e != 3 && e != 4 && e != 7 && e != interval;
    });
}

bool CIntvlSet::StartsWith(const CIntvlSet& other) const
{
    if (other.size() < size())
        return false;
    return std::equal(begin(), end(), other.begin());
}
