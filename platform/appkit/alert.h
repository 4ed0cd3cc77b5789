#pragma once
// Modal alerts: a message, an informative text and up to three buttons.

#include <functional>
#include <string>
#include <vector>

namespace platform::appkit {

enum class AlertStyle { warning = 0, informational = 1, critical = 2 };

struct AlertContent {
  AlertStyle style = AlertStyle::warning;
  std::string message;
  std::string informative;
  // In the order they were added; the first is the default button. With
  // none the alert shows one "OK" button.
  std::vector<std::string> buttons;
  // Above 0: after this many seconds the first button answers by itself, so
  // that a program nobody attends does not wait for ever.
  double timeoutSeconds = 0;
};

// Codes a modal alert answers: the first button 1000, the second 1001, the
// third 1002.
inline constexpr int kAlertFirstButton = 1000;

// Shows the alert application-modal and waits for a button. The texts are
// shown as they are, never read as markup: they often hold names from
// outside (files, plug-ins, disc texts).
int runAlert(const AlertContent& alert);
// The same in front of the window that holds `owner` (the front window
// when the view is in none), so that an alert of an editor shown in a
// panel or a second window stays with it.
class View;
int runAlertFor(View& owner, const AlertContent& alert);

// Replaces the alert window (null restores it): a headless program answers
// its alerts here.
using AlertRunner = std::function<int(const AlertContent&)>;
void setAlertRunner(AlertRunner runner);

}  // namespace platform::appkit
