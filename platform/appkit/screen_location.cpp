#include "platform/appkit/screen_location.h"

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

Point convertToScreen(View& view, const Point& pointInView) {
  QWidget* widget = widgetOf(view);
  if (widget == nullptr) return pointInView;
  return fromQPoint(widget->mapToGlobal(QPointF(pointInView.x, pointInView.y)));
}

}  // namespace platform::appkit
