#pragma once
// Qt's events in our terms; the one place where PC keys become the
// program's modifier names.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/appkit/input.h"

namespace platform::appkit {

Modifiers modifiersFrom(Qt::KeyboardModifiers modifiers);
MouseEvent mouseEventFrom(const QMouseEvent& event, int clickCount);
KeyEvent keyEventFrom(const QKeyEvent& event);
WheelEvent wheelEventFrom(const QWheelEvent& event);

}  // namespace platform::appkit
