// The pop-up menus of hosted editors: a QMenu made for each pop-up from the
// toolkit's neutral menu tree, run in its own loop at a point of the screen
// with one line under the pointer, then thrown away.

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include <cmath>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

// '&' would mark the next character as a keyboard mnemonic and a tab would
// split the text into a shortcut column: both are shown as written.
QString menuText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return shown;
}

// A key text that only repeats the line's text, or the path that ends in
// it, as the editor shells give for parameter steps.
bool repeatsText(const HostMenuItem& item) {
  const std::string& key = item.keyText;
  const std::string& text = item.text;
  if (key == text) return true;
  if (key.size() <= text.size()) return false;
  const size_t start = key.size() - text.size();
  return key.compare(start, std::string::npos, text) == 0 && key[start - 1] == ':';
}

// The key text goes to the shortcut column, unless it says nothing new.
QString lineText(const HostMenuItem& item) {
  QString shown = menuText(item.text);
  if (!item.keyText.empty() && !repeatsText(item)) shown += QLatin1Char('\t') + menuText(item.keyText);
  return shown;
}

// The lozenge in the check mark's place, in the menu's text colour.
QIcon lozengeIcon(const QMenu& menu) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath diamond;
  diamond.moveTo(8, 3);
  diamond.lineTo(13, 8);
  diamond.lineTo(8, 13);
  diamond.lineTo(3, 8);
  diamond.closeSubpath();
  painter.fillPath(diamond, menu.palette().color(QPalette::Text));
  return QIcon(pixmap);
}

QAction* addTextLine(QMenu& menu, const HostMenuItem& item) {
  QAction* action = menu.addAction(lineText(item));
  action->setData(QVariant::fromValue<qlonglong>(item.command));
  action->setEnabled(item.enabled);
  if (item.checked) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  if (item.lozenge) action->setIcon(lozengeIcon(menu));
  if (item.italic) {
    QFont font = action->font();
    font.setItalic(true);
    action->setFont(font);
  }
  return action;
}

// Fills the menu; answers the action of the line at `wanted` (null when
// there is no such line).
QAction* addLines(QMenu& menu, const std::vector<HostMenuItem>& items, int wanted) {
  QAction* atWanted = nullptr;
  int index = 0;
  for (const HostMenuItem& item : items) {
    QAction* action = nullptr;
    if (item.separator) {
      action = menu.addSeparator();
    } else if (item.subMenu) {
      QMenu* sub = menu.addMenu(menuText(item.text));
      addLines(*sub, item.items, -1);
      action = sub->menuAction();
      action->setEnabled(item.enabled);
    } else {
      action = addTextLine(menu, item);
    }
    if (index++ == wanted) atWanted = action;
  }
  return atWanted;
}

}  // namespace

std::optional<long> ToolkitHostView::popUpMenu(const std::vector<HostMenuItem>& items, const Point& screenPoint,
                                               int itemUnderPointer) {
  QWidget* widget = impl().widget.data();
  if (!widget || items.empty()) return std::nullopt;
  // On the heap and guarded: the window may close, and take the menu with
  // it, while the menu runs its loop.
  QPointer<QMenu> menu = new QMenu(widget);
  QAction* under = addLines(*menu, items, itemUnderPointer);
  // A separator cannot sit under the pointer: the menu's corner goes there.
  if (under && under->isSeparator()) under = nullptr;
  const QPoint at(static_cast<int>(std::floor(screenPoint.x + 0.5)), static_cast<int>(std::floor(screenPoint.y + 0.5)));
  QAction* chosen = menu->exec(at, under);
  std::optional<long> command;
  if (menu && chosen && chosen->data().isValid()) command = static_cast<long>(chosen->data().toLongLong());
  delete menu.data();
  return command;
}

}  // namespace platform::appkit
