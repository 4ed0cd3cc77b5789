// The pad's point, its shares and its tracking. Drawing is in
// triangle_pad_drawing.cpp.

#include "toolkit/views/special/triangle_pad.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "toolkit/views/drawing/plane_geometry.h"

namespace {

constexpr long kValueCount = 2;
constexpr long kPadImage = 0;
constexpr float kFineScale = 0.25f;

// Ranges and boxes without extent map everything to their start.
float Ratio(float numerator, float denominator) { return denominator == 0 ? 0.0f : numerator / denominator; }

float Distance(const GView::Point& a, const GView::Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

GTrianglePad::GTrianglePad(GView* parent, const TInfo& info, long senderId, const Point& corner1,
                           const Point& corner2, const Point& corner3)
    : GControl(parent, info, senderId, 0, 0, 0, kValueCount), corners_{corner1, corner2, corner3} {
    for (const Point& corner : corners_) {
        box_.left = std::min(box_.left, corner.x);
        box_.top = std::min(box_.top, corner.y);
        box_.right = std::max(box_.right, corner.x);
        box_.bottom = std::max(box_.bottom, corner.y);
    }
}

GTrianglePad::GTrianglePad(GView* parent, const TInfo& info, long senderId, const Rect& box)
    : GControl(parent, info, senderId, 0, 0, 0, kValueCount),
      corners_{Point(std::trunc(box.left), std::trunc(box.top)), Point(std::trunc(box.right), std::trunc(box.bottom)),
               Point(0, 0)},
      box_(std::trunc(box.left), std::trunc(box.top), std::trunc(box.right), std::trunc(box.bottom)) {}

GView::Point GTrianglePad::GetValuePoint() const {
    const float u = Ratio(static_cast<float>(GetValue(0) - GetMinValue(0)), static_cast<float>(GetValueRange(0)));
    const float v = Ratio(static_cast<float>(GetValue(1) - GetMinValue(1)), static_cast<float>(GetValueRange(1)));
    return {box_.left + u * (box_.right - box_.left), box_.bottom + v * (box_.top - box_.bottom)};
}

bool GTrianglePad::IsOnCorner(const Point& p) const {
    for (const Point& corner : corners_)
        if (std::fabs(p.x - corner.x) < 1e-10f && std::fabs(p.y - corner.y) < 1e-10f) return true;
    return false;
}

// ---- Shares ----

// The share of corner k: where the line from the corner through P meets
// the opposite edge X, the share is |P - X| / |corner - X| (1 at the
// corner, 0 on the opposite edge).
std::string GTrianglePad::CornerShare(long k, const Point& p) const {
    const Point& corner = corners_[static_cast<size_t>(k)];
    float share = 1;
    if (Distance(p, corner) > 0) {
        const GLine opposite(corners_[static_cast<size_t>((k + 1) % 3)], corners_[static_cast<size_t>((k + 2) % 3)]);
        const Point x = GLine(corner, p).GetIntersection(opposite);
        share = Ratio(Distance(p, x), Distance(corner, x));
    }
    std::ostringstream text;
    text << share * 100 << "%";
    return text.str();
}

void GTrianglePad::ComputeShares() {
    if (!HasTriangle()) {
        shares_ = {GetValueDisplayText(0), GetValueDisplayText(1), std::string()};
        return;
    }
    const Point p = GetValuePoint();
    for (long k = 0; k < 3; ++k) shares_[static_cast<size_t>(k)] = CornerShare(k, p);
}

// ---- Presses ----

GControl::GHotSpot GTrianglePad::HitTestHotSpot(const Point& point) {
    GControl::HitTestHotSpot(point);
    return {HitTestNorm(point, kPadImage, 0, 0) ? 1 : 0, 0};
}

GView::Point GTrianglePad::KeepInTriangle(Point q) const {
    const GLine way({(box_.left + box_.right) * 0.5f, (box_.top + box_.bottom) * 0.5f}, q);
    for (long k = 0; k < 3; ++k) {
        const GLine edge(corners_[static_cast<size_t>(k)], corners_[static_cast<size_t>((k + 1) % 3)]);
        float t = 0;
        if (Cross(way, edge, t) == kLinesSkewCrossing) {
            q = way.GetPointAt(t);
            break;
        }
    }
    for (const Point& corner : corners_)
        if (Distance(q, corner) < kSnapDistance) return corner;
    return q;
}

void GTrianglePad::TrackMouseBegin(const GHotSpot& hotSpot) {
    ComputeShares();
    GControl::TrackMouseBegin(hotSpot);
    RedrawNow();
}

void GTrianglePad::TrackMouse(const GHotSpot&, bool, bool) {
    SetMouseTracking(true);
    const Point& mouse = GetCurrentMousePoint();
    Point q{mouse.x - GetDragOffset().x, mouse.y - GetDragOffset().y};
    if (HasTriangle()) q = KeepInTriangle(q);
    const float x = static_cast<float>(GetMinValue(0)) +
                    Ratio((q.x - box_.left) * static_cast<float>(GetValueRange(0)), box_.right - box_.left);
    const float y = static_cast<float>(GetMaxValue(1)) +
                    Ratio((q.y - box_.top) * static_cast<float>(-GetValueRange(1)), box_.bottom - box_.top);
    const bool changedX = SetValue(static_cast<long>(std::floor(x + 0.5f)), false, true, false, 0, kMouseEdit);
    const bool changedY = SetValue(static_cast<long>(std::floor(y + 0.5f)), false, true, false, 1, kMouseEdit);
    ComputeShares();
    if (changedX || changedY) RedrawNow();
}

void GTrianglePad::ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) {
    shares_ = {};
    GControl::ResetHotSpotIfMouseOutside(hotSpot, inside);
    RedrawNow();
}

bool GTrianglePad::HandleOptionClickReset(const GHotSpot& hotSpot) {
    const bool first = GControl::HandleOptionClickReset({hotSpot.part, 0});
    const bool second = GControl::HandleOptionClickReset({hotSpot.part, 1});
    return first || second;
}

float GTrianglePad::GetMouseScale(long, long mode) { return mode <= 0 ? 1.0f : kFineScale; }
