#include "app/shell/document_alerts.h"

#include "app/shell/alerts.h"
#include "app/shell/dialogs/sd2_import_dialog.h"
#include "platform/foundation/string_tables.h"

namespace {

std::string localizedMessage(const std::string& key) {
  return platform::foundation::localizedString(key, platform::foundation::kStrMessages);
}

}  // namespace

void SvShellAlerts::showForFile(const std::string& messageFormat, const std::string& path) {
  SvAlert_ShowForFile(localizedMessage(messageFormat), path);
}

bool SvShellAlerts::askOpenAsMono(const std::string& message, const std::string& path) {
  return SvAlert_AskOpenAsMono(localizedMessage(message), path);
}

bool SvShellAlerts::askContinueLoading(const std::string& fileName) { return SvAlert_MissingAudioFile(fileName); }

void SvShellAlerts::showMessage(const std::string& message, const std::string& informative) {
  SvAlert_Run(localizedMessage(message), localizedMessage(informative), localizedMessage("OK"));
}

bool SvShellAlerts::askOkCancel(const std::string& message, const std::string& informative) {
  return SvAlert_Run(localizedMessage(message), localizedMessage(informative), localizedMessage("OK"),
                     localizedMessage("Cancel")) == 1;
}

bool SvShellAlerts::askImportOnlyFirst(const std::string& message, const std::string& information) {
  return askOkCancel(message, information);
}

bool SvShellAlerts::runSd2ImportDialog(const SvSd2ResReader& reader, const SvSd2DialogState& state,
                                       SvSd2DialogAnswer& answer) {
  SvSd2ImportDialog dialog(reader, state);
  return dialog.run(answer);
}
