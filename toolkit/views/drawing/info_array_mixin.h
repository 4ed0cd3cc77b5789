#pragma once
// Styles of a widget by (part, state): a widget that draws a frame, a track
// and a label differently when pressed or disabled keeps one style per pair.
// Part 0 is the whole widget and state 0 the normal state, so a look-up
// falls back from (part, state) to (part, 0) and then to (0, 0); when none
// of them is stored the caller takes the toolkit's default style. A change
// of one property first gives the exact key its own copy of what it
// inherited, so changing one (part, state) never reaches another. Entries
// are never removed, which keeps the addresses handed out valid for the
// mixin's life.

#include <map>
#include <utility>

#include "toolkit/drawing/attributes.h"

// The toolkit's default line, fill and text style, by style type.
template <class T>
const T& GToolkitDefaultStyle();
template <>
inline const GILine& GToolkitDefaultStyle<GILine>() { return gDefaultLine; }
template <>
inline const GIFill& GToolkitDefaultStyle<GIFill>() { return gDefaultFill; }
template <>
inline const GIText& GToolkitDefaultStyle<GIText>() { return gDefaultText; }

template <class T>
class GInfoArrayMixin {
public:
    using Key = std::pair<long, long>;  // (part, state)

    GInfoArrayMixin() = default;
    virtual ~GInfoArrayMixin() = default;

    // The best stored entry: (part, state), else (part, 0), else (0, 0);
    // null when none of the three is stored.
    T* GetInfo(long part, long state) { return const_cast<T*>(FindBest(part, state)); }
    const T* GetInfo(long part, long state) const { return FindBest(part, state); }

    // Stores a copy under exactly (part, state).
    void SetInfo(const T& info, long part, long state) { infos_.insert_or_assign(Key(part, state), info); }

    // The entry of exactly (part, state), made first as a copy of what the
    // key inherits (or of the default style) when it has none of its own.
    T* ChooseInfo(long part, long state) {
        const auto exact = infos_.find(Key(part, state));
        if (exact != infos_.end()) return &exact->second;
        const T inherited = CopyInfo(part, state);
        return &infos_.emplace(Key(part, state), inherited).first->second;
    }

    // What drawing uses for (part, state): the best entry or the default.
    T CopyInfo(long part, long state) const {
        const T* found = FindBest(part, state);
        return found ? *found : GToolkitDefaultStyle<T>();
    }

private:
    const T* FindBest(long part, long state) const {
        for (const Key& key : {Key(part, state), Key(part, 0), Key(0, 0)}) {
            const auto it = infos_.find(key);
            if (it != infos_.end()) return &it->second;
        }
        return nullptr;
    }

    std::map<Key, T> infos_;
};
