#include "platform/appkit/zoom_controls.h"

#include <algorithm>
#include <cmath>

namespace platform::appkit {

namespace {

// The controls sit on the dark wave area.
const Color kBackground = Color::fromRGB255(38, 41, 48);
const Color kGroove = Color::fromRGB255(22, 24, 28);
const Color kGrooveEdge = Color::fromRGB255(70, 75, 86);
const Color kKnob = Color::fromRGB255(150, 156, 170);
const Color kKnobEdge = Color::fromRGB255(200, 205, 216);
const Color kGlyph = Color::fromRGB255(175, 180, 192);
const Color kGlyphPressed = Color::fromRGB255(235, 238, 245);
const Color kLevelOff = Color::fromRGB255(62, 66, 76);
const Color kLevelOn = Color::fromRGB255(120, 170, 230);

void fillKnob(Painter& painter, const Rect& knob) {
  painter.fillRect(knob, kKnob);
  painter.strokeRect(knob, kKnobEdge);
}

// A small filled triangle pointing left (-1), right (+1), up (-2) or down (+2).
void drawArrow(Painter& painter, const Rect& box, int direction, const Color& color) {
  const double cx = box.left() + box.size.width / 2;
  const double cy = box.top() + box.size.height / 2;
  const double r = std::max(2.0, std::min(box.size.width, box.size.height) / 4);
  painter.setAntialiasing(true);
  switch (direction) {
    case -1: painter.fillPolygon({{cx - r, cy}, {cx + r * 0.7, cy - r}, {cx + r * 0.7, cy + r}}, color); break;
    case +1: painter.fillPolygon({{cx + r, cy}, {cx - r * 0.7, cy - r}, {cx - r * 0.7, cy + r}}, color); break;
    case -2: painter.fillPolygon({{cx, cy - r}, {cx - r, cy + r * 0.7}, {cx + r, cy + r * 0.7}}, color); break;
    default: painter.fillPolygon({{cx, cy + r}, {cx - r, cy - r * 0.7}, {cx + r, cy - r * 0.7}}, color); break;
  }
  painter.setAntialiasing(false);
}

}  // namespace

// ---- Zoom slider ----

HorizontalZoomSlider::HorizontalZoomSlider(const Rect& frame) : InteractiveView(frame) {}

void HorizontalZoomSlider::setDoubleValue(double value) {
  value = std::clamp(value, 0.0, 1.0);
  if (value == value_) return;
  value_ = value;
  setNeedsDisplay();
}

void HorizontalZoomSlider::draw(Painter& painter, const Rect&) {
  const Size size = boundsSize();
  painter.fillRect({{0, 0}, size}, kBackground);
  const ZoomSliderLayout layout = zoomSliderLayout(size, value_);
  const double mid = std::round(size.height / 2);
  // The groove, a small picture of the whole at the left and a large one
  // of a detail at the right.
  const Rect groove{{layout.track.left() - 2, mid - 2}, {layout.track.size.width + 4, 4}};
  painter.fillRect(groove, kGroove);
  painter.strokeRect(groove, kGrooveEdge);
  painter.setAntialiasing(true);
  painter.fillPolygon({{3, mid + 3}, {7, mid - 2}, {11, mid + 3}}, kGlyph);
  const double right = size.width - kZoomSliderIconWidth + 1;
  painter.fillPolygon({{right, mid + 5}, {right + 6, mid - 5}, {right + 12, mid + 5}}, kGlyph);
  painter.setAntialiasing(false);
  fillKnob(painter, layout.knob);
}

void HorizontalZoomSlider::track(double x) {
  const double value = zoomSliderValueAt(boundsSize(), x);
  if (value == value_) return;
  value_ = value;
  setNeedsDisplay();
  if (action_) action_(*this);
}

void HorizontalZoomSlider::mouseDown(const MouseEvent& event) { track(event.location.x); }
void HorizontalZoomSlider::mouseDragged(const MouseEvent& event) { track(event.location.x); }

// ---- Vertical zoom button ----

VerticalZoomButton::VerticalZoomButton(const Rect& frame, int maximumLevel)
    : InteractiveView(frame), maximum_(std::max(1, maximumLevel)) {}

void VerticalZoomButton::setZoomLevel(int level) {
  level = std::clamp(level, 1, maximum_);
  if (level == level_) return;
  level_ = level;
  setNeedsDisplay();
}

void VerticalZoomButton::draw(Painter& painter, const Rect&) {
  const Size size = boundsSize();
  painter.fillRect({{0, 0}, size}, kBackground);
  const double half = size.height / 2;
  painter.strokeRect({{0, 0}, size}, kGrooveEdge);
  painter.strokeLine({1, std::round(half)}, {size.width - 1, std::round(half)}, kGrooveEdge);
  // Taller waves above, flatter below; a row of marks shows the level.
  const double arrowBox = std::min(size.width, half / 2);
  drawArrow(painter, {{0, 2}, {size.width, arrowBox}}, -2, level_ < maximum_ ? kGlyphPressed : kGlyph);
  drawArrow(painter, {{0, size.height - 2 - arrowBox}, {size.width, arrowBox}}, +2,
            level_ > 1 ? kGlyphPressed : kGlyph);
  const double top = 2 + arrowBox + 2;
  const double bottom = size.height - 2 - arrowBox - 2;
  const double step = maximum_ > 0 ? (bottom - top) / maximum_ : 0;
  for (int i = 0; i < maximum_; ++i) {
    // Level marks from the bottom up.
    const double y = std::round(bottom - (i + 1) * step + 1);
    painter.fillRect({{4, y}, {std::max(0.0, size.width - 8), std::max(1.0, step - 2)}},
                     i < level_ ? kLevelOn : kLevelOff);
  }
}

void VerticalZoomButton::mouseDown(const MouseEvent& event) {
  const int step = verticalZoomStepAt(boundsSize(), event.location);
  const int level = verticalZoomLevelAfterStep(level_, step, maximum_);
  if (level == level_) return;
  level_ = level;
  setNeedsDisplay();
  if (action_) action_(*this);
}

// ---- Scroller ----

ZoomScroller::ZoomScroller(const Rect& frame) : InteractiveView(frame) {}

void ZoomScroller::setFloatValue(float value, float knobProportion) {
  value = std::clamp(value, 0.0f, 1.0f);
  knobProportion = std::clamp(knobProportion, 0.0f, 1.0f);
  if (value == value_ && knobProportion == knob_) return;
  value_ = value;
  knob_ = knobProportion;
  setNeedsDisplay();
}

void ZoomScroller::setMinimumKnobProportion(float proportion) {
  proportion = std::clamp(proportion, 0.0f, 1.0f);
  if (proportion == minimumKnob_) return;
  minimumKnob_ = proportion;
  setNeedsDisplay();
}

ScrollerLayout ZoomScroller::layout() const { return scrollerLayout(boundsSize(), value_, knob_, minimumKnob_); }

void ZoomScroller::draw(Painter& painter, const Rect&) {
  const Size size = boundsSize();
  const ScrollerLayout parts = layout();
  painter.fillRect({{0, 0}, size}, kBackground);
  const Rect groove{{parts.track.left(), 2}, {parts.track.size.width, std::max(0.0, size.height - 4)}};
  painter.fillRect(groove, kGroove);
  painter.strokeRect(groove, kGrooveEdge);
  const bool pressed = hitPart_ != ScrollerPart::none;
  drawArrow(painter, parts.startArrow, -1,
            pressed && hitPart_ == ScrollerPart::lineTowardsStart ? kGlyphPressed : kGlyph);
  drawArrow(painter, parts.endArrow, +1, pressed && hitPart_ == ScrollerPart::lineTowardsEnd ? kGlyphPressed : kGlyph);
  // Nothing to scroll: no knob.
  if (knob_ >= 1.0f) return;
  fillKnob(painter, {{parts.knob.left(), 3}, {parts.knob.size.width, std::max(0.0, size.height - 6)}});
}

void ZoomScroller::mouseDown(const MouseEvent& event) {
  const ScrollerLayout parts = layout();
  hitPart_ = knob_ >= 1.0f ? ScrollerPart::none : scrollerHitPart(parts, event.location);
  grabOffset_ = event.location.x - parts.knob.left();
  setNeedsDisplay();
  if (hitPart_ == ScrollerPart::none || hitPart_ == ScrollerPart::knob) return;
  if (action_) action_(*this);
}

void ZoomScroller::mouseDragged(const MouseEvent& event) {
  if (hitPart_ != ScrollerPart::knob) return;
  const float value = static_cast<float>(scrollerValueForKnobLeft(layout(), event.location.x - grabOffset_));
  if (value == value_) return;
  value_ = value;
  setNeedsDisplay();
  if (action_) action_(*this);
}

void ZoomScroller::mouseUp(const MouseEvent&) {
  hitPart_ = ScrollerPart::none;
  setNeedsDisplay();
}

}  // namespace platform::appkit
