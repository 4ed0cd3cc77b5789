#pragma once
// What a document window does of its own beyond its controller's views: it
// snaps to the screen's edges, lets the main wave view choose its pointer
// when the modifier keys change or the window becomes key, keeps the
// Command key state that marker editing reads, can skip the next move of
// its origin (after a tab drag that dropped nowhere) and never gives up its
// first responder without a successor.

#include <functional>

#include "platform/appkit/input.h"
#include "platform/appkit/window.h"

class SvWaveView;

inline constexpr double kSvDocwSnapGravity = 10.0;

class SvDocwWindow {
 public:
  explicit SvDocwWindow(platform::appkit::Window& window);
  ~SvDocwWindow();
  SvDocwWindow(const SvDocwWindow&) = delete;
  SvDocwWindow& operator=(const SvDocwWindow&) = delete;

  // The view whose pointer follows the mouse and the modifier keys (the
  // main wave view); null once the window closes. Not owned.
  void setCursorsView(SvWaveView* view) { m_waveView = view; }
  SvWaveView* cursorsView() const { return m_waveView; }

  // A modifier key went down or up: the wave view sees the mouse move
  // with the new keys, and the Command key state follows.
  void flagsChanged(const platform::appkit::Modifiers& modifiers);
  // Without modifiers the Command key state becomes up and nothing else
  // happens; with them it follows their Command key and, while the
  // pointer is over the wave view, the view updates its pointer.
  void updateCommandState(const platform::appkit::Modifiers* modifiers, bool force);
  void becomeKeyWindow();
  // Told each time the window became the key window, however it got there
  // (a click on its title bar, the window manager, the program).
  void setBecameKeyObserver(std::function<void()> observer) { m_becameKey = std::move(observer); }
  void setWaitingForNextCall() { m_window.setWaitingForNextCall(); }
  // Null is refused (false) and the current first responder stays.
  bool makeFirstResponder(platform::appkit::View* view) { return m_window.makeFirstResponder(view); }

 private:
  platform::appkit::Window& m_window;
  SvWaveView* m_waveView = nullptr;
  std::function<void()> m_becameKey;
};
