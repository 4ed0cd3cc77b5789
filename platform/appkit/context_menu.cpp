#include "platform/appkit/context_menu.h"

#include <QAction>

#include "platform/appkit/menu_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

MenuItem* popUpContextMenu(Menu& menu, View& view, const Point& location) {
  QWidget* widget = widgetOf(view);
  if (!widget) return nullptr;
  QMenu* qmenu = menu.impl().menu.get();
  const QPoint at = widget->mapToGlobal(QPoint(static_cast<int>(location.x), static_cast<int>(location.y)));
  QAction* chosen = qmenu->exec(at);
  if (!chosen) return nullptr;
  for (size_t i = 0; i < menu.itemCount(); ++i)
    if (MenuItem* item = menu.itemAt(i); item && item->impl().action.get() == chosen) return item;
  return nullptr;
}

}  // namespace platform::appkit
