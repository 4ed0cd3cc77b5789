#include "app/document/fade_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/document/plist_forms.h"

using platform::foundation::PropertyList;

namespace {

constexpr int kMaxParam = 99;

double clampUnit(double value) { return std::clamp(value, 0.0, 1.0); }

// The control value of a parametric curve: linear between breakpoints.
double controlValue(int magnitude) {
    struct Breakpoint {
        int m;
        double v;
    };
    static constexpr Breakpoint kBreakpoints[] = {{0, 0.5}, {6, 0.41}, {12, 0.354}, {24, 0.284}, {48, 0.205}, {99, 0.131}};
    size_t segment = 0;
    if (magnitude >= 48) segment = 4;
    else if (magnitude >= 24) segment = 3;
    else if (magnitude >= 12) segment = 2;
    else if (magnitude >= 6) segment = 1;
    const Breakpoint a = kBreakpoints[segment];
    const Breakpoint b = kBreakpoints[segment + 1];
    return (1.0 - static_cast<double>(magnitude - a.m) / static_cast<double>(b.m - a.m)) * (a.v - b.v) + b.v;
}

}  // namespace

std::unique_ptr<SvFadeCurve> SvFadeCurve::fadeCurveWithDocDict(const PropertyList& dict) {
    auto curve = std::make_unique<SvFadeCurve>();
    if (!curve->setDocDict(&dict)) return nullptr;
    return curve;
}

std::unique_ptr<SvFadeCurve> SvFadeCurve::fadeCurveCloningFadeCurve(const SvFadeCurve* source) {
    if (source == nullptr) return nullptr;
    const auto dict = source->docDict();
    if (!dict) return nullptr;
    return fadeCurveWithDocDict(*dict);
}

void SvFadeCurve::setDefaults() {
    m_curveType = kTwoPoints;
    m_curveParam = 0;
    m_x1 = m_y1 = m_x2 = m_y2 = 0.5;
}

bool SvFadeCurve::setDocDict(const PropertyList* dict) {
    if (dict == nullptr || !dict->isDictionary()) return false;
    bool found = false;
    const int64_t type = sv::getLongLong(*dict, "sv_FadeCurveType", &found);
    if (!found) return false;
    if (type == kParametric || type == kSCurve) {
        const int64_t param = sv::getLongLong(*dict, "sv_FadeCurveParam", &found);
        if (!found || param < -kMaxParam || param > kMaxParam) return false;
        m_curveType = static_cast<int16_t>(type);
        m_curveParam = static_cast<int16_t>(param);
        return true;
    }
    if (type == kTwoPoints) {
        double values[4];
        const char* keys[4] = {"sv_FadeCurve_x1", "sv_FadeCurve_x2", "sv_FadeCurve_y1", "sv_FadeCurve_y2"};
        for (int i = 0; i < 4; ++i) {
            values[i] = sv::getDouble(*dict, keys[i], &found);
            if (!found || !(values[i] >= 0.0 && values[i] <= 1.0)) return false;
        }
        m_curveType = kTwoPoints;
        m_x1 = values[0];
        m_x2 = values[1];
        m_y1 = values[2];
        m_y2 = values[3];
        return true;
    }
    setDefaults();
    return false;
}

std::optional<PropertyList> SvFadeCurve::docDict() const {
    platform::foundation::PlistDictionary dict;
    if (m_curveType == kParametric || m_curveType == kSCurve) {
        sv::setLong(dict, "sv_FadeCurveType", m_curveType);
        sv::setLong(dict, "sv_FadeCurveParam", m_curveParam);
        return std::optional<PropertyList>(std::in_place, std::move(dict));
    }
    if (m_curveType == kTwoPoints) {
        sv::setLong(dict, "sv_FadeCurveType", m_curveType);
        sv::setDouble(dict, "sv_FadeCurve_x1", m_x1);
        sv::setDouble(dict, "sv_FadeCurve_y1", m_y1);
        sv::setDouble(dict, "sv_FadeCurve_x2", m_x2);
        sv::setDouble(dict, "sv_FadeCurve_y2", m_y2);
        return std::optional<PropertyList>(std::in_place, std::move(dict));
    }
    return std::nullopt;
}

void SvFadeCurve::setOldFadeParam(int param) {
    param = std::clamp(param, -kMaxParam, kMaxParam);
    m_curveType = kParametric;
    m_curveParam = static_cast<int16_t>(param);
    const double v = controlValue(std::abs(param));
    if (param >= 0) {
        m_x1 = 1.0 - v;
        m_y1 = v;
    } else {
        m_x1 = v;
        m_y1 = 1.0 - v;
    }
    m_x2 = m_x1;
    m_y2 = m_y1;
}

void SvFadeCurve::setSFadeParam(int param) {
    setOldFadeParam(param);
    m_curveType = kSCurve;
    m_x2 = m_y1;
    m_y2 = m_x1;
}

void SvFadeCurve::set2pntsParam(double x1, double y1, double x2, double y2) {
    m_curveType = kTwoPoints;
    m_curveParam = 0;
    m_x1 = clampUnit(x1);
    m_y1 = clampUnit(y1);
    m_x2 = clampUnit(x2);
    m_y2 = clampUnit(y2);
}

void SvFadeCurve::setControlPoint1(double x, double y) {
    m_x1 = clampUnit(x);
    m_y1 = clampUnit(y);
}

void SvFadeCurve::setControlPoint2(double x, double y) {
    m_x2 = clampUnit(x);
    m_y2 = clampUnit(y);
}

void SvFadeCurve::updateControlPoints(bool asFadeIn) {
    if ((m_curveType == kParametric || m_curveType == kSCurve) && m_curveParam == 0) {
        m_x1 = m_y1 = m_x2 = m_y2 = 0.5;
        return;
    }
    if (m_curveType == kParametric) {
        setOldFadeParam(m_curveParam);
        if (!asFadeIn) {
            m_x1 = 1.0 - m_x1;
            m_y1 = 1.0 - m_y1;
            m_x2 = 1.0 - m_x2;
            m_y2 = 1.0 - m_y2;
        }
    } else if (m_curveType == kSCurve) {
        setSFadeParam(m_curveParam);
    }
}

void SvFadeCurve::setControlPoints(SvViewPoint a, SvViewPoint b, SvViewRect rect, bool asFadeIn) {
    m_curveType = kTwoPoints;
    const double ax = (a.x - rect.x) / rect.width;
    const double bx = (b.x - rect.x) / rect.width;
    m_x1 = asFadeIn ? ax : 1.0 - ax;
    m_x2 = asFadeIn ? bx : 1.0 - bx;
    m_y1 = 1.0 - (a.y - rect.y) / rect.height;
    m_y2 = 1.0 - (b.y - rect.y) / rect.height;
}

void SvFadeCurve::getControlPoints(SvViewPoint& a, SvViewPoint& b, SvViewRect rect, bool asFadeIn) {
    updateControlPoints(asFadeIn);
    a.x = (asFadeIn ? m_x1 : 1.0 - m_x1) * rect.width + rect.x;
    a.y = (1.0 - m_y1) * rect.height + rect.y;
    b.x = (asFadeIn ? m_x2 : 1.0 - m_x2) * rect.width + rect.x;
    b.y = (1.0 - m_y2) * rect.height + rect.y;
}
