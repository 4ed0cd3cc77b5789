#pragma once
// The burn progress sheet on the window layer: what the recorder is doing,
// the disc and track bars, the remaining time, and the button that aborts
// the burn or, after a failure, closes the sheet. The burn's status is
// polled from the main run loop; every field shows the progress logic.

#include <cstdint>
#include <functional>
#include <memory>

class SvBurnProgress;

namespace platform::appkit {
class Button;
class Label;
class ProgressIndicator;
class Window;
}  // namespace platform::appkit

class SvBurnProgressSheet {
 public:
  // `ended` gets the sheet's code (1 the burn succeeded) once it is down.
  SvBurnProgressSheet(SvBurnProgress& progress, std::function<void(int code)> ended);
  ~SvBurnProgressSheet();
  SvBurnProgressSheet(const SvBurnProgressSheet&) = delete;
  SvBurnProgressSheet& operator=(const SvBurnProgressSheet&) = delete;

  void begin(platform::appkit::Window* parent);
  // Takes the burn's news and shows them (the timer does this).
  void poll();

  platform::appkit::Window& window() { return *m_window; }
  platform::appkit::Label& statusState() { return *m_statusState; }
  platform::appkit::Label& remainingTime() { return *m_remainingTime; }
  platform::appkit::ProgressIndicator& discProgress() { return *m_discProgress; }
  platform::appkit::ProgressIndicator& trackProgress() { return *m_trackProgress; }
  platform::appkit::Button& button() { return *m_button; }

 private:
  void refresh();
  void endIfAsked();

  SvBurnProgress& m_progress;
  std::function<void(int)> m_ended;
  std::unique_ptr<platform::appkit::Window> m_window;
  platform::appkit::Label* m_statusState = nullptr;
  platform::appkit::ProgressIndicator* m_discProgress = nullptr;
  platform::appkit::ProgressIndicator* m_trackProgress = nullptr;
  platform::appkit::Label* m_remainingTime = nullptr;
  platform::appkit::Button* m_button = nullptr;
  uint64_t m_timer = 0;
  bool m_hasEnded = false;
};
