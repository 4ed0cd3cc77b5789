#include "platform/appkit/floating_panel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "platform/appkit/input_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

struct FloatingPanel::Keys final : QObject {
  std::function<void(const KeyEvent&)> handler;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !handler) return false;
    handler(keyEventFrom(*static_cast<QKeyEvent*>(event)));
    return true;
  }
};

FloatingPanel::FloatingPanel(const Size& contentSize)
    : Window(contentSize, WindowStyle::titled), keys_(std::make_unique<Keys>()) {
  QWidget* widget = widgetOf(*this);
  widget->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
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

std::vector<Rect> screenVisibleFrames() {
  std::vector<Rect> frames;
  auto add = [&frames](const QScreen* screen) {
    const QRect g = screen->availableGeometry();
    frames.push_back({{static_cast<double>(g.x()), static_cast<double>(g.y())},
                      {static_cast<double>(g.width()), static_cast<double>(g.height())}});
  };
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) add(primary);
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) add(screen);
  return frames;
}

}  // namespace platform::appkit
