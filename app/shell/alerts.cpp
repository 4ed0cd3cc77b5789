#include "app/shell/alerts.h"

#include <filesystem>

#include "au-cache/alerts.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/modal_session.h"
#include "platform/documents/document.h"
#include "platform/foundation/string_tables.h"

namespace {

std::string message(const char* key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrMessages);
}

std::string lastComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

int runAlert(const std::string& text, const std::string& informative, std::initializer_list<const char*> buttons) {
  platform::appkit::AlertContent alert;
  alert.style = platform::appkit::AlertStyle::warning;
  alert.message = text;
  alert.informative = informative;
  for (const char* button : buttons) alert.buttons.push_back(message(button));
  return platform::appkit::runAlert(alert);
}

int buttonNumber(int code) {
  const int number = code - (platform::appkit::kAlertFirstButton - 1);
  return number <= 0 ? 1 : number;
}

// The cache's buttons come as default, alternate and other; it wants 1, 0
// and -1 for them.
int answerForCache(int code) {
  switch (code - platform::appkit::kAlertFirstButton) {
    case 0: return 1;
    case 1: return 0;
    default: return -1;
  }
}

}  // namespace

void SvAlert_InstallPluginCacheAlerts() {
  // Without the application object there is no window to show: the cache's
  // own unattended answer stays in charge then. Null puts that one back, so
  // the second call hands it over.
  PLVSetAlertPresenter(nullptr);
  PLVAlertPresenter unattended = PLVSetAlertPresenter(nullptr);
  PLVSetAlertPresenter([unattended](const PLVAlert& cacheAlert) {
    if (!platform::appkit::applicationIsRunning()) return unattended(cacheAlert);
    platform::appkit::AlertContent alert;
    alert.style = platform::appkit::AlertStyle::warning;
    alert.message = cacheAlert.title;
    alert.informative = cacheAlert.text;
    alert.buttons.push_back(cacheAlert.defaultButton);
    if (!cacheAlert.alternateButton.empty()) {
      alert.buttons.push_back(cacheAlert.alternateButton);
      if (!cacheAlert.otherButton.empty()) alert.buttons.push_back(cacheAlert.otherButton);
    }
    alert.timeoutSeconds = cacheAlert.timeoutSeconds;
    return answerForCache(platform::appkit::runAlert(alert));
  });
}

std::string SvAlert_FillFormat(const std::string& format, const std::string& argument) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '@') {
      out += argument;
      ++i;
    } else if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
    }
  }
  return out;
}

int SvAlert_Run(const std::optional<std::string>& text, const std::optional<std::string>& informative,
                const std::optional<std::string>& button1, const std::optional<std::string>& button2,
                const std::optional<std::string>& button3) {
  platform::appkit::AlertContent alert;
  alert.style = platform::appkit::AlertStyle::warning;
  if (text) alert.message = *text;
  alert.informative = informative.value_or("");
  for (const auto* button : {&button1, &button2, &button3})
    if (*button) alert.buttons.push_back(**button);
  return buttonNumber(platform::appkit::runAlert(alert));
}

int SvAlert_Show(const std::string& text) { return SvAlert_Run(text, std::nullopt); }

int SvAlert_ShowWithInfo(const std::string& text, const std::string& informative) {
  return SvAlert_Run(text, informative);
}

int SvAlert_ShowForFile(const std::string& messageFormat, const std::optional<std::string>& path) {
  return SvAlert_Show(path ? SvAlert_FillFormat(messageFormat, lastComponent(*path)) : messageFormat);
}

bool SvAlert_Acknowledge() { return true; }
void SvAlert_Nothing() {}

void SvAlert_BadIsrc() {
  runAlert(message("The ISRC code entered doesn't conform to the expected format."),
           message("Please use 12 characters without spaces or separators."), {"OK"});
}

void SvAlert_EngineInitFailed() {
  runAlert(message("Error while initializing the Audio Engine!"), message("Senvola will quit now."), {"OK"});
}

bool SvAlert_MissingAuPlugins() {
  return runAlert(message("This Senvola Document was saved using AU plug-ins that are currently not available."),
                  message("Do you want to open it without the AU plug-ins?"), {"OK", "Cancel"}) ==
         platform::appkit::kAlertFirstButton;
}

bool SvAlert_ImportLimit() {
  return runAlert(message("Only the first 200 audio files will be imported"),
                  message("Repeat the process to import additional audio files"), {"OK", "Cancel"}) ==
         platform::appkit::kAlertFirstButton;
}

int SvAlert_FileIsOpen(const std::string& fileName) {
  return buttonNumber(
      runAlert(SvAlert_FillFormat(message("The file \"%@\" is currently open. It can't be replaced. "), fileName), "",
               {}));
}

bool SvAlert_MissingAudioFile(const std::string& fileName) {
  return runAlert(SvAlert_FillFormat(message("Couldn't find the audio file \"%@\"."), fileName),
                  message("Do you want to continue loading the document?"), {"Continue", "Cancel"}) ==
         platform::appkit::kAlertFirstButton;
}

int SvAlert_PeakUnreadable(const std::string& fileName) {
  return buttonNumber(
      runAlert(SvAlert_FillFormat(message("Couldn't read the Peak of the file \"%@\""), fileName), "", {}));
}

int SvAlert_NotNormalizable(const std::string& fileName) {
  return buttonNumber(runAlert(
      SvAlert_FillFormat(message("The file \"%@\" can't be normalized nondestructively"), fileName), "", {}));
}

int SvAlert_BounceInitFailed() {
  return buttonNumber(runAlert(message("Error initiating the bounce process. Please make sure the size of the "
                                       "bounce file does not exceed 2GB."),
                               "", {}));
}

bool SvAlert_AskOpenAsMono(const std::string& text, const std::string& path) {
  const std::string informative =
      SvAlert_FillFormat(message("Do you want to open the file \"%@%\" as a mono file ?"), lastComponent(path));
  return runAlert(text, informative, {"Open as mono", "Cancel"}) == platform::appkit::kAlertFirstButton + 1;
}

bool SvAlert_SaveChangesBeforeClosing(platform::documents::Document& document) {
  if (!document.isDocumentEdited()) return true;
  const int answer = SvAlert_Run(
      SvAlert_FillFormat("Do you want to save the changes you made in the document \"%@\"?", document.displayName()),
      std::string("Your changes will be lost if you don't save them."), std::string("Save"),
      std::string("Don't Save"), std::string("Cancel"));
  if (answer == 3) return false;
  return answer != 1 || document.saveDocument();
}
