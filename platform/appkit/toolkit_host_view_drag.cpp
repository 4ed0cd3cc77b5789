// The host view's side of drag and drop: drags from other programs (or from
// this one) reach the client as checked data, and drags the client starts
// go to the window system with all their types at once.

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

#include "platform/appkit/input_impl.h"
#include "platform/appkit/toolkit_host_drag.h"
#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

void ToolkitHostView::installDragAndDrop() {
  dropTypes_ = client_ ? client_->hostDropTypes() : std::vector<std::string>{};
  setAcceptsFileDrops(!dropTypes_.empty());
}

void ToolkitHostView::deinstallDragAndDrop() {
  endDragInside();
  dropTypes_.clear();
  setAcceptsFileDrops(false);
}

DragInfo ToolkitHostView::dragInfoFrom(const QDropEvent& event) const {
  DragInfo info;
  info.location = fromQPoint(event.position());
  info.sourceOperations = operationsFrom(event.possibleActions());
  info.modifiers = modifiersFrom(event.modifiers());
  if (const QMimeData* mime = event.mimeData()) info.data = dragDataFromMime(*mime);
  return info;
}

bool ToolkitHostView::offersDropType(const DragInfo& info) const {
  return std::any_of(dropTypes_.begin(), dropTypes_.end(),
                     [&](const std::string& type) { return info.data.count(type) != 0; });
}

void ToolkitHostView::endDragInside() {
  if (!dragInside_) return;
  dragInside_ = false;
  if (client_) client_->hostDragExit();
}

bool ToolkitHostView::dragEvent(QEvent* event) {
  if (event->type() == QEvent::DragLeave) {
    endDragInside();
    event->accept();
    return true;
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const DragInfo info = dragInfoFrom(*drop);
  if (!client_ || !offersDropType(info)) {
    endDragInside();
    drop->ignore();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    const bool taken = dragInside_ && client_->hostDragPerform(info);
    if (taken && client_) {
      dragInside_ = false;
      client_->hostDragConclude();
    } else {
      endDragInside();
    }
    const Qt::DropAction action =
        taken ? dropActionFor(info.sourceOperations, drop->possibleActions()) : Qt::IgnoreAction;
    drop->setDropAction(action);
    drop->setAccepted(action != Qt::IgnoreAction);
    return true;
  }
  dragInside_ = true;
  const uint32_t operations = client_->hostDragUpdate(info);
  const Qt::DropAction action = dropActionFor(operations, drop->possibleActions());
  drop->setDropAction(action);
  // Data of a type the editor takes is welcome on entering even where no
  // target takes it, or the window system would send no moves towards one.
  const bool welcome = action != Qt::IgnoreAction || event->type() == QEvent::DragEnter;
  drop->setAccepted(welcome);
  return true;
}

bool ToolkitHostView::startDrag(const DragStart& start) {
  QWidget* widget = impl().widget.data();
  if (!widget || start.data.empty()) return false;
  auto* drag = new QDrag(widget);
  drag->setMimeData(mimeFromDragData(start.data).release());
  const std::vector<uint8_t> rgba = rgbaFromPixelRows(start.image);
  if (!rgba.empty()) {
    const QImage image(rgba.data(), start.image.width, start.image.height, start.image.width * 4,
                       QImage::Format_RGBA8888);
    drag->setPixmap(QPixmap::fromImage(image.copy()));
    const Point pointer = pointerInView();
    drag->setHotSpot(QPoint(static_cast<int>(pointer.x - start.imagePosition.x),
                            static_cast<int>(pointer.y - start.imagePosition.y)));
  }
  // The window may close while the drag runs: its widget going is the sign.
  const QPointer<QWidget> stillThere(widget);
  // Other programs may copy what an editor offers; nothing of the editor
  // moves or is linked to.
  runDrag(*drag, Qt::CopyAction);
  if (!stillThere) return true;
  // The drag took the button's release (or was given up with the button
  // still down, whose release then finds no press): the view hears it now,
  // so that the press the drag began under ends and the next one counts.
  const QPointF at(pointerInView().x, pointerInView().y);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      QGuiApplication::keyboardModifiers());
  QApplication::sendEvent(widget, &release);
  return true;
}

}  // namespace platform::appkit
