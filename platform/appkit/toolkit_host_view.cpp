#include "platform/appkit/toolkit_host_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

#include "platform/appkit/input_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

std::vector<uint8_t> rgbaFromPixelRows(const PixelRows& rows) {
  const int bytesPerPixel = rows.format == PixelRows::Format::grey ? 1 : 4;
  if (!rows.data || rows.width < 1 || rows.height < 1 || rows.rowBytes < rows.width * bytesPerPixel) return {};
  std::vector<uint8_t> out(static_cast<size_t>(rows.width) * rows.height * 4);
  for (int y = 0; y < rows.height; ++y) {
    const int stored = rows.bottomUp ? rows.height - 1 - y : y;
    const uint8_t* in = rows.data + static_cast<size_t>(stored) * rows.rowBytes;
    uint8_t* to = out.data() + static_cast<size_t>(y) * rows.width * 4;
    for (int x = 0; x < rows.width; ++x, to += 4) {
      if (bytesPerPixel == 1) {
        to[0] = to[1] = to[2] = in[x];
        to[3] = 255;
      } else {
        const uint8_t* p = in + x * 4;  // alpha, red, green, blue
        to[0] = p[1];
        to[1] = p[2];
        to[2] = p[3];
        to[3] = p[0];
      }
    }
  }
  return out;
}

namespace {

QImage qimageFrom(const PixelRows& rows) {
  const std::vector<uint8_t> rgba = rgbaFromPixelRows(rows);
  if (rgba.empty()) return {};
  return QImage(rgba.data(), rows.width, rows.height, rows.width * 4, QImage::Format_RGBA8888).copy();
}

Qt::CursorShape qtShape(HostCursor cursor) {
  switch (cursor) {
    case HostCursor::crosshair: return Qt::CrossCursor;
    case HostCursor::closedHand: return Qt::ClosedHandCursor;
    case HostCursor::openHand: return Qt::OpenHandCursor;
    case HostCursor::pointingHand: return Qt::PointingHandCursor;
    case HostCursor::iBeam: return Qt::IBeamCursor;
    case HostCursor::busy: return Qt::BusyCursor;
    case HostCursor::dragCopy: return Qt::DragCopyCursor;
    case HostCursor::notAllowed: return Qt::ForbiddenCursor;
    case HostCursor::arrow: break;
  }
  return Qt::ArrowCursor;
}

// Keys of the editor reach the host's filter first.
class EditorKeyHook final : public QObject {
 public:
  std::function<EditorKeyVerdict(const EditorKey&)> keys;
  std::function<void()> resigned;
  QWidget* window = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && keys) {
      const auto* key = static_cast<QKeyEvent*>(event);
      EditorKey ours;
      ours.text = key->text().toStdString();
      ours.returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      ours.escapeKey = key->key() == Qt::Key_Escape;
      const bool printable = !ours.text.empty() && static_cast<unsigned char>(ours.text[0]) >= 0x20 &&
                             ours.text[0] != 0x7F;
      ours.control = !ours.returnKey && !ours.escapeKey && !printable;
      // The filter may close the editor: keep what this call needs.
      auto filter = keys;
      return filter(ours) == EditorKeyVerdict::swallow;
    }
    if (event->type() == QEvent::WindowDeactivate && watched == window && resigned) {
      auto told = resigned;
      told();
    }
    return false;
  }
};

constexpr int kEditorBorder = 4;

// The window of the inline editor open now (one at a time in the process).
QPointer<QWidget>& openEditorWindow() {
  static QPointer<QWidget> window;
  return window;
}

// The editor's window lies over the host view: the pointer moving onto it
// has not left the editor it edits for.
bool pointerOverOpenEditor() {
  QWidget* window = openEditorWindow().data();
  return window && window->isVisible() && window->frameGeometry().contains(QCursor::pos());
}

class QtTextEditor final : public HostTextEditor {
 public:
  QtTextEditor(QWidget* parentWindow, const Rect& screenRect, const std::string& text,
               std::function<EditorKeyVerdict(const EditorKey&)> keys, std::function<void()> resigned) {
    window_ = new QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint);
    window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window_->setGeometry(toQRect(screenRect));
    edit_ = new QLineEdit(QString::fromStdString(text), window_);
    edit_->move(kEditorBorder, kEditorBorder);
    edit_->selectAll();
    hook_ = new EditorKeyHook;
    hook_->setParent(window_);
    hook_->keys = std::move(keys);
    hook_->resigned = std::move(resigned);
    hook_->window = window_;
    edit_->installEventFilter(hook_);
    window_->installEventFilter(hook_);
    openEditorWindow() = window_;
  }
  ~QtTextEditor() override {
    if (!window_) return;
    // The editor may be closed from inside one of its own events.
    hook_->keys = nullptr;
    hook_->resigned = nullptr;
    if (openEditorWindow() == window_) openEditorWindow() = nullptr;
    window_->hide();
    window_->deleteLater();
  }
  std::string text() const override { return edit_ ? edit_->text().toStdString() : std::string(); }
  void selection(int& start, int& end) const override {
    start = end = edit_ ? edit_->cursorPosition() : 0;
    if (edit_ && edit_->hasSelectedText()) {
      start = edit_->selectionStart();
      end = edit_->selectionEnd();
    }
  }
  Size bestSize() const override {
    const QSize hint = edit_ ? edit_->sizeHint() : QSize();
    return {static_cast<double>(hint.width()), static_cast<double>(hint.height())};
  }
  void setControlSize(const Size& size) override {
    if (!edit_) return;
    edit_->resize(static_cast<int>(size.width), static_cast<int>(size.height));
    window_->resize(static_cast<int>(size.width) + 2 * kEditorBorder, static_cast<int>(size.height) + 2 * kEditorBorder);
  }
  void showAndFocus() override {
    window_->show();
    window_->raise();
    window_->activateWindow();
    edit_->setFocus(Qt::OtherFocusReason);
  }
  void hide() override {
    if (window_) window_->hide();
  }
  void* windowHandle() const override { return window_.data(); }
  void* controlHandle() const override { return edit_.data(); }

 private:
  QPointer<QWidget> window_;
  QPointer<QLineEdit> edit_;
  EditorKeyHook* hook_ = nullptr;
};

}  // namespace

// Watches the host's widget for what the window layer's views do not
// report: modifier keys on their own and the window's activation.
class ToolkitHostView::EventWatch final : public QObject {
 public:
  explicit EventWatch(ToolkitHostView* view) : view_(view) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifier changed = modifierOfKey(key->key());
        if (changed == Qt::NoModifier) break;
        // The event's own modifiers may or may not count the key itself:
        // the key's direction decides.
        Qt::KeyboardModifiers held = key->modifiers();
        held.setFlag(changed, event->type() == QEvent::KeyPress);
        view_->modifiersChanged(modifiersFrom(held));
        break;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::DragLeave:
      case QEvent::Drop: return view_->dragEvent(event);
      case QEvent::WindowActivate: view_->windowActivationChanged(true); break;
      case QEvent::WindowDeactivate: view_->windowActivationChanged(false); break;
      default: break;
    }
    return false;
  }

 private:
  static Qt::KeyboardModifier modifierOfKey(int key) {
    switch (key) {
      case Qt::Key_Shift: return Qt::ShiftModifier;
      case Qt::Key_Control: return Qt::ControlModifier;
      case Qt::Key_Alt: return Qt::AltModifier;
      case Qt::Key_Meta:
      case Qt::Key_Super_L:
      case Qt::Key_Super_R: return Qt::MetaModifier;
      default: return Qt::NoModifier;
    }
  }

  ToolkitHostView* view_;
};

ToolkitHostView::ToolkitHostView(const Rect& frame, ToolkitHostClient* client)
    : InteractiveView(frame), client_(client), eventWatch_(new EventWatch(this)) {
  setAcceptsKeys(true);
  setTracksMouseMoves(true);
  // A deleted filter leaves the widget's filter list by itself, so the
  // watch may go with the view while the widget stays with its window.
  impl().widget->installEventFilter(eventWatch_);
  ToolkitPulse::shared().add(this);
}

ToolkitHostView::~ToolkitHostView() {
  ToolkitPulse::shared().remove(this);
  cancelTimer(longClickTimer_);
  cancelTimer(autoscrollTimer_);
  cancelTimer(hoverTimer_);
  cancelTimer(deferredTimer_);
  cancelTimer(mouseMoveTimer_);
  delete eventWatch_;
  if (hostToolTip::isShown()) hostToolTip::close();
  if (ToolkitHostClient* client = client_) {
    client_ = nullptr;
    client->hostViewWillGo();
  }
}

void ToolkitHostView::setClient(ToolkitHostClient* client) {
  if (client == client_) return;
  // A drag the old editor was told about is no business of the new one.
  dragInside_ = false;
  // A click, a scroll or wheel fractions of the old editor mean nothing to
  // the new one.
  cancelTimer(longClickTimer_);
  pendingPress_.reset();
  stopAutoscroll();
  clickOpen_ = false;
  setStopDeferredAction();
  setMouseMoveAction(mouseMoveAction_, false);
  action_ = 0;
  tracking_ = controlClick_ = false;
  selectionRect_ = lastSelectionRect_ = {};
  wheelRemainderX_ = wheelRemainderY_ = 0.0;
  client_ = client;
  if (impl().widget) impl().widget->update();
}

void ToolkitHostView::cancelTimer(foundation::TimerId& timer) {
  if (timer != foundation::kNoTimer) loop().cancelTimer(timer);
  timer = foundation::kNoTimer;
}

void ToolkitHostView::pulse() {
  if (client_) {
    client_->hostRunUpdate();
    client_->hostPulse();
  }
  if (pulseCallback_) {
    const std::function<void()> callback = pulseCallback_;
    callback();
  }
}

// ---- Drawing ----

void ToolkitHostView::draw(Painter& painter, const Rect& dirtyRect) {
  if (!client_) {
    // A missing editor shows as a red area rather than as whatever was
    // behind it.
    painter.fillRect({{0, 0}, boundsSize()}, Color{1.0, 0.0, 0.0, 1.0});
    return;
  }
  painter_ = &painter;
  client_->hostDraw(dirtyRect);
  painter_ = nullptr;
  focused_ = false;
  if (action_ == kSelectionAction && selectionRect_.size.width > 0 && selectionRect_.size.height > 0)
    painter.strokeRect(selectionRect_, Color{0.2, 0.2, 0.2, 1.0}, 1.0);
}

bool ToolkitHostView::lockFocusIfCanDraw() {
  if (!painter_ || focused_) return false;
  focused_ = true;
  return true;
}

void ToolkitHostView::unlockFocus() { focused_ = false; }

void ToolkitHostView::drawPixels(const Rect& area, const PixelRows& pixels, bool) {
  if (!painter_ || !focused_) return;
  const std::vector<uint8_t> rgba = rgbaFromPixelRows(pixels);
  if (rgba.empty()) return;
  painter_->drawImage(Image::fromRGBA(pixels.width, pixels.height, rgba.data(), static_cast<size_t>(pixels.width) * 4),
                      area);
}

// ---- Coordinates ----

Point ToolkitHostView::viewToWindow(const Point& point) const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  return fromQPoint(widget->mapTo(widget->window(), QPointF(point.x, point.y)));
}

Point ToolkitHostView::windowToView(const Point& point) const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  return fromQPoint(widget->mapFrom(widget->window(), QPointF(point.x, point.y)));
}

Point ToolkitHostView::windowToScreen(const Point& point) const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  return fromQPoint(widget->window()->mapToGlobal(QPointF(point.x, point.y)));
}

Point ToolkitHostView::screenToWindow(const Point& point) const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  return fromQPoint(widget->window()->mapFromGlobal(QPointF(point.x, point.y)));
}

bool ToolkitHostView::hasWindow() const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  return widget && widget->window() != widget;
}

Rect ToolkitHostView::windowFrame() const {
  if (!hasWindow()) return {};
  const QRect geometry = const_cast<ToolkitHostView*>(this)->impl().widget->window()->geometry();
  return {{static_cast<double>(geometry.x()), static_cast<double>(geometry.y())},
          {static_cast<double>(geometry.width()), static_cast<double>(geometry.height())}};
}

// The editor asks for a window that fits it: the window's content, and this
// view in it, take the size the new frame leaves them. A laid-out window
// keeps its content at least at the content's minimum size (the size the
// window was made for); that minimum moves with the editor's size, so that
// the window shrinks back as well as it grows.
void ToolkitHostView::setWindowFrame(const Rect& frame) {
  if (!hasWindow()) return;
  QWidget* widget = impl().widget.data();
  QWidget* window = widget->window();
  const QRect wanted = toQRect(frame);
  QWidget* content = widget->parentWidget();
  if (content && content != window) {
    const QSize fitted = (content->size() + wanted.size() - window->geometry().size()).expandedTo({0, 0});
    if (!content->minimumSize().isNull()) {
      content->setMinimumSize(fitted);
      if (QLayout* layout = window->layout()) layout->activate();
    }
    widget->resize(fitted);
  }
  window->setGeometry(wanted);
}

bool ToolkitHostView::superviewSize(Size& size) const {
  const QWidget* parent = const_cast<ToolkitHostView*>(this)->impl().widget->parentWidget();
  if (!parent) return false;
  size = {static_cast<double>(parent->width()), static_cast<double>(parent->height())};
  return true;
}

Rect ToolkitHostView::mainScreenFrame() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect geometry = screen->geometry();
  return {{static_cast<double>(geometry.x()), static_cast<double>(geometry.y())},
          {static_cast<double>(geometry.width()), static_cast<double>(geometry.height())}};
}

// ---- Input ----

uint32_t ToolkitHostView::currentModifierFlags() const {
  const Modifiers held = currentModifiers();
  return (held.shift ? kHostShift : 0u) | (held.command ? kHostControl : 0u) | (held.option ? kHostAlt : 0u) |
         (held.control ? kHostMeta : 0u);
}

void ToolkitHostView::setCursor(HostCursor cursor) {
  cursor_ = cursor;
  impl().widget->setCursor(QCursor(qtShape(cursor)));
}

void ToolkitHostView::setCursorImage(const PixelRows& pixels, const Point& hotSpot) {
  const QImage image = qimageFrom(pixels);
  if (image.isNull()) return;
  impl().widget->setCursor(QCursor(QPixmap::fromImage(image), static_cast<int>(hotSpot.x), static_cast<int>(hotSpot.y)));
}

void ToolkitHostView::sendMouseUp(HostButton button, const Point& point) {
  MouseEvent event;
  event.location = point;
  event.button = button == HostButton::left ? MouseButton::left
                 : button == HostButton::right ? MouseButton::right
                                               : MouseButton::other;
  mouseUp(event);
}

std::unique_ptr<HostTextEditor> ToolkitHostView::openTextEditor(const Rect& screenRect, const std::string& text,
                                                                std::function<EditorKeyVerdict(const EditorKey&)> keys,
                                                                std::function<void()> resigned) {
  QWidget* widget = impl().widget.data();
  if (!widget) return nullptr;
  return std::make_unique<QtTextEditor>(widget->window(), screenRect, text, std::move(keys), std::move(resigned));
}

// ---- The mouse ----

void ToolkitHostView::rememberPointer(const Point& location) {
  QWidget* widget = impl().widget.data();
  if (widget) pointerOnScreen_ = fromQPoint(widget->mapToGlobal(QPointF(location.x, location.y)));
}

Point ToolkitHostView::pointerInView() const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  if (!widget) return {};
  return fromQPoint(widget->mapFromGlobal(QPointF(pointerOnScreen_.x, pointerOnScreen_.y)));
}

void ToolkitHostView::mouseDown(const MouseEvent& event) {
  rememberPointer(event.location);
  if (!client_) return;
  if (event.button != MouseButton::left) {
    client_->hostMouseDown(event);
    return;
  }
  cancelTimer(longClickTimer_);
  pendingPress_.reset();
  stopAutoscroll();
  // A press ends the pointer's tracking without a button.
  if (isMouseMoveActionOpen()) setMouseMoveAction(mouseMoveAction_, false);
  clickOpen_ = true;
  tracking_ = false;
  initialPoint_ = event.location;
  selectionRect_ = lastSelectionRect_ = {event.location, {0, 0}};
  controlClick_ = event.modifiers.control;
  action_ = 0;
  const double delay = client_->hostLongClickDelay(event.location);
  if (delay > 0.0) {
    // No nested event loop: the press waits here for the delay, a drag or
    // a release, whichever comes first.
    pendingPress_ = event;
    const auto wait = std::chrono::milliseconds(std::lround(std::min(delay, 3600.0) * 1000.0));
    longClickTimer_ = loop().scheduleOnce(wait, [this] { longClickDue(); });
    return;
  }
  deliverPress(event, false);
}

void ToolkitHostView::deliverPendingPress() {
  cancelTimer(longClickTimer_);
  if (!pendingPress_) return;
  const MouseEvent press = *pendingPress_;
  pendingPress_.reset();
  deliverPress(press, false);
}

void ToolkitHostView::longClickDue() {
  longClickTimer_ = foundation::kNoTimer;
  if (!pendingPress_) return;
  const MouseEvent press = *pendingPress_;
  pendingPress_.reset();
  deliverPress(press, true);
}

void ToolkitHostView::mouseDragged(const MouseEvent& event) {
  rememberPointer(event.location);
  if (!client_) return;
  if (event.button != MouseButton::left || !clickOpen_) {
    client_->hostMouseDragged(event);
    return;
  }
  // The deferred drag is being handed over: the client is busy with it.
  if (deferredRunning_) return;
  if (controlClick_) {
    // A control-click is the one-button mouse's right click: its drags are
    // right drags, and nothing else of the action happens.
    MouseEvent right = event;
    right.button = MouseButton::right;
    client_->hostMouseDragged(right);
    return;
  }
  deliverPendingPress();
  if (!client_) return;
  if (action_ == kSelectionAction) spanSelection(event.location);
  tracking_ = true;
  client_->hostMouseDragged(event);
  if (action_ == kSelectionAction) lastSelectionRect_ = selectionRect_;
  if (clickOpen_) initiateAutoscrollIfNecessary(event);
}

void ToolkitHostView::mouseUp(const MouseEvent& event) {
  rememberPointer(event.location);
  if (!client_) return;
  if (event.button != MouseButton::left || !clickOpen_) {
    client_->hostMouseUp(event);
    return;
  }
  deliverPendingPress();
  clickOpen_ = false;
  stopAutoscroll();
  setStopDeferredAction();
  const bool controlClick = controlClick_;
  const bool framed = action_ == kSelectionAction;
  // The client hears the release while the action is still set.
  if (client_) client_->hostMouseUp(event);
  controlClick_ = tracking_ = false;
  action_ = 0;
  selectionRect_ = {};
  if (framed && impl().widget) impl().widget->update();
  if (controlClick && client_) {
    // The right click's own release as well; a client whose press already
    // ended ignores it.
    MouseEvent right = event;
    right.button = MouseButton::right;
    client_->hostMouseUp(right);
  }
}

void ToolkitHostView::mouseMoved(const MouseEvent& event) {
  rememberPointer(event.location);
  if (client_) client_->hostMouseMoved(event);
}

void ToolkitHostView::mouseExited() {
  if (pointerOverOpenEditor()) return;
  if (client_) client_->hostMouseExited();
}

// ---- Autoscroll ----

namespace {

// Left and top edges inside, right and bottom edges outside.
bool insideSpan(double value, double start, double length) { return value >= start && value < start + length; }

QAbstractScrollArea* scrollAreaAround(QWidget* widget) {
  for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(up);
    if (area && area->viewport() && area->viewport()->isAncestorOf(widget)) return area;
  }
  return nullptr;
}

}  // namespace

Rect ToolkitHostView::visibleRect() const {
  QWidget* widget = const_cast<ToolkitHostView*>(this)->impl().widget.data();
  if (!widget) return {};
  QRect visible = widget->rect();
  if (QAbstractScrollArea* area = scrollAreaAround(widget)) {
    const QWidget* viewport = area->viewport();
    visible &= QRect(widget->mapFrom(viewport, QPoint(0, 0)), viewport->size());
  }
  return {{static_cast<double>(visible.x()), static_cast<double>(visible.y())},
          {static_cast<double>(visible.width()), static_cast<double>(visible.height())}};
}

Rect ToolkitHostView::autoscrollArea() const {
  Rect area = visibleRect();
  area.origin.x += leftInset_;
  area.size.width -= leftInset_ + rightInset_;
  return area;
}

void ToolkitHostView::initiateAutoscrollIfNecessary(const MouseEvent& event) {
  const Rect area = autoscrollArea();
  const bool insideAcross = insideSpan(event.location.x, area.origin.x, area.size.width);
  const bool insideDown = insideSpan(event.location.y, area.origin.y, area.size.height);
  if ((!insideAcross && horizontalAutoscroll_) || (!insideDown && verticalAutoscroll_)) {
    scrollEvent_ = event;
    // Kept on the screen: the view moves under it while it scrolls.
    QWidget* widget = impl().widget.data();
    if (widget) scrollEvent_->location = fromQPoint(widget->mapToGlobal(QPointF(event.location.x, event.location.y)));
    if (!isAutoscrolling())
      autoscrollTimer_ = loop().scheduleRepeating(kAutoscrollInterval, [this] { autoscrollTick(); });
  } else {
    stopAutoscroll();
  }
}

void ToolkitHostView::stopAutoscroll() {
  cancelTimer(autoscrollTimer_);
  scrollEvent_.reset();
}

void ToolkitHostView::autoscrollTick() {
  QWidget* widget = impl().widget.data();
  if (!scrollEvent_ || !client_ || !clickOpen_ || !widget) {
    stopAutoscroll();
    return;
  }
  const MouseEvent saved = *scrollEvent_;
  autoscroll(fromQPoint(widget->mapFromGlobal(QPointF(saved.location.x, saved.location.y))));
  // The pointer rests outside the area: the drag goes on where it rests.
  MouseEvent drag = saved;
  drag.location = pointerInView();
  drag.button = MouseButton::left;
  drag.clickCount = 1;
  mouseDragged(drag);
}

bool ToolkitHostView::autoscroll(const Point& location) {
  const Rect area = autoscrollArea();
  auto distance = [](double value, double start, double length) {
    if (value > start + length) return value - (start + length);
    if (value < start) return value - start;
    return 0.0;
  };
  const double dx = distance(location.x, area.origin.x, area.size.width);
  const double dy = verticalAutoscroll_ ? distance(location.y, area.origin.y, area.size.height) : 0.0;
  if (dx == 0.0 && dy == 0.0) return false;
  scrollBy(dx, dy);
  return true;
}

void ToolkitHostView::scrollBy(double dx, double dy) {
  QAbstractScrollArea* area = scrollAreaAround(impl().widget.data());
  if (!area) return;  // nothing around the view scrolls
  if (QScrollBar* bar = area->horizontalScrollBar()) bar->setValue(bar->value() + static_cast<int>(std::lround(dx)));
  if (QScrollBar* bar = area->verticalScrollBar()) bar->setValue(bar->value() + static_cast<int>(std::lround(dy)));
}

// ---- Hover tracking ----

void ToolkitHostView::beginHoverTracking() {
  cancelTimer(hoverTimer_);
  hoverState_ = HoverState::idle;
  lastHoverPoint_.reset();
  hoverTimer_ = loop().scheduleRepeating(kHoverInterval, [this] { hoverTick(); });
}

void ToolkitHostView::endHoverTracking() {
  cancelTimer(hoverTimer_);
  hoverState_ = HoverState::idle;
  lastHoverPoint_.reset();
  if (!clickOpen_) stopAutoscroll();
}

void ToolkitHostView::hoverTick() {
  QWidget* widget = impl().widget.data();
  if (!widget || !widget->isVisible() || !client_) {
    endHoverTracking();
    return;
  }
  const Point point = fromQPoint(widget->mapFromGlobal(QCursor::pos()));
  const Rect visible = visibleRect();
  auto inside = [&visible](const Point& p) {
    return insideSpan(p.x, visible.origin.x, visible.size.width) &&
           insideSpan(p.y, visible.origin.y, visible.size.height);
  };
  const bool wasInside = lastHoverPoint_ && inside(*lastHoverPoint_);
  if (!inside(point)) {
    if (wasInside) hoverState_ = HoverState::left;
    lastHoverPoint_ = point;
    return;
  }
  if (lastHoverPoint_ && lastHoverPoint_->x == point.x && lastHoverPoint_->y == point.y) return;
  lastHoverPoint_ = point;
  if (!wasInside) {
    hoverState_ = HoverState::entered;
    client_->hostRunUpdate();
    if (!client_) return;
  }
  hoverState_ = HoverState::moving;
  client_->hostRunUpdate();
}

// ---- Keys, modifiers, activation, the wheel ----

bool ToolkitHostView::keyDown(const KeyEvent& event) { return client_ && client_->hostKeyDown(event); }
bool ToolkitHostView::keyUp(const KeyEvent& event) { return client_ && client_->hostKeyUp(event); }

void ToolkitHostView::modifiersChanged(const Modifiers& held) {
  if (client_) client_->hostModifiersChanged(held);
}

void ToolkitHostView::windowActivationChanged(bool active) {
  if (client_) client_->hostActivate(active);
}

bool ToolkitHostView::scrollWheel(const WheelEvent& event) {
  if (!client_) return false;
  // Pixels are whole numbers, so the sums stay exact.
  wheelRemainderX_ += event.deltaX;
  wheelRemainderY_ += event.deltaY;
  const long stepsX = static_cast<long>(std::trunc(wheelRemainderX_ / kPixelsPerWheelStep));
  const long stepsY = static_cast<long>(std::trunc(wheelRemainderY_ / kPixelsPerWheelStep));
  wheelRemainderX_ -= static_cast<double>(stepsX) * kPixelsPerWheelStep;
  wheelRemainderY_ -= static_cast<double>(stepsY) * kPixelsPerWheelStep;
  if (stepsX == 0 && stepsY == 0) return true;  // a fraction, kept for the next turn
  return client_->hostScrollWheel({event.location, stepsX, stepsY, event.modifiers, event.timestamp});
}

void ToolkitHostView::sizeChanged(const Size& size) {
  if (client_) client_->hostSizeChanged(size);
}

// ---- The tooltip window ----

namespace hostToolTip {

namespace {
QPointer<QLabel>& label() {
  static QPointer<QLabel> tip;
  return tip;
}
// The tip sits below and right of the point, as the system's tips do.
constexpr int kOffset = 16;

void place(ToolkitHostView* view, const Point& point) {
  QWidget* widget = view ? view->impl().widget.data() : nullptr;
  if (!label() || !widget) return;
  const QPoint at = widget->mapToGlobal(QPoint(static_cast<int>(point.x), static_cast<int>(point.y)));
  label()->move(at + QPoint(0, kOffset));
}
}  // namespace

void show(ToolkitHostView* view, long tag, const Point& point) {
  if (!view || !view->client()) return;
  const std::string text = view->client()->hostToolTipText(tag);
  if (!label()) {
    label() = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    label()->setMargin(3);
    label()->setTextFormat(Qt::PlainText);
    label()->setStyleSheet("QLabel { background: #ffffe1; color: black; border: 1px solid #808080; }");
  }
  label()->setText(QString::fromStdString(text));
  label()->adjustSize();
  place(view, point);
  label()->show();
}

void move(ToolkitHostView* view, const Point& point) { place(view, point); }

void close() {
  if (label()) label()->hide();
}

bool isShown() { return label() && label()->isVisible(); }
std::string text() { return label() ? label()->text().toStdString() : std::string(); }
Rect frame() {
  if (!label()) return {};
  const QRect geometry = label()->geometry();
  return {{static_cast<double>(geometry.x()), static_cast<double>(geometry.y())},
          {static_cast<double>(geometry.width()), static_cast<double>(geometry.height())}};
}

}  // namespace hostToolTip

}  // namespace platform::appkit
