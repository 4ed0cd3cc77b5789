#include "platform/appkit/input_impl.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace platform::appkit {

Modifiers modifiersFrom(Qt::KeyboardModifiers modifiers) {
  Modifiers ours;
  ours.command = modifiers.testFlag(Qt::ControlModifier);
  ours.option = modifiers.testFlag(Qt::AltModifier);
  ours.control = modifiers.testFlag(Qt::MetaModifier);
  ours.shift = modifiers.testFlag(Qt::ShiftModifier);
  return ours;
}

Modifiers currentModifiers() { return modifiersFrom(QGuiApplication::queryKeyboardModifiers()); }

Point pointerLocation() {
  if (!QGuiApplication::instance()) return {};
  const QPoint at = QCursor::pos();
  return {static_cast<double>(at.x()), static_cast<double>(at.y())};
}

KeyRepeatTicks keyRepeatTicks() {
  // The window system tells the repeat rate but not the hold before the
  // first repeat: that is half a second, the desktops' usual setting.
  constexpr long kTicksPerSecond = 60;
  KeyRepeatTicks ticks;
  ticks.delay = kTicksPerSecond / 2;
  const int perSecond = QGuiApplication::instance() ? QGuiApplication::styleHints()->keyboardAutoRepeatRate() : 0;
  ticks.interval = perSecond > 0 ? std::max(1L, std::lround(double(kTicksPerSecond) / perSecond)) : kTicksPerSecond / 30;
  return ticks;
}

MouseEvent mouseEventFrom(const QMouseEvent& event, int clickCount) {
  MouseEvent ours;
  ours.location = {event.position().x(), event.position().y()};
  ours.button = event.button() == Qt::RightButton  ? MouseButton::right
                : event.button() == Qt::LeftButton ? MouseButton::left
                                                   : MouseButton::other;
  // A drag reports no button of its own: the one held counts.
  if (event.button() == Qt::NoButton)
    ours.button = event.buttons().testFlag(Qt::RightButton)  ? MouseButton::right
                  : event.buttons().testFlag(Qt::LeftButton) ? MouseButton::left
                                                             : MouseButton::other;
  ours.modifiers = modifiersFrom(event.modifiers());
  ours.clickCount = clickCount;
  ours.timestamp = static_cast<double>(event.timestamp()) / 1000.0;
  return ours;
}

namespace {

Key keyFrom(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return Key::leftArrow;
    case Qt::Key_Right: return Key::rightArrow;
    case Qt::Key_Up: return Key::upArrow;
    case Qt::Key_Down: return Key::downArrow;
    case Qt::Key_Home: return Key::home;
    case Qt::Key_End: return Key::end;
    case Qt::Key_PageUp: return Key::pageUp;
    case Qt::Key_PageDown: return Key::pageDown;
    case Qt::Key_Backspace: return Key::deleteBackward;
    case Qt::Key_Delete: return Key::deleteForward;
    case Qt::Key_Return: return Key::returnKey;
    case Qt::Key_Enter: return Key::enter;
    case Qt::Key_Escape: return Key::escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::tab;  // Shift-Tab arrives as its own key
    case Qt::Key_Space: return Key::space;
    default: break;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return Key::function;
  return Key::character;
}

}  // namespace

KeyEvent keyEventFrom(const QKeyEvent& event) {
  KeyEvent ours;
  ours.key = keyFrom(event.key());
  if (ours.key == Key::function) ours.functionNumber = event.key() - Qt::Key_F1 + 1;
  ours.modifiers = modifiersFrom(event.modifiers());
  ours.isRepeat = event.isAutoRepeat();
  ours.timestamp = static_cast<double>(event.timestamp()) / 1000.0;
  QString text = event.text();
  // With Ctrl or Meta held the text is a control character or empty: the
  // key's own letter or digit is what the program's shortcuts name.
  const int key = event.key();
  if ((ours.modifiers.command || ours.modifiers.control || text.isEmpty() || !text.at(0).isPrint()) &&
      key >= 0x20 && key < 0x7f)
    text = QString(QChar(key)).toLower();
  if (ours.key == Key::space) text = QStringLiteral(" ");
  ours.characters = text.toStdString();
  return ours;
}

WheelEvent wheelEventFrom(const QWheelEvent& event) {
  WheelEvent ours;
  ours.location = {event.position().x(), event.position().y()};
  QPoint pixels = event.pixelDelta();
  // A notched wheel reports angles in eighths of a degree, 120 a notch: a
  // notch moves as far as three lines of ten pixels would.
  if (pixels.isNull()) pixels = event.angleDelta() / 4;
  ours.deltaX = pixels.x();
  ours.deltaY = pixels.y();
  ours.modifiers = modifiersFrom(event.modifiers());
  ours.timestamp = static_cast<double>(event.timestamp()) / 1000.0;
  return ours;
}

}  // namespace platform::appkit
