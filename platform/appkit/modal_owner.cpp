#include "platform/appkit/modal_owner.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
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

// Hands the activation back to the owner whenever the window system
// activates the dialog after its run ended. A dialog that ends before the
// window manager has even mapped it (a quick click, a sheet a program ends
// at once) still has its activation request pending: the toolkit sends it
// when the map arrives, and the hidden dialog would keep the keys while the
// manager shows the owner in front. Watches the dialog until it is shown
// again.
class ActivationReturn final : public QObject {
 public:
  ActivationReturn(QWidget* dialog, QWidget* owner) : QObject(dialog), owner_(owner) {}
  void setOwner(QWidget* owner) { owner_ = owner; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
      dialog->removeEventFilter(this);
      deleteLater();
    } else if (event->type() == QEvent::WindowActivate && !dialog->isVisible() && owner_) {
      // Asked once the toolkit has finished moving the activation to the
      // dialog: until then it counts the owner as still active.
      QTimer::singleShot(0, owner_, [owner = owner_, dialog = QPointer<QWidget>(dialog)] {
        if (owner && owner->isVisible() && (!dialog || !dialog->isVisible())) owner->activateWindow();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> owner_;
};

void returnLateActivations(QWidget* dialog, QWidget* owner) {
  for (QObject* child : dialog->children())
    if (auto* existing = dynamic_cast<ActivationReturn*>(child)) {
      existing->setOwner(owner);
      return;
    }
  dialog->installEventFilter(new ActivationReturn(dialog, owner));
}

// Keeps the top-level windows in the order they were last activated.
class ActivationOrder final : public QObject {
 public:
  std::vector<QPointer<QWidget>> order;  // the latest first

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow()) {
        std::erase_if(order, [widget](const QPointer<QWidget>& held) { return !held || held == widget; });
        order.insert(order.begin(), widget);
      }
    }
    return false;
  }
};

// The application's order, made by trackWindowActivations; it goes with
// the application.
QPointer<ActivationOrder>& activationOrder() {
  static QPointer<ActivationOrder> order;
  return order;
}

// Put on a window that stays on top only for the run of its owner.
constexpr const char* kOnTopForOwner = "senvolaOnTopForOwner";

}  // namespace

void trackWindowActivations() {
  auto* app = qApp;
  if (!app || activationOrder()) return;
  auto* order = new ActivationOrder;
  order->setParent(app);
  app->installEventFilter(order);
  activationOrder() = order;
}

std::vector<QWidget*> windowsByActivation() {
  std::vector<QWidget*> windows;
  if (ActivationOrder* order = activationOrder())
    for (const QPointer<QWidget>& widget : order->order)
      if (widget) windows.push_back(widget);
  return windows;
}

QWidget* frontOrdinaryWindow(const QWidget* except) {
  QWidget* active = QApplication::activeWindow();
  if (active != except && isOrdinaryWindow(active)) return active;
  for (QWidget* widget : windowsByActivation())
    if (widget != except && isOrdinaryWindow(widget)) return widget;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != except && isOrdinaryWindow(widget)) return widget;
  return nullptr;
}

QWidget* dialogOwner(const QWidget* dialog) {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != dialog && modal->isVisible() && !isInside(modal, dialog)) return modal->window();
  if (QWidget* front = frontOrdinaryWindow(dialog)) return front;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != dialog && widget->isVisible() && widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      return widget;
  return nullptr;
}

void keepAbove(QWidget* window, QWidget* owner) {
  if (!window || !owner || window == owner) return;
  // Flags change only on a window that is not shown yet: changing them
  // would hide it.
  if (owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !window->isVisible() &&
      !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setProperty(kOnTopForOwner, true);
  }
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
  if (dialog->property(kOnTopForOwner).toBool()) {
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    dialog->setProperty(kOnTopForOwner, QVariant());
  }
  // Put away, the dialog no longer belongs above the owner. While tied to
  // it, the toolkit counts the owner as active whenever the dialog is, and
  // would not ask the window manager to give the owner the keys back.
  if (QWindow* handle = dialog->windowHandle(); handle && !dialog->parentWidget()) handle->setTransientParent(nullptr);
  if (owner && owner->isVisible()) {
    owner->raise();
    owner->activateWindow();
    returnLateActivations(dialog, owner);
  }
}

int runOwnedDialog(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  const QPointer<QWidget> owner = dialogOwner(&dialog);
  keepAbove(&dialog, owner);
  const int answer = dialog.exec();
  endModalRun(&dialog, owner);
  return answer;
}

}  // namespace platform::appkit
