#pragma once
// The main wave view: the zoomed, editable picture of the disc, with the
// regions on two lanes facing each other across a middle gap, a marker bar
// and a time bar for each lane. The view draws; what the mouse and the
// keys do is the editing delegate's.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_events.h"
#include "platform/appkit/interactive_view.h"

class SvDocWaveHandler;
class SvRegion;
class SvRegionMarker;

// What the main view and the overview hand their input to. Drags are
// event driven: a mouse down, any number of drags, one mouse up.
class SvWaveViewEditing {
public:
    virtual ~SvWaveViewEditing() = default;
    virtual void mouseDown(const SvWaveMouseEvent& event) = 0;
    // The right button (or a secondary click) went down.
    virtual void rightMouseDown(const SvWaveMouseEvent& event) { (void)event; }
    virtual void mouseDragged(const SvWaveMouseEvent& event) = 0;
    virtual void mouseUp(const SvWaveMouseEvent& event) = 0;
    virtual void mouseMoved(const SvWaveMouseEvent& event) = 0;
    virtual void scrollWheel(const SvWaveMouseEvent& event) { (void)event; }
    // True when the key was handled.
    virtual bool keyDown(const SvWaveKeyEvent& event) = 0;
    // The modifier keys changed while the pointer was over the view.
    virtual void flagsChanged(const SvWaveModifiers& modifiers) { (void)modifiers; }
};

// Where the last mouse-down of the main view landed.
enum SvWaveClickArea : int { kSvClickedTimeBar = 0, kSvClickedMarkerBar = 1, kSvClickedRegionArea = 2 };

// Parts of the main view from top to bottom, as the hit tests name them.
enum SvWaveViewPart : int {
    kSvPartNone = 0,
    kSvPartUpperTimeBar = 1,
    kSvPartUpperMarkerBar = 2,
    kSvPartUpperLane = 3,
    kSvPartLowerLane = 4,
    kSvPartLowerMarkerBar = 5,
    kSvPartLowerTimeBar = 6,
};

// Posted by the main view after a change of the region selection made in
// it, with the view as sender and no user info.
inline constexpr std::string_view SvNotification_rgnSelectedOnWave = "SvNotification_rgnSelectedOnWave";

class SvWaveView : public platform::appkit::InteractiveView {
public:
    SvWaveView(const SvRect& frame, SvDocWaveHandler* handler);
    ~SvWaveView() override;

    SvDocWaveHandler* waveHandler() const { return m_waveHandler; }
    // Input goes to the editing delegate; without one the view only sets
    // the pointer cursor as the mouse moves. Not owned.
    void setEditing(SvWaveViewEditing* editing) { m_editing = editing; }
    SvWaveViewEditing* editing() const { return m_editing; }
    // The fade and gain line of each drawn region (the region editing's).
    void setRegionGraphDrawer(std::function<void(SvRegion&, SvWaveCanvas&)> drawer) {
        m_drawRegionGraph = std::move(drawer);
    }

    // ---- State the editing keeps here ----
    int lastClickedArea() const { return m_lastClickedArea; }
    void setLastClickedArea(int area) { m_lastClickedArea = area; }
    SvRect rubberbandRect() const { return m_rubberbandRect; }
    // Redraws the old and the new rubber band.
    void setRubberbandRect(const SvRect& rect);
    bool showDropHighlight() const { return m_showDropHighlight; }
    void setShowDropHighlight(bool show);
    int64_t lastPlayCursorPos() const { return m_lastPlayCursorPos; }
    // Shared by all wave views: the cut tool's line (-1 none) and whether a
    // click on a time bar is being tracked.
    static int64_t cutLinePos();
    static void setCutLinePos(int64_t frame);
    static bool isTrackingTimeBar();
    static void setTrackingTimeBar(bool tracking);
    bool isFocused() const { return isFirstResponder(); }

    // ---- Geometry ----
    SvRect frameForMouseDown() const;
    float frameHeight() const { return static_cast<float>(frame().size.height); }
    SvRect playCursorRect_mainView(int64_t frame) const;
    SvRect visibleTimeBarRect(bool upper) const;
    int getWaveViewPart(const SvPoint& point) const;
    // The event's point on the screen, for the drag tooltip.
    SvWaveMouseEvent waveEvent(const platform::appkit::MouseEvent& event);

    // ---- Redraw requests ----
    void doInvalidateBounds(const SvRegion& region);
    void doInvalidateResponsibilityBounds(const SvRegion& region);
    void invalidateRegions(const std::vector<SvRegion*>& regions);
    void invalidateMarkerBar(bool lower);
    void invalidateMarkerBars();
    void invalidateTimeBars();
    void updatePlayCursor1();
    void updatePlayRange();

    // ---- Notifications ----
    void addReceiver_rgnSelectedOnWave(const void* observer, std::function<void()> receive);
    void send_rgnSelectedOnWave();

    // ---- Pointer cursor ----
    // Sets the cursor and the hovering tooltip for the pointer; answers
    // whether the pointer is over a part the view handles (then
    // `cursorWasSet` is true as well). With `force` the last point is used.
    bool mouseMovedOnMainWaveView(const SvWaveMouseEvent* event, bool force, bool* cursorWasSet);
    // The marker of the marker bar under a point for a marker part (the
    // marker editing's); without it marker parts change no cursor.
    using MarkerLookup = std::function<SvRegionMarker*(const SvPoint& point, int part)>;
    void setMarkerLookup(MarkerLookup lookup) { m_markerLookup = std::move(lookup); }

    // ---- Window layer ----
    void draw(platform::appkit::Painter& painter, const SvRect& dirtyRect) override;
    void mouseDown(const platform::appkit::MouseEvent& event) override;
    void mouseDragged(const platform::appkit::MouseEvent& event) override;
    void mouseUp(const platform::appkit::MouseEvent& event) override;
    void mouseMoved(const platform::appkit::MouseEvent& event) override;
    void mouseExited() override;
    bool keyDown(const platform::appkit::KeyEvent& event) override;
    bool scrollWheel(const platform::appkit::WheelEvent& event) override;
    void sizeChanged(const SvSize& size) override;

    // Draws into any canvas (the window's painter, a benchmark's).
    void drawRect1(SvWaveCanvas& canvas, const SvRect& dirtyRect);

private:
    void installCursorSink();

    SvDocWaveHandler* m_waveHandler;
    SvWaveViewEditing* m_editing = nullptr;
    std::function<void(SvRegion&, SvWaveCanvas&)> m_drawRegionGraph;
    MarkerLookup m_markerLookup;
    SvRect m_rubberbandRect;
    int64_t m_lastPlayCursorPos = -1;
    int m_lastClickedArea = 0;
    bool m_showDropHighlight = false;
    bool m_resizing = false;
};

// Lets the view under the pointer update its cursor and tooltip for what
// now lies there, after an edit or a scroll moved things under a still mouse.
void SvWave_PostMouseMoved(platform::appkit::InteractiveView& view);
// The same with the modifier keys given, and only while the pointer lies
// inside the view.
void SvWave_PostMouseMovedInside(platform::appkit::InteractiveView& view, const platform::appkit::Modifiers& modifiers);
// Whether a point of the view (its own coordinates) lies in its bounds.
bool SvWave_PointInsideView(const platform::appkit::InteractiveView& view, const platform::appkit::Point& point);

// The window-layer events as the wave editing sees them.
SvWaveModifiers SvWave_Modifiers(const platform::appkit::Modifiers& modifiers);
SvWaveKeyEvent SvWave_KeyEvent(const platform::appkit::KeyEvent& event);
