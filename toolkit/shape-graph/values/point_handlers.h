#pragma once
// Handlers that give a point shape its position from two values and turn
// its drag into changes of both: as x and y, or as radius and angle around
// the origin. A drag keeps the vector from the point to where it was
// gripped, so the point does not jump to the pointer.

#include "toolkit/shape-graph/core/value_handler.h"

class ZUZVhPosition2D : public ZUZValueHandler {
public:
    bool SetBeginActionPoint(const ZUZCoPointXY& p);
    ZUZCoPointXY GetActionPoint(const ZUZCoPointXY& p) const { return p - beginActionPoint_; }

    bool HasValueId(long id) const override;
    GRP<ZUZValue> GetValue(long index) const override;
    // Two slots, either of which may be empty.
    bool GetValueRP(GRP<ZUZValue>& out, long index) const override;
    GGeoRect<float> ResetToDefault() override;
    GGeoRect<float> ReadFromControl() override;
    bool Synchronize() override;
    GGeoRect<float> BeginActionPoint(const ZUZCoPointXY& p) override;
    GGeoRect<float> ActionPoint(const ZUZCoPointXY& p) override;
    GGeoRect<float> EndActionPoint(const ZUZCoPointXY& p) override;
    GGeoRect<float> HandleOptionClick(const GModifier& modifiers) override;
    GGeoRect<float> UpdateValue(bool force, long id) override;
    GGeoRect<float> SetSelected(bool selected) override;

protected:
    ZUZVhPosition2D(const GRP<ZUZValue>& first, const GRP<ZUZValue>& second) : first_(first), second_(second) {}
    const GRP<ZUZValue>& First() const { return first_; }
    const GRP<ZUZValue>& Second() const { return second_; }

private:
    template <typename Call>
    GGeoRect<float> ForEachValue(Call call) const;

    GRP<ZUZValue> first_;
    GRP<ZUZValue> second_;
    ZUZCoPointXY beginActionPoint_;
};

class ZUZVhPosition2D_XY : public ZUZVhPosition2D {
public:
    // Null when both values are null.
    static GRP<ZUZValueHandler> Create(const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);
    ZUZCoPointXY GetPoint() const override;
    GGeoRect<float> SetPoint(const ZUZCoPointXY& p, bool send, bool forced, bool sync) override;

private:
    using ZUZVhPosition2D::ZUZVhPosition2D;
};

class ZUZVhPosition2D_RA : public ZUZVhPosition2D {
public:
    static GRP<ZUZValueHandler> Create(const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle);
    // Zero unless both values are there.
    ZUZCoPointXY GetPoint() const override;
    // The angle value's range and wrap-around place the angle.
    GGeoRect<float> SetPoint(const ZUZCoPointXY& p, bool send, bool forced, bool sync) override;

private:
    using ZUZVhPosition2D::ZUZVhPosition2D;
};
