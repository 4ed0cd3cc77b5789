#pragma once
// The application object: the process's one connection to the window system
// and its main event loop. Making it installs the event loop as the main run
// loop, so that timers scheduled there fire while the loop runs, modal loops
// included.

#include <functional>
#include <memory>
#include <string>

namespace platform::appkit {

class Application {
 public:
  // Whether a display can be reached; without one no Application may be
  // made (the reason says what is missing).
  static bool canReachDisplay(std::string* reason = nullptr);

  // One per process.
  Application(int& argc, char** argv, const std::string& name);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* shared();

  // Runs the main event loop until stop(); answers the code given to stop().
  int run();
  void stop(int exitCode = 0);
  // Handles the events that are waiting, then returns.
  void processPendingEvents();

  // A request from outside to quit (SIGTERM, SIGINT or SIGHUP): the handler
  // runs on the main thread from the event loop. Without a handler such a
  // request stops the loop.
  void setQuitRequestHandler(std::function<void()> handler);

  // Called with true when the application becomes the active one, false
  // when it resigns.
  void setActivationHandler(std::function<void(bool becomingActive)> handler);

  // Runs each time the main event loop is about to wait for events.
  void setAboutToWaitHandler(std::function<void()> handler);

  // Runs when the application object goes, before the window system does:
  // for windows kept beyond the code that opened them, which would
  // otherwise outlive the window system.
  void addTeardownHandler(std::function<void()> handler);

  // The system's viewer for a URL (a browser, or the file's application).
  static bool openUrl(const std::string& url);

  // Plays the system's alert sound.
  static void beep();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::appkit
