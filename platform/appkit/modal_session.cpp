#include "platform/appkit/modal_session.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/appkit/modal_owner.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

bool applicationIsRunning() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

struct ModalSession::Owner {
  QPointer<QWidget> window;
};

ModalSession::ModalSession(Window& window) : window_(window), owner_(std::make_unique<Owner>()) {
  QWidget* widget = widgetOf(window_);
  owner_->window = dialogOwner(widget);
  widget->hide();  // modality changes only take effect on a hidden window
  widget->setWindowModality(Qt::ApplicationModal);
  keepAbove(widget, owner_->window);
  window_.orderFront();
  QApplication::processEvents();
}

ModalSession::~ModalSession() { endModalRun(widgetOf(window_), owner_->window); }

void ModalSession::runOnce() { QApplication::processEvents(); }

}  // namespace platform::appkit
