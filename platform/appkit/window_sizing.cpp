#include "platform/appkit/window_sizing.h"

#include <QLayout>
#include <QWidget>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

void setWindowContentSize(Window& window, const Size& size) {
  QWidget* top = widgetOf(window);
  QWidget* content = widgetOf(window.contentView());
  const QSize wanted(static_cast<int>(size.width), static_cast<int>(size.height));
  const QSize target = top->size() + (wanted - content->size());
  content->setMinimumSize(wanted);
  content->resize(wanted);
  // The window's layout would otherwise still hold the old, larger minimum
  // until its next turn, and keep a shrinking window at its old size.
  if (top->layout()) top->layout()->activate();
  top->resize(target);
}

}  // namespace platform::appkit
