#include "platform/appkit/modal_owner.h"

#include <QApplication>
#include <QWindow>

namespace platform::appkit {

namespace {

// Dialogs, sheets, tool panels and pop-ups belong to some other window.
bool isOrdinaryWindow(const QWidget* widget) {
  if (!widget || !widget->isWindow() || !widget->isVisible() || widget->isModal()) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window;
}

bool isInside(const QWidget* widget, const QWidget* window) { return widget && widget->window() == window; }

}  // namespace

QWidget* frontOrdinaryWindow(const QWidget* except) {
  QWidget* active = QApplication::activeWindow();
  if (active != except && isOrdinaryWindow(active)) return active;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != except && isOrdinaryWindow(widget)) return widget;
  return nullptr;
}

void keepAbove(QWidget* window, QWidget* owner) {
  if (!window || !owner || window == owner) return;
  // Both need their window-system windows before one can be tied to the other.
  window->winId();
  owner->winId();
  if (QWindow* handle = window->windowHandle()) handle->setTransientParent(owner->windowHandle());
}

void endModalRun(QWidget* dialog, const QPointer<QWidget>& owner) {
  if (!dialog) return;
  if (isInside(QWidget::mouseGrabber(), dialog)) QWidget::mouseGrabber()->releaseMouse();
  if (isInside(QWidget::keyboardGrabber(), dialog)) QWidget::keyboardGrabber()->releaseKeyboard();
  // A pop-up menu of the dialog would keep the mouse to itself.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!isInside(popup->parentWidget(), dialog)) break;
    popup->close();
  }
  // The order matters: a window made non-modal while it is shown stays on
  // the toolkit's list of modal windows when it is hidden, and every other
  // window then stays blocked.
  dialog->hide();
  dialog->setWindowModality(Qt::NonModal);
  if (owner && owner->isVisible()) {
    owner->raise();
    owner->activateWindow();
  }
}

}  // namespace platform::appkit
