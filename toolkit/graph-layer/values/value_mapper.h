#pragma once
// Converters between a graph value's coordinate and the normalised value
// (0 to 1) of the view value it is bound to: linear over the value's span,
// locked, up to another point, relative to an anchor point, between two
// points, or along a curve of points. Mappers are reference counted and
// shared; a value keeps a plain pointer. A division by zero answers 0.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/graph-layer/values/graph_value.h"

class GAGPointUser;
class GAGVsPoint;

class GAGValueMapper : public GRefCounted {
public:
    ~GAGValueMapper() override = default;
    virtual float ValueToNorm(double coordinate, const GAGValue& value) = 0;
    virtual double NormToValue(const GAGValue& value) = 0;
    // The curve of points a curve mapper reads; null for the others.
    virtual GAGPointUser* GetCurve() const { return nullptr; }

protected:
    // The view's normalised value for the value's id; false without a view.
    static bool ViewNorm(const GAGValue& value, float& n);
};

class GAGVmLinear : public GAGValueMapper {
public:
    float ValueToNorm(double coordinate, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;
};

// A drag never changes the value: the coordinate is ignored.
class GAGVmLinearLocked : public GAGVmLinear {
public:
    float ValueToNorm(double coordinate, const GAGValue& value) override;
};

// Linear from the value's minimum up to another point's x.
class GAGVmLinearUpTo : public GAGVmLinear {
public:
    bool SetUpper(GAGVsPoint* upper);
    GAGVsPoint* GetUpper() const { return upper_; }
    float ValueToNorm(double coordinate, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;

private:
    GAGVsPoint* upper_ = nullptr;
};

// The span counted from an anchor point's x; only the upper end is held.
class GAGVmRelativ : public GAGValueMapper {
public:
    GAGVmRelativ() = default;
    explicit GAGVmRelativ(GAGVsPoint* anchor) : anchor_(anchor) {}
    GAGVsPoint* GetAnchor() const { return anchor_; }
    bool SetAnchor(GAGVsPoint* anchor);
    float ValueToNorm(double coordinate, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;

private:
    GAGVsPoint* anchor_ = nullptr;
};

// From the anchor's x to an upper point's x.
class GAGVmBetween : public GAGVmRelativ {
public:
    GAGVmBetween() = default;
    explicit GAGVmBetween(GAGVsPoint* upper) : upper_(upper) {}
    GAGVsPoint* GetUpper() const { return upper_; }
    bool SetUpper(GAGVsPoint* upper);
    float ValueToNorm(double coordinate, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;

private:
    GAGVsPoint* upper_ = nullptr;
};

// Mappers over a curve of points (an active shape's point map).
class GAGVmCurve : public GAGValueMapper {
public:
    GAGVmCurve() = default;
    GAGVmCurve(double length, long firstKey, long lastKey) : length_(length), firstKey_(firstKey), lastKey_(lastKey) {}
    GAGVmCurve(GAGPointUser* curve, double length, long firstKey, long lastKey)
        : curve_(curve), length_(length), firstKey_(firstKey), lastKey_(lastKey) {}
    GAGPointUser* GetCurve() const override { return curve_; }
    bool SetCurve(GAGPointUser* curve);
    long GetFirstKey() const { return firstKey_; }
    long GetLastKey() const { return lastKey_; }
    double GetLength() const { return length_; }
    bool SetLength(double length);

protected:
    GAGPointUser* curve_ = nullptr;
    double length_ = 0.0;
    long firstKey_ = 0;
    long lastKey_ = 0;
};

// Each point's x counted from the previous point's, over the length.
class GAGVmCurveRelativX : public GAGVmCurve {
public:
    using GAGVmCurve::GAGVmCurve;
    float ValueToNorm(double coordinate, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;

private:
    // The previous point's x (0 for the first point); false when none.
    bool PreviousX(const GAGValue& value, double& x) const;
};

class GAGVmCurveZero : public GAGVmCurve {
public:
    using GAGVmCurve::GAGVmCurve;
    float ValueToNorm(double, const GAGValue&) override { return 0.0f; }
    double NormToValue(const GAGValue&) override { return 0.0; }
};

// The value selects one point of the curve: the point's key over the
// count, and 1 for the selected point, 0 for the others.
class GAGVmCurveIndex : public GAGVmCurve {
public:
    using GAGVmCurve::GAGVmCurve;
    float ValueToNorm(double coordinate, const GAGValue& value) override;
    double NormToValue(const GAGValue& value) override;
};
