#pragma once
// What the window layer's own sources (and tests that must reach the real
// widgets to send them events) know about the Qt objects behind our views.
// Nothing above the window layer includes this.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

#include "platform/appkit/window.h"

namespace platform::appkit {

struct View::Impl {
  QPointer<QWidget> widget;
};

struct Image::Impl {
  QImage image;
};

QRect toQRect(const Rect& rect);
QRectF toQRectF(const Rect& rect);
QColor toQColor(const Color& color);
QFont toQFont(const Font& font);
Point fromQPoint(const QPointF& point);

// A view's implementation around `widget`, placed at `frame`.
std::unique_ptr<View::Impl> implWith(QWidget* widget, const Rect& frame);

// The widget behind a view, and the top-level widget of a window.
inline QWidget* widgetOf(View& view) { return view.impl().widget.data(); }
QWidget* widgetOf(Window& window);

}  // namespace platform::appkit
