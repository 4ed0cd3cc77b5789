#pragma once
// The document model's alerts shown through the application's alert functions.

#include "app/document/document_services.h"

class SvShellAlerts : public SvAlerts {
 public:
  void showForFile(const std::string& messageFormat, const std::string& path) override;
  bool askOpenAsMono(const std::string& message, const std::string& path) override;
  bool askContinueLoading(const std::string& fileName) override;
  void showMessage(const std::string& message, const std::string& informative) override;
  bool askOkCancel(const std::string& message, const std::string& informative) override;
  bool askImportOnlyFirst(const std::string& message, const std::string& information) override;
  bool runSd2ImportDialog(const SvSd2ResReader& reader, const SvSd2DialogState& state,
                          SvSd2DialogAnswer& answer) override;
};
