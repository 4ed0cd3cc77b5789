#include "platform/appkit/toolkit_host_view.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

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
      ours.control = !ours.returnKey && (ours.text.empty() || static_cast<unsigned char>(ours.text[0]) < 0x20 ||
                                         ours.text[0] == 0x7F);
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
  }
  ~QtTextEditor() override {
    if (!window_) return;
    // The editor may be closed from inside one of its own events.
    hook_->keys = nullptr;
    hook_->resigned = nullptr;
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

ToolkitHostView::ToolkitHostView(const Rect& frame, ToolkitHostClient* client)
    : InteractiveView(frame), client_(client) {
  setAcceptsKeys(true);
  setTracksMouseMoves(true);
}

ToolkitHostView::~ToolkitHostView() {
  if (hostToolTip::isShown()) hostToolTip::close();
  if (ToolkitHostClient* client = client_) {
    client_ = nullptr;
    client->hostViewWillGo();
  }
}

// ---- Drawing ----

void ToolkitHostView::draw(Painter& painter, const Rect& dirtyRect) {
  if (!client_) return;
  painter_ = &painter;
  client_->hostDraw(dirtyRect);
  painter_ = nullptr;
  focused_ = false;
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

void ToolkitHostView::setWindowFrame(const Rect& frame) {
  if (hasWindow()) impl().widget->window()->setGeometry(toQRect(frame));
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

void ToolkitHostView::mouseDown(const MouseEvent& event) {
  if (client_) client_->hostMouseDown(event);
}
void ToolkitHostView::mouseDragged(const MouseEvent& event) {
  if (client_) client_->hostMouseDragged(event);
}
void ToolkitHostView::mouseUp(const MouseEvent& event) {
  if (client_) client_->hostMouseUp(event);
}
void ToolkitHostView::mouseMoved(const MouseEvent& event) {
  if (client_) client_->hostMouseMoved(event);
}
void ToolkitHostView::mouseExited() {
  if (client_) client_->hostMouseExited();
}
bool ToolkitHostView::keyDown(const KeyEvent& event) { return client_ && client_->hostKeyDown(event); }
bool ToolkitHostView::scrollWheel(const WheelEvent& event) { return client_ && client_->hostScrollWheel(event); }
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
