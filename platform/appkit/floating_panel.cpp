#include "platform/appkit/floating_panel.h"

#include <QMoveEvent>

#include <cmath>
#include <QKeyEvent>
#include <QWindow>

#include "platform/appkit/input_impl.h"
#include "platform/appkit/modal_owner.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

Point snappedOrigin(const Rect& frame, const std::vector<Rect>& screens, double gravity) {
  Point at = frame.origin;
  bool snappedX = false, snappedY = false;
  for (const Rect& screen : screens) {
    const bool overlaps = frame.left() < screen.right() && frame.right() > screen.left() &&
                          frame.top() < screen.bottom() && frame.bottom() > screen.top();
    if (!overlaps) continue;
    auto near = [gravity](double a, double b) { return a != b && std::abs(a - b) <= gravity; };
    if (!snappedX && near(frame.left(), screen.left())) at.x = screen.left(), snappedX = true;
    else if (!snappedX && near(frame.right(), screen.right())) at.x = screen.right() - frame.size.width, snappedX = true;
    if (!snappedY && near(frame.top(), screen.top())) at.y = screen.top(), snappedY = true;
    else if (!snappedY && near(frame.bottom(), screen.bottom()))
      at.y = screen.bottom() - frame.size.height, snappedY = true;
  }
  return at;
}

// Keys none of the panel's views used, and moves that come near an edge.
struct FloatingPanel::Keys final : QObject {
  std::function<void(const KeyEvent&)> handler;
  QWidget* window = nullptr;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move && watched == window) {
      snap();
      return false;
    }
    if (event->type() == QEvent::Show && watched == window) {
      belongToFrontWindow();
      return false;
    }
    if (event->type() != QEvent::KeyPress || !handler) return false;
    handler(keyEventFrom(*static_cast<QKeyEvent*>(event)));
    return true;
  }
  // The panel stays above the window that was in front when it was first
  // shown (the one whose plug-in it shows); once that window is gone, above
  // the one in front when it is shown again.
  void belongToFrontWindow() {
    const QWindow* handle = window->windowHandle();
    if (handle && handle->transientParent() && handle->transientParent()->isVisible()) return;
    keepAbove(window, frontOrdinaryWindow(window));
  }
  void snap() {
    const QRect g = window->frameGeometry();
    const Rect frame{{static_cast<double>(g.x()), static_cast<double>(g.y())},
                     {static_cast<double>(g.width()), static_cast<double>(g.height())}};
    const Point at = snappedOrigin(frame, screenVisibleFrames());
    // The snapped place is a fixed point, so the move it causes ends here.
    if (at.x != frame.origin.x || at.y != frame.origin.y)
      window->move(static_cast<int>(at.x), static_cast<int>(at.y));
  }
};

FloatingPanel::FloatingPanel(const Size& contentSize)
    : Window(contentSize, WindowStyle::utility), keys_(std::make_unique<Keys>()) {
  QWidget* widget = widgetOf(*this);
  // A tool window: the window system keeps it above the window it belongs to.
  widget->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  keys_->window = widget;
  widget->installEventFilter(keys_.get());
}

FloatingPanel::~FloatingPanel() {
  if (QWidget* widget = widgetOf(*this)) widget->removeEventFilter(keys_.get());
}

void FloatingPanel::setFloating(bool floating) {
  QWidget* widget = widgetOf(*this);
  if (isFloating() == floating) return;
  // Changing the flags hides a shown window: show it again where it was.
  const bool visible = widget->isVisible();
  const QPoint at = widget->pos();
  widget->setWindowFlag(Qt::WindowStaysOnTopHint, floating);
  if (visible) {
    widget->move(at);
    widget->show();
  }
}

bool FloatingPanel::isFloating() const {
  return widgetOf(const_cast<FloatingPanel&>(*this))->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void FloatingPanel::setUnusedKeyHandler(std::function<void(const KeyEvent&)> handler) {
  keys_->handler = std::move(handler);
}

void FloatingPanel::setContentSize(const Size& size) {
  // The window's layout keeps the content at least as large as it was made.
  QWidget* content = widgetOf(contentView());
  const QSize wanted(static_cast<int>(size.width), static_cast<int>(size.height));
  content->setMinimumSize(wanted);
  content->resize(wanted);
  QWidget* window = widgetOf(*this);
  window->adjustSize();
  window->resize(window->sizeHint().expandedTo(wanted));
}

}  // namespace platform::appkit
