#include "toolkit/graph-layer/synth-editor/kessa_mod_knob.h"

#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/views/controls/control_look.h"

namespace {

using Point = GGeoPoint<float>;

struct Geometry {
    float radius, radius2, inner, outer, start, end;
    long direction;
    GRGB colour;
    float width;
    Point thumbOffset;
};

const Geometry kTable[GKessaModKnob::kGeometries] = {
    {0, 23, 19, 26, 243, 297, 0, GKessaPalette::kRed, 1, {2.5f, 2.5f}},
    {14, 23, 19, 26, 243, 297, 0, GKessaPalette::kOrange, 2, {2.5f, 2.5f}},
    {30, 30, 26, 42, 224, 136, 0, GKessaPalette::kOrange, 2, {14, 14}},
    {30, 30, 26, 42, -44, 44, 1, GKessaPalette::kOrange, 2, {14, 14}},
    {30, 30, 26, 42, 224, 136, 0, GKessaPalette::kRed, 1, {14, 14}},
    {30, 30, 26, 42, -44, 44, 1, GKessaPalette::kRed, 1, {14, 14}},
    {30, 30, 26, 42, 248, 292, 1, GKessaPalette::kCyan, 2, {14, 14}},
};
// Where the background strip sits from the centre.
constexpr Point kBackgroundFromCentre{41.5f, 34.6f};
constexpr float kSmallDot = 1.2f, kLargeDot = 2.2f;

}  // namespace

GKessaModKnob::GKessaModKnob(GView* parent, const TInfo& info, long tag, const Point& centre, long countWord)
    : GSliderRadial(parent, info, tag, countWord > 3 ? countWord - 3 : 0), countWord_(countWord) {
    for (long i = 0; i < kGeometries && GetValueCount() > i; ++i) {
        const Geometry& g = kTable[i];
        AddGeometrie(centre, g.radius, g.start, g.start, g.end, g.direction, i);
        SetRadius2(g.radius2, i);
        SetInnerRadius(g.inner, i);
        SetOuterRadius(g.outer, i);
        SetLineColor(g.colour, i, 0);
        SetLineWidth(g.width, i, 0);
        SetThumbOffset(g.thumbOffset, i);
    }
    GSliderRadial::SetImageOffset({centre.x - kBackgroundFromCentre.x, centre.y - kBackgroundFromCentre.y}, 1);
}

bool GKessaModKnob::SetCountWord(long n) {
    if (n == countWord_) return false;
    countWord_ = n;
    return true;
}

bool GKessaModKnob::IsLastSwitchOn() const {
    const long id = GetFirstSwitch() + 2;
    return GetValue(id) == GetMaxValue(id);
}
bool GKessaModKnob::IsSixthShown() const { return GetValue(GetFirstSwitch() + 1) < countWord_; }
bool GKessaModKnob::IsDotLarge() const {
    const long id = GetFirstSwitch();
    return GetValue(id) > GetMinValue(id);
}

bool GKessaModKnob::IsOuterHittable(long id) const {
    if (!IsGeometryValue(id) || IsDotGeometry(id)) return false;
    return id != 6 || IsSixthShown();
}

GControl::GHotSpot GKessaModKnob::HitTestHotSpot(const Point& point) {
    if (!IsGeometryValue(kMainValue)) return {0, 0};
    const Point centre = GetCenter(kMainValue);
    const float d = std::hypot(point.x - centre.x, point.y - centre.y);
    if (d <= kDiscRadius) {
        SetDragOffset({point.x - centre.x, point.y - centre.y});
        return {kVerticalPart, kMainValue};
    }
    if (d <= kRingRadius) {
        SetDragOffset({0, 0});
        return {kRingPart, kMainValue};
    }
    for (long i = GetFirstSwitch() - 1; i >= 2; --i) {
        if (!IsOuterHittable(i)) continue;
        if (GKessaHitsThumbImage(*this, *this, point, i, kOuterThumbImage)) {
            const Point thumb = GetThumbPos(i);
            SetDragOffset({point.x - thumb.x, point.y - thumb.y});
            return {kThumbPart, i};
        }
        const Point c = GetCenter(i);
        const float a = GLineAngle(c.x, c.y, point.x, point.y);
        const bool ccw = GetDirection(i) == kCounterClockwise;
        if (d <= kOuterRadius &&
            GAngleDistance(GetStartAngle(i), GetEndAngle(i), ccw, true) >= GAngleDistance(GetStartAngle(i), a, ccw, false)) {
            SetDragOffset({0, 0});
            return {kRingPart, i};
        }
    }
    return {0, 0};
}

float GKessaModKnob::GetMouseScale(long id, long mode) {
    if (mode == -1) return GControl::GetMouseScale(id, mode);
    if (id == 2 || id == 3 || id == 6) return 1.0f / (4.0f * float(mode));
    return 1.0f;
}

bool GKessaModKnob::HandleOptionClickReset(const GHotSpot& hotSpot) { return GKessaResetHandler(*this, hotSpot); }

void GKessaModKnob::UpdateValuePos(bool invalidate, bool notify, bool force, long id) {
    if (id < GetFirstSwitch()) GSliderRadial::UpdateValuePos(invalidate, notify, force, id);
}

void GKessaModKnob::Draw(GPort* port) {
    GKessaDrawOnCopy(*this, port, [&](const GRP<GImage>& canvas, GPort& canvasPort) {
        DrawImageFrameNorm(canvas, GSliderRadial::GetImageOffset(kMainValue), kBackgroundImage,
                           IsEnabled() ? 0.0f : 1.0f, 0.0f);
        DrawArcsAndThumbs(canvasPort, canvas);
        if (IsLastSwitchOn()) DrawDots(canvasPort);
    });
}

// The arcs fade twice over: halved while disabled, and to two thirds
// whenever the window is not the active one.
GRGB GKessaModKnob::ArcColour(long id) const {
    GRGB colour = GetLineInfoConst(id, 0).GetLineColor();
    if (id == 6 && !IsSixthShown()) {
        colour.a = 0;
        return colour;
    }
    if (!IsEnabled()) colour.a = uint8_t(colour.a >> 1);
    if (GetActiveState() != 2) colour.a = uint8_t(float(colour.a) / 1.5f);
    return colour;
}

void GKessaModKnob::DrawArcsAndThumbs(GPort& port, const GRP<GImage>& canvas) {
    for (long i = GetFirstSwitch() - 1; i >= 0; --i) {
        if (!IsGeometryValue(i)) continue;
        if (GetRadius2(i) > 0 && (GetAuxValue(i) != 0 || GetValue(i) > GetMinValue(i)) && !IsDotGeometry(i)) {
            GILine style = GetLineInfoConst(i, 0);
            style.SetColor(ArcColour(i));
            GKessaDrawValueArc(*this, port, i, style);
        }
        const bool thumbShown = i == 6 ? IsSixthShown() : !IsDotGeometry(i);
        if (IsEnabled() && GetRadius(i) > 0 && thumbShown)
            GKessaDrawThumbImage(*this, *this, canvas, i, i == kMainValue ? kMainThumbImage : kOuterThumbImage);
    }
}

void GKessaModKnob::DrawDots(GPort& port) {
    const float radius = IsDotLarge() ? kLargeDot : kSmallDot;
    for (long i = GetFirstSwitch() - 1; i >= 0; --i) {
        if (!IsGeometryValue(i) || !IsDotGeometry(i) || GetRadius2(i) <= 0) continue;
        if (GetAuxValue(i) == 0 && GetValue(i) < GetMinValue(i)) continue;
        GKessaDrawValueDot(*this, port, i, radius, GKessaDimmed(*this, GetLineInfoConst(i, 0).GetLineColor()));
    }
}
