#pragma once
// What the wave handler asks of the views and controls it keeps in step and
// of the window around them. The window layer implements these; tests use
// fakes. Every hook has a quiet default so the handler also runs bare.

#include <cstdint>

#include "platform/appkit/geometry.h"

class SvRegion;
class SvRegionMarker;

// The main wave view, the overview and the zoom controls. When a view
// changes size the window calls the handler's receive_mainWaveViewFrameChanged
// or receive_overFrameDidChange, so that it lays the view out again.
class SvWaveViews {
public:
    virtual ~SvWaveViews() = default;

    // Main view.
    virtual float mainViewWidth() const { return 0.0f; }
    virtual float mainViewHeight() const { return 0.0f; }
    virtual void setMainViewNeedsDisplay() {}
    virtual void setMainViewNeedsDisplayInRect(const platform::appkit::Rect&) {}
    virtual void displayMainView() {}
    // The main view marks its old and new play-cursor rectangles.
    virtual void updateMainPlayCursor() {}
    virtual void invalidateMarkerBars() {}
    // Where the last mouse-down on the main view landed: 0 a time bar, 1 a
    // marker bar, 2 the region area.
    virtual int lastClickedArea() const { return 0; }

    // Overview.
    virtual bool hasOverview() const { return false; }
    virtual float overviewWidth() const { return 0.0f; }
    virtual float overviewHeight() const { return 0.0f; }
    virtual void setOverviewNeedsDisplay() {}
    virtual void setOverviewNeedsDisplayInRect(const platform::appkit::Rect&) {}
    virtual void displayOverview() {}
    virtual void displayOverviewIfNeeded() {}
    virtual void setOverviewScrollValue(double /*scroll*/, double /*zoom*/) {}
    // The overview moves its play-cursor mark.
    virtual void updateOverviewPlayCursor() {}

    // Controls: the horizontal scroller, the zoom slider and the catch button.
    virtual void setScrollerValue(float /*value*/, float /*knobProportion*/) {}
    virtual void setScrollerMinimumKnobProportion(float) {}
    virtual void setZoomSliderValue(double) {}
    virtual void setCatchButtonState(int) {}

    virtual void displayWindowIfNeeded() {}
};

// What the handler asks of the window controller and the preferences.
class SvWaveWindowServices {
public:
    virtual ~SvWaveWindowServices() = default;
    virtual int64_t playCursorPosition() const { return 0; }
    // Start 1 and stop 0 mean no play range.
    virtual int64_t playRangeStart() const { return 1; }
    virtual int64_t playRangeStop() const { return 0; }
    // Whether the player of any document window is playing.
    virtual bool anyPlayerIsPlaying() const { return false; }
    // The preference to zoom around the play position.
    virtual bool zoomAroundPlayCursor() const { return true; }
    // Asked after the user picked a time format; true sets it in this window.
    virtual bool timeFormatShouldBeSetLocal(int /*format*/, bool /*valueWasChanged*/) { return false; }
    virtual void updateCounterDisplay() {}
    virtual void runDiscInfoDialog() {}
    // The info dialog of a region or marker the user double-clicked.
    virtual void runRegionInfoDialog(SvRegion&) {}
    virtual void runMarkerInfoDialog(SvRegionMarker&) {}
};
