// The action of a click on a hosted editor: which action the drags serve,
// the selection rectangle, the deferred drag of a press held still and the
// pointer's tracking without a button. All on the pulse's run loop.

#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

int& lastReplacedAction() {
  static int action = 0;
  return action;
}

constexpr std::chrono::milliseconds kMouseMoveInterval{10};

}  // namespace

int ToolkitHostView::lastActionID() { return lastReplacedAction(); }

void ToolkitHostView::setActionID(int id) {
  if (id == action_) return;
  if (action_ != 0) lastReplacedAction() = action_;
  action_ = id;
  deferredAction_ = id;
}

void ToolkitHostView::deliverPress(const MouseEvent& press, bool longClick) {
  if (!client_) return;
  if (longClick)
    client_->hostLongClick(press);
  else
    client_->hostMouseDown(press);
  // The client may have chosen the action while it took the press.
  if (action_ == 0 && clickOpen_) setActionID(kToolkitAction);
}

// The rectangle between the press and the pointer, at least one point wide
// and high, so that a frame is seen from the first drag on.
void ToolkitHostView::spanSelection(const Point& location) {
  const double left = std::min(initialPoint_.x, location.x), top = std::min(initialPoint_.y, location.y);
  const double width = std::max(1.0, std::fabs(location.x - initialPoint_.x));
  const double height = std::max(1.0, std::fabs(location.y - initialPoint_.y));
  selectionRect_ = {{left, top}, {width, height}};
  if (QWidget* widget = impl().widget.data()) widget->update();
}

// ---- Deferred action ----

void ToolkitHostView::setDeferredActionIn(double seconds) {
  deferredRunning_ = false;
  cancelTimer(deferredTimer_);
  const double bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 3600.0) : 0.0;
  const auto wait = std::chrono::milliseconds(std::lround(bounded * 1000.0));
  deferredTimer_ = loop().scheduleOnce(wait, [this] { runDeferredAction(); });
}

void ToolkitHostView::setStopDeferredAction() {
  deferredAction_ = 0;
  deferredRunning_ = false;
  cancelTimer(deferredTimer_);
}

void ToolkitHostView::runDeferredAction() {
  deferredTimer_ = foundation::kNoTimer;
  if (!client_ || !clickOpen_) return;
  MouseEvent drag;
  drag.location = pointerInView();
  drag.button = MouseButton::left;
  drag.clickCount = 1;
  const int action = action_;
  action_ = deferredAction_;
  deferredRunning_ = true;
  client_->hostMouseDragged(drag);
  deferredRunning_ = false;
  action_ = action;
}

// ---- Mouse-move action ----

void ToolkitHostView::setMouseMoveAction(int id, bool open) {
  mouseMoveAction_ = id;
  if (open) {
    if (isMouseMoveActionOpen()) return;
    mouseMoveHalted_ = false;
    mouseMoveTimer_ = loop().scheduleRepeating(kMouseMoveInterval, [this] { mouseMoveTick(); });
    return;
  }
  if (!isMouseMoveActionOpen()) return;
  cancelTimer(mouseMoveTimer_);
  mouseMoveAction_ = 0;
  mouseMoveHalted_ = false;
  lastMouseMovePoint_.reset();
}

Point ToolkitHostView::pointerNow() const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  return widget ? fromQPoint(widget->mapFromGlobal(QCursor::pos())) : Point{};
}

void ToolkitHostView::mouseMoveTick() {
  if (!client_ || mouseMoveHalted_) return;
  const Point point = pointerNow();
  const Rect visible = visibleRect();
  const bool inside = point.x >= visible.origin.x && point.x < visible.origin.x + visible.size.width &&
                      point.y >= visible.origin.y && point.y < visible.origin.y + visible.size.height;
  if (!inside) return;
  if (lastMouseMovePoint_ && lastMouseMovePoint_->x == point.x && lastMouseMovePoint_->y == point.y) return;
  lastMouseMovePoint_ = point;
  MouseEvent move;
  move.location = point;
  move.clickCount = 0;
  const int action = action_;
  action_ = mouseMoveAction_;
  client_->hostMouseMoved(move);
  action_ = action;
}

}  // namespace platform::appkit
