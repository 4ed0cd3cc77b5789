#pragma once
// The main wave view: the zoomed, editable picture of the disc, with the
// regions on two lanes facing each other across a middle gap, a marker bar
// and a time bar for each lane. The view draws; what the mouse and the
// keys do is the editing delegate's.

#include <cstdint>
#include <memory>

#include "app/window/wave/wave_canvas.h"
#include "app/window/wave/wave_events.h"

class SvWaveHandler;
class SvRegion;

// What the main view and the overview hand their input to. Drags are
// event driven: a mouse down, any number of drags, one mouse up.
class SvWaveViewEditing {
public:
    virtual ~SvWaveViewEditing() = default;
    virtual void mouseDown(const SvWaveMouseEvent& event) = 0;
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
