#pragma once
// Mouse, key and wheel events as our views receive them. The modifier keys
// keep the names the program's rules use: Command is the Ctrl key of a PC
// keyboard, Option is Alt and Control is the Meta (Super) key; the mapping
// lives in one place, the window layer's event translation.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"

namespace platform::appkit {

struct Modifiers {
  bool command = false;
  bool option = false;
  bool control = false;
  bool shift = false;
  bool operator==(const Modifiers&) const = default;
};

// The modifier keys held now.
Modifiers currentModifiers();

// The pointer's position on the virtual desktop.
Point pointerLocation();

// How a held key repeats, in sixtieths of a second: the hold before the
// first repeat and the time between repeats.
struct KeyRepeatTicks {
  long delay = 0;
  long interval = 0;
};
KeyRepeatTicks keyRepeatTicks();

enum class MouseButton { left, right, other };

struct MouseEvent {
  Point location;  // in the receiving view, origin at its top left
  MouseButton button = MouseButton::left;
  Modifiers modifiers;
  int clickCount = 1;
  // When it happened, in seconds on the window system's clock.
  double timestamp = 0.0;
};

// Keys that have no character of their own; others arrive by character.
enum class Key {
  character,
  leftArrow,
  rightArrow,
  upArrow,
  downArrow,
  home,
  end,
  pageUp,
  pageDown,
  deleteBackward,
  deleteForward,
  returnKey,
  enter,
  escape,
  tab,
  space,
  function  // F1..F12: see KeyEvent::functionNumber
};

struct KeyEvent {
  Key key = Key::character;
  // The text the key types (one character for letters and digits), UTF-8;
  // the unshifted letter in lower case when Command or Control is held.
  std::string characters;
  int functionNumber = 0;
  Modifiers modifiers;
  bool isRepeat = false;
  // When the key went down, in seconds on the window system's clock.
  double timestamp = 0.0;
};

struct WheelEvent {
  Point location;
  // Pixels; positive when the wheel turns up (away from the user) or left.
  double deltaX = 0.0;
  double deltaY = 0.0;
  Modifiers modifiers;
  // When it happened, in seconds on the window system's clock.
  double timestamp = 0.0;
};

struct FileDrop {
  std::vector<std::filesystem::path> files;
  Point location;
  Modifiers modifiers;
};

}  // namespace platform::appkit
