#include "app/window/wave/wave_view_editing.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/window/wave/marker_drags.h"
#include "app/window/wave/region_graph.h"
#include "app/window/wave/wave_view_drags.h"
#include "platform/appkit/input.h"

using platform::appkit::Point;
using platform::appkit::Rect;

namespace {

bool contains(const Rect& r, Point p) {
    return p.x >= r.left() && p.x < r.right() && p.y >= r.top() && p.y < r.bottom();
}
bool intersects(const Rect& a, const Rect& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom() &&
           a.size.width > 0 && a.size.height > 0 && b.size.width > 0 && b.size.height > 0;
}
bool inGroup(const std::vector<SvRegion*>& group, const SvRegion* region) {
    return std::find(group.begin(), group.end(), region) != group.end();
}

double g_ignoreKeysUntil = 0.0;
constexpr double kKeyRepeatGap = 0.2;  // seconds

}  // namespace

double SvWaveKeys_IgnoreUntil() { return g_ignoreKeysUntil; }
void SvWaveKeys_SetIgnoreUntil(double seconds) { g_ignoreKeysUntil = seconds; }

// Region groups and their room to move.

std::vector<SvRegion*> SvRegionMove_Group(const SvDocData& doc, const SvWaveModifiers& modifiers) {
    std::vector<SvRegion*> group;
    const auto& regions = doc.rgnArray();
    int first = -1, last = -1;
    for (size_t i = 0; i < regions.size(); ++i) {
        if (!regions[i]->isSelected()) continue;
        if (first < 0) first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    if (first < 0) return group;
    if (modifiers.option && modifiers.command) {
        for (const auto& region : regions)
            if (region->isSelected()) group.push_back(region.get());
        return group;
    }
    const int end = modifiers.option ? last : static_cast<int>(regions.size()) - 1;
    for (int i = first; i <= end; ++i) group.push_back(regions[i].get());
    return group;
}

SvMoveRoom SvRegionMove_Room(const std::vector<SvRegion*>& group, const SvWaveEditHost& host) {
    auto px = [&host](int64_t frames) { return host.absPixelsFromAudioFrames(frames); };
    SvMoveRoom room{std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()};
    for (const SvRegion* g : group) {
        const int64_t start = g->startAbsTime();
        const int64_t stop = g->stopAbsTime();
        const SvRegion* prevLine = g->prevLineRegion();
        if (prevLine == nullptr)
            room.left = std::min(room.left, px(start) - px(SvRegion::kFirstRegionStart));
        else if (!inGroup(group, prevLine))
            room.left = std::min(room.left, px(start - prevLine->stopAbsTime()));
        const SvRegion* nextLine = g->nextLineRegion();
        if (nextLine != nullptr && !inGroup(group, nextLine))
            room.right = std::min(room.right, px(nextLine->startAbsTime() - stop));
        const SvRegion* prev = g->prevRegion();
        if (prev != nullptr && !inGroup(group, prev)) {
            const int64_t a = std::max<int64_t>(0, px(start - prev->startAbsTime()) - 2);
            room.left = std::min({room.left, a, px(stop - prev->stopAbsTime()) - 2});
        }
        const SvRegion* next = g->nextRegion();
        if (next != nullptr && !inGroup(group, next))
            room.right = std::min({room.right, px(next->stopAbsTime() - stop) - 2, px(next->startAbsTime() - start) - 2});
    }
    return room;
}

// The editor.

SvWaveViewEditor::SvWaveViewEditor(SvWaveViewHost& host)
    : m_host(host),
      m_drops([this] { return m_host.docData(); }, [this](bool on) { m_host.setDropHighlight(on); }) {}
SvWaveViewEditor::~SvWaveViewEditor() = default;

namespace {
// The host knows the event being handled while the editor runs.
class CurrentEvent {
public:
    CurrentEvent(SvWaveViewHost& host, const SvWaveMouseEvent& event) : m_host(host) { host.setCurrentEvent(&event); }
    ~CurrentEvent() { m_host.setCurrentEvent(nullptr); }

private:
    SvWaveViewHost& m_host;
};
}  // namespace

void SvWaveViewEditor::clickedIn(int area) {
    m_lastClickedArea = area;
    m_host.setLastClickedArea(area);
}

void SvWaveViewEditor::mouseDown(const SvWaveMouseEvent& event) {
    CurrentEvent current(m_host, event);
    m_drag.reset();
    switch (m_host.waveViewPart(event.location)) {
        case kSvPartUpperTimeBar:
        case kSvPartLowerTimeBar:
            m_host.setTrackingTimeBar(true);
            m_drag = sv_wave_drags::withEnd(mouseDownOnTimeBar(event), [this] {
                m_host.setTrackingTimeBar(false);
                m_host.redrawAll();
                clickedIn(kSvClickedTimeBar);
            });
            break;
        case kSvPartUpperMarkerBar:
        case kSvPartLowerMarkerBar:
            m_drag = mouseDownOnMarkerBar(event);
            clickedIn(kSvClickedMarkerBar);
            break;
        case kSvPartUpperLane:
        case kSvPartLowerLane: {
            bool overlap = false;
            if (fileRegionUnderPoint(event.location, &overlap) == nullptr)
                m_drag = playCursorDragInLane(event);
            if (!m_drag) m_drag = m_host.regionCutModeIsOn() ? cutRegions(event) : mouseDownOnRegionTracks(event);
            clickedIn(kSvClickedRegionArea);
            break;
        }
        default:
            break;
    }
    if (!m_drag) m_drag = sv_wave_drags::swallow();
}

void SvWaveViewEditor::mouseDragged(const SvWaveMouseEvent& event) {
    CurrentEvent current(m_host, event);
    if (m_drag) m_drag->dragged(event);
}

void SvWaveViewEditor::mouseUp(const SvWaveMouseEvent& event) {
    if (!m_drag) return;
    CurrentEvent current(m_host, event);
    // The drag may start another one's worth of changes; take it out first.
    std::unique_ptr<SvWaveDrag> drag = std::move(m_drag);
    drag->ended(event);
    m_host.mouseMovedOnWave(nullptr);
}

void SvWaveViewEditor::mouseMoved(const SvWaveMouseEvent& event) {
    CurrentEvent current(m_host, event);
    m_host.mouseMovedOnWave(&event);
}

void SvWaveViewEditor::flagsChanged(const SvWaveModifiers& modifiers) {
    m_host.setCommandKeyHeld(modifiers.command);
    m_host.mouseMovedOnWave(nullptr);
}

void SvWaveViewEditor::command(SvWaveCommand command) { m_host.command(command); }

void SvWaveViewEditor::rightMouseDown(const SvWaveMouseEvent& event) {
    const int part = m_host.waveViewPart(event.location);
    if (part != kSvPartUpperTimeBar && part != kSvPartLowerTimeBar) return;
    m_host.tooltipHide();
    if (m_host.presentTimeFormatMenu(event)) m_host.redrawAll();
    clickedIn(kSvClickedTimeBar);
}

void SvWaveViewEditor::scrollWheel(const SvWaveMouseEvent& event) {
    m_host.scrollWheel(event.wheelDeltaX, event.wheelDeltaY, event.modifiers.command);
    m_host.mouseMovedOnWave(nullptr);
}

// Time bars and the play cursor.

std::unique_ptr<SvWaveDrag> SvWaveViewEditor::mouseDownOnTimeBar(const SvWaveMouseEvent& event) {
    if (event.modifiers.control) {
        m_host.tooltipHide();
        if (m_host.presentTimeFormatMenu(event)) m_host.redrawAll();
        return sv_wave_drags::swallow();
    }
    if (event.clickCount >= 2) {
        m_host.togglePlayback();
        return sv_wave_drags::swallow();
    }
    return sv_wave_drags::timeBar(*this, event);
}

std::unique_ptr<SvWaveDrag> SvWaveViewEditor::playCursorDragInLane(const SvWaveMouseEvent& event) {
    if (!contains(m_host.playCursorRect(m_host.playCursorPosition()), event.location)) return nullptr;
    auto drag = sv_wave_drags::playCursorInLane(*this);
    drag->dragged(event);
    return drag;
}

void SvWaveViewEditor::setPlayCursorAtAudioFrame(int64_t frame) {
    const int64_t start = m_host.playRangeStart();
    const int64_t stop = m_host.playRangeStop();
    if (frame == m_host.playCursorPosition()) return;
    m_host.requestPlayRange(frame, frame);
    m_host.setPlayCursorPosition(frame);
    m_host.updatePlayCursor();
    if (start < stop) m_host.updatePlayRange();
}

// Lanes.

std::unique_ptr<SvWaveDrag> SvWaveViewEditor::mouseDownOnRegionTracks(const SvWaveMouseEvent& event) {
    const bool shiftOnly = event.modifiers.shift && !event.modifiers.option;
    SvRegion* region = fileRegionUnderPoint(event.location, nullptr);
    const bool wasSelected = region != nullptr && region->isSelected();
    if (!shiftOnly && !wasSelected) clearRegionSelection();
    if (region == nullptr) {
        if (event.clickCount == 1) return sv_wave_drags::regionRubberband(*this, event);
        m_host.doubleClickOnBackground();
        return nullptr;
    }
    if (event.clickCount >= 2) {
        m_host.regionDoubleClick(*region);
        return nullptr;
    }
    if (shiftOnly && wasSelected) {
        doDeselectRegion(*region);
        return nullptr;
    }
    doSelectRegion(*region);

    SvRgnHit1 hit;
    SvRgnGraph_GetRgnHit(*region, m_host, hit, event.location);
    auto afterEdge = [this] {
        m_host.displayOverviewAfterRegionsChange();
        m_host.mouseMovedOnWave(nullptr);
    };
    switch (hit.code) {
        case kSvRgnElem_none:
            return nullptr;
        case kSvRgnElem_trimBegin:
            if (event.modifiers.option)
                return sv_wave_drags::withEnd(sv_wave_drags::moveRegionStart(*this, *region, event), afterEdge);
            [[fallthrough]];
        case kSvRgnElem_trimEnd:
            return sv_wave_drags::withEnd(m_host.beginTrimDrag(*region, hit.code == kSvRgnElem_trimBegin, event),
                                          afterEdge);
        case kSvRgnElem_body:
            return sv_wave_drags::withEnd(sv_wave_drags::moveRegions(*this, event),
                                          [this] { m_host.displayOverviewAfterRegionsChange(); });
        default:
            return sv_wave_drags::graphElement(*this, *region, hit.code, event);
    }
}

std::unique_ptr<SvWaveDrag> SvWaveViewEditor::cutRegions(const SvWaveMouseEvent& event) {
    bool overlap = false;
    SvRegion* region = fileRegionUnderPoint(event.location, &overlap);
    if (region == nullptr) {
        if (event.clickCount >= 2) m_host.doubleClickOnBackground();
        return nullptr;
    }
    return sv_wave_drags::cut(*this, *region, event, overlap);
}

int SvWaveViewEditor::cutState(const SvRegion& region, int64_t frame, bool onOverlap) const {
    if (onOverlap) return kSvCutInOverlap;
    const SvDocData* doc = m_host.docData();
    return doc != nullptr && doc->cutIsPossibleForRegion(&region, frame) ? kSvCutPossible : kSvCutTooShort;
}

// Marker bars.

std::unique_ptr<SvWaveDrag> SvWaveViewEditor::mouseDownOnMarkerBar(const SvWaveMouseEvent& event) {
    SvRegion* region = fileRegionForMarkerBarUnderPoint(event.location);
    if (region == nullptr) return nullptr;
    int part = kSvMarkerPart_none;
    SvRegionMarker* marker = SvMarker_UnderPoint(*region, m_host, event.location, &part);
    const bool wasSelected = marker != nullptr && marker->markerIsSelected();
    SvDocData* doc = m_host.docData();
    if (!event.modifiers.shift && !wasSelected) {
        if (doc != nullptr) doc->unselectAllMarkers();
        m_host.invalidateMarkerBar(false);
        m_host.invalidateMarkerBar(true);
    }
    const bool asTrackStart = m_host.addMarkersAsTrackStarts();
    if (marker == nullptr) {
        if (event.modifiers.control) {
            // A marker at the point, dragged at once.
            const int64_t frame = m_host.audioFramesFromLocPixels(event.location.x);
            SvRegionMarker* added = region->addNewMarkerAtAbsPos(frame, asTrackStart, true);
            if (added == nullptr) return nullptr;
            return sv_wave_drags::oneMarker(*this, *region, *added, event);
        }
        return sv_wave_drags::markerRubberband(*this, event, [region, asTrackStart](int64_t frame) {
            if (frame >= 0) region->addNewMarkerAtAbsPos(frame, asTrackStart, true);
        });
    }
    if (event.clickCount >= 2) {
        m_host.markerDoubleClick(*marker);
        return nullptr;
    }
    const bool deselect = event.modifiers.shift && wasSelected;
    marker->markerSetSelected(!deselect);
    m_host.invalidateMarkerBar(false);
    m_host.invalidateMarkerBar(true);
    m_host.selectionDidChange_markers();
    if (deselect) return nullptr;
    switch (part) {
        case kSvMarkerPart_pauseStart:
        case kSvMarkerPart_trackStart:
            return sv_wave_drags::pause(*this, *region, *marker, event, part == kSvMarkerPart_pauseStart);
        case kSvMarkerPart_marker:
            if (doc != nullptr && doc->selectedMarkers().size() > 1)
                return sv_wave_drags::moveSelectedMarkers(*this, event);
            return sv_wave_drags::oneMarker(*this, *region, *marker, event);
        default:
            return nullptr;
    }
}

// Selection.

void SvWaveViewEditor::doSelectRegion(SvRegion& region) {
    if (region.isSelected()) return;
    region.setSelected(true);
    m_host.invalidateRegion(region);
    m_host.postRegionSelectedOnWave();
    regionSelectionChangeInWave();
}

void SvWaveViewEditor::doDeselectRegion(SvRegion& region) {
    if (!region.isSelected()) return;
    region.setSelected(false);
    m_host.invalidateRegion(region);
    m_host.postRegionSelectedOnWave();
    regionSelectionChangeInWave();
}

void SvWaveViewEditor::clearRegionSelection() {
    if (SvDocData* doc = m_host.docData()) {
        for (const auto& region : doc->rgnArray()) {
            if (!region->isSelected()) continue;
            region->setSelected(false);
            m_host.invalidateRegion(*region);
        }
    }
    m_host.setSelectionType(0);
    m_host.postRegionSelectedOnWave();
}

void SvWaveViewEditor::regionSelectionChangeInWave() {
    const SvDocData* doc = m_host.docData();
    m_host.setSelectionType(doc != nullptr && doc->anyRegionIsSelected() ? 1 : 0);
}

// Hit tests.

SvRegion* SvWaveViewEditor::fileRegionUnderPoint(Point p, bool* onOverlap) const {
    if (onOverlap != nullptr) *onOverlap = false;
    const SvDocData* doc = m_host.docData();
    if (doc == nullptr) return nullptr;
    for (const auto& region : doc->rgnArray()) {
        if (!contains(m_host.rectOnRgnArea(*region), p)) continue;
        if (onOverlap != nullptr) {
            const SvRegion* prev = region->prevRegion();
            const SvRegion* next = region->nextRegion();
            *onOverlap = (prev != nullptr && contains(m_host.rectOnWholeRgnArea(*prev), p)) ||
                         (next != nullptr && contains(m_host.rectOnWholeRgnArea(*next), p));
        }
        return region.get();
    }
    return nullptr;
}

SvRegion* SvWaveViewEditor::fileRegionForMarkerBarUnderPoint(Point p) const {
    const SvDocData* doc = m_host.docData();
    if (doc == nullptr || doc->rgnArray().empty()) return nullptr;
    for (const auto& region : doc->rgnArray())
        if (contains(m_host.responsibilityBounds(*region), p)) return region.get();
    return doc->rgnArray().back().get();
}

std::set<SvRegion*> SvWaveViewEditor::regionsIntersectingRect(const Rect& rect) const {
    std::set<SvRegion*> found;
    if (const SvDocData* doc = m_host.docData())
        for (const auto& region : doc->rgnArray())
            if (intersects(m_host.rectOnRgnArea(*region), rect)) found.insert(region.get());
    return found;
}

std::set<SvRegionMarker*> SvWaveViewEditor::markersIntersectingRect(const Rect& rect) const {
    std::set<SvRegionMarker*> found;
    if (const SvDocData* doc = m_host.docData())
        for (SvRegionMarker* marker : doc->sortedMarkers())
            if (intersects(m_host.rectOnMarkerArea(*marker), rect)) found.insert(marker);
    return found;
}

// Commands.

SvRegion* SvWaveViewEditor::fileRegionForPosition(int64_t frame) const {
    if (const SvDocData* doc = m_host.docData())
        for (const auto& region : doc->rgnArray())
            if (region->startAbsTime() > frame || region->stopAbsTime() > frame) return region.get();
    return nullptr;
}

bool SvWaveViewEditor::setCursorAtDiscStart() {
    setPlayCursorAtAudioFrame(0);
    return true;
}

bool SvWaveViewEditor::insertMarkerAtPlayCursor(bool asTrackStart) {
    const int64_t position = m_host.playCursorPosition();
    if (position <= SvRegion::kFirstRegionStart) return false;
    SvRegion* region = fileRegionForPosition(position);
    if (region == nullptr) return false;
    const int64_t offset = position - region->startAbsTime();
    // A marker stored at exactly this place already: nothing to add.
    for (bool relative : {true, false}) {
        const SvRegionMarker* there = region->markerAtPosition(offset, relative);
        if (there != nullptr && there->indexPosition() == offset) return false;
    }
    return region->addNewMarkerAtAbsPos(position, asTrackStart, true) != nullptr;
}

// Keys.

bool SvWaveViewEditor::keyDown(const SvWaveKeyEvent& event) {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return keyDownAt(event, now);
}

bool SvWaveViewEditor::keyDownAt(const SvWaveKeyEvent& event, double timestamp) {
    using platform::appkit::Key;
    if (!m_host.isFirstResponder()) return false;
    const Key key = event.key;
    const bool single = key != Key::character || event.characters.size() == 1;
    if (!single || key == Key::function) return false;
    if (timestamp <= g_ignoreKeysUntil) return true;

    const SvWaveModifiers& m = event.modifiers;
    bool handled = true;
    switch (key) {
        case Key::rightArrow:
            m_host.command(m.option && m.shift ? SvWaveCommand::nextRegion
                           : m.option          ? SvWaveCommand::nextIndex
                           : m.control         ? SvWaveCommand::zoomIn
                                               : SvWaveCommand::nextTrack);
            break;
        case Key::leftArrow:
            m_host.command(m.option && m.shift ? SvWaveCommand::prevRegion
                           : m.option          ? SvWaveCommand::prevIndex
                           : m.control         ? SvWaveCommand::zoomOut
                                               : SvWaveCommand::prevTrack);
            break;
        case Key::upArrow:
            m_host.command(m.option ? SvWaveCommand::zoomMax : SvWaveCommand::zoomOut);
            break;
        case Key::downArrow:
            m_host.command(m.option ? SvWaveCommand::zoomMin : SvWaveCommand::zoomIn);
            break;
        case Key::deleteBackward:
        case Key::deleteForward:
            m_host.deleteKeyWasPressed(m_lastClickedArea);
            break;
        default:
            handled = event.characters == "\x7f";
            if (handled) m_host.deleteKeyWasPressed(m_lastClickedArea);
            break;
    }
    g_ignoreKeysUntil = timestamp + kKeyRepeatGap;
    return handled;
}
