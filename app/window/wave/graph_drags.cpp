#include "app/window/wave/graph_drags.h"

#include <algorithm>
#include <cmath>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/small_functions.h"

using platform::appkit::Point;
using platform::appkit::Rect;

namespace {

constexpr double kDragStart = 2.0;      // pixels before a drag takes effect
constexpr double kMaxGain = 8.0;
constexpr int64_t kSnapZone = 3;        // pixels either side of a snap position
constexpr int kCursorFadeBoundSnap = 14;

}  // namespace

void SvGraphDragBase::startDrag() {
    m_started = true;
    if (SvDocData* doc = m_region.docData()) m_record = doc->undoMgr_rgnWillChange(&m_region, m_changeType);
    m_host.pushCursor(m_cursor);
}

void SvGraphDragBase::endDrag() {
    if (!m_started) return;
    if (m_changed) {
        if (SvDocData* doc = m_region.docData()) doc->undoMgr_rgnDidChange(m_record);
    }
    m_host.popCursor();
}

std::unique_ptr<SvGraphDrag> SvGraphDrag_Begin(SvRegion& region, SvWaveEditHost& host, int code, Point mouseDown,
                                               bool option) {
    host.tooltipHide();
    if (code >= kSvRgnElem_firstControlPoint && code <= kSvRgnElem_lastControlPoint)
        return std::make_unique<SvFadePointDrag>(region, host, code, mouseDown, option);
    if (code >= kSvRgnElem_fadeInEnd0 && code <= kSvRgnElem_fadeOutStart1)
        return SvFadeBoundDrag::make(region, host, code, mouseDown);
    if (code == kSvRgnElem_gainLeft || code == kSvRgnElem_gainRight)
        return std::make_unique<SvGainDrag>(region, host, code, mouseDown, option);
    return nullptr;
}

bool SvGraphDrag_End(SvRegion& region, SvGraphDrag& drag) {
    const bool changed = drag.finish();
    if (changed && region.docData() != nullptr) region.docData()->dataChange_rgnGraph(true);
    return changed;
}

// Gain line.

SvGainDrag::SvGainDrag(SvRegion& region, SvWaveEditHost& host, int code, Point mouseDown, bool option)
    : SvGraphDragBase(region, host, kSvRgnChange_gain, 21),
      m_channel(code == kSvRgnElem_gainRight ? 1 : 0),
      m_oneChannel(option),
      m_gain0(region.gainForChannel(m_channel)),
      m_difference(region.gainForChannel(0) - region.gainForChannel(1)),
      m_y0(mouseDown.y),
      m_lastY(mouseDown.y),
      m_tooltipKind(option ? m_channel + 1 : 0) {
    host.tooltipGain(region, m_tooltipKind);
}

void SvGainDrag::dragTo(Point p, bool) {
    if (!m_started) {
        if (std::fabs(p.y - m_y0) < kDragStart) return;
        startDrag();
    }
    if (p.y == m_lastY) return;
    m_lastY = p.y;
    const double gain = SvGainFromDrag(static_cast<float>(m_y0), m_gain0, static_cast<float>(p.y));
    m_region.setGain(gain, m_channel);
    if (!m_oneChannel) {
        // The other channel keeps its distance, within the gain range.
        double other = m_channel == 1 ? gain + m_difference : gain - m_difference;
        other = std::clamp(other, 0.0, kMaxGain);
        m_region.setGain(other, 1 - m_channel);
    }
    m_host.tooltipGain(m_region, m_tooltipKind);
    m_host.invalidateRegion(m_region);
    m_changed = true;
}

bool SvGainDrag::finish() {
    endDrag();
    m_host.tooltipHide();
    return m_changed;
}

// Fade bound.

std::unique_ptr<SvFadeBoundDrag> SvFadeBoundDrag::make(SvRegion& region, SvWaveEditHost& host, int code,
                                                       Point mouseDown) {
    const bool fadeIn = code == kSvRgnElem_fadeInEnd0 || code == kSvRgnElem_fadeInEnd1;
    if (!fadeIn && code != kSvRgnElem_fadeOutStart0 && code != kSvRgnElem_fadeOutStart1) return nullptr;
    const SvRgnFadePoints graph = SvRgnGraph_Get(region, host);
    const SvRgnFades& lane = graph.lanes[0];
    const double offset = host.offsetPixels();
    auto abs = [offset](double x) { return static_cast<int64_t>(offset + x); };

    std::unique_ptr<SvFadeBoundDrag> drag(new SvFadeBoundDrag(region, host, fadeIn));
    const int64_t length = region.audioLength();
    if (fadeIn) {
        drag->m_available = length - region.fadeOutLength();
        drag->m_xMin = abs(lane.fadeIn.start.x);
        drag->m_xMax = abs(lane.fadeOut.start.x);
        drag->m_snapLength = -region.offsetToPrevRgn();
        drag->m_xSnap = host.absPixelsFromAudioFrames(region.startAbsTime() + drag->m_snapLength);
        drag->m_hasNext = true;  // a fade-in snaps to the overlap before it
    } else {
        drag->m_available = length - region.fadeInLength();
        drag->m_xMin = abs(lane.fadeIn.end.x);
        drag->m_xMax = abs(lane.fadeOut.end.x);
        if (SvRegion* next = region.nextRegion()) {
            drag->m_hasNext = true;
            drag->m_snapLength = -next->offsetToPrevRgn();
            drag->m_xSnap = host.absPixelsFromAudioFrames(next->startAbsTime());
        }
    }
    if (drag->m_xMax - drag->m_xMin <= 2 || drag->m_available < 0) return nullptr;
    drag->m_x0 = mouseDown.x;
    host.tooltipFadeLength(region, fadeIn);
    return drag;
}

void SvFadeBoundDrag::snapCursor(bool inZone) {
    if (inZone && !m_snapPushed) {
        m_host.pushCursor(kCursorFadeBoundSnap);
        m_snapPushed = true;
    } else if (!inZone && m_snapPushed) {
        m_host.popCursor();
        m_snapPushed = false;
    }
}

void SvFadeBoundDrag::dragTo(Point p, bool option) {
    double x = p.x;
    if (!m_started) {
        if (std::fabs(x - m_x0) < kDragStart) return;
        startDrag();
    }
    m_host.dragAndScroll(x);
    const double offset = m_host.offsetPixels();
    bool pinned = false;
    if (offset + x < static_cast<double>(m_xMin)) {
        x = static_cast<double>(m_xMin) - offset;
        pinned = m_fadeIn;
    } else if (offset + x > static_cast<double>(m_xMax)) {
        x = static_cast<double>(m_xMax) - offset;
        pinned = !m_fadeIn;
    }
    if (m_lastX && *m_lastX == x && m_lastPinned == pinned) return;
    m_lastX = x;
    m_lastPinned = pinned;

    const int64_t len =
        std::llrint((offset + x - static_cast<double>(m_xMin)) * static_cast<double>(m_available) /
                    static_cast<double>(m_xMax - m_xMin));
    const int64_t raw = m_fadeIn ? len : m_available - len;
    const bool snapping = !option && !pinned && m_hasNext;
    const double abs = offset + x;
    const bool inZone = snapping && abs >= static_cast<double>(m_xSnap - kSnapZone) &&
                        abs < static_cast<double>(m_xSnap + kSnapZone);
    snapCursor(inZone);
    if (m_fadeIn)
        m_region.setAutoFadeIn(inZone);
    else
        m_region.setAutoFadeOut(inZone);
    m_region.setFadeLength(inZone ? m_snapLength : raw, m_fadeIn);
    m_host.tooltipFadeLength(m_region, m_fadeIn);
    m_host.invalidateRegion(m_region);
    m_changed = true;
}

bool SvFadeBoundDrag::finish() {
    if (m_started) {
        snapCursor(false);
        endDrag();
    }
    m_host.tooltipHide();
    return m_changed;
}

// Fade-curve control points.

namespace {
bool controlPointOfFadeIn(int code) { return (code - kSvRgnElem_firstControlPoint) % 6 < 3; }
}  // namespace

SvFadePointDrag::SvFadePointDrag(SvRegion& region, SvWaveEditHost& host, int code, Point mouseDown, bool option)
    : SvGraphDragBase(region, host,
                      controlPointOfFadeIn(code) ? kSvRgnChange_fadeInCurve : kSvRgnChange_fadeOutCurve, 17),
      m_fadeIn(controlPointOfFadeIn(code)),
      m_down(mouseDown),
      m_last(mouseDown) {
    const int index = code - kSvRgnElem_firstControlPoint;  // 0..11
    const int laneIndex = index / 6;
    const int which = index % 3;  // 0 A, 1 both, 2 B
    const SvRgnFadePoints graph = SvRgnGraph_Get(region, host);
    const SvFadePoints& fade = m_fadeIn ? graph.lanes[laneIndex].fadeIn : graph.lanes[laneIndex].fadeOut;
    // The points are kept in, and set through, the rectangle the curve is
    // drawn in, so that a point stays where it was dropped.
    m_rect = fade.rect;
    m_a = fade.a;
    m_b = fade.b;
    m_single = which != 1 && !option;
    m_grabbedA = which == 0;
    if (which == 1) {
        m_offsetA = m_offsetB = Point{0, 0};
    } else {
        const Point grabbed = which == 0 ? m_a : m_b;
        m_offsetA = Point{m_a.x - grabbed.x, m_a.y - grabbed.y};
        m_offsetB = Point{m_b.x - grabbed.x, m_b.y - grabbed.y};
    }
}

Point SvFadePointDrag::clamp(Point p) const {
    return Point{std::clamp(p.x, m_rect.left(), std::max(m_rect.left(), m_rect.right())),
                 std::clamp(p.y, m_rect.top(), std::max(m_rect.top(), m_rect.bottom()))};
}

void SvFadePointDrag::dragTo(Point p, bool) {
    if (!m_started) {
        if (std::fabs(p.x - m_down.x) < kDragStart && std::fabs(p.y - m_down.y) < kDragStart) return;
        startDrag();
        m_last = clamp(m_down);
    }
    const Point q = clamp(p);
    if (q.x == m_last.x && q.y == m_last.y) return;
    m_last = q;
    if (m_single) {
        (m_grabbedA ? m_a : m_b) = q;
    } else {
        m_a = clamp(Point{q.x + m_offsetA.x, q.y + m_offsetA.y});
        m_b = clamp(Point{q.x + m_offsetB.x, q.y + m_offsetB.y});
    }
    // A fade narrower or lower than a pixel has no shape to take from points.
    if (m_rect.size.width <= 0.0 || m_rect.size.height <= 0.0) return;
    SvFadeCurve& curve = m_fadeIn ? m_region.fadeInCurve() : m_region.fadeOutCurve();
    curve.setControlPoints({m_a.x, m_a.y}, {m_b.x, m_b.y},
                           {m_rect.origin.x, m_rect.origin.y, m_rect.size.width, m_rect.size.height}, m_fadeIn);
    m_host.invalidateRegion(m_region);
    m_changed = true;
}

bool SvFadePointDrag::finish() {
    endDrag();
    return m_changed;
}
