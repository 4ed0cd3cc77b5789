#include "au-cache/alerts.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "au-cache/cache.h"
#include "au-cache/localized.h"

namespace {

constexpr double kStartupAlertTimeoutSeconds = 600;
constexpr double kAssertAlertTimeoutSeconds = 60;
constexpr std::size_t kAssertMessageLimit = 4096;

int answerUnattended(const PLVAlert& alert) {
  std::fprintf(stderr, "%s\n%s\n", alert.title.c_str(), alert.text.c_str());
  return 1;
}

PLVAlertPresenter& presenter() {
  static PLVAlertPresenter current = answerUnattended;
  return current;
}

void defaultAssertAction(PLVAssertAction action) {
  if (action == PLVAssertAction::Debugger) std::raise(SIGTRAP);
  if (action == PLVAssertAction::Stop) std::exit(EXIT_FAILURE);
}

PLVAssertActionHandler& assertActionHandler() {
  static PLVAssertActionHandler current = defaultAssertAction;
  return current;
}

}  // namespace

PLVAlertPresenter PLVSetAlertPresenter(PLVAlertPresenter newPresenter) {
  PLVAlertPresenter previous = std::move(presenter());
  presenter() = newPresenter ? std::move(newPresenter) : PLVAlertPresenter(answerUnattended);
  return previous;
}

int PLVRunAlert(const PLVAlert& alert) { return presenter()(alert); }

PLVAssertActionHandler PLVSetAssertActionHandler(PLVAssertActionHandler handler) {
  PLVAssertActionHandler previous = std::move(assertActionHandler());
  assertActionHandler() = handler ? std::move(handler) : PLVAssertActionHandler(defaultAssertAction);
  return previous;
}

int PLVCache::runAlertWithTimeout(double timeoutSeconds, const std::string& title, const std::string& text,
                                  const std::string& defaultButton, const std::string& alternateButton,
                                  const std::string& otherButton) {
  PLVAlert alert;
  alert.title = PLVReplaceHostName(title, hostName_);
  alert.text = PLVReplaceHostName(text, hostName_);
  alert.defaultButton = defaultButton.empty() ? PLVLocalized("OK") : defaultButton;
  alert.alternateButton = alternateButton;
  alert.otherButton = alternateButton.empty() ? std::string() : otherButton;
  alert.timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : 0;
  const int answer = PLVRunAlert(alert);
  return answer == 1 || answer == 0 ? answer : -1;
}

bool PLVCache::alertAboutDisabledAUs(std::uint32_t count, bool displayStartAUManagerOption) {
  const std::string text = PLVFormat(
      PLVLocalized("While verifying Audio Unit compatibility, ^P encountered %ld Audio Unit plug-in(s) which did not "
                   "pass the Orvane AU validation. These plug-ins have been excluded from further usage in ^P to "
                   "prevent possible problems or crashes. You can start the AU Manager now to review the validation "
                   "results or continue the startup process.")
          .c_str(),
      static_cast<long>(count));
  const std::string title = PLVLocalized("Incompatible Audio Units found.");
  if (!displayStartAUManagerOption) {
    runAlertWithTimeout(kStartupAlertTimeoutSeconds, title, text, PLVLocalized("OK"));
    return false;
  }
  return runAlertWithTimeout(kStartupAlertTimeoutSeconds, title, text, PLVLocalized("Continue"),
                             PLVLocalized("Start AU Manager")) == 0;
}

bool PLVCache::alertAboutIncompatibleAUs(std::uint32_t count, bool displayStartAUManagerOption) {
  const std::string text = PLVFormat(
      PLVLocalized("Dear ^P user,\nyou have %ld Audio Unit(s) enabled which did not pass the Orvane AU validation. "
                   "This may cause problems and can even crash ^P or lead to data loss! Please check with the "
                   "manufacturer(s) for updated versions. We recommend disabling these plug-ins in the AU Manager.")
          .c_str(),
      static_cast<long>(count));
  const std::string title = PLVLocalized("You are using incompatible Audio Units.");
  if (!displayStartAUManagerOption) {
    runAlertWithTimeout(kStartupAlertTimeoutSeconds, title, text, PLVLocalized("Continue"));
    return false;
  }
  return runAlertWithTimeout(kStartupAlertTimeoutSeconds, title, text, PLVLocalized("Ignore"),
                             PLVLocalized("Start AU Manager")) == 0;
}

extern "C" void dbgHandleAssert(const char* expression, const char* location, int* showCount) {
  std::string message = PLVFormat("ASSERT(%s) in %s failed.\n", expression ? expression : "", location ? location : "");
  if (message.size() > kAssertMessageLimit) message.resize(kAssertMessageLimit);
  if (showCount && !(*showCount > 0 || *showCount == -1)) return;
  std::fputs(message.c_str(), stdout);
  std::fflush(stdout);

  PLVAlert alert;
  alert.title = PLVLocalized("Assertion failed");
  alert.text = message;
  alert.defaultButton = PLVLocalized("Resume");
  alert.alternateButton = PLVLocalized("Debugger");
  alert.otherButton = showCount ? PLVLocalized("Don't show again") : PLVLocalized("Stop");
  alert.timeoutSeconds = kAssertAlertTimeoutSeconds;
  const int answer = PLVRunAlert(alert);
  if (showCount && *showCount > 0) --*showCount;

  if (answer == 0) {
    assertActionHandler()(PLVAssertAction::Debugger);
  } else if (answer == -1) {
    if (showCount)
      *showCount = 0;
    else
      assertActionHandler()(PLVAssertAction::Stop);
  } else {
    assertActionHandler()(PLVAssertAction::Resume);
  }
}
