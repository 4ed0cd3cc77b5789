#pragma once
// Stands between an object and the values it edits: shapes ask their
// handler for a position, a point or a state and pass it their drags and
// clicks; the handler turns them into value writes and answers the pixel
// rectangle to redraw. The whole vocabulary is here with defaults that do
// nothing; each handler implements the part that fits its values.

#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/shape-graph/core/points.h"
#include "toolkit/shape-graph/core/value.h"

class GModifier;

class ZUZValueHandler : public GRefCounted {
public:
    virtual bool HasValueId(long id) const = 0;
    virtual GRP<ZUZValue> GetValue(long index) const = 0;
    GRP<ZUZValue> GetValueAt(long index) const { return GetValue(index); }
    // out = the value at index (null for an empty slot); false past the
    // last slot.
    virtual bool GetValueRP(GRP<ZUZValue>& out, long index) const {
        out = GetValue(index);
        return static_cast<bool>(out);
    }

    virtual double GetRational() const { return 0; }
    virtual GGeoRect<float> SetRational(double, bool /*send*/, bool /*forced*/, bool /*sync*/) { return {}; }
    virtual bool IsOn() const { return false; }
    virtual unsigned long GetBits() const { return 0; }
    virtual GGeoRect<float> SetOn(bool, bool /*send*/, bool /*forced*/) { return {}; }
    virtual double GetPosition() const { return 0; }
    virtual GGeoRect<float> SetPosition(double, bool /*send*/, bool /*forced*/, bool /*sync*/) { return {}; }
    virtual ZUZCoPointXY GetPoint() const { return {}; }
    virtual GGeoRect<float> SetPoint(const ZUZCoPointXY&, bool /*send*/, bool /*forced*/, bool /*sync*/) { return {}; }
    virtual GGeoRect<float> ResetToDefault() = 0;
    virtual GGeoRect<float> ReadFromControl() = 0;
    virtual bool Synchronize() { return false; }
    virtual GGeoRect<float> BeginActionPosition(double) { return {}; }
    virtual GGeoRect<float> BeginActionPoint(const ZUZCoPointXY&) { return {}; }
    virtual GGeoRect<float> ActionPosition(double) { return {}; }
    virtual GGeoRect<float> ActionPoint(const ZUZCoPointXY&) { return {}; }
    virtual GGeoRect<float> EndActionPosition(double) { return {}; }
    virtual GGeoRect<float> EndActionPoint(const ZUZCoPointXY&) { return {}; }
    virtual GGeoRect<float> HandleOptionClick(const GModifier&) { return {}; }
    virtual GGeoRect<float> UpdateValue(bool /*force*/, long /*id*/) { return {}; }
    virtual GGeoRect<float> SetSelected(bool) { return {}; }
};
