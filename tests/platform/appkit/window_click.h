#pragma once
// A click delivered the way the window system delivers one: to the window,
// which passes it to the widget under the point, so that a window blocked
// by a modal dialog drops it as it would for the user.

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace guitest {

inline void clickThroughWindow(QWidget* target, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* top = target->window();
  QTest::mouseClick(top->windowHandle(), button, {}, target->mapTo(top, target->rect().center()));
}

}  // namespace guitest
