#pragma once
// The small panel that a validation run shows: a bar, a main and a second
// line of text, and an Abort button. The run sets the bar and the texts and
// polls the abort state; a click on Abort only records the request, which
// the run confirms with the user at its next check.

#include <memory>
#include <string>

#include "au-cache/delegate.h"

namespace platform::appkit {
class Button;
class Label;
class ModalSession;
class ProgressIndicator;
class Window;
}  // namespace platform::appkit

class PLVProgressController : public PLVProgressPanel {
 public:
  // The process's one panel, made on first use; needs the application object.
  static PLVProgressController& shared();

  PLVProgressController();
  ~PLVProgressController() override;

  void open() override;
  void setProgress(double value, double maximum) override;
  double progressValue() const override { return value_; }
  double progressMaximum() const override { return maximum_; }
  void setMainText(const std::string& text) override;
  void setSecondaryText(const std::string& text) override;
  bool abortRequested() const override { return abortState_; }
  void clearAbortRequest() override { abortState_ = false; }
  void runModalSessionOnce() override;
  void redraw() override;
  void close() override;

  // The Abort button's action.
  void clickedAbort() { abortState_ = true; }

  std::string mainText() const;
  std::string secondaryText() const;
  platform::appkit::Window& window() { return *window_; }
  platform::appkit::Button& abortButton() { return *abortButton_; }

 private:
  std::unique_ptr<platform::appkit::Window> window_;
  platform::appkit::ProgressIndicator* progressBar_ = nullptr;
  platform::appkit::Label* mainTextField_ = nullptr;
  platform::appkit::Label* secondaryTextField_ = nullptr;
  platform::appkit::Button* abortButton_ = nullptr;
  std::unique_ptr<platform::appkit::ModalSession> session_;
  double value_ = 0;
  double maximum_ = 0;
  bool abortState_ = false;
};
