#pragma once
// Where the parts of the zoom controls lie and what a click or a drag on
// them means: the scroller's arrows, track and knob, the zoom slider's knob
// on its fourth-root scale, and the vertical zoom button's two halves.
// Plain arithmetic; the controls themselves only draw and take the mouse.

#include "platform/appkit/geometry.h"

namespace platform::appkit {

// The parts of a scroller a click can hit, numbered as the scroll actions
// name them.
enum class ScrollerPart : int {
  none = 0,
  pageTowardsStart = 1,
  knob = 2,
  pageTowardsEnd = 3,
  lineTowardsStart = 4,
  lineTowardsEnd = 5,
};

// A horizontal scroller: an arrow at each end, the track between them and
// the knob inside the track.
struct ScrollerLayout {
  Rect startArrow;
  Rect endArrow;
  Rect track;
  Rect knob;
};

// The knob never gets shorter than this many pixels (nor than the minimum
// proportion of the track); a knob proportion of 1 or more fills the track.
inline constexpr double kScrollerMinimumKnobPixels = 12.0;

// `value` (0..1) places the knob from the start to the end of the track;
// `knobProportion` is the visible part of the whole.
ScrollerLayout scrollerLayout(const Size& size, double value, double knobProportion, double minimumKnobProportion);
ScrollerPart scrollerHitPart(const ScrollerLayout& layout, const Point& point);
// The value that puts the knob's left edge at `knobLeft`, clamped to 0..1;
// 0 when the knob fills the track.
double scrollerValueForKnobLeft(const ScrollerLayout& layout, double knobLeft);

// The zoom slider shows its value (1 = everything visible, 0 = the closest
// zoom) on the fourth-root scale of the zoom steps: the whole view at the
// left end, the closest zoom at the right end.
struct ZoomSliderLayout {
  Rect track;  // where the knob's centre runs
  Rect knob;
};
inline constexpr double kZoomSliderKnobWidth = 9.0;
inline constexpr double kZoomSliderIconWidth = 14.0;
ZoomSliderLayout zoomSliderLayout(const Size& size, double value);
// The value for the knob's centre at x, clamped to 0..1.
double zoomSliderValueAt(const Size& size, double x);

// The vertical zoom button: the upper half raises the level, the lower half
// lowers it; levels run from 1 to the maximum.
int verticalZoomStepAt(const Size& size, const Point& point);  // +1, -1 or 0 outside
int verticalZoomLevelAfterStep(int level, int step, int maximumLevel);

}  // namespace platform::appkit
