#pragma once
// The library's alerts go through one presenter that a host (or a test)
// installs; the texts are the library's own.

#include <functional>
#include <string>

struct PLVAlert {
  std::string title;
  std::string text;
  std::string defaultButton;
  std::string alternateButton;  // empty: none
  std::string otherButton;      // empty: none
  double timeoutSeconds = 0;    // above 0: the default button answers by itself then
};

// Answers 1 for the default button, 0 for the alternate one, -1 for the other.
using PLVAlertPresenter = std::function<int(const PLVAlert&)>;

// Installs the presenter and answers the one it replaces. Without one, an
// alert is written to standard error and answered by its default button, as
// an unattended alert would be after its time-out.
PLVAlertPresenter PLVSetAlertPresenter(PLVAlertPresenter presenter);
int PLVRunAlert(const PLVAlert& alert);

// What the assertion handler does after its alert.
enum class PLVAssertAction { Resume, Debugger, Stop };
// Hook for the assertion handler's last step (tests replace it; the default
// breaks into the debugger or ends the process).
using PLVAssertActionHandler = std::function<void(PLVAssertAction)>;
PLVAssertActionHandler PLVSetAssertActionHandler(PLVAssertActionHandler handler);

extern "C" {
// Reports a failed assertion, at most `*showCount` more times (-1: every
// time; null: with a button that stops the program).
void dbgHandleAssert(const char* expression, const char* location, int* showCount);
}
