#include "platform/appkit/interactive_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "platform/appkit/cursor_impl.h"
#include "platform/appkit/input_impl.h"
#include "platform/appkit/painter_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

FileDrop fileDropFrom(const QMimeData* data, const QPointF& position, Qt::KeyboardModifiers modifiers) {
  FileDrop drop;
  drop.location = {position.x(), position.y()};
  drop.modifiers = modifiersFrom(modifiers);
  if (!data) return drop;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) drop.files.emplace_back(url.toLocalFile().toStdString());
  return drop;
}

// Modifier keys on their own change the modifiers of later events; they
// are no key presses of their own.
bool isModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

class InteractiveWidget final : public QWidget {
 public:
  explicit InteractiveWidget(InteractiveView* owner) : owner_(owner) { setFocusPolicy(Qt::NoFocus); }
  // The view goes before its widget when a window closes down.
  void forgetOwner() { owner_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!owner_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QtPainter ours(painter);
    const QRect dirty = event->rect();
    owner_->draw(ours, {{static_cast<double>(dirty.x()), static_cast<double>(dirty.y())},
                        {static_cast<double>(dirty.width()), static_cast<double>(dirty.height())}});
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (!owner_) return;
    // A press while another button is held belongs to the drag under way.
    if (dragging_) return;
    dragging_ = true;
    pressedButton_ = event->button();
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    owner_->mouseDown(mouseEventFrom(*event, clickCount_ > 0 ? clickCount_ : 1));
    clickCount_ = 0;
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Qt sends a double click in place of the second press.
    clickCount_ = 2;
    mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!owner_) return;
    if (dragging_)
      owner_->mouseDragged(mouseEventFrom(*event, 1));
    else if (hasMouseTracking())
      owner_->mouseMoved(mouseEventFrom(*event, 0));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!owner_) return;
    if (!dragging_ || event->button() != pressedButton_) return;
    dragging_ = false;
    owner_->mouseUp(mouseEventFrom(*event, 1));
  }
  void leaveEvent(QEvent*) override {
    if (owner_) owner_->mouseExited();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (isModifierKey(event->key())) return event->ignore();
    if (!owner_ || !owner_->keyDown(keyEventFrom(*event))) event->ignore();
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (isModifierKey(event->key())) return event->ignore();
    if (!owner_ || !owner_->keyUp(keyEventFrom(*event))) event->ignore();
  }
  void wheelEvent(QWheelEvent* event) override {
    if (!owner_ || !owner_->scrollWheel(wheelEventFrom(*event))) event->ignore();
  }
  void resizeEvent(QResizeEvent*) override {
    if (!owner_) return;
    owner_->sizeChanged({static_cast<double>(width()), static_cast<double>(height())});
  }
  void dragEnterEvent(QDragEnterEvent* event) override { answerDrag(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { answerDrag(event); }
  void dropEvent(QDropEvent* event) override {
    const FileDrop drop = fileDropFrom(event->mimeData(), event->position(), event->modifiers());
    if (owner_ && !drop.files.empty() && owner_->dropFiles(drop))
      event->acceptProposedAction();
    else
      event->ignore();
  }

 private:
  void answerDrag(QDropEvent* event) {
    const FileDrop drop = fileDropFrom(event->mimeData(), event->position(), event->modifiers());
    if (owner_ && !drop.files.empty() && owner_->canDropFiles(drop))
      event->acceptProposedAction();
    else
      event->ignore();
  }

  InteractiveView* owner_;
  bool dragging_ = false;
  Qt::MouseButton pressedButton_ = Qt::NoButton;
  int clickCount_ = 0;
};

}  // namespace

InteractiveView::InteractiveView(const Rect& frame) : View(implWith(new InteractiveWidget(this), frame)) {}

InteractiveView::~InteractiveView() {
  if (auto* widget = static_cast<InteractiveWidget*>(impl().widget.data())) widget->forgetOwner();
}

Size InteractiveView::boundsSize() const {
  const QWidget* widget = const_cast<InteractiveView*>(this)->impl().widget.data();
  return {static_cast<double>(widget->width()), static_cast<double>(widget->height())};
}

Point InteractiveView::mouseLocation() const {
  const QWidget* widget = const_cast<InteractiveView*>(this)->impl().widget.data();
  return fromQPoint(widget->mapFromGlobal(QCursor::pos()));
}

void InteractiveView::setAcceptsKeys(bool accepts) {
  impl().widget->setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
}

void InteractiveView::setTracksMouseMoves(bool tracks) { impl().widget->setMouseTracking(tracks); }
void InteractiveView::setAcceptsFileDrops(bool accepts) { impl().widget->setAcceptDrops(accepts); }
void InteractiveView::setCursor(const Cursor& cursor) { impl().widget->setCursor(cursor.impl().qcursor()); }

void InteractiveView::draw(Painter&, const Rect&) {}
void InteractiveView::mouseDown(const MouseEvent&) {}
void InteractiveView::mouseDragged(const MouseEvent&) {}
void InteractiveView::mouseUp(const MouseEvent&) {}
void InteractiveView::mouseMoved(const MouseEvent&) {}
void InteractiveView::mouseExited() {}
bool InteractiveView::keyDown(const KeyEvent&) { return false; }
bool InteractiveView::keyUp(const KeyEvent&) { return false; }
bool InteractiveView::scrollWheel(const WheelEvent&) { return false; }
bool InteractiveView::canDropFiles(const FileDrop&) { return false; }
bool InteractiveView::dropFiles(const FileDrop&) { return false; }
void InteractiveView::sizeChanged(const Size&) {}

}  // namespace platform::appkit
