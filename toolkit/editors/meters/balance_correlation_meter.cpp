#include "toolkit/editors/meters/balance_correlation_meter.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"

namespace {

bool StoreClamped(float& field, float v) {
    const float clamped = std::clamp(v, -1.0f, 1.0f);
    if (clamped == field) return false;
    field = clamped;
    return true;
}

// Weaker agreement draws fainter: 0.2 of the alpha at 0, all of it at -1.
float Emphasis(float v) { return 0.8f * std::fabs(v) + 0.2f; }

}  // namespace

bool GBalanceCorrelationMeter::SetBalance(float v) { return StoreClamped(balance_, v); }
bool GBalanceCorrelationMeter::SetCorrelation(float v) { return StoreClamped(correlation_, v); }
bool GBalanceCorrelationMeter::SetHold(float v) { return StoreClamped(hold_, v); }

GBalanceCorrelationMeter::Segment GBalanceCorrelationMeter::SegmentFor(float v, int mode) const {
    const Point& p = geometry_.p;
    const Point& q = geometry_.q;
    if ((mode == 0 && v < 0.0f) || (mode == 1 && v > 0.0f)) return {p, q};
    const float t = (1.0f + balance_) * 0.5f, m = std::fabs(v);
    const Point axis(q.x - p.x, q.y - p.y);
    const Point centre(p.x + t * axis.x, p.y + t * axis.y);
    const Point start(p.x + t * axis.x * m, p.y + t * axis.y * m);
    const Point end(centre.x + (1.0f - t) * axis.x * (1.0f - m), centre.y + (1.0f - t) * axis.y * (1.0f - m));
    return {start, end};
}

bool GBalanceCorrelationMeter::Line(GPort* port, long part, long state, const Point& a, const Point& b, float alpha) {
    // Only the exact style: the look-up falls back to (part, 0) and (0, 0),
    // which would draw every part in the marker's look.
    const GILine* stored = GetInfo(part, state);
    const bool inherited = (state != 0 && stored == GetInfo(part, 0)) || ((part != 0 || state != 0) && stored == GetInfo(0, 0));
    if (!stored || inherited || !(stored->GetLineWidth() > 0.0f)) return false;
    GRGB colour = stored->GetLineColor();
    colour.a = static_cast<uint8_t>(std::clamp(colour.a * alpha, 0.0f, 255.0f));
    const float width = stored->GetLineWidth();
    if (width <= 1.0f) {
        port->GILine::SetColor(colour);
        port->GILine::SetWidth(width);
        port->DrawLine(a, b, true);
        return true;
    }
    // The port's lines are hairlines: a wider style is stroked as a path.
    GPath path;
    path.SetNoFill();
    path.GILine::SetColor(colour);
    path.GILine::SetWidth(width);
    path.AddMoveTo(a);
    path.AddLineTo(b);
    path.DrawInPort(port);
    return true;
}

void GBalanceCorrelationMeter::Draw(GPort* port) {
    if (!port) return;
    const Point& p = geometry_.p;
    const Point& q = geometry_.q;
    Line(port, 3, 0, p, q, 1.0f);
    if (hold_ < 0.0f) {
        const Segment outer = SegmentFor(hold_, 1);
        Line(port, 2, 1, p, outer.first, Emphasis(hold_));
        Line(port, 2, 1, q, outer.second, Emphasis(hold_));
    }
    const Segment agreement = SegmentFor(correlation_, 0);
    Line(port, 1, 0, agreement.first, agreement.second, 1.0f);
    if (correlation_ < 0.0f) {
        const Segment outer = SegmentFor(correlation_, 1);
        Line(port, 1, 1, p, outer.first, Emphasis(correlation_) * alphaScale);
        Line(port, 1, 1, q, outer.second, Emphasis(correlation_) * alphaScale);
    }
    const float length = std::hypot(q.x - p.x, q.y - p.y);
    if (length > 0.0f) {
        const Segment marker = SegmentFor(1.0f - geometry_.markerLength / length, 0);
        Line(port, 0, 0, marker.first, marker.second, 1.0f);
    }
}
