// Presses and drags of the track pair: handles along their tracks, pairs
// along and away from the middle line, value boxes up and down. Drawing is
// in track_pair_control_drawing.cpp.

#include "toolkit/views/special/track_pair_control.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kValueCount = 4;
// A press this close (a 10 x 10 square) grabs a handle or a midpoint.
constexpr float kGrabRadius = 5;
// A pair pulled further than this part of the middle line's length from
// the line starts to spread; the spread counts fully from 0.1 on.
constexpr float kSpreadThreshold = 0.15f;
constexpr float kFullSpread = 0.1f;
constexpr float kBoxTravel = 64;

bool Near(const GView::Point& p, const GView::Point& target) {
    return target.x - kGrabRadius <= p.x && p.x < target.x + kGrabRadius && target.y - kGrabRadius <= p.y &&
           p.y < target.y + kGrabRadius;
}

bool InBox(const GView::Rect& box, const GView::Point& p) {
    return box.left <= p.x && p.x < box.right && box.top <= p.y && p.y < box.bottom;
}

bool WithinSpan(const GLine& line, const GView::Point& p) {
    const float minX = std::min(line.p0.x, line.p1.x), maxX = std::max(line.p0.x, line.p1.x);
    const float minY = std::min(line.p0.y, line.p1.y), maxY = std::max(line.p0.y, line.p1.y);
    return minX <= p.x && p.x < maxX && minY <= p.y && p.y < maxY;
}

float RelativeDistance(const GLine& line, const GView::Point& p) { return line.GetRelativeDistance(GLine(p, p)); }

float Distance(const GView::Point& a, const GView::Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

GTrackPairControl::GTrackPairControl(GView* parent, const TInfo& info, unsigned long tag)
    : GControl(parent, info, static_cast<long>(tag), 0, 0, 0, kValueCount), frame_(GetBounds()) {}

void GTrackPairControl::PlaceHandles() {
    for (long i = 0; i < kValueCount; ++i)
        handles_[static_cast<size_t>(i)] = TrackOf(i).GetPointAt(GetNormValue(i));
    segments_ = {GLine(handles_[0], handles_[1]), GLine(handles_[2], handles_[3])};
    midpoints_ = {segments_[0].GetPointAt(0.5f), segments_[1].GetPointAt(0.5f)};
}

long GTrackPairControl::ValueAt(long id, float fraction) const {
    const float min = static_cast<float>(GetMinValue(id)), range = static_cast<float>(GetValueRange(id));
    return static_cast<long>(std::floor(min + range * fraction + 0.5f));
}

// ---- Presses ----

GControl::GHotSpot GTrackPairControl::HitTestHotSpot(const Point& p) {
    for (long i = 0; i < kValueCount; ++i) {
        const Point& handle = handles_[static_cast<size_t>(i)];
        if (Near(p, handle)) {
            SetDragOffset({p.x - handle.x, p.y - handle.y});
            return {kHandlePart, i};
        }
    }
    for (long pair = 0; pair < 2; ++pair) {
        const Point& middle = midpoints_[static_cast<size_t>(pair)];
        if (Near(p, middle)) {
            SetDragOffset({p.x - middle.x, p.y - middle.y});
            return {kPairPart, pair};
        }
    }
    for (long i = 0; i < kValueCount; ++i) {
        const Rect& box = boxes_[static_cast<size_t>(i)];
        if (InBox(box, p)) {
            SetDragOffset({p.x - (box.left + box.right) * 0.5f, p.y - (box.top + box.bottom) * 0.5f});
            return {kBoxPart, i};
        }
    }
    return {0, 0};
}

void GTrackPairControl::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    const Point& mouse = GetCurrentMousePoint();
    const Point p{mouse.x - GetDragOffset().x, mouse.y - GetDragOffset().y};
    if (hotSpot.part == kHandlePart) TrackHandle(hotSpot.subPart, p);
    else if (hotSpot.part == kPairPart) TrackPair(hotSpot.subPart, p);
    else TrackBox(hotSpot.subPart, p);
}

// The foot of the pointer on the track; beyond an end of the track the
// value sits at that end.
void GTrackPairControl::TrackHandle(long id, const Point& p) {
    const GLine& track = TrackOf(id);
    const Point foot = track.LinePointPerp(p);
    float a = 0;
    if (WithinSpan(track, foot)) a = std::min(RelativeDistance(track, foot), 1.0f);
    else a = foot.x >= std::max(track.p0.x, track.p1.x) ? 1.0f : 0.0f;
    if (SetValue(ValueAt(id, a), false, true, false, id, kMouseEdit)) Invalidate();
}

// What a pair drag measures from: the pair's values and where its segment
// crossed the middle line at the press. Measured from the values of the
// moment instead, each drag event would add the whole way travelled again
// until the next drawing moved the segment.
void GTrackPairControl::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (hotSpot.part != kPairPart) return;
    const long lo = hotSpot.subPart == 0 ? 0 : 2;
    pressNorm_ = {GetNormValue(lo), GetNormValue(lo + 1)};
    const Point crossing = kMiddleLine.GetIntersection(segments_[hotSpot.subPart == 0 ? 0 : 1]);
    pressCrossing_ = RelativeDistance(kMiddleLine, crossing);
}

// Near the middle line the pair slides along the tracks with its ends
// keeping their offsets; pulled away it blends both ends towards the
// pointer's place on the line, spread apart by the pull.
void GTrackPairControl::TrackPair(long pair, const Point& p) {
    const long lo = pair == 0 ? 0 : 2, hi = lo + 1;
    const Point foot = kMiddleLine.LinePointPerp(p);
    float t = RelativeDistance(kMiddleLine, foot);
    if (!WithinSpan(kMiddleLine, foot) && t < 1) t = -t;
    const float pull = Distance(p, foot) / kMiddleLine.GetLength() - kSpreadThreshold;
    float spread = 0, weight = 0;
    if (pull >= 0) {
        spread = pull * 0.5f;
        weight = spread > kFullSpread ? 1.0f : spread * 10.0f;
    }
    if (p.y > foot.y) spread = -spread;
    float aLo = t, aHi = t;
    if (t > 0 && t < 1) {
        const float e = t - pressCrossing_;
        aLo = (1 - weight) * (pressNorm_[0] + e) + weight * (t + spread);
        aHi = (1 - weight) * (pressNorm_[1] + e) + weight * (t - spread);
    } else if (spread != 0) {
        aLo = (1 - weight) * t + weight * (t + spread);
        aHi = (1 - weight) * t + weight * (t - spread);
    }
    const bool changedLo = SetValue(ValueAt(lo, std::clamp(aLo, 0.0f, 1.0f)), false, true, false, lo, kMouseEdit);
    const bool changedHi = SetValue(ValueAt(hi, std::clamp(aHi, 0.0f, 1.0f)), false, true, false, hi, kMouseEdit);
    if (changedLo || changedHi) Invalidate();
}

// 64 pixels up add the distance from the start value to the farther end of
// the range, 64 down take it off; the value's clamping keeps it in range.
void GTrackPairControl::TrackBox(long id, const Point& p) {
    if (GetValueRange(id) <= 0) return;
    const Rect& box = boxes_[static_cast<size_t>(id)];
    const float k = ((box.top + box.bottom) * 0.5f - p.y) / kBoxTravel;
    const long start = GetStartValue(id);
    const long reach = std::max(std::labs(GetMaxValue(id) - start), std::labs(GetMinValue(id) - start));
    const long value = static_cast<long>(std::floor(static_cast<float>(start) + static_cast<float>(reach) * k + 0.5f));
    if (SetValue(value, false, true, true, id, kMouseEdit)) Invalidate();
}

void GTrackPairControl::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}
