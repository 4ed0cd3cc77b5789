#include "platform/appkit/window_sizing.h"

#include <QWidget>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

void setWindowContentSize(Window& window, const Size& size) {
  QWidget* top = widgetOf(window);
  QWidget* content = widgetOf(window.contentView());
  const QSize wanted(static_cast<int>(size.width), static_cast<int>(size.height));
  const QSize delta = wanted - content->size();
  content->setMinimumSize(wanted);
  content->resize(wanted);
  top->resize(top->size() + delta);
}

}  // namespace platform::appkit
