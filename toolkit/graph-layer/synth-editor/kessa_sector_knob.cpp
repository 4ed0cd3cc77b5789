#include "toolkit/graph-layer/synth-editor/kessa_sector_knob.h"

#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;

struct Ring {
    float radius, radius2, inner, outer;
};
struct Sector {
    float start, end;
    long direction;
};

constexpr Ring kMiddle{83, 82, 78, 96}, kInner{74, 74, 67, 78}, kOuter{99, 99, 96, 108};
constexpr Sector kTop{125, 55, 0}, kRight{-35, 35, 1}, kLeft{215, 145, 0};

struct Geometry {
    Ring ring;
    Sector sector;
    GRGB colour;
    float width;
};

const Geometry kTable[GKessaSectorKnob::kValues] = {
    {kMiddle, kTop, GKessaPalette::kCyan, 2.5f},     {kInner, kTop, GKessaPalette::kGreen, 1.5f},
    {kOuter, kTop, GKessaPalette::kCyan, 1.5f},      {kMiddle, kRight, GKessaPalette::kOrange, 2},
    {kInner, kRight, GKessaPalette::kGreen, 1.5f},   {kOuter, kRight, GKessaPalette::kCyan, 1.5f},
    {kMiddle, kLeft, GKessaPalette::kOrange, 2},     {kInner, kLeft, GKessaPalette::kGreen, 1.5f},
    {kOuter, kLeft, GKessaPalette::kCyan, 1.5f},     {kOuter, kLeft, GKessaPalette::kCyan, 1.5f},
    {kMiddle, kRight, GKessaPalette::kRed, 1},       {kMiddle, kLeft, GKessaPalette::kRed, 1},
};
constexpr Point kCentre{109, 110};
constexpr Point kThumbOffset{14, 14};
constexpr float kPointerGrab = 5;
constexpr float kSmallDot = 1.2f, kLargeDot = 2.2f;

}  // namespace

GKessaSectorKnob::GKessaSectorKnob(GView* parent, const TInfo& info, long tag)
    : GSliderRadial(parent, info, tag, kValues) {
    for (long i = 0; i < kValues && GetValueCount() > i; ++i) {
        const Geometry& g = kTable[i];
        AddGeometrie(kCentre, g.ring.radius, g.sector.start, g.sector.start, g.sector.end, g.sector.direction, i);
        SetRadius2(g.ring.radius2, i);
        SetInnerRadius(g.ring.inner, i);
        SetOuterRadius(g.ring.outer, i);
        SetThumbOffset(kThumbOffset, i);
        SetLineColor(g.colour, i, 0);
        SetLineWidth(g.width, i, 0);
    }
}

bool GKessaSectorKnob::SetFlag(bool& flag, bool value) {
    if (flag == value) return false;
    flag = value;
    Invalidate();
    return true;
}

bool GKessaSectorKnob::IsShown(long id) const {
    switch (id) {
    case 0: case 3: case 6: case 10: case 11: return true;
    case 1: case 4: case 7: return showInner_;
    case 2: case 5: case 8: return showOuter_;
    case 9: return showExtra_;
    default: return false;
    }
}

std::array<Point, 3> GKessaSectorKnob::PointerTriangle(const Point& centre, float radius, float angle, float inset,
                                                       float halfWidth) {
    const float base = radius - inset;
    const auto at = [&](float a, float r) { return Point{centre.x + GCos(a, 1) * r, centre.y - GSin(a, 1) * r}; };
    return {at(angle, radius), at(angle - halfWidth, base), at(angle + halfWidth, base)};
}

GControl::GHotSpot GKessaSectorKnob::HitTestHotSpot(const Point& point) {
    const Point centre = GetCenter(0);
    const float d = std::hypot(point.x - centre.x, point.y - centre.y);
    const float a = GLineAngle(centre.x, centre.y, point.x, point.y);
    for (long id = kValues - 1; id >= 0; --id) {
        if (!IsRingValue(id)) continue;
        const Point thumb = GetThumbPos(id);
        const bool onThumb = IsThumbValue(id) ? GKessaHitsThumbImage(*this, *this, point, id, kThumbImage)
                                              : std::hypot(point.x - thumb.x, point.y - thumb.y) < kPointerGrab;
        if (onThumb) {
            SetDragOffset({point.x - thumb.x, point.y - thumb.y});
            return {kThumbPart, id};
        }
        const bool ccw = GetDirection(id) == kCounterClockwise;
        if (GetInnerRadius(id) <= d && d < GetOuterRadius(id) &&
            GAngleDistance(GetStartAngle(id), a, ccw, false) <= GetSpan(id)) {
            SetDragOffset({0, 0});
            return {kRingPart, id};
        }
    }
    return {0, 0};
}

float GKessaSectorKnob::GetMouseScale(long id, long mode) {
    if (mode == -1) return GControl::GetMouseScale(id, mode);
    return id <= 8 ? 1.0f / float(mode) : 1.0f;
}

bool GKessaSectorKnob::HandleOptionClickReset(const GHotSpot& hotSpot) { return GKessaResetHandler(*this, hotSpot); }

void GKessaSectorKnob::UpdateValuePos(bool invalidate, bool notify, bool force, long id) {
    if (id < kValues) GSliderRadial::UpdateValuePos(invalidate, notify, force, id);
}

void GKessaSectorKnob::Draw(GPort* port) {
    GKessaDrawOnCopy(*this, port, [&](const GRP<GImage>& canvas, GPort& canvasPort) {
        for (long id = kValues - 1; id >= 0; --id) {
            if (!IsRingValue(id)) continue;
            GKessaDrawValueArc(*this, canvasPort, id, GKessaDimmedStyle(*this, *this, id));
            if (!IsEnabled() || GetRadius(id) <= 0) continue;
            if (IsThumbValue(id))
                GKessaDrawThumbImage(*this, *this, canvas, id, kThumbImage);
            else
                DrawPointer(canvasPort, id);
        }
        if (IsDotSwitchOn()) {
            const float radius = IsDotLarge() ? kLargeDot : kSmallDot;
            for (long id : {10L, 11L}) {
                if (id >= GetGeometrieCount() || GetRadius2(id) <= 0) continue;
                if (GetAuxValue(id) == 0 && GetValue(id) < GetMinValue(id)) continue;
                GKessaDrawValueDot(*this, canvasPort, id, radius, GKessaDimmedStyle(*this, *this, id).GetLineColor());
            }
        }
    });
}

// Inner pointers point outward with their base inside the tip; the others
// point inward from a base outside it.
void GKessaSectorKnob::DrawPointer(GPort& port, long id) {
    const bool inner = GetRadius2(id) == kInner.radius2;
    const auto tri = PointerTriangle(GetCenter(id), GetRadius(id), GetValueAngle(id), inner ? 5.0f : -5.0f,
                                     inner ? 4.0f : 2.5f);
    GPath path;
    path.AddMoveTo(tri[0]);
    path.AddLineTo(tri[1]);
    path.AddLineTo(tri[2]);
    path.ClosePath();
    const GRGB colour = GetLineInfoConst(id, 0).GetLineColor();
    path.GILine::SetColor(colour);
    path.GIFill::SetColor(colour);
    path.GILine::SetWidth(0);
    path.Draw(&port);
}
