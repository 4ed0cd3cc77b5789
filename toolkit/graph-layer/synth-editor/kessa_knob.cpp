#include "toolkit/graph-layer/synth-editor/kessa_knob.h"

#include <cmath>

#include "toolkit/foundation/numbers.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;

struct Ring {
    float start, end;
    long direction;
    float inner, outer;
};

constexpr Point kCentre{25, 25};
constexpr float kRadius = 21;
constexpr Ring kRings[4] = {
    {90, 315, GSliderRadial::kClockwise, 21, 24},
    {90, 90, GSliderRadial::kClockwise, 22, 23},
    {90, 225, GSliderRadial::kCounterClockwise, 21, 24},
    {90, 90, GSliderRadial::kCounterClockwise, 22, 23},
};
constexpr double kHalfSpreadTravel = 270.0 * 0.5;
constexpr GRGB kSpreadColour(255, 106, 199, 212);
constexpr int32_t kSegmentSteps = 20;
const GMode kFaded(kModeValue, 140);
const GMode kOver(kModeSrcOver, 255);

bool Clockwise(long direction) { return direction == GSliderRadial::kClockwise; }

}  // namespace

GKessaKnob::GKessaKnob(GView* parent, const TInfo& info, long tag) : GSliderRadial(parent, info, tag, 4) {
    for (long i = 0; i < 4; ++i) {
        const Ring& ring = kRings[i];
        AddGeometrie(kCentre, kRadius, ring.start, ring.start, ring.end, ring.direction, i);
        SetRadius2(kRadius, i);
        SetInnerRadius(ring.inner, i);
        SetOuterRadius(ring.outer, i);
    }
    SetImageMode(kSpreadImage, kOver);
    SetImageMode(kPositionImage, kOver);
}

double GKessaKnob::GetSpreadAngle() const { return double(GetValueFraction(1)) * kHalfSpreadTravel; }

// The images are hit where they are drawn, in the column they show.
GControl::GHotSpot GKessaKnob::HitTestHotSpot(const Point& point) {
    const Point centre = GetCenter(0);
    const Point grab{point.x - centre.x, point.y - centre.y};
    if (HitTest(point, kSpreadImage, spreadColumn_, 0)) {
        SetDragOffset(grab);
        return {kSpreadPart, 1};
    }
    if (HitTest({point.x, point.y - kImageRowOffset}, kPositionImage, positionColumn_, 0)) {
        SetDragOffset(grab);
        return {kPositionPart, 0};
    }
    return {0, 0};
}

void GKessaKnob::BeginAction(const GHotSpot& hotSpot) {
    if (hotSpot.subPart == 1) spreadColumn_ = 1;
    if (hotSpot.subPart == 0) positionColumn_ = 1;
    GSliderRadial::BeginAction(hotSpot);
}

// Both values follow the vertical motion, not the pointer's angle.
void GKessaKnob::TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) {
    GSliderRadial::TrackMouse({kVerticalPart, hotSpot.subPart}, inside, wasInside);
}

void GKessaKnob::EndAction(const GHotSpot& hotSpot, bool inside) {
    spreadColumn_ = positionColumn_ = 0;
    GSliderRadial::EndAction(hotSpot, inside);
    Invalidate();
}

void GKessaKnob::Draw(GPort* port) {
    GKessaDrawOnCopy(*this, port, [&](const GRP<GImage>& canvas, GPort& canvasPort) {
        // The fading belongs to the disabled state only: an enabled knob shows
        // its images plainly again.
        const GMode& mode = IsEnabled() ? kOver : kFaded;
        SetImageMode(kSpreadImage, mode);
        SetImageMode(kPositionImage, mode);
        DrawImageFrame(canvas, {0, 0}, kSpreadImage, spreadColumn_, 0);
        DrawImageFrame(canvas, {0, kImageRowOffset}, kPositionImage, positionColumn_, 0);
        if (IsEnabled()) {
            DrawSpread(canvasPort);
            DrawPositionDots(canvasPort);
        }
    });
}

// Each side of a position reaches at most to the end of its half ring.
void GKessaKnob::DrawSpread(GPort& port) {
    const float s = float(GetSpreadAngle());
    if (s == 0) return;
    GPath path;
    const float v0 = GetValueAngle(0), start0 = GetStartAngle(0), end0 = GetEndAngle(0);
    float a1 = v0 + s, a2 = v0 - s;
    if (s >= GAngleDistance(start0, v0, !Clockwise(kRings[0].direction), false)) a1 = start0;
    if (s >= GAngleDistance(end0, v0, Clockwise(kRings[0].direction), false)) a2 = end0;
    path.AddRingSegment(GetCenter(1), GetInnerRadius(1), GetOuterRadius(1), a1, a2, kSegmentSteps,
                        GSliderRadial::kClockwise);
    const float v2 = GetValueAngle(2), start2 = GetStartAngle(2), end2 = GetEndAngle(2);
    float b1 = v2 - s, b2 = v2 + s;
    if (s >= GAngleDistance(start2, v2, !Clockwise(kRings[2].direction), false)) b1 = start2;
    if (s >= GAngleDistance(end2, v2, Clockwise(kRings[2].direction), false)) b2 = end2;
    path.AddRingSegment(GetCenter(3), GetInnerRadius(3), GetOuterRadius(3), b1, b2, kSegmentSteps,
                        GSliderRadial::kCounterClockwise);
    path.GIFill::SetColor(kSpreadColour);
    path.GILine::SetColor(GRGB(255, 0, 0, 0));
    path.GILine::SetWidth(0);
    path.Draw(&port);
}

// A small dot half-way across each half ring marks the two positions.
void GKessaKnob::DrawPositionDots(GPort& port) {
    GPath path;
    for (long i : {0L, 2L}) {
        const float a = GInvertAngle(GetValueAngle(i));
        const float r = (GetInnerRadius(i) + GetOuterRadius(i)) * 0.5f;
        const Point c = GetCenter(i);
        path.AddCircle({c.x + GCos(a, 1) * r, c.y + GSin(a, 1) * r}, 1.0f);
    }
    const GRGB colour = GKessaPalette::kCyan.Brighter(50);
    path.GILine::SetColor(colour);
    path.GIFill::SetColor(colour);
    path.GILine::SetWidth(1.0f);
    path.Draw(&port);
}
