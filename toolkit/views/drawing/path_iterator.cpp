#include "toolkit/views/drawing/path_iterator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Point = GGeoPoint<float>;

// Per coordinate, the larger of |3a + b| and |b| of the power form
// P(t) = ((a t + b) t + c) t + P0.
float SecondDifference(float p0, float p1, float p2, float p3) {
    const float c = 3 * (p1 - p0);
    const float b = 3 * (p2 - p1) - c;
    const float a = p3 - p0 - c - b;
    return std::max(std::fabs(3 * a + b), std::fabs(b));
}

// A nudge that keeps a segment parallel to an axis off a division by zero,
// pointing away from the window's near side.
float NonZero(float d, float nearSide, float from) {
    if (d != 0) return d;
    return nearSide < from ? -1e-10f : 1e-10f;
}

}  // namespace

GPathIterator::GPathIterator() = default;

void GPathIterator::Begin() {
    startPending_ = true;
    count_ = 0;
}

void GPathIterator::MoveTo(const Point& point) {
    if (startPending_) {
        start_ = point;
        startPending_ = false;
    }
    current_ = point;
}

void GPathIterator::SegmentTo(const Point& point) {
    Segment(current_, point);
    ++count_;
    current_ = point;
}

void GPathIterator::LineTo(const Point& point) { SegmentTo(point); }

// Forward differences: each step adds the first difference, which grows by
// the constant second difference.
void GPathIterator::QuadTo(const Point& control, const Point& end) {
    const Point p0 = current_;
    const Point bend(p0.x - 2 * control.x + end.x, p0.y - 2 * control.y + end.y);
    const Point d2(2 * step2_ * bend.x, 2 * step2_ * bend.y);
    Point d(2 * step_ * (control.x - p0.x) + step2_ * bend.x, 2 * step_ * (control.y - p0.y) + step2_ * bend.y);
    Point point = p0;
    for (int32_t i = 1; i < steps_; ++i) {
        point = {point.x + d.x, point.y + d.y};
        SegmentTo(point);
        d = {d.x + d2.x, d.y + d2.y};
    }
    SegmentTo(end);
}

int32_t GPathIterator::CubicSteps(const Point& p0, const Point& p1, const Point& p2, const Point& p3) {
    const float m = std::max(SecondDifference(p0.x, p1.x, p2.x, p3.x), SecondDifference(p0.y, p1.y, p2.y, p3.y));
    if (!std::isfinite(m)) return 0;
    const float steps = std::floor(std::sqrt(m) + 0.5f);
    return static_cast<int32_t>(std::min(steps, static_cast<float>(kMaxCubicSteps)));
}

void GPathIterator::CubicTo(const Point& control1, const Point& control2, const Point& end) {
    const Point p0 = current_;
    const int32_t steps = CubicSteps(p0, control1, control2, end);
    const Point c(3 * (control1.x - p0.x), 3 * (control1.y - p0.y));
    const Point b(3 * (control2.x - control1.x) - c.x, 3 * (control2.y - control1.y) - c.y);
    const Point a(end.x - p0.x - c.x - b.x, end.y - p0.y - c.y - b.y);
    const float dt = steps > 0 ? 1.0f / static_cast<float>(steps) : 0;
    float t = 0;
    for (int32_t i = 1; i < steps; ++i) {
        t += dt;
        SegmentTo({((a.x * t + b.x) * t + c.x) * t + p0.x, ((a.y * t + b.y) * t + c.y) * t + p0.y});
    }
    SegmentTo(end);
}

// The centre lies on the perpendicular bisector of the chord, on the side
// that makes the arc run towards growing angles. Radii too small to reach
// both points leave no centre (h > 1 makes it NaN) and the arc becomes one
// straight segment; the angle span stays below a full turn, so the steps
// are bounded whatever the operands.
void GPathIterator::ArcTo(const Point& radii, const Point& end, float, int32_t, int32_t) {
    const Point p0 = current_;
    const Point mid((p0.x + end.x) / 2, (p0.y + end.y) / 2);
    const Point s((p0.x - mid.x) / radii.x, (p0.y - mid.y) / radii.y);
    const float h = std::sqrt(s.x * s.x + s.y * s.y);
    const float l = std::sqrt(1 - h * h);
    const Point centre(mid.x - (s.y / h) * l * radii.x, mid.y + (s.x / h) * l * radii.y);
    const float theta0 = std::atan2((p0.y - centre.y) / radii.y, (p0.x - centre.x) / radii.x);
    float theta1 = std::atan2((end.y - centre.y) / radii.y, (end.x - centre.x) / radii.x);
    if (theta1 < theta0) theta1 += 2 * std::numbers::pi_v<float>;
    for (float theta = theta0 + kArcStep; theta < theta1; theta += kArcStep)
        SegmentTo({centre.x + radii.x * std::cos(theta), centre.y + radii.y * std::sin(theta)});
    SegmentTo(end);
}

void GPathIterator::Close() {
    SegmentTo(start_);
    startPending_ = true;
}

int32_t GPathIterator::End() { return count_; }

void GPathIterator::Segment(const Point& p, const Point& q) {
    if (clipMode_) ClipSegment(p, q);
    else EmitSegment(p, q);
}

void GPathIterator::SetSteps(int32_t steps) {
    steps_ = std::max(steps, 1);
    step_ = 1.0f / static_cast<float>(steps_);
    step2_ = step_ * step_;
    step3_ = step2_ * step_;
}

void GPathIterator::SetClipRect(const GGeoRect<float>& window) {
    clip_ = window;
    clipOutput_.clear();
    clipMode_ = true;
}

// Each segment adds the corner it turns round outside the window, its entry
// point and its exit point, as far as they exist; the vertices of all the
// segments of a closed outline make its clipped polygon.
void GPathIterator::ClipSegment(const Point& p, const Point& q) {
    const float left = clip_.left, top = clip_.top, right = clip_.right - 1, bottom = clip_.bottom - 1;
    const float dx = NonZero(q.x - p.x, left, p.x), dy = NonZero(q.y - p.y, top, p.y);
    const float xIn = dx > 0 ? left : right, xOut = dx > 0 ? right : left;
    const float yIn = dy > 0 ? top : bottom, yOut = dy > 0 ? bottom : top;
    const float tInX = (xIn - p.x) / dx, tInY = (yIn - p.y) / dy;
    const float tIn1 = std::min(tInX, tInY), tIn2 = std::max(tInX, tInY);
    if (tIn1 > 1) return;
    if (tIn1 > 0) clipOutput_.push_back({xIn, yIn});
    if (tIn2 > 1) return;
    const float tOutX = (xOut - p.x) / dx, tOutY = (yOut - p.y) / dy;
    const float tOut = std::min(tOutX, tOutY);
    if (!(tIn2 > 0) && !(tOut > 0)) return;
    if (tIn2 <= tOut) {
        if (tIn2 > 0) {
            if (tInY < tInX) clipOutput_.push_back({xIn, p.y + tInX * dy});
            else clipOutput_.push_back({p.x + tInY * dx, yIn});
        }
        if (tOut >= 1) clipOutput_.push_back(q);
        else if (tOutY > tOutX) clipOutput_.push_back({xOut, p.y + dy * tOutX});
        else clipOutput_.push_back({p.x + dx * tOutY, yOut});
    } else {
        if (tInY < tInX) clipOutput_.push_back({xIn, yOut});
        else clipOutput_.push_back({xOut, yIn});
    }
}
