#include "app/window/controller/docw_keys.h"

#include <limits>

#include "app/window/wave/wave_handler.h"

using platform::appkit::Key;
using platform::appkit::KeyEvent;

namespace {

double g_lastDebouncedKey = -std::numeric_limits<double>::infinity();

// The one character the key types without modifiers; 0 when it is not one.
char singleCharacter(const KeyEvent& event) {
  switch (event.key) {
    case Key::space: return ' ';
    case Key::enter: return 3;
    case Key::returnKey: return 13;
    case Key::character: return event.characters.size() == 1 ? event.characters[0] : 0;
    default: return 0;
  }
}

template <typename Action>
bool debounced(const KeyEvent& event, Action action) {
  if (event.isRepeat || event.timestamp <= g_lastDebouncedKey + kSvDocwKeyDebounceSeconds) return false;
  const bool done = action();
  g_lastDebouncedKey = event.timestamp;
  return done;
}

}  // namespace

bool SvDocwWindow_PerformKeyEquivalent(const KeyEvent& event, SvDocwKeyTarget& target) {
  if (event.modifiers.command) return false;
  switch (singleCharacter(event)) {
    case ' ':
      target.send_requestPlayCommand_toggle();
      return true;
    case 3:
      target.send_requestPlayCommand_startOrStop(true);
      return true;
    case '0':
      target.send_requestPlayCommand_startOrStop(false);
      return true;
    case 13: return debounced(event, [&] { return target.setCursor_atDiscStart(); });
    case 't':
    case 'T': return debounced(event, [&] { return target.insertMarkerIfPlaying_trackStart(); });
    case 'i':
    case 'I': return debounced(event, [&] { return target.insertMarkerIfPlaying_indexPoint(); });
    default: return false;
  }
}

void SvDocwWindow_ResetKeyDebounce() { g_lastDebouncedKey = -std::numeric_limits<double>::infinity(); }
// One state for the window and the wave editing that reads it.
bool SvDocwWindow_CommandKeyDown() { return SvDocWaveHandler::commandKeyHeld(); }
void SvDocwWindow_SetCommandKeyDown(bool down) { SvDocWaveHandler::setCommandKeyHeld(down); }
