#pragma once
// The shape of one fade: two control points in the unit square, set by a
// parametric value, an S-curve value or freely placed points.

#include <memory>

#include "platform/foundation/property_list.h"

struct SvViewPoint {
    double x = 0.0;
    double y = 0.0;
};
struct SvViewRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

class SvFadeCurve {
public:
    enum Type : int16_t { kParametric = 1, kSCurve = 2, kTwoPoints = 3 };

    SvFadeCurve() { setDefaults(); }
    // Nothing when the dictionary is refused.
    static std::unique_ptr<SvFadeCurve> fadeCurveWithDocDict(const platform::foundation::PropertyList& dict);
    static std::unique_ptr<SvFadeCurve> fadeCurveCloningFadeCurve(const SvFadeCurve* source);

    void setDefaults();
    bool setDocDict(const platform::foundation::PropertyList* dict);
    // Nothing for a type other than 1, 2 or 3.
    std::optional<platform::foundation::PropertyList> docDict() const;

    void setOldFadeParam(int param);
    void setSFadeParam(int param);
    void set2pntsParam(double x1, double y1, double x2, double y2);
    void setControlPoint1(double x, double y);
    void setControlPoint2(double x, double y);
    void updateControlPoints(bool asFadeIn);

    void setControlPoints(SvViewPoint a, SvViewPoint b, SvViewRect fadeRect, bool asFadeIn);
    void getControlPoints(SvViewPoint& a, SvViewPoint& b, SvViewRect fadeRect, bool asFadeIn);

    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    int16_t curveType() const { return m_curveType; }
    int16_t curveParam() const { return m_curveParam; }

    bool operator==(const SvFadeCurve&) const = default;

private:
    double m_x1 = 0.5;
    double m_y1 = 0.5;
    double m_x2 = 0.5;
    double m_y2 = 0.5;
    int16_t m_curveType = kTwoPoints;
    int16_t m_curveParam = 0;
};
