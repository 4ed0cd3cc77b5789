#pragma once
// What the wave view's mouse, key and drop editing needs beyond the pixel
// arithmetic of SvWaveEditHost: the document, the window controller's play
// cursor and range, the view's parts and redraws, the handler's editing
// brackets and modes, and the window's navigation and zoom commands. The
// document window's wave view supplies it; tests use a fake.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/window/wave/wave_edit_host.h"
#include "app/window/wave/wave_events.h"

class SvDocData;
class SvRegion;
class SvRegionMarker;

// One drag of the wave view: the dragged events, then the mouse-up, which
// is handled like a dragged event before the drag ends.
class SvWaveDrag {
public:
    virtual ~SvWaveDrag() = default;
    virtual void dragged(const SvWaveMouseEvent& event) = 0;
    virtual void ended(const SvWaveMouseEvent& event) {
        dragged(event);
    }
};

// The handles of the upper time bar's play range and cursor.
struct SvTimeBarRects {
    platform::appkit::Rect rangeStart, rangeEnd, cursor, rangeBody;
};

// Commands the keys and menus send on to the window controller and handler.
enum class SvWaveCommand {
    nextRegion, prevRegion, nextIndex, prevIndex, nextTrack, prevTrack,
    zoomIn, zoomOut, zoomMax, zoomMin,
};

class SvWaveViewHost : public SvWaveEditHost {
public:
    virtual SvDocData* docData() const = 0;
    // The part of the view under a point (SvWaveViewPart).
    virtual int waveViewPart(platform::appkit::Point p) const = 0;

    // The window controller's play cursor and range; a range exists when its
    // start lies before its stop.
    virtual int64_t playCursorPosition() const = 0;
    virtual void setPlayCursorPosition(int64_t frame) = 0;
    virtual int64_t playRangeStart() const = 0;
    virtual int64_t playRangeStop() const = 0;
    virtual void setPlayRangeStart(int64_t frame) = 0;
    virtual void setPlayRangeStop(int64_t frame) = 0;
    // The play-range request to the player (it also clears the loop).
    virtual void requestPlayRange(int64_t /*start*/, int64_t /*stop*/) {}
    virtual void updatePlayCursor() {}
    virtual void updatePlayRange() {}
    // The engine's play range, as start and length.
    virtual void engineSetPlayRange(int64_t /*start*/, int64_t /*length*/) {}
    virtual void togglePlayback() {}
    virtual platform::appkit::Rect playCursorRect(int64_t frame) const = 0;
    virtual SvTimeBarRects upperTimeBarRects() const = 0;
    // The disc time under a view point, as the hit tests give it.
    virtual int64_t frameAtPoint(platform::appkit::Point p) const { return audioFramesFromLocPixels(p.x); }
    // Pops up the time format menu; true when the format changed.
    virtual bool presentTimeFormatMenu(const SvWaveMouseEvent&) { return false; }

    // Regions and markers on the view: a region's span over both lines, the
    // stretch of its line it answers clicks in, a marker's flag area.
    virtual platform::appkit::Rect rectOnWholeRgnArea(const SvRegion& region) const = 0;
    virtual platform::appkit::Rect responsibilityBounds(const SvRegion& region) const = 0;
    virtual platform::appkit::Rect rectOnMarkerArea(const SvRegionMarker& marker) const = 0;

    // Redraws.
    virtual void redrawAll() {}
    virtual void redrawRect(const platform::appkit::Rect&) {}
    virtual void invalidateResponsibilityBounds(const SvRegion&) {}
    virtual void displayNow() {}
    virtual void setRubberbandRect(const platform::appkit::Rect&) {}
    virtual platform::appkit::Rect rubberbandRect() const { return {}; }
    virtual void setCutLinePos(int64_t) {}
    // Set while a click on a time bar is tracked.
    virtual void setTrackingTimeBar(bool) {}
    virtual void displayOverviewAfterRegionsChange() {}
    // The pointer and tooltip follow what lies under the pointer: at the
    // event's point, or without one at the last point seen.
    virtual void mouseMovedOnWave(const SvWaveMouseEvent* /*event*/) {}
    // The Command key went down or up over a document window.
    virtual void setCommandKeyHeld(bool) {}

    // Modes of the wave handler.
    virtual bool regionCutModeIsOn() const { return false; }
    virtual bool addMarkersAsTrackStarts() const { return true; }

    // Selection: the window controller's selection type and the word to the
    // other views.
    virtual void setSelectionType(int) {}
    virtual void postRegionSelectedOnWave() {}
    virtual void selectionDidChange_markers() {}

    // Editing brackets of the handler.
    virtual void startEditingAction() {}
    virtual void stopEditingAction() {}
    virtual void rgnsWillBeMovedInWave() {}
    virtual void rgnsWereMovedInWave() {}
    virtual void provChange_trackingRgnMove() {}
    virtual void refreshPlaylistIfPlaying() {}

    // Double clicks.
    virtual void doubleClickOnBackground() {}
    virtual void regionDoubleClick(SvRegion&) {}
    virtual void markerDoubleClick(SvRegionMarker&) {}

    // The trim drag of a region's edge; null when there is none.
    virtual std::unique_ptr<SvWaveDrag> beginTrimDrag(SvRegion&, bool /*atBegin*/, const SvWaveMouseEvent&) {
        return nullptr;
    }
    // The pointer set (not pushed): crosshair, navigate left and right.
    virtual void setCursor(int /*entry*/) {}
    // More tooltips.
    virtual void tooltipCut(const SvRegion&, int /*state*/) {}
    virtual void tooltipTime(int64_t /*frame*/) {}
    virtual void tooltipTimeRange(int64_t /*start*/, int64_t /*stop*/) {}
    virtual void tooltipRegionGap(const SvRegion&) {}
    virtual void tooltipTrim(const SvRegion&, bool /*atStart*/) {}

    // Keys.
    virtual bool isFirstResponder() const { return true; }
    virtual void command(SvWaveCommand) {}
    virtual void deleteKeyWasPressed(int /*lastClickedArea*/) {}
    // The part a mouse-down hit last (kSvClicked...), which decides what Delete removes.
    virtual void setLastClickedArea(int /*area*/) {}
    virtual void scrollWheel(double /*dx*/, double /*dy*/, bool /*forceHorizontal*/) {}

    // Drops.
    virtual void setDropHighlight(bool) {}

    // The mouse event being handled, for the tooltip's place; null between
    // events.
    virtual void setCurrentEvent(const SvWaveMouseEvent*) {}
};
