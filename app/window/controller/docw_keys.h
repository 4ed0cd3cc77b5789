#pragma once
// The single keys a document window takes before its views: space toggles
// play, Enter starts, "0" stops, and Return, T and I (at most one each half
// second, never by key repeat) set the cursor to the disc start or insert a
// track start or index point while playing.

#include "platform/appkit/input.h"

// What the keys ask of the window and its wave view.
class SvDocwKeyTarget {
 public:
  virtual ~SvDocwKeyTarget() = default;
  virtual void send_requestPlayCommand_toggle() = 0;
  virtual void send_requestPlayCommand_startOrStop(bool start) = 0;
  // Each answers whether it did anything.
  virtual bool setCursor_atDiscStart() = 0;
  virtual bool insertMarkerIfPlaying_trackStart() = 0;
  virtual bool insertMarkerIfPlaying_indexPoint() = 0;
};

// True when the window takes the key; others go on to the focused view.
bool SvDocwWindow_PerformKeyEquivalent(const platform::appkit::KeyEvent& event, SvDocwKeyTarget& target);

inline constexpr double kSvDocwKeyDebounceSeconds = 0.5;

// Forgets the last debounced key (one time stamp for all windows).
void SvDocwWindow_ResetKeyDebounce();

// Whether the Command key was down at the last modifier change a document
// window saw; the marker hit test reads it.
bool SvDocwWindow_CommandKeyDown();
void SvDocwWindow_SetCommandKeyDown(bool down);
