#pragma once
// The zoom controls of a wave display: a horizontal zoom slider, a vertical
// zoom button with a few levels and a horizontal scroller whose knob shows
// the visible part. Each draws itself; actions run when the user changes
// the control, never when the program sets it.

#include <functional>

#include "platform/appkit/interactive_view.h"
#include "platform/appkit/zoom_control_geometry.h"

namespace platform::appkit {

// Value 1 shows everything, 0 is the closest zoom.
class HorizontalZoomSlider : public InteractiveView {
 public:
  explicit HorizontalZoomSlider(const Rect& frame);
  double doubleValue() const { return value_; }
  void setDoubleValue(double value);
  void setAction(std::function<void(HorizontalZoomSlider&)> action) { action_ = std::move(action); }

  void draw(Painter& painter, const Rect& dirtyRect) override;
  void mouseDown(const MouseEvent& event) override;
  void mouseDragged(const MouseEvent& event) override;

 private:
  void track(double x);
  double value_ = 1.0;
  std::function<void(HorizontalZoomSlider&)> action_;
};

// Levels from 1 to the maximum; a click on the upper half raises it.
class VerticalZoomButton : public InteractiveView {
 public:
  explicit VerticalZoomButton(const Rect& frame, int maximumLevel = 4);
  int zoomLevel() const { return level_; }
  void setZoomLevel(int level);
  int maximumLevel() const { return maximum_; }
  void setAction(std::function<void(VerticalZoomButton&)> action) { action_ = std::move(action); }

  void draw(Painter& painter, const Rect& dirtyRect) override;
  void mouseDown(const MouseEvent& event) override;

 private:
  int level_ = 1;
  int maximum_;
  std::function<void(VerticalZoomButton&)> action_;
};

// A horizontal scroller: float value 0..1 for the knob's place, the knob's
// proportion of the track, a smallest proportion for the knob, and the part
// the last click hit. A click on an arrow or on the track beside the knob
// runs the action once with that part; a drag of the knob runs it with
// `ScrollerPart::knob` at each move.
class ZoomScroller : public InteractiveView {
 public:
  explicit ZoomScroller(const Rect& frame);
  float floatValue() const { return value_; }
  float knobProportion() const { return knob_; }
  void setFloatValue(float value, float knobProportion);
  float minimumKnobProportion() const { return minimumKnob_; }
  void setMinimumKnobProportion(float proportion);
  ScrollerPart hitPart() const { return hitPart_; }
  ScrollerLayout layout() const;
  void setAction(std::function<void(ZoomScroller&)> action) { action_ = std::move(action); }

  void draw(Painter& painter, const Rect& dirtyRect) override;
  void mouseDown(const MouseEvent& event) override;
  void mouseDragged(const MouseEvent& event) override;
  void mouseUp(const MouseEvent& event) override;

 private:
  float value_ = 0.0f;
  float knob_ = 1.0f;
  float minimumKnob_ = 0.0f;
  ScrollerPart hitPart_ = ScrollerPart::none;
  double grabOffset_ = 0.0;  // pointer x less the knob's left edge while dragging
  std::function<void(ZoomScroller&)> action_;
};

}  // namespace platform::appkit
