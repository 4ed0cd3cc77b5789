#pragma once
// The handlers over one value: a rational value set directly, a rational
// value dragged along one axis (the grip offset keeps a value from jumping
// to the pointer), and a bitmap value switched by clicks.

#include "toolkit/shape-graph/core/value_handler.h"

class ZUZVhRational : public ZUZValueHandler {
public:
    // Null for a null value.
    static GRP<ZUZValueHandler> Create(const GRP<ZUZValue>& value);

    bool HasValueId(long id) const override;
    GRP<ZUZValue> GetValue(long index) const override;
    double GetRational() const override;
    GGeoRect<float> SetRational(double v, bool send, bool forced, bool sync) override;
    GGeoRect<float> ResetToDefault() override;
    GGeoRect<float> ReadFromControl() override;
    bool Synchronize() override;
    GGeoRect<float> HandleOptionClick(const GModifier& modifiers) override;
    // Re-reads the value whatever the id.
    GGeoRect<float> UpdateValue(bool force, long id) override;
    GGeoRect<float> SetSelected(bool selected) override;

protected:
    explicit ZUZVhRational(const GRP<ZUZValue>& value) : value_(value) {}
    const GRP<ZUZValue>& Value() const { return value_; }

private:
    GRP<ZUZValue> value_;
};

class ZUZVhPosition : public ZUZVhRational {
public:
    static GRP<ZUZValueHandler> Create(const GRP<ZUZValue>& value);

    double GetPosition() const override { return GetRational(); }
    GGeoRect<float> SetPosition(double v, bool send, bool forced, bool sync) override;
    // Notes where the pointer grips the value; nothing to redraw.
    GGeoRect<float> BeginActionPosition(double position) override;
    GGeoRect<float> ActionPosition(double position) override;
    // The last write of a drag is forced.
    GGeoRect<float> EndActionPosition(double position) override;

private:
    explicit ZUZVhPosition(const GRP<ZUZValue>& value) : ZUZVhRational(value) {}

    double beginOffset_ = 0;
};

class ZUZVhBitmap : public ZUZValueHandler {
public:
    static GRP<ZUZValueHandler> Create(const GRP<ZUZValue>& value);

    bool HasValueId(long id) const override;
    GRP<ZUZValue> GetValue(long index) const override;
    bool IsOn() const override;
    unsigned long GetBits() const override;
    GGeoRect<float> SetOn(bool on, bool send, bool forced) override;
    GGeoRect<float> ResetToDefault() override;
    GGeoRect<float> ReadFromControl() override;
    bool Synchronize() override;
    GGeoRect<float> HandleOptionClick(const GModifier& modifiers) override;
    // Re-reads only for its own value's id.
    GGeoRect<float> UpdateValue(bool force, long id) override;
    GGeoRect<float> SetSelected(bool selected) override;

private:
    explicit ZUZVhBitmap(const GRP<ZUZValue>& value) : value_(value) {}

    GRP<ZUZValue> value_;
};
