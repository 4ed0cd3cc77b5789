#pragma once
// The view that hosts a GUI toolkit editor. It lends the toolkit a drawing
// target only while it paints, reports the pointer, the keys, the modifier
// keys and the window's activation to the hosted client, sets cursors, and
// opens the toolkit's inline text editor and tooltip window. The toolkit
// draws into its own pixel buffers; this view only puts them on screen.
// It also keeps the editor's timing: the shared pulse (ToolkitPulse), long
// clicks, autoscroll while a drag rests outside the visible area, and
// hover tracking, all on the pulse's run loop, without nested event loops.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/cursor.h"
#include "platform/appkit/input.h"
#include "platform/appkit/interactive_view.h"
#include "platform/appkit/toolkit_host.h"
#include "platform/appkit/toolkit_pulse.h"

class QDropEvent;
class QEvent;

namespace platform::appkit {

// A wheel turn in whole steps: a notch of a wheel is one step, and the
// fractions a smooth wheel or a touch pad reports add up until they make
// one. Positive when the wheel turns up (away from the user) or left.
struct HostWheelEvent {
  Point location;
  long deltaX = 0;
  long deltaY = 0;
  Modifiers modifiers;
  double timestamp = 0.0;  // seconds on the window system's clock
};

// What a hosted toolkit editor answers. Every event carries its time.
class ToolkitHostClient {
 public:
  virtual ~ToolkitHostClient() = default;
  // The host paints: the client may now lock the host's focus and draw.
  virtual void hostDraw(const Rect& dirtyRect) = 0;
  virtual void hostMouseDown(const MouseEvent&) {}
  // The left button was held still for the delay that the client gave for
  // the point (hostLongClickDelay): the press arrives as a long click, in
  // place of hostMouseDown.
  virtual void hostLongClick(const MouseEvent& event) { hostMouseDown(event); }
  // Seconds the left button must be held still at the point for a long
  // click; 0 (the default): presses arrive at once.
  virtual double hostLongClickDelay(const Point&) { return 0.0; }
  virtual void hostMouseDragged(const MouseEvent&) {}
  virtual void hostMouseUp(const MouseEvent&) {}
  virtual void hostMouseMoved(const MouseEvent&) {}
  virtual void hostMouseExited() {}
  // True when the key was used.
  virtual bool hostKeyDown(const KeyEvent&) { return false; }
  virtual bool hostKeyUp(const KeyEvent&) { return false; }
  // A modifier key went down or up: the keys held now.
  virtual void hostModifiersChanged(const Modifiers&) {}
  // The host's window became the key window (true) or stopped being it.
  virtual void hostActivate(bool) {}
  virtual bool hostScrollWheel(const HostWheelEvent&) { return false; }
  virtual void hostSizeChanged(const Size&) {}
  // The update pass that repaints what changed: on every pulse, thirty
  // times a second, and when hover tracking sees the pointer move.
  virtual void hostRunUpdate() {}
  // The client's own pulse work, after the pulse's update pass.
  virtual void hostPulse() {}
  // The text of the tooltip with that tag.
  virtual std::string hostToolTipText(long) { return {}; }
  // The host view is going away (its window closed down): forget it.
  virtual void hostViewWillGo() {}

  // ---- Drag and drop ----
  // The types the editor takes, asked when the host starts taking drops.
  virtual std::vector<std::string> hostDropTypes() { return {}; }
  // Something is dragged into or over the view: the operation the editor
  // would perform (kDragNone refuses).
  virtual uint32_t hostDragUpdate(const DragInfo&) { return kDragNone; }
  // The drag left the view or ended elsewhere.
  virtual void hostDragExit() {}
  // The drop: true when the editor took it.
  virtual bool hostDragPerform(const DragInfo&) { return false; }
  // The drop is over; the editor lets go of its highlight.
  virtual void hostDragConclude() {}
};

class ToolkitHostView : public InteractiveView, public ToolkitHost, private ToolkitPulseTarget {
 public:
  static constexpr std::chrono::milliseconds kAutoscrollInterval{100};
  static constexpr std::chrono::milliseconds kHoverInterval{10};
  static constexpr double kAutoscrollInset = 20.0;
  // A notch of a wheel: 120 eighths of a degree reach us as 30 pixels.
  static constexpr double kPixelsPerWheelStep = 30.0;

  // Hover tracking: what the pointer last did.
  enum class HoverState { idle, entered, left, moving };

  // The client is not owned and may be set later; without one the view
  // paints its bounds red and ignores input. The view joins the shared
  // pulse for its whole life.
  explicit ToolkitHostView(const Rect& frame, ToolkitHostClient* client = nullptr);
  ~ToolkitHostView() override;

  void setClient(ToolkitHostClient* client);
  ToolkitHostClient* client() const { return client_; }
  // The cursor last set through the toolkit.
  HostCursor currentCursor() const { return cursor_; }
  // Called on every pulse after the client's pulse: the editor shell's
  // refresh.
  void setPulseCallback(std::function<void()> callback) { pulseCallback_ = std::move(callback); }

  // ---- Autoscroll ----
  // The area inside which a drag does not scroll: the visible part of the
  // view, narrowed by the insets on the left and the right.
  void setAutomaticScrollInset(double inset) { leftInset_ = rightInset_ = inset; }
  void setLeftAutomaticScrollInset(double inset) { leftInset_ = inset; }
  void setRightAutomaticScrollInset(double inset) { rightInset_ = inset; }
  void setVerticalAutoscrollEnabled(bool enabled) { verticalAutoscroll_ = enabled; }
  void setHorizontalAutoscrollEnabled(bool enabled) { horizontalAutoscroll_ = enabled; }
  Rect autoscrollArea() const;
  // The part of the view its scroll container shows; the bounds without one.
  Rect visibleRect() const;
  bool isAutoscrolling() const { return autoscrollTimer_ != foundation::kNoTimer; }

  // ---- Hover tracking ----
  // Every 10 ms the pointer is looked at; a move inside the visible area
  // gives the client an update pass.
  void beginHoverTracking();
  void endHoverTracking();
  HoverState hoverState() const { return hoverState_; }

  bool isLongClickPending() const { return pendingPress_.has_value(); }

  // ---- The action of a click ----
  // A left press starts the toolkit's action unless the client chose
  // another with setActionID while it took the press. Under the selection
  // action the drags span a rectangle from the press to the pointer, framed
  // over the editor until the release.
  static constexpr int kSelectionAction = 1;
  static constexpr int kToolkitAction = 11;
  void setActionID(int id);
  int actionID() const { return action_; }
  // The action that the last change of action replaced (0 before any).
  static int lastActionID();
  // A drag of the current click is under way.
  bool isTracking() const { return tracking_; }
  Point initialSelectionPoint() const { return initialPoint_; }
  Rect selectionRect() const { return selectionRect_; }
  Rect lastSelectionRect() const { return lastSelectionRect_; }

  // ---- Deferred action ----
  // Once `seconds` have passed, the client is handed a drag at the
  // pointer's place under the deferred action (the current action when it
  // was set), so that a press held still acts again. The release of the
  // click cancels it.
  void setDeferredActionIn(double seconds);
  void setStopDeferredAction();
  // True only while the deferred drag is being handed over: drags that
  // come in meanwhile are dropped.
  bool isDeferredAction() const { return deferredRunning_; }

  // ---- Mouse-move action ----
  // While open, every 10 ms a pointer that moved inside the visible area is
  // handed to the client as a move (no button is down) while actionID()
  // answers `id`. A press closes it; a halted action skips its ticks.
  void setMouseMoveAction(int id, bool open);
  void haltMouseMoveAction(bool halt) { mouseMoveHalted_ = halt; }
  bool isMouseMoveActionOpen() const { return mouseMoveTimer_ != foundation::kNoTimer; }
  bool isMouseMoveActionHalted() const { return mouseMoveHalted_; }

  // ---- ToolkitHost ----
  bool lockFocusIfCanDraw() override;
  void unlockFocus() override;
  bool isFocusView() const override { return focused_; }
  void flush() override {}
  void drawPixels(const Rect& area, const PixelRows& pixels, bool smooth) override;
  Point viewToWindow(const Point& point) const override;
  Point windowToView(const Point& point) const override;
  Point windowToScreen(const Point& point) const override;
  Point screenToWindow(const Point& point) const override;
  bool hasWindow() const override;
  Rect windowFrame() const override;
  void setWindowFrame(const Rect& frame) override;
  bool superviewSize(Size& size) const override;
  Rect mainScreenFrame() const override;
  uint32_t currentModifierFlags() const override;
  void setCursor(HostCursor cursor) override;
  void setCursorImage(const PixelRows& pixels, const Point& hotSpot) override;
  void sendMouseUp(HostButton button, const Point& point) override;
  // Takes drops of the types the client names; outside data is checked on
  // the way in (see toolkit_host_drag.h).
  void installDragAndDrop() override;
  void deinstallDragAndDrop() override;
  bool startDrag(const DragStart& drag) override;
  // The types last registered by installDragAndDrop.
  const std::vector<std::string>& dropTypes() const { return dropTypes_; }
  std::unique_ptr<HostTextEditor> openTextEditor(const Rect& screenRect, const std::string& text,
                                                 std::function<EditorKeyVerdict(const EditorKey&)> keys,
                                                 std::function<void()> resigned) override;
  // A menu of its own for each pop-up, run until it closes.
  std::optional<long> popUpMenu(const std::vector<HostMenuItem>& items, const Point& screenPoint,
                                int itemUnderPointer) override;

  // ---- InteractiveView ----
  void draw(Painter& painter, const Rect& dirtyRect) override;
  void mouseDown(const MouseEvent& event) override;
  void mouseDragged(const MouseEvent& event) override;
  void mouseUp(const MouseEvent& event) override;
  void mouseMoved(const MouseEvent& event) override;
  void mouseExited() override;
  bool keyDown(const KeyEvent& event) override;
  bool keyUp(const KeyEvent& event) override;
  bool scrollWheel(const WheelEvent& event) override;
  void sizeChanged(const Size& size) override;

  // From the window layer's event filter: a modifier key went down or up,
  // the window became or stopped being the key window.
  void modifiersChanged(const Modifiers& held);
  void windowActivationChanged(bool active);

 private:
  class EventWatch;

  void pulse() override;
  // A drag entering, moving, leaving or dropping, from the window system:
  // answered here for the client.
  bool dragEvent(QEvent* event);
  DragInfo dragInfoFrom(const QDropEvent& event) const;
  bool offersDropType(const DragInfo& info) const;
  void endDragInside();
  foundation::RunLoop& loop() const { return ToolkitPulse::shared().runLoop(); }
  void cancelTimer(foundation::TimerId& timer);
  // Long click: the press waits for the delay, a drag or a release.
  void deliverPendingPress();
  void longClickDue();
  // Autoscroll.
  void initiateAutoscrollIfNecessary(const MouseEvent& event);
  void stopAutoscroll();
  void autoscrollTick();
  bool autoscroll(const Point& location);
  void scrollBy(double dx, double dy);
  // Hover tracking.
  void hoverTick();
  // The action protocol.
  void deliverPress(const MouseEvent& press, bool longClick);
  void spanSelection(const Point& location);
  void runDeferredAction();
  void mouseMoveTick();
  // The pointer as the window system places it now, in the view.
  Point pointerNow() const;
  // Where the pointer is, in the view: the last place the window system
  // reported it, so that a pointer resting outside the view is known too.
  Point pointerInView() const;
  void rememberPointer(const Point& location);

  ToolkitHostClient* client_;
  Painter* painter_ = nullptr;  // only while painting
  bool focused_ = false;
  HostCursor cursor_ = HostCursor::arrow;
  std::function<void()> pulseCallback_;
  EventWatch* eventWatch_;  // owned: a deleted filter leaves its widget by itself

  // The click under way.
  bool clickOpen_ = false;
  std::optional<MouseEvent> pendingPress_;
  foundation::TimerId longClickTimer_ = foundation::kNoTimer;
  Point pointerOnScreen_;  // the last pointer position the window reported

  // Autoscroll.
  double leftInset_ = kAutoscrollInset;
  double rightInset_ = kAutoscrollInset;
  bool verticalAutoscroll_ = true;
  bool horizontalAutoscroll_ = true;
  std::optional<MouseEvent> scrollEvent_;  // location kept on the screen
  foundation::TimerId autoscrollTimer_ = foundation::kNoTimer;

  // Hover tracking.
  foundation::TimerId hoverTimer_ = foundation::kNoTimer;
  HoverState hoverState_ = HoverState::idle;
  std::optional<Point> lastHoverPoint_;

  // The action protocol.
  int action_ = 0;
  int deferredAction_ = 0;
  bool tracking_ = false;
  bool controlClick_ = false;  // the click is a right click made with the left button
  Point initialPoint_;
  Rect selectionRect_;
  Rect lastSelectionRect_;
  foundation::TimerId deferredTimer_ = foundation::kNoTimer;
  bool deferredRunning_ = false;
  foundation::TimerId mouseMoveTimer_ = foundation::kNoTimer;
  int mouseMoveAction_ = 0;
  bool mouseMoveHalted_ = false;
  std::optional<Point> lastMouseMovePoint_;
  // Drag and drop.
  std::vector<std::string> dropTypes_;
  bool dragInside_ = false;  // a drag the client was told about is over the view

  // Wheel fractions not yet a whole step.
  double wheelRemainderX_ = 0.0;
  double wheelRemainderY_ = 0.0;
};

// The process's one tooltip window for hosted editors: it asks the view's
// client for the text of the tag and shows it at the point, in the view's
// coordinates.
namespace hostToolTip {
void show(ToolkitHostView* view, long tag, const Point& point);
void move(ToolkitHostView* view, const Point& point);
void close();
bool isShown();
std::string text();
// Where the tip's window is, in screen coordinates.
Rect frame();
}  // namespace hostToolTip

}  // namespace platform::appkit
