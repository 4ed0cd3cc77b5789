#include "platform/appkit/native_window_view.h"

#include <QGuiApplication>
#include <QWindow>
#include <memory>
#include <utility>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

// Runs its handler before the widget's native window is destroyed: a
// derived destructor runs ahead of QWidget's own.
class NativeWidget final : public QWidget {
 public:
  ~NativeWidget() override {
    if (willGo) std::exchange(willGo, nullptr)();
  }
  std::function<void()> willGo;
};

QWidget* nativeWidget() {
  auto* widget = new NativeWidget();
  // Only this widget gets a window of its own: its ancestors stay drawn by
  // the toolkit, so the rest of the window behaves as before.
  widget->setAttribute(Qt::WA_DontCreateNativeAncestors);
  // What is drawn here is the foreign editor's, not ours.
  widget->setAttribute(Qt::WA_NoSystemBackground);
  widget->setAttribute(Qt::WA_OpaquePaintEvent);
  return widget;
}

}  // namespace

NativeWindowView::NativeWindowView(const Rect& frame) : View(implWith(nativeWidget(), frame)) {}

bool NativeWindowView::isAvailable() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

std::uintptr_t NativeWindowView::nativeWindowId() {
  if (!isAvailable()) return 0;
  QWidget* widget = widgetOf(*this);
  if (!widget) return 0;
  widget->setAttribute(Qt::WA_NativeWindow);
  return static_cast<std::uintptr_t>(widget->winId());
}

void NativeWindowView::setWillGoHandler(std::function<void()> handler) {
  if (auto* widget = static_cast<NativeWidget*>(widgetOf(*this))) widget->willGo = std::move(handler);
}

Size NativeWindowView::nativeWindowSize(std::uintptr_t windowId) {
  if (!isAvailable() || windowId == 0) return {};
  // A wrapper only reads the foreign window; it is not adopted or moved.
  std::unique_ptr<QWindow> foreign(QWindow::fromWinId(static_cast<WId>(windowId)));
  if (!foreign) return {};
  const QSize size = foreign->geometry().size();
  return {static_cast<double>(size.width()), static_cast<double>(size.height())};
}

}  // namespace platform::appkit
