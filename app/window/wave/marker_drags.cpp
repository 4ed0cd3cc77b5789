#include "app/window/wave/marker_drags.h"

#include <cmath>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"

using platform::appkit::Point;
using platform::appkit::Rect;

namespace {

constexpr double kDragStart = 2.0;
constexpr double kFlagHeight = 15.0;
constexpr double kNarrowPause = 6.0;
constexpr int kCursorMarkerAuto = 4;
constexpr int kCursorMarkerMove = 3;
constexpr int kCursorPause = 7;

bool contains(const Rect& r, Point p) {
    return p.x >= r.left() && p.x < r.right() && p.y >= r.top() && p.y < r.bottom();
}

}  // namespace

Rect SvMarkerFlag_Rect(const SvWaveEditHost& host, bool lowerLine, double x, double width) {
    const double bottom = host.markerBarBottom(lowerLine);
    return Rect{{x, bottom - (lowerLine ? 13.0 : 14.0)}, {width, kFlagHeight}};
}

double SvMarkerFlag_X(const SvWaveEditHost& host, int64_t discTime) {
    return std::rint(host.locPixelsFromAudioFrames(discTime)) + 0.5;
}

SvRegionMarker* SvMarker_UnderPointOneRgn(const SvRegion& region, const SvWaveEditHost& host, Point p, int* part) {
    const bool lower = region.isAtBottom();
    const bool command = host.commandKeyDown();
    auto flag = [&](double x, double width) { return contains(SvMarkerFlag_Rect(host, lower, x, width), p); };
    auto hit = [part](SvRegionMarker* marker, int which) {
        if (part != nullptr) *part = which;
        return marker;
    };
    for (SvRegionMarker* marker : region.sortedMarkers()) {
        const double x = SvMarkerFlag_X(host, marker->absTime());
        if (!marker->isTrackStart()) {
            if (flag(x - 6.0, 13.0)) return hit(marker, kSvMarkerPart_marker);
            continue;
        }
        if (marker->pauseLength() <= 0) {
            if (flag(x - 8.0, 8.0)) return hit(marker, command ? kSvMarkerPart_marker : kSvMarkerPart_pauseStart);
            if (flag(x, 8.0)) return hit(marker, command ? kSvMarkerPart_trackStart : kSvMarkerPart_marker);
            continue;
        }
        const double xp = SvMarkerFlag_X(host, marker->firstAbsTime());
        if (x - xp >= kNarrowPause) {
            if (flag(xp - 8.0, 8.0)) return hit(marker, kSvMarkerPart_pauseStart);
            if (flag(xp, x - xp)) return hit(marker, kSvMarkerPart_marker);
            if (flag(x, 8.0)) return hit(marker, kSvMarkerPart_trackStart);
        } else {
            if (flag(xp - 8.0, 8.0)) return hit(marker, command ? kSvMarkerPart_marker : kSvMarkerPart_pauseStart);
            if (flag(xp, x + 8.0 - xp)) return hit(marker, command ? kSvMarkerPart_trackStart : kSvMarkerPart_marker);
        }
    }
    if (part != nullptr) *part = kSvMarkerPart_none;
    return nullptr;
}

SvRegionMarker* SvMarker_UnderPoint(const SvRegion& region, const SvWaveEditHost& host, Point p, int* part) {
    if (SvRegionMarker* marker = SvMarker_UnderPointOneRgn(region, host, p, part)) return marker;
    if (const SvDocData* doc = region.docData()) {
        for (const auto& other : doc->rgnArray()) {
            if (other.get() == &region) continue;
            if (SvRegionMarker* marker = SvMarker_UnderPointOneRgn(*other, host, p, part)) return marker;
        }
    }
    return nullptr;
}

SvMarkerDragBase::SvMarkerDragBase(SvRegion& receiver, SvRegionMarker& marker, SvWaveEditHost& host, double x0,
                                   int cursor)
    : m_receiver(receiver),
      m_marker(marker),
      m_host(host),
      m_lowerLine(marker.isAtBottom()),
      m_x0(x0),
      m_lastX(x0),
      m_cursor(cursor) {}

bool SvMarkerDragBase::startedAt(double x) {
    if (m_started) return true;
    if (std::fabs(x - m_x0) < kDragStart) return false;
    m_started = true;
    if (SvDocData* doc = m_marker.docData()) m_record = doc->undoMgr_oneMarkerWillChange(&m_marker);
    m_host.pushCursor(m_cursor);
    return true;
}

bool SvMarkerDragBase::autoArea(double x, bool option, bool indexOne, int64_t& position, int64_t& pause) {
    bool inArea = false;
    if (!option) {
        int64_t snappedPosition = position;
        int64_t snappedPause = pause;
        inArea = m_receiver.inAutoTrackStartArea(static_cast<float>(x), indexOne, snappedPosition, snappedPause);
        if (inArea) {
            position = snappedPosition;
            pause = snappedPause;
        }
    }
    if (inArea && !m_autoPushed) {
        m_host.pushCursor(kCursorMarkerAuto);
        m_autoPushed = true;
    } else if (!inArea && m_autoPushed) {
        m_host.popCursor();
        m_autoPushed = false;
    }
    return inArea;
}

void SvMarkerDragBase::popCursors() {
    if (m_autoPushed) m_host.popCursor();
    m_autoPushed = false;
    m_host.popCursor();
}

void SvMarkerDragBase::redrawBars() {
    m_host.provChange_trackingMarker();
    m_host.invalidateMarkerBar(m_lowerLine);
    if (m_host.timeBarUsesTrackTime()) m_host.invalidateTimeBars();
}

// Moving a marker.

SvMarkerMoveDrag::SvMarkerMoveDrag(SvRegion& receiver, SvRegionMarker& marker, SvWaveEditHost& host, double x0)
    : SvMarkerDragBase(receiver, marker, host, x0, kCursorMarkerMove),
      m_pause0(marker.pauseLength()),
      m_grab(SvMarkerFlag_X(host, marker.absTime()) - x0) {
    host.tooltipMarkerTime(marker);
}

void SvMarkerMoveDrag::dragTo(double x, bool option) {
    if (!startedAt(x)) return;
    m_host.dragAndScroll(x);
    if (x == m_lastX) return;
    m_host.invalidateMarker(m_marker);
    if (m_marker.isTrackStart()) {
        int64_t position =
            m_host.audioFramesFromAbsPixels(static_cast<int64_t>(m_grab + x + m_host.offsetPixels()));
        int64_t pause = m_pause0;
        autoArea(x, option, true, position, pause);
        m_marker.setAbsTime(position);
        m_marker.setPauseLength(pause);
    } else {
        // Index points move by whole pixels from where they were grabbed.
        m_marker.movePositionByFrames(m_host.audioFramesFromAbsPixels(static_cast<int64_t>(x - m_lastX)));
    }
    m_lastX = x;
    m_changed = true;
    m_host.tooltipMarkerTime(m_marker);
    m_host.invalidateMarker(m_marker);
    redrawBars();
}

void SvMarkerMoveDrag::finish() {
    if (m_started) {
        if (m_changed) {
            m_marker.updateRgnOwnership_noUpdate();
            m_host.markersWereMovedInWave();
        }
        if (SvDocData* doc = m_marker.docData()) doc->undoMgr_markersPositionDidMove(m_record);
        popCursors();
    }
    m_host.tooltipHide();
}

// Moving one end of a pause.

SvPauseDrag::SvPauseDrag(SvRegion& receiver, SvRegionMarker& marker, SvWaveEditHost& host, double x0,
                         bool asPauseStart)
    : SvMarkerDragBase(receiver, marker, host, x0, kCursorPause),
      m_asPauseStart(asPauseStart),
      m_anchor(asPauseStart ? marker.absTime() : marker.firstAbsTime()) {
    host.tooltipPauseLength(marker);
}

void SvPauseDrag::dragTo(double x, bool option) {
    if (!startedAt(x)) return;
    m_host.dragAndScroll(x);
    if (x == m_lastX) return;
    m_lastX = x;
    m_host.invalidateMarker(m_marker);
    int64_t position = m_anchor;
    int64_t pauseStart = m_anchor;
    if (m_asPauseStart)
        pauseStart = m_host.audioFramesFromLocPixels(x);
    else
        position = m_host.audioFramesFromLocPixels(x - 1.0);
    int64_t pause = position - pauseStart;
    if (pause < 0) pause = 0;
    autoArea(x, option, !m_asPauseStart, position, pause);
    m_marker.setAbsTime(position);
    m_marker.setPauseLength(pause);
    m_changed = true;
    m_host.tooltipPauseLength(m_marker);
    m_host.invalidateMarker(m_marker);
    redrawBars();
}

void SvPauseDrag::finish() {
    if (m_started) {
        SvDocData* doc = m_marker.docData();
        if (doc != nullptr) {
            if (m_changed) doc->dataChange_marker();
            doc->undoMgr_markersPauseLenDidChange(m_record);
        }
        popCursors();
    }
    m_host.tooltipHide();
}
