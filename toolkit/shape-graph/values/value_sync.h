#pragma once
// Values that move together: when one member changes, the members the
// filter accepts (the selected taps of a delay graph) take the same change.
// Rational members move by the same fraction of their own range, measured
// from their desired (unclamped) value, so a selection keeps its shape when
// some members run into a limit; bitmap members take the same on state.
//
// Members hold their syncs; a sync knows its members by plain pointers and
// a member that goes takes itself off. A sync stays quiet while it moves
// its members and while a member writes itself into the control: a count,
// not a flag, so that the nested writes of a sync pass do not switch it on
// before the pass ends and a member sharing a control id with another is
// moved once.

#include <vector>

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"

class ZUZGraphHost;
class ZUZVaBitmap;
class ZUZVaRational;

template <typename V, typename S>
class ZUZValueSync : public GRefCounted {
public:
    using Filter = bool (*)(const V*);

    // True for a new non-null member.
    bool AddValue(V* value);
    // True when the value was a member.
    bool RemoveValue(V* value);
    bool HasValue(const V* value) const;
    size_t CountValues() const { return values_.size(); }

    // Quiet while a pass or a member's write is under way, or while the
    // control's switch is off.
    bool CanSynchronize() const;
    // Counted: every Enable(false) needs its Enable(true). True when the
    // sync went quiet or came back.
    bool Enable(bool enable);
    bool IsEnabled() const { return quiet_ == 0; }

    // The filter the editors pass: one of the value's objects is selected.
    static bool HasSelectedObject(const V* value);

protected:
    ZUZValueSync(ZUZGraphHost* control, Filter filter) : control_(control), filter_(filter) {}
    ~ZUZValueSync() override = default;

    bool Accepts(const V* value) const { return filter_ && filter_(value); }
    // The members other than the source that the filter accepts, in the
    // order they joined.
    std::vector<V*> Followers(const V* source) const;

private:
    std::vector<V*> values_;
    ZUZGraphHost* control_;
    Filter filter_;
    int quiet_ = 0;
};

class ZUZVsRational : public ZUZValueSync<ZUZVaRational, double> {
public:
    static GRP<ZUZVsRational> Create(ZUZGraphHost* control, Filter filter);

    // change: the source's actual change as a fraction of its range.
    virtual GGeoRect<float> SyncValues(double change, ZUZVaRational* source);
    virtual GGeoRect<float> ResetValues(ZUZVaRational* source);

private:
    using ZUZValueSync::ZUZValueSync;
};

class ZUZVsBitmap : public ZUZValueSync<ZUZVaBitmap, unsigned long> {
public:
    static GRP<ZUZVsBitmap> Create(ZUZGraphHost* control, Filter filter);

    virtual GGeoRect<float> SyncValues(bool on, ZUZVaBitmap* source);
    virtual GGeoRect<float> ResetValues(ZUZVaBitmap* source);

private:
    using ZUZValueSync::ZUZValueSync;
};
