#pragma once
// A window shown application-modal while the caller keeps working: the
// caller lets the session handle its events now and then, and ends it when
// its work is done. For progress panels of long tasks on the main thread.

#include <memory>

namespace platform::appkit {

class Window;

// Whether the process has its application object (windows can be made).
bool applicationIsRunning();

class ModalSession {
 public:
  // Shows the window modal for the whole application.
  explicit ModalSession(Window& window);
  // Ends the session and hides the window; the window that was in front
  // before takes the mouse and the keys again.
  ~ModalSession();
  ModalSession(const ModalSession&) = delete;
  ModalSession& operator=(const ModalSession&) = delete;

  // Handles the events that are waiting, then returns.
  void runOnce();

 private:
  struct Owner;
  Window& window_;
  std::unique_ptr<Owner> owner_;
};

}  // namespace platform::appkit
