#include "platform/appkit/window_sizing.h"

#include <QLayout>
#include <QWidget>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

void setWindowContentSize(Window& window, const Size& size) {
  QWidget* top = widgetOf(window);
  QWidget* content = widgetOf(window.contentView());
  const QSize wanted(static_cast<int>(size.width), static_cast<int>(size.height));
  content->setMinimumSize(wanted);
  // The window's layout brings its limits and the content's size up to date
  // first: measured before that, the content may still have a size the
  // layout is about to change.
  if (QLayout* layout = top->layout()) layout->activate();
  const QSize delta = wanted - content->size();
  content->resize(wanted);
  top->resize(top->size() + delta);
}

}  // namespace platform::appkit
