#include "app/window/wave/wave_view_drags.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/wave/graph_drags.h"
#include "app/window/wave/marker_drags.h"
#include "app/window/wave/wave_resources.h"
#include "app/window/wave/wave_view_editing.h"

using platform::appkit::Point;
using platform::appkit::Rect;

namespace sv_wave_drags {
namespace {

constexpr int64_t kDragStart = 2;      // pixels before a drag takes effect
constexpr int64_t kProjectEndRoom = 12;  // pixels at the project's end that pin the cursor
constexpr int kCursorRegionMove = 1;
constexpr int kCursorMarkersMove = 3;
constexpr int kCursorTrimAtBegin = 9;

int64_t absPixel(const SvWaveEditHost& host, double x) { return static_cast<int64_t>(host.offsetPixels() + x); }

Rect normalised(Point a, Point b) {
    return Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(a.x - b.x), std::fabs(a.y - b.y)}};
}
bool sameRect(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}
bool contains(const Rect& r, Point p) {
    return p.x >= r.left() && p.x < r.right() && p.y >= r.top() && p.y < r.bottom();
}
Rect grown(const Rect& r, double by) {
    return Rect{{r.left() - by, r.top() - by}, {r.size.width + 2 * by, r.size.height + 2 * by}};
}

class Swallow : public SvWaveDrag {
public:
    void dragged(const SvWaveMouseEvent&) override {}
};

class WithEnd : public SvWaveDrag {
public:
    WithEnd(std::unique_ptr<SvWaveDrag> drag, std::function<void()> atEnd)
        : m_drag(std::move(drag)), m_atEnd(std::move(atEnd)) {}
    void dragged(const SvWaveMouseEvent& event) override {
        if (m_drag) m_drag->dragged(event);
    }
    void ended(const SvWaveMouseEvent& event) override {
        if (m_drag) m_drag->ended(event);
        if (m_atEnd) m_atEnd();
    }

private:
    std::unique_ptr<SvWaveDrag> m_drag;
    std::function<void()> m_atEnd;
};

// Play cursor and range on the time bars.
class TimeBarDrag : public SvWaveDrag {
public:
    enum Mode { kStart, kEnd, kCursor, kBody };
    TimeBarDrag(SvWaveViewEditor& editor, const SvWaveMouseEvent& down, Mode mode)
        : m_editor(editor), m_host(editor.host()), m_mode(mode) {
        m_down = absPixel(m_host, down.location.x);
        m_lastApplied = m_down;
        m_frame0 = m_host.audioFramesFromLocPixels(down.location.x);
        m_start0 = m_host.playRangeStart();
        m_stop0 = m_host.playRangeStop();
        m_cursor0 = m_host.playCursorPosition();
        m_hadRange = m_start0 < m_stop0;
        if (!m_hadRange) m_start0 = m_stop0 = m_cursor0;
        m_pixels = m_host.numberOfProjectAbsPixels();
    }
    void dragged(const SvWaveMouseEvent& event) override {
        int64_t p = limited(absPixel(m_host, event.location.x));
        if (!m_started && std::llabs(p - m_down) >= kDragStart) m_started = true;
        if (m_started) {
            m_host.dragAndScroll(event.location.x);
            p = limited(absPixel(m_host, event.location.x));
            if (p != m_lastApplied) apply(p);
        }
        if (m_mode == kCursor)
            m_host.tooltipTime(m_host.frameAtPoint(event.location));
        else
            m_host.tooltipTimeRange(m_host.playRangeStart(), m_host.playRangeStop());
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        if (m_rangeChanged)
            m_host.engineSetPlayRange(m_host.playRangeStart(), m_host.playRangeStop() - m_host.playRangeStart());
        if (m_mode == kBody && !m_moved) m_editor.setPlayCursorAtAudioFrame(m_frame0);
        m_host.tooltipHide();
    }

private:
    int64_t limited(int64_t p) const {
        if (p > m_pixels - kProjectEndRoom) return m_pixels - 1;
        return p < 0 ? 0 : p;
    }
    void apply(int64_t p) {
        m_lastApplied = p;
        m_moved = true;
        const int64_t d = m_host.audioFramesFromAbsPixels(p) - m_frame0;
        if (m_mode == kCursor) {
            m_editor.setPlayCursorAtAudioFrame(m_cursor0 + d);
            return;
        }
        int64_t start = m_start0;
        int64_t stop = m_stop0;
        // Without a range the handles fold over the cursor to whichever side
        // the pointer goes.
        if (!m_hadRange && m_mode == kStart && d >= 1) {
            m_host.setCursor(kSvCursor_NavigateLeft);
            m_mode = kEnd;
        } else if (!m_hadRange && m_mode == kEnd && d < 0) {
            m_host.setCursor(kSvCursor_NavigateRight);
            m_mode = kStart;
        }
        if (m_mode == kStart || m_mode == kBody) start = m_start0 + d;
        if (m_mode == kEnd || m_mode == kBody) stop = m_stop0 + d;
        m_host.setPlayRangeStart(start);
        m_host.setPlayRangeStop(stop);
        m_rangeChanged = true;
        m_host.updatePlayRange();
    }

    SvWaveViewEditor& m_editor;
    SvWaveViewHost& m_host;
    Mode m_mode;
    int64_t m_down = 0, m_lastApplied = 0, m_frame0 = 0;
    int64_t m_start0 = 0, m_stop0 = 0, m_cursor0 = 0, m_pixels = 0;
    bool m_hadRange = false, m_started = false, m_moved = false, m_rangeChanged = false;
};

// The play cursor dragged in a lane.
class PlayCursorDrag : public SvWaveDrag {
public:
    explicit PlayCursorDrag(SvWaveViewEditor& editor) : m_editor(editor), m_host(editor.host()) {}
    void dragged(const SvWaveMouseEvent& event) override {
        m_host.tooltipTime(m_host.frameAtPoint(event.location));
        const int64_t pixels = m_host.numberOfProjectAbsPixels();
        int64_t frame;
        if (absPixel(m_host, event.location.x) <= pixels - kProjectEndRoom) {
            m_host.dragAndScroll(event.location.x);
            frame = m_host.audioFramesFromLocPixels(event.location.x);
        } else {
            frame = m_host.audioFramesFromAbsPixels(pixels - 1);
        }
        m_editor.setPlayCursorAtAudioFrame(frame);
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        m_host.tooltipHide();
    }

private:
    SvWaveViewEditor& m_editor;
    SvWaveViewHost& m_host;
};

// Regions selected by a band, live.
class RegionBand : public SvWaveDrag {
public:
    RegionBand(SvWaveViewEditor& editor, Point down) : m_editor(editor), m_host(editor.host()), m_down(down) {}
    void dragged(const SvWaveMouseEvent& event) override {
        const Point p = event.location;
        if (p.x == m_down.x && p.y == m_down.y) return;
        const Rect band = normalised(m_down, p);
        if (sameRect(band, m_host.rubberbandRect())) return;
        m_host.redrawRect(m_host.rubberbandRect());
        m_host.setRubberbandRect(band);
        m_host.redrawRect(band);
        std::set<SvRegion*> found = m_editor.regionsIntersectingRect(band);
        if (found == m_found) return;
        m_found = std::move(found);
        if (SvDocData* doc = m_host.docData()) {
            for (const auto& region : doc->rgnArray()) {
                if (m_found.count(region.get()) != 0)
                    m_editor.doSelectRegion(*region);
                else
                    m_editor.doDeselectRegion(*region);
            }
        }
        m_host.displayNow();
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        m_host.redrawRect(m_host.rubberbandRect());
        m_host.setRubberbandRect(Rect{});
    }

private:
    SvWaveViewEditor& m_editor;
    SvWaveViewHost& m_host;
    Point m_down;
    std::set<SvRegion*> m_found;
};

// A group of regions moved along the timeline.
class RegionMove : public SvWaveDrag {
public:
    RegionMove(SvWaveViewEditor& editor, const SvWaveMouseEvent& down) : m_host(editor.host()) {
        if (SvDocData* doc = m_host.docData()) m_group = SvRegionMove_Group(*doc, down.modifiers);
        m_down = absPixel(m_host, down.location.x);
        m_last = m_down;
        m_host.pushCursor(kCursorRegionMove);
        if (!m_group.empty()) m_host.tooltipRegionGap(*m_group.front());
    }
    void dragged(const SvWaveMouseEvent& event) override {
        if (m_group.empty()) return;
        if (!m_started) {
            if (std::llabs(absPixel(m_host, event.location.x) - m_down) < kDragStart) return;
            m_started = true;
            m_host.rgnsWillBeMovedInWave();
            m_host.startEditingAction();
            const SvMoveRoom room = SvRegionMove_Room(m_group, m_host);
            m_min = m_down - room.left;
            m_max = m_down + room.right;
            if (m_max < m_down) m_max = std::numeric_limits<int64_t>::max();
        }
        m_host.dragAndScroll(event.location.x);
        const int64_t p = std::clamp(absPixel(m_host, event.location.x), m_min, m_max);
        if (p == m_last) return;
        const int64_t d = m_host.audioFramesFromAbsPixels(p - m_last);
        m_last = p;
        for (SvRegion* region : m_group) {
            m_host.invalidateResponsibilityBounds(*region);
            region->movePositionByFrames(d);
            m_host.invalidateResponsibilityBounds(*region);
        }
        m_moved = true;
        m_host.provChange_trackingRgnMove();
        m_host.tooltipRegionGap(*m_group.front());
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        if (m_started) {
            m_host.stopEditingAction();
            if (m_moved) m_host.rgnsWereMovedInWave();
        }
        m_host.popCursor();
        m_host.tooltipHide();
    }

private:
    SvWaveViewHost& m_host;
    std::vector<SvRegion*> m_group;
    int64_t m_down = 0, m_last = 0, m_min = 0, m_max = 0;
    bool m_started = false, m_moved = false;
};

// A region's left edge moved while its audio stays in place.
class RegionStartMove : public SvWaveDrag {
public:
    RegionStartMove(SvWaveViewEditor& editor, SvRegion& region, const SvWaveMouseEvent& down)
        : m_host(editor.host()), m_region(region) {
        m_start = m_host.absPixelsFromAudioFrames(region.startAbsTime());
        m_grab = absPixel(m_host, down.location.x) - m_start;
        m_last = m_start;
        m_host.pushCursor(down.modifiers.option ? kSvCursor_ResizeRight : kCursorTrimAtBegin);
        m_host.tooltipTrim(region, true);
    }
    void dragged(const SvWaveMouseEvent& event) override {
        const int64_t wanted = absPixel(m_host, event.location.x) - m_grab;
        if (!m_started) {
            if (std::llabs(wanted - m_start) < kDragStart) return;
            start();
        }
        m_host.dragAndScroll(event.location.x);
        const int64_t p = std::clamp(absPixel(m_host, event.location.x) - m_grab, m_min, std::max(m_min, m_max));
        if (p == m_last) return;
        const int64_t d = m_host.audioFramesFromAbsPixels(p - m_last);
        m_last = p;
        m_host.invalidateResponsibilityBounds(m_region);
        m_region.movePositionByFrames(d);
        m_region.setTrimLength(m_region.trimAtBegin() + d, true);
        m_host.invalidateResponsibilityBounds(m_region);
        m_moved = true;
        m_host.provChange_trackingRgnMove();
        m_host.tooltipTrim(m_region, true);
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        if (m_started) {
            m_host.stopEditingAction();
            if (m_moved)
                if (SvDocData* doc = m_region.docData()) doc->undoMgr_rgnDidChange(m_record);
        }
        m_host.popCursor();
        m_host.tooltipHide();
    }

private:
    int64_t px(int64_t frames) const { return m_host.absPixelsFromAudioFrames(frames); }
    void start() {
        m_started = true;
        if (SvDocData* doc = m_region.docData())
            m_record = doc->undoMgr_rgnWillChange(&m_region, kSvRgnChange_trimAtBeginAndOffset);
        m_host.startEditingAction();
        const int64_t start = m_region.startAbsTime();
        const int64_t stop = m_region.stopAbsTime();
        int64_t left;
        if (const SvRegion* prevLine = m_region.prevLineRegion())
            left = px(start - prevLine->stopAbsTime());
        else
            left = px(start) - px(SvRegion::kFirstRegionStart);
        if (const SvRegion* prev = m_region.prevRegion()) left = std::min(left, std::max<int64_t>(0, px(start - prev->startAbsTime()) - 2));
        left = std::min(left, px(m_region.trimAtBegin()));
        int64_t right = px(stop - start) - 2;
        if (const SvRegion* next = m_region.nextRegion()) right = std::min(right, px(next->startAbsTime() - start) - 2);
        m_min = m_start - left;
        m_max = m_start + right;
    }

    SvWaveViewHost& m_host;
    SvRegion& m_region;
    std::optional<SvRgnChangeRecord> m_record;
    int64_t m_start = 0, m_grab = 0, m_last = 0, m_min = 0, m_max = 0;
    bool m_started = false, m_moved = false;
};

// The cut tool: a line follows the pointer over the regions; the mouse-up
// cuts where it is possible.
class CutDrag : public SvWaveDrag {
public:
    CutDrag(SvWaveViewEditor& editor, SvRegion& region, const SvWaveMouseEvent& down, bool onOverlap)
        : m_editor(editor), m_host(editor.host()) {
        editor.doDeselectRegion(region);
        const int64_t frame = m_host.audioFramesFromLocPixels(down.location.x);
        show(region, frame, editor.cutState(region, frame, onOverlap));
        m_shown = &region;
    }
    void dragged(const SvWaveMouseEvent& event) override {
        bool overlap = false;
        SvRegion* region = m_editor.fileRegionUnderPoint(event.location, &overlap);
        m_frame = m_host.audioFramesFromLocPixels(event.location.x);
        m_state = region != nullptr ? m_editor.cutState(*region, m_frame, overlap) : kSvCutInOverlap;
        m_host.setCutLinePos(region != nullptr && m_state == kSvCutPossible ? m_frame : -1);
        if (m_shown != nullptr) m_host.invalidateRegion(*m_shown);
        if (region != nullptr) {
            show(*region, m_frame, m_state);
        } else {
            m_host.setCutLinePos(-1);
            m_host.tooltipHide();
        }
        m_shown = region;
        m_under = region;
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        if (m_under != nullptr && m_state == kSvCutPossible) {
            // A plain cut also starts a new track at the cut.
            if (SvDocData* doc = m_host.docData()) doc->cutRegion(m_under, m_frame, !event.modifiers.option);
            m_shown = nullptr;  // the cut replaced the region
            m_host.redrawAll();
        }
        m_host.tooltipHide();
        m_host.setCutLinePos(-1);
        if (m_shown != nullptr) m_host.invalidateRegion(*m_shown);
    }

private:
    void show(SvRegion& region, int64_t frame, int state) {
        m_host.setCutLinePos(state == kSvCutPossible ? frame : -1);
        m_host.invalidateRegion(region);
        m_host.tooltipCut(region, state);
    }

    SvWaveViewEditor& m_editor;
    SvWaveViewHost& m_host;
    SvRegion* m_shown = nullptr;
    SvRegion* m_under = nullptr;
    int64_t m_frame = 0;
    int m_state = kSvCutInOverlap;
};

// Markers selected by a band in a marker bar.
class MarkerBand : public SvWaveDrag {
public:
    MarkerBand(SvWaveViewEditor& editor, Point down, std::function<void(int64_t)> result)
        : m_editor(editor), m_host(editor.host()), m_down(down), m_result(std::move(result)) {
        m_host.tooltipHide();
    }
    void dragged(const SvWaveMouseEvent& event) override {
        const Point p = event.location;
        if (p.x == m_down.x && p.y == m_down.y) {
            removeBand();
            return;
        }
        m_dragged = true;
        const Rect band = normalised(m_down, p);
        if (sameRect(band, m_band)) return;
        m_host.redrawRect(grown(m_band, 10));
        m_band = band;
        m_host.setRubberbandRect(band);
        m_host.redrawRect(grown(band, 10));
        m_host.invalidateMarkerBar(false);
        m_host.invalidateMarkerBar(true);
        m_found = m_editor.markersIntersectingRect(band);
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        for (SvRegionMarker* marker : m_found) {
            marker->markerSetSelected(true);
            m_host.selectionDidChange_markers();
        }
        removeBand();
        if (m_result) m_result(m_dragged ? -1 : m_host.audioFramesFromLocPixels(event.location.x));
    }

private:
    void removeBand() {
        m_host.redrawRect(grown(m_band, 10));
        m_host.invalidateMarkerBar(false);
        m_host.invalidateMarkerBar(true);
        m_band = Rect{};
        m_host.setRubberbandRect(m_band);
        m_found.clear();
    }

    SvWaveViewEditor& m_editor;
    SvWaveViewHost& m_host;
    Point m_down;
    std::function<void(int64_t)> m_result;
    Rect m_band;
    std::set<SvRegionMarker*> m_found;
    bool m_dragged = false;
};

// Every selected marker moved by the same frames; no limits.
class MarkersMove : public SvWaveDrag {
public:
    MarkersMove(SvWaveViewEditor& editor, const SvWaveMouseEvent& down) : m_host(editor.host()) {
        if (SvDocData* doc = m_host.docData()) m_markers = doc->selectedMarkers();
        m_down = absPixel(m_host, down.location.x);
        m_last = m_down;
    }
    void dragged(const SvWaveMouseEvent& event) override {
        if (m_markers.empty()) return;
        if (!m_started) {
            if (std::llabs(absPixel(m_host, event.location.x) - m_down) < kDragStart) return;
            m_started = true;
            if (SvDocData* doc = m_host.docData()) m_record = doc->undoMgr_markersWillChange(m_markers);
            m_host.pushCursor(kCursorMarkersMove);
        }
        m_host.dragAndScroll(event.location.x);
        const int64_t p = absPixel(m_host, event.location.x);
        if (p == m_last) return;
        const int64_t d = m_host.audioFramesFromAbsPixels(p - m_last);
        m_last = p;
        for (SvRegionMarker* marker : m_markers) {
            m_host.invalidateMarker(*marker);
            marker->movePositionByFrames(d);
            m_host.invalidateMarker(*marker);
        }
        m_moved = true;
        m_host.provChange_trackingMarker();
        m_host.invalidateMarkerBar(false);
        m_host.invalidateMarkerBar(true);
        if (m_host.timeBarUsesTrackTime()) m_host.invalidateTimeBars();
    }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        if (!m_started) return;
        if (m_moved) {
            for (SvRegionMarker* marker : m_markers) marker->updateRgnOwnership_noUpdate();
            m_host.markersWereMovedInWave();
        }
        if (SvDocData* doc = m_host.docData()) doc->undoMgr_markersPositionDidMove(m_record);
        m_host.popCursor();
    }

private:
    SvWaveViewHost& m_host;
    std::vector<SvRegionMarker*> m_markers;
    std::vector<SvMarkerChangeRecord> m_record;
    int64_t m_down = 0, m_last = 0;
    bool m_started = false, m_moved = false;
};

// The graph element drags of one region.
class GraphElement : public SvWaveDrag {
public:
    GraphElement(SvWaveViewHost& host, SvRegion& region, std::unique_ptr<SvGraphDrag> drag)
        : m_host(host), m_region(region), m_drag(std::move(drag)) {}
    void dragged(const SvWaveMouseEvent& event) override { m_drag->dragTo(event.location, event.modifiers.option); }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        if (SvGraphDrag_End(m_region, *m_drag)) m_host.refreshPlaylistIfPlaying();
    }

private:
    SvWaveViewHost& m_host;
    SvRegion& m_region;
    std::unique_ptr<SvGraphDrag> m_drag;
};

class MarkerElement : public SvWaveDrag {
public:
    explicit MarkerElement(std::unique_ptr<SvMarkerDragBase> drag) : m_drag(std::move(drag)) {}
    void dragged(const SvWaveMouseEvent& event) override { m_drag->dragTo(event.location.x, event.modifiers.option); }
    void ended(const SvWaveMouseEvent& event) override {
        dragged(event);
        m_drag->finish();
    }

private:
    std::unique_ptr<SvMarkerDragBase> m_drag;
};

}  // namespace

std::unique_ptr<SvWaveDrag> swallow() { return std::make_unique<Swallow>(); }

std::unique_ptr<SvWaveDrag> withEnd(std::unique_ptr<SvWaveDrag> drag, std::function<void()> atEnd) {
    return std::make_unique<WithEnd>(std::move(drag), std::move(atEnd));
}

std::unique_ptr<SvWaveDrag> timeBar(SvWaveViewEditor& editor, const SvWaveMouseEvent& down) {
    SvWaveViewHost& host = editor.host();
    const SvTimeBarRects rects = host.upperTimeBarRects();
    const Point p = down.location;
    TimeBarDrag::Mode mode;
    if (contains(rects.rangeEnd, p))
        mode = TimeBarDrag::kEnd;
    else if (contains(rects.rangeStart, p))
        mode = TimeBarDrag::kStart;
    else if (contains(rects.cursor, p))
        mode = TimeBarDrag::kCursor;
    else if (contains(rects.rangeBody, p))
        mode = TimeBarDrag::kBody;
    else {
        editor.setPlayCursorAtAudioFrame(host.audioFramesFromLocPixels(p.x));
        host.setCursor(kSvCursor_Crosshair);
        mode = TimeBarDrag::kCursor;
    }
    return std::make_unique<TimeBarDrag>(editor, down, mode);
}

std::unique_ptr<SvWaveDrag> playCursorInLane(SvWaveViewEditor& editor) {
    return std::make_unique<PlayCursorDrag>(editor);
}

std::unique_ptr<SvWaveDrag> regionRubberband(SvWaveViewEditor& editor, const SvWaveMouseEvent& down) {
    return std::make_unique<RegionBand>(editor, down.location);
}

std::unique_ptr<SvWaveDrag> moveRegions(SvWaveViewEditor& editor, const SvWaveMouseEvent& down) {
    return std::make_unique<RegionMove>(editor, down);
}

std::unique_ptr<SvWaveDrag> moveRegionStart(SvWaveViewEditor& editor, SvRegion& region,
                                            const SvWaveMouseEvent& down) {
    return std::make_unique<RegionStartMove>(editor, region, down);
}

std::unique_ptr<SvWaveDrag> cut(SvWaveViewEditor& editor, SvRegion& region, const SvWaveMouseEvent& down,
                                bool onOverlap) {
    return std::make_unique<CutDrag>(editor, region, down, onOverlap);
}

std::unique_ptr<SvWaveDrag> markerRubberband(SvWaveViewEditor& editor, const SvWaveMouseEvent& down,
                                             std::function<void(int64_t)> result) {
    return std::make_unique<MarkerBand>(editor, down.location, std::move(result));
}

std::unique_ptr<SvWaveDrag> moveSelectedMarkers(SvWaveViewEditor& editor, const SvWaveMouseEvent& down) {
    return std::make_unique<MarkersMove>(editor, down);
}

std::unique_ptr<SvWaveDrag> graphElement(SvWaveViewEditor& editor, SvRegion& region, int code,
                                         const SvWaveMouseEvent& down) {
    auto drag = SvGraphDrag_Begin(region, editor.host(), code, down.location, down.modifiers.option);
    if (!drag) return swallow();
    return std::make_unique<GraphElement>(editor.host(), region, std::move(drag));
}

std::unique_ptr<SvWaveDrag> oneMarker(SvWaveViewEditor& editor, SvRegion& receiver, SvRegionMarker& marker,
                                      const SvWaveMouseEvent& down) {
    return std::make_unique<MarkerElement>(
        std::make_unique<SvMarkerMoveDrag>(receiver, marker, editor.host(), down.location.x));
}

std::unique_ptr<SvWaveDrag> pause(SvWaveViewEditor& editor, SvRegion& receiver, SvRegionMarker& marker,
                                  const SvWaveMouseEvent& down, bool asPauseStart) {
    return std::make_unique<MarkerElement>(
        std::make_unique<SvPauseDrag>(receiver, marker, editor.host(), down.location.x, asPauseStart));
}

}  // namespace sv_wave_drags
