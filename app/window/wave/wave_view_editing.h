#pragma once
// The main wave view's mouse, key and drop editing: what a mouse-down hits
// decides which drag follows (play cursor and range on the time bars,
// selection, moves, trims, fades, gains and cuts in the lanes, markers in
// the marker bars); keys navigate, zoom and delete; dropped files become
// regions. Every change goes through the document model and its undo.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/window/wave/wave_view.h"
#include "app/window/wave/wave_view_drops.h"
#include "app/window/wave/wave_view_host.h"

class SvDocData;
class SvRegion;
class SvRegionMarker;

// Cut states of a point in a region.
enum SvCutState : int { kSvCutPossible = 0, kSvCutInOverlap = 1, kSvCutTooShort = 2 };

// The regions a move drags, by the modifier keys at the mouse-down: none,
// the first selected region and all after it; Option, from the first to the
// last selected one; Option and Command, exactly the selected ones.
std::vector<SvRegion*> SvRegionMove_Group(const SvDocData& doc, const SvWaveModifiers& modifiers);
// How many pixels the group may move to the left and to the right.
struct SvMoveRoom {
    int64_t left = 0;
    int64_t right = 0;
};
SvMoveRoom SvRegionMove_Room(const std::vector<SvRegion*>& group, const SvWaveEditHost& host);

class SvWaveViewEditor : public SvWaveViewEditing {
public:
    explicit SvWaveViewEditor(SvWaveViewHost& host);
    ~SvWaveViewEditor() override;

    void mouseDown(const SvWaveMouseEvent& event) override;
    void mouseDragged(const SvWaveMouseEvent& event) override;
    void mouseUp(const SvWaveMouseEvent& event) override;
    void mouseMoved(const SvWaveMouseEvent& event) override;
    void rightMouseDown(const SvWaveMouseEvent& event) override;
    void flagsChanged(const SvWaveModifiers& modifiers) override;
    void scrollWheel(const SvWaveMouseEvent& event) override;
    bool keyDown(const SvWaveKeyEvent& event) override;
    // The same key handling with the event's time in seconds, for the
    // debounce of single keys.
    bool keyDownAt(const SvWaveKeyEvent& event, double timestamp);
    bool isDragging() const { return m_drag != nullptr; }
    int lastClickedArea() const { return m_lastClickedArea; }

    // Commands of the window and its menus: zoom in, out, to the whole
    // project and to the finest step; the next and previous track start.
    // The arrow-key actions of the text system map onto them (right and left
    // step through tracks, up zooms out, down zooms in).
    void command(SvWaveCommand command);
    void zoomIn() { command(SvWaveCommand::zoomIn); }
    void zoomOut() { command(SvWaveCommand::zoomOut); }
    void zoomMax() { command(SvWaveCommand::zoomMax); }
    void zoomMin() { command(SvWaveCommand::zoomMin); }
    void nextTrackStart() { command(SvWaveCommand::nextTrack); }
    void prevTrackStart() { command(SvWaveCommand::prevTrack); }
    void moveRight() { nextTrackStart(); }
    void moveLeft() { prevTrackStart(); }
    void moveUp() { zoomOut(); }
    void moveDown() { zoomIn(); }
    bool setCursorAtDiscStart();
    bool insertMarkerAtPlayCursor(bool asTrackStart);
    // The first region whose start or stop lies after the frame.
    SvRegion* fileRegionForPosition(int64_t frame) const;
    void setPlayCursorAtAudioFrame(int64_t frame);

    // Selection from the wave.
    void doSelectRegion(SvRegion& region);
    void doDeselectRegion(SvRegion& region);
    void clearRegionSelection();
    void regionSelectionChangeInWave();

    // Hit tests.
    SvRegion* fileRegionUnderPoint(platform::appkit::Point p, bool* onOverlap) const;
    SvRegion* fileRegionForMarkerBarUnderPoint(platform::appkit::Point p) const;
    std::set<SvRegion*> regionsIntersectingRect(const platform::appkit::Rect& rect) const;
    std::set<SvRegionMarker*> markersIntersectingRect(const platform::appkit::Rect& rect) const;
    int cutState(const SvRegion& region, int64_t frame, bool onOverlap) const;

    // File drops: whether a drop would be taken, and the drop itself.
    SvWaveDropTarget& drops() { return m_drops; }

    SvWaveViewHost& host() { return m_host; }

private:
    friend class SvWaveEditDrags;
    std::unique_ptr<SvWaveDrag> mouseDownOnTimeBar(const SvWaveMouseEvent& event);
    std::unique_ptr<SvWaveDrag> playCursorDragInLane(const SvWaveMouseEvent& event);
    std::unique_ptr<SvWaveDrag> mouseDownOnRegionTracks(const SvWaveMouseEvent& event);
    std::unique_ptr<SvWaveDrag> mouseDownOnMarkerBar(const SvWaveMouseEvent& event);
    std::unique_ptr<SvWaveDrag> cutRegions(const SvWaveMouseEvent& event);
    // Remembers the part hit, here and in the view, for the Delete key.
    void clickedIn(int area);

    SvWaveViewHost& m_host;
    std::unique_ptr<SvWaveDrag> m_drag;
    int m_lastClickedArea = kSvClickedTimeBar;
    SvWaveDropTarget m_drops;
};

// The time up to which single keys are ignored, shared by all wave views.
double SvWaveKeys_IgnoreUntil();
void SvWaveKeys_SetIgnoreUntil(double seconds);
