#include "platform/appkit/modal_session.h"

#include <QApplication>
#include <QWidget>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

bool applicationIsRunning() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

ModalSession::ModalSession(Window& window) : window_(window) {
  QWidget* widget = widgetOf(window_);
  widget->hide();  // modality changes only take effect on a hidden window
  widget->setWindowModality(Qt::ApplicationModal);
  window_.orderFront();
  QApplication::processEvents();
}

ModalSession::~ModalSession() {
  QWidget* widget = widgetOf(window_);
  widget->hide();
  widget->setWindowModality(Qt::NonModal);
}

void ModalSession::runOnce() { QApplication::processEvents(); }

}  // namespace platform::appkit
